#include "tour/TodayTour.h"

#include <string>

#include "kit/foundation/Json.h"

namespace {

// An order cancelled this morning, its record as JSON text, as the push service delivers it.
std::string orderPush() {
    const kit::Json order = {{"id", "4006"},           {"stockCode", "600000"}, {"stockName", "浦发银行"},
                             {"entrustPrice", "7.21"}, {"entrustShares", "3000"}, {"type", "1"},
                             {"status", "5"},          {"createdAt", "1765762500000"}};
    return kit::Json{{"pageId", 3}, {"data", order.dump()}}.dump();
}

}  // namespace

void addTodayTourSteps(std::vector<kit::TourStep>& steps) {
    steps.push_back(kit::TourStep::script(
        "today-orders", "tap #stock_see\nidle\nadvance 1\nidle\nadvance 1\nexpect-screen MVDealAndEntrustController\n"
                        "expect 招商银行\nexpect 部分成交\n"));
    steps.push_back(kit::TourStep::script("today-order-detail", "tap #entrust_4008\nadvance 1\nexpect 委托详情\nexpect 部分成交\n"));
    steps.push_back(kit::TourStep::script(
        "today-deals", "tap #common_close_gray\nadvance 1\ntap 当日成交\nidle\nadvance 1\nidle\nadvance 1\nexpect 宁德时代\n"));
    steps.push_back(kit::TourStep::script("today-deal-detail", "tap #deal_D4009\nadvance 1\nexpect 成交详情\nexpect 深圳A股\n"));
    steps.push_back(kit::TourStep::script("today-order-push",
                                          "tap #common_close_gray\nadvance 1\ntap #common_back_gray\nadvance 1\n"
                                          "push " + orderPush() + "\nadvance 1\nexpect 委托详情\nexpect 已撤单\n"));
    steps.push_back(kit::TourStep::script("today-left",
                                          "tap #common_close_gray\nadvance 1\nexpect-screen MVRealTradingController\n"));
}
