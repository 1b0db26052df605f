#pragma once
#include <string>
#include <vector>

#include "app/PendingRequests.h"
#include "app/RecordTruth.h"
#include "kit/foundation/Decimal.h"
#include "kit/foundation/Json.h"

// What tells whether a wallet request whose reply was lost went through: the
// wallet records, a recharge order's status, the account's next step.
namespace WalletTruth {

// The wallet records' kinds.
inline constexpr int kRecharge = 1;
inline constexpr int kWithdrawal = 2;

// The kinds of request.
inline constexpr const char* kWithdrawalRoad = "withdrawal";
inline constexpr const char* kRechargeConfirmationRoad = "recharge-confirmation";
inline constexpr const char* kCardBindingRoad = "card-binding";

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
// The records of a records page that may be movements of these terms: of
// its kind and amount, not listed before it and stamped no earlier than the
// newest record listed then. An older movement of the same sum is never
// taken for it.
std::vector<kit::Json> recordsOf(const kit::Json& records, const Movement& movement);
// The list of a records page reply, read in place (every reply is read so for
// each request in doubt); null when it holds none.
const kit::Json* recordsOf(const kit::Json& reply);

// A withdrawal of `amount` about to leave, with the first page of the records
// as it stood just before (a list).
PendingRequests::Request withdrawal(const kit::Decimal& amount, const kit::Json& recordsBefore);
// The confirmation of a recharge order of `amount` yuan: taken (in progress
// or decided) is done, still waiting for its payment not.
PendingRequests::Request rechargeConfirmation(const std::string& orderId, const std::string& amount);
// A card binding: an account that no longer lacks its bank card has it bound.
PendingRequests::Request cardBinding();

// The account's page shows afresh what money moved or is held.
void refreshAccount();

// Tells the account's memory how to read these.
void addRoads();

}  // namespace WalletTruth
