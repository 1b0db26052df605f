#pragma once
#include <string>

#include "app/InFlight.h"
#include "kit/foundation/Decimal.h"
#include "kit/foundation/Json.h"

// What tells whether a wallet request that got no reply went through: the
// wallet records, a recharge order's status, the account's next step.
namespace WalletTruth {

// The wallet records' kinds.
inline constexpr int kRecharge = 1;
inline constexpr int kWithdrawal = 2;

// The record of a records page (a list) of that kind and amount made at or
// after `since` (milliseconds since 1970); null when none.
kit::Json recordSince(const kit::Json& records, int tradeType, const kit::Decimal& amount, long long since);
// Reads the first page of the records: Done with the record, else NotDone.
InFlight::Check recorded(int tradeType, kit::Decimal amount, long long since);

// Reads the order's status: taken (in progress or decided) is Done, still
// waiting for its payment (0) NotDone, with the status reply either way; any
// other status says nothing.
InFlight::Check orderTaken(std::string orderId);

// Reads the recharge entry: an account that no longer lacks its bank card has
// it bound (Done), else NotDone; with the entry's reply either way.
InFlight::Check cardBound();

}  // namespace WalletTruth
