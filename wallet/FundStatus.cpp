/*
 * Maps a wallet record's status string to a text, a detail title and an outcome. Each mapping uses
 * a seven-entry table indexed by the status read as an integer, and any index outside 0-6 gives an
 * empty string. The outcome functions first look up the text, so an out-of-range status becomes
 * pending before the switch runs.
 */
#include "wallet/FundStatus.h"

#include <array>

#include "kit/foundation/Values.h"

namespace {

using Table = std::array<const char*, 7>;

constexpr Table kRecharge = {"未知操作", "成功", "失败", "交易中", "部分成功", "交易中", "成功"};
constexpr Table kWithdrawal = {"未审核", "审核成功", "已到账", "审核失败", "代收失败", "代付失败", "打款失败"};
// Index 0 has no title of its own: the view keeps the one it has.
constexpr Table kRechargeTitle = {"", "充值成功", "充值失败", "充值处理中", "充值部分成功", "充值处理中", "充值成功"};

std::string at(const Table& table, const std::string& status) {
    const long long index = kit::integerValue(status);
    // The bounds are checked on the signed value before the cast to size_t. For example, "7" or
    // "-1" returns an empty string instead of indexing past either end of the table.
    if (index < 0 || index >= static_cast<long long>(table.size())) return {};
    return table[static_cast<std::size_t>(index)];
}

}  // namespace

namespace FundStatus {

std::string rechargeText(const std::string& tradeStatus) { return at(kRecharge, tradeStatus); }
std::string withdrawalText(const std::string& confirmStatus) { return at(kWithdrawal, confirmStatus); }
std::string rechargeTitle(const std::string& tradeStatus) { return at(kRechargeTitle, tradeStatus); }

Outcome rechargeOutcome(const std::string& tradeStatus) {
    // No entry of kRecharge is empty, so an empty text can only mean an out-of-range status. For
    // example, "9" returns pending here and never reaches the switch.
    if (rechargeText(tradeStatus).empty()) return Outcome::pending;
    switch (kit::integerValue(tradeStatus)) {
        case 1: case 4: case 6: return Outcome::succeeded;
        case 2: return Outcome::failed;
        default: return Outcome::pending;
    }
}

Outcome withdrawalOutcome(const std::string& confirmStatus) {
    // kWithdrawal has no empty entry either, so this check only catches statuses outside 0-6.
    if (withdrawalText(confirmStatus).empty()) return Outcome::pending;
    switch (kit::integerValue(confirmStatus)) {
        case 2: return Outcome::succeeded;
        case 3: case 4: case 5: case 6: return Outcome::failed;
        default: return Outcome::pending;
    }
}

}  // namespace FundStatus
