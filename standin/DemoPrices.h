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
kit::Decimal demoPrice(const std::string& code, long long atMs, long long looks = 0);
// The price moves once per step.
inline constexpr long long kDemoPriceStepMs = 15'000;

}  // namespace standin
