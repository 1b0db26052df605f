/*
 * Describes each wallet and trade request as an EndpointRow. A row holds a name, a lambda that
 * makes the call with the given success and failure handlers, the expected HTTP method, path,
 * query string and form body, and a Judgement. The first test passes its rows to both checkTable
 * and checkHostile. The second passes rows that also carry a storage key, and sends them only to
 * checkHostile. Covering another endpoint takes one more row.
 */
#include <gtest/gtest.h>

#include "account/MVUserTool.h"
#include "support/EndpointTable.h"
#include "trading/MVTradeTool.h"

namespace {

using J = Judgement;
using S = ZTHTTPClient::Success;
using F = ZTHTTPClient::Failure;

// The fixture adds nothing to EndpointTableTest; it only gives these tests their own suite name.
class WalletEndpointsTest : public EndpointTableTest {};

// Top-up, withdrawal, cards and banks, the money records.
TEST_F(WalletEndpointsTest, MoneyEndpointsAsATable) {
    // The bindCard lambda captures card by reference, so card must outlive rows; both are locals
    // of this test. Its values reappear percent-encoded in that row's expected body, with the keys
    // in sorted order rather than the order written here.
    const kit::Json card = {{"province", "广东"}, {"city", "深圳"}, {"cardNo", "6225880112345678"},
                            {"cell", "13912345678"}, {"channelCode", "CMB"}};
    // Calls without parameters pass nullptr. The fifth field is what a GET must carry in its query
    // and the sixth what a POST must carry in its body, keys sorted, so {orderId, code} is
    // expected as code=1234&orderId=o-1.
    const std::vector<EndpointRow> rows = {
        {"getTradeRecharge", [](S s, F f) { MVTradeTool::getTradeRechargeWithParam(nullptr, s, f); }, "GET",
         "trade/recharge", "", "", J::Gated},
        {"postTradeRecharge", [](S s, F f) { MVTradeTool::postTradeRechargeWithParam({{"amount", "100"}}, s, f); },
         "POST", "trade/recharge", "", "amount=100", J::Ungated},
        {"postVerifyRecharge",
         [](S s, F f) { MVTradeTool::postVerifyRechargeWithParam({{"orderId", "o-1"}, {"code", "1234"}}, s, f); },
         "POST", "trade/verify_recharge", "", "code=1234&orderId=o-1", J::Forwarded},
        {"postQueryOrderStatus",
         [](S s, F f) { MVTradeTool::postQueryOrderStatusWithParam({{"orderId", "o-1"}}, s, f); }, "GET",
         "trade/query_order_status", "orderId=o-1", "", J::GatedSilent},
        {"getShowWithdrawInfo", [](S s, F f) { MVTradeTool::getShowWithdrawInfoWithParam(nullptr, s, f); }, "GET",
         "trade/show_withdraw", "", "", J::Gated},
        {"postVerfyWithdrawCode",
         [](S s, F f) { MVTradeTool::postVerfyWithdrawCodeWithParam({{"amount", "50"}, {"code", "1234"}}, s, f); },
         "POST", "trade/withdraw", "", "amount=50&code=1234", J::Ungated},
        {"bindCard", [&](S s, F f) { MVUserTool::bindCardWithParam(card, s, f); }, "POST", "user/bind_card", "",
         "cardNo=6225880112345678&cell=13912345678&channelCode=CMB&city=%E6%B7%B1%E5%9C%B3&province=%E5%B9%BF%E4%B8%9C",
         J::Ungated},
        {"bindCardVerify",
         [](S s, F f) { MVUserTool::bindCardVerifyWithParam({{"orderId", "o-2"}, {"code", "1234"}}, s, f); }, "POST",
         "user/verify_bind", "", "code=1234&orderId=o-2", J::Gated},
        {"getBankcardList", [](S s, F f) { MVUserTool::getBankcardListWithParam(nullptr, s, f); }, "GET",
         "index/bank_list", "", "", J::Gated},
        {"getWalletRecords", [](S s, F f) { MVUserTool::getWalletRecordsWithParam({{"page", 2}}, s, f); }, "GET",
         "walletRecords", "page=2", "", J::Ungated},
        // The readers of what tells a request's outcome are quiet.
        {"readWalletRecords", [](S s, F f) { MVUserTool::readWalletRecords(1, s, f); }, "GET", "walletRecords",
         "page=1", "", J::GatedSilent},
        {"readTradeRecharge", [](S s, F f) { MVTradeTool::readTradeRecharge(s, f); }, "GET", "trade/recharge", "", "",
         J::GatedSilent},
    };
    checkTable(rows);
    checkHostile(rows);
}

// The commissions hand on a cleaned copy, so only their hostile replies go through the table.
TEST_F(WalletEndpointsTest, CommissionsUnderHostileRepliesStoreNothing) {
    // Each Cached row adds an eighth field, the MVUserTool key its reply is stored under; the
    // details call sends no parameters, so no page.
    const std::vector<EndpointRow> rows = {
        {"getCommissions", [](S s, F f) { MVUserTool::getCommissionsWithParam({{"page", 1}}, s, f); }, "GET",
         "commissions", "page=1", "", J::Cached, MVUserTool::kCommissionKey},
        {"getCommissionsDetails", [](S s, F f) { MVUserTool::getCommissionsDetailsWithParam(nullptr, s, f); }, "GET",
         "commissions", "", "", J::Cached, MVUserTool::kCommissionDetailKey},
    };
    checkHostile(rows);
}

}  // namespace
