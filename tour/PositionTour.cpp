/*
 * Adds five script steps that start on the trading screen with a position held. They open that
 * position's detail, go back to choose holdings to sell, then open the order list, cancel one
 * order, see it confirmed and return to the trading screen.
 */
#include "tour/PositionTour.h"

void addPositionTourSteps(std::vector<kit::TourStep>& steps) {
    steps.push_back(kit::TourStep::script("position-detail",
                                          "tap #position_600036\nadvance 1\nidle\nadvance 1\nidle\n"
                                          "expect-screen MVStockDetailController\nexpect 持仓数量\nexpect 招商银行 600036\n"));
    // Like cancel-orders, this step starts with back to leave the screen the step before it
    // opened, so these steps only work in this order.
    steps.push_back(kit::TourStep::script("choose-sell",
                                          "back\nadvance 1\nidle\ntap #stock_sell\nadvance 1\nidle\nadvance 1\nidle\n"
                                          "expect-screen MVChooseSellStockController\nexpect 招商银行\n"));
    // The list must show both banks' orders here; the next step cancels one of them and expects
    // the other to stay.
    steps.push_back(kit::TourStep::script("cancel-orders",
                                          "back\nadvance 1\nidle\ntap #stock_cancel\nadvance 1\nidle\nadvance 1\nidle\n"
                                          "expect-screen MVWithdrawalsController\nexpect 平安银行\nexpect 工商银行\n"));
    // The stand-in confirms this cancel at the second status query, 3 s after the first.
    steps.push_back(kit::TourStep::script("cancel-confirmed",
                                          "tap #withdrawals_E4001\nadvance 1\nidle\nadvance 3\nidle\nadvance 1\nidle\n"
                                          "expect-not 平安银行\nexpect 工商银行\n"));
    // Ends on the trading screen, the screen the first step started from.
    steps.push_back(kit::TourStep::script("cancel-left", "back\nadvance 1\nidle\nexpect-screen MVRealTradingController\n"));
}
