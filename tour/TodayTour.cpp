/*
 * Adds script steps that open today's orders and deals from the trading screen, then open one
 * order's card and one deal's card. Next they deliver a push for order 4008 and check that it
 * opens the order card again, before returning to the trading screen.
 */
#include "tour/TodayTour.h"

#include <string>

#include "kit/foundation/Json.h"

namespace {

// A deal of an order of this morning, its record as JSON text, as the push
// service delivers it when shares of an order are dealt.
std::string orderPush() {
    // Id 4008 is the same order the scripts tap as entrust_4008 and deal_D4008. The push therefore
    // opens a card the tour has already seen.
    const kit::Json order = {{"id", "4008"},          {"stockCode", "000725"}, {"stockName", "京东方A"},
                             {"entrustPrice", "3.87"}, {"entrustShares", "1000"}, {"businessShares", "500"},
                             {"businessPrice", "3.87"}, {"type", "1"},         {"status", "7"},
                             {"createdAt", "1765762500000"}};
    // The order is dumped to text and set as a string in the envelope's data field. The envelope
    // is then dumped again, so data holds JSON text inside JSON.
    return kit::Json{{"pageId", 3}, {"data", order.dump()}}.dump();
}

}  // namespace

void addTodayTourSteps(std::vector<kit::TourStep>& steps) {
    steps.push_back(kit::TourStep::script(
        "today-orders", "tap #stock_see\nidle\nadvance 1\nidle\nadvance 1\nexpect-screen MVDealAndEntrustController\n"
                        "expect 招商银行\nexpect 部分成交\n"));
    steps.push_back(kit::TourStep::script("today-order-detail", "tap #entrust_4008\nadvance 1\nexpect 委托详情\nexpect 部分成交\n"));
    steps.push_back(kit::TourStep::script(
        "today-deals", "tap #common_close_gray\nadvance 1\ntap 当日成交\nidle\nadvance 1\nidle\nadvance 1\nexpect 京东方A\n"));
    steps.push_back(kit::TourStep::script("today-deal-detail", "tap #deal_D4008\nadvance 1\nexpect 成交详情\nexpect 深圳A股\n"));
    // Closes the card and backs out of the list before the push, so the order card seen afterwards
    // can only come from the push.
    steps.push_back(kit::TourStep::script("today-order-push",
                                          "tap #common_close_gray\nadvance 1\ntap #common_back_gray\nadvance 1\n"
                                          "push " + orderPush() + "\nadvance 1\nexpect 委托详情\nexpect 部分成交\n"));
    steps.push_back(kit::TourStep::script("today-left",
                                          "tap #common_close_gray\nadvance 1\nexpect-screen MVRealTradingController\n"));
}
