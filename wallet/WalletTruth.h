#pragma once
#include <string>

#include "app/InFlight.h"
#include "app/RecordTruth.h"
#include "kit/foundation/Decimal.h"
#include "kit/foundation/Json.h"

// What tells whether a wallet request that got no reply went through: the
// wallet records, a recharge order's status, the account's next step.
namespace WalletTruth {

// The wallet records' kinds.
inline constexpr int kRecharge = 1;
inline constexpr int kWithdrawal = 2;

// A movement as it was asked for, and what the first page of the records
// listed just before it left.
struct Movement {
    int tradeType = kWithdrawal;
    kit::Decimal amount{};
    RecordTruth::Listed listedBefore{};
};

// The records of a records page (a list), as kept to compare with after a
// movement. A record carries no id of its own: its stamp, kind, amount and
// card tell it from the others (its status moves as it is reviewed).
RecordTruth::Listed listed(const kit::Json& records);
// The record of a records page that is this movement: of its kind and
// amount, not listed before it and stamped no earlier than the newest record
// listed then; null when none. An older movement of the same sum is never
// taken for it.
kit::Json recordOf(const kit::Json& records, const Movement& movement);
// Reads the first page of the records: Done with the record, else NotDone;
// a page without its list answers nothing.
InFlight::Check recorded(Movement movement);
// The list of a records page reply.
kit::Json recordsOf(const kit::Json& reply);

// Reads the order's status: taken (in progress or decided) is Done, still
// waiting for its payment (0) NotDone, with the status reply either way; any
// other status says nothing.
InFlight::Check orderTaken(std::string orderId);

// Reads the recharge entry: an account that no longer lacks its bank card has
// it bound (Done), else NotDone; with the entry's reply either way.
InFlight::Check cardBound();

}  // namespace WalletTruth
