/*
 * Checks each MVTradeTool call against the HTTP request it should make. The calls are written as
 * rows of a table, which the EndpointTableTest base runs. Each row pairs a lambda with the method
 * and path expected, the expected query and form body, a Judgement value and, for some rows, a
 * further name; the lambda makes the call and passes on the success and failure handlers it is
 * given. A second test checks that a stock code put into a query string is percent-encoded.
 */
#include <gtest/gtest.h>

#include "support/EndpointTable.h"
#include "trading/MVTradeTool.h"

namespace {

using J = Judgement;
using S = ZTHTTPClient::Success;
using F = ZTHTTPClient::Failure;

// Adds nothing to EndpointTableTest; it names the suite and gives its tests the base's stub server
// and checking helpers.
class TradeToolTest : public EndpointTableTest {};

TEST_F(TradeToolTest, TradingEndpointsAsATable) {
    const kit::Json order = {{"stockCode", "600000"}, {"entrustShares", "100"}, {"entrustPrice", "9.99"}};
    // The expected body lists the fields in alphabetical key order (entrustPrice, entrustShares,
    // stockCode), not the order written in `order`, so it follows the key order of the Json
    // object.
    const char* orderBody = "entrustPrice=9.99&entrustShares=100&stockCode=600000";
    const std::vector<EndpointRow> rows = {
        {"getFryPage", [](S s, F f) { MVTradeTool::getFryPageWithParam(nullptr, s, f); }, "GET", "fryPage", "", "",
         J::CachedSilent, "FryPage"},
        {"getBuyPage", [](S s, F f) { MVTradeTool::getBuyPageWithParam(nullptr, s, f); }, "GET", "buyPage", "", "",
         J::Cached, "BuyPage"},
        {"postCreatBuy", [&](S s, F f) { MVTradeTool::postCreatBuyWithParam(order, s, f); }, "POST",
         "entrust/createBuy", "", orderBody, J::Ungated},
        {"postCreatSell", [&](S s, F f) { MVTradeTool::postCreatSellWithParam(order, s, f); }, "POST",
         "entrust/createSell", "", orderBody, J::Ungated},
        {"postQueryEntrustNo", [](S s, F f) { MVTradeTool::postQueryEntrustNoWithParam({{"no", "1"}}, s, f); },
         "POST", "entrust/queryEntrustNo", "", "no=1", J::GatedSilent},
        {"getHolding", [](S s, F f) { MVTradeTool::getHoldingWithParam({{"", ""}}, s, f); }, "GET", "holding", "=",
         "", J::Cached, "Holding"},
        {"getCallBackPage", [](S s, F f) { MVTradeTool::getCallBackPageWithParam(nullptr, s, f); }, "GET",
         "callBackPage", "", "", J::Cached, "CallBackPage"},
        {"postCreateCancel",
         [](S s, F f) { MVTradeTool::postCreateCancelWithParam({{"tradeEntrustNo", "E1"}}, s, f); }, "POST",
         "entrust/createCancel", "", "tradeEntrustNo=E1", J::GatedKept},
        {"postQueryWithDrawStatus",
         [](S s, F f) { MVTradeTool::postQueryWithDrawStatusWithParam({{"id", "9"}}, s, f); }, "POST",
         "entrust/queryWithDrawStatus", "", "id=9", J::GatedSilent},
        {"getDetailsToday", [](S s, F f) { MVTradeTool::getDetailsTodayWithParam({{"page", 0}}, s, f); }, "GET",
         "detailsToday", "page=0", "", J::Cached, "DetailsToday"},
        {"getEntrustsToday", [](S s, F f) { MVTradeTool::getEntrustsTodayWithParam({{"page", 0}}, s, f); }, "GET",
         "entrustsToday", "page=0", "", J::Cached, "EntrustsToday"},
        // What tells an order's outcome is read quietly where the list shows it.
        {"readEntrustsToday", [](S s, F f) { MVTradeTool::readEntrustsToday(s, f); }, "GET", "entrustsToday",
         "page=0", "", J::GatedSilent},
        {"readCallBackPage", [](S s, F f) { MVTradeTool::readCallBackPage(s, f); }, "GET", "callBackPage", "", "",
         J::GatedSilent},
        {"getWarnInfo", [](S s, F f) { MVTradeTool::getWarnInfoWithParam(nullptr, s, f); }, "GET", "warnInfo", "",
         "", J::Gated},
        {"getTimelyInfo", [](S s, F f) { MVTradeTool::getTimelyInfoWithStockCode("600000", s, f); }, "GET",
         "timelyInfo/timelyOrderForm", "stockCode=600000", "", J::ForwardedSilent},
        {"getStockDetailWithRequest",
         [](S s, F f) {
             // Only stockCode reaches the query: the extra "other" key is absent from the expected
             // "stockCode=000001".
             MVTradeTool::getStockDetailWithRequestWithParam({{"stockCode", "000001"}, {"other", "x"}}, s, f);
         },
         "GET", "stockDetailPage", "stockCode=000001", "", J::Gated},
    };
    checkTable(rows);
    checkHostile(rows);
}

// A code holding "&" and "=" must not split into a second parameter: "1&x=2" is sent as
// "stockCode=1%26x%3D2", one parameter whose value decodes back to the code.
TEST_F(TradeToolTest, StockCodesFilledIntoTheQueryAreEncoded) {
    server.route("GET", "stockDetailPage", standin::StubReply::json({{"success", true}}));
    // Both handlers are null, so the test reads only the request the stub server logged, not the
    // reply.
    MVTradeTool::getStockDetailWithRequestWithParam({{"stockCode", "1&x=2"}}, nullptr, nullptr);
    settle(0);
    ASSERT_TRUE(server.lastRequest());
    EXPECT_EQ(server.lastRequest()->rawQuery, "stockCode=1%26x%3D2");
}

}  // namespace
