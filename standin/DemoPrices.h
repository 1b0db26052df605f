#pragma once
#include <string>

#include "kit/foundation/Decimal.h"

namespace standin {

// The demo market's prices. Every stock has one previous close, the same on
// every run (a few well-known ones at their usual levels, the rest spread
// mostly between 3 and 60 yuan), and a price that wanders slowly around it
// with the clock, never leaving the day's band of ±10 %. Everything the
// service shows of a stock at a moment is priced from here.
kit::Decimal demoPreviousClose(const std::string& code);
kit::Decimal demoLimitUp(const std::string& code);
kit::Decimal demoLimitDown(const std::string& code);
// The last price at that moment (milliseconds since 1970), after that many
// looks at the stock's order book: each look moves it a cent, never more than one from where it was.
// A suspended stock stays at its previous close.
kit::Decimal demoPrice(const std::string& code, long long atMs, long long looks = 0);
// Trading in the stock has stopped (海通证券 and 京东方A): no order of it is taken.
bool demoSuspended(const std::string& code);
// The price moves once per step.
inline constexpr long long kDemoPriceStepMs = 15'000;

}  // namespace standin
