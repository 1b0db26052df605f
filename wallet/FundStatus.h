#pragma once
#include <string>

// The status texts of wallet records, shared by the records rows and the
// detail screen. A status is read as an integer; one outside 0-6 has no text.
namespace FundStatus {

// A recharge's tradeStatus: "未知操作", "成功", "失败", "交易中", "部分成功", "交易中", "成功".
std::string rechargeText(const std::string& tradeStatus);
// A withdrawal's confirmStatus: "未审核", "审核成功", "已到账", "审核失败", "代收失败", "代付失败", "打款失败".
std::string withdrawalText(const std::string& confirmStatus);
// The title of a recharge's detail for tradeStatus 1-6; empty for any other value.
std::string rechargeTitle(const std::string& tradeStatus);

// Where a movement stands, for the mark and colour of its detail. A status
// without a text is shown as pending: never as an outcome it may not have.
enum class Outcome { succeeded, failed, pending };
// Succeeded: 1, 4 (in part) and 6; failed: 2; pending: 3, 5 and the rest.
Outcome rechargeOutcome(const std::string& tradeStatus);
// Succeeded: 2 (paid out); failed: 3-6; pending: 0, 1 (approved, not yet paid) and the rest.
Outcome withdrawalOutcome(const std::string& confirmStatus);

}  // namespace FundStatus
