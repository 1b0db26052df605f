/*
 * Signs in, marks the network as up, then hands a list of named setups to
 * apptest::checkScreensUnderHostileReplies. One setup shows the trading screen alone; the rest
 * push a buy form, a sell form, a position detail, a holding choice, a cancel list or an orders
 * list over a fresh MVRealTradingController. Each setup uses the AppWorld it is given rather than
 * the fixture's, so the helper decides when and on which world each screen is built.
 */
#include <gtest/gtest.h>

#include "support/HostileReplies.h"
#include "trading/MVBuyAndSellController.h"
#include "trading/MVChooseSellStockController.h"
#include "trading/MVDealAndEntrustController.h"
#include "trading/MVStockDetailController.h"
#include "trading/MVWithdrawalsController.h"
#include "trading/MVRealTradingController.h"

namespace {

using apptest::AppWorld;

class HostileScreensTest : public apptest::AppTest {};

TEST_F(HostileScreensTest, TradingAndOrderEntryHoldUnderHostileReplies) {
    // Both steps come before every setup, so every screen listed below starts signed in and with
    // networkStatus true in the defaults.
    world->signIn();
    defaults().set("networkStatus", true);
    // Returns a fresh setup on each call; buying is captured by value, so the buying and selling
    // entries each keep their own flag after entry returns.
    auto entry = [](bool buying) {
        return [buying](AppWorld& w) {
            auto screen = std::make_shared<MVBuyAndSellController>();
            screen->setIsBuyType(buying);
            MVFryPageStocksModel stock;
            stock.stockCode = "600000";
            stock.stockName = "浦发银行";
            stock.availableShares = "500";
            screen->setFryPageStocksModel(stock);
            apptest::showPushed(w, std::make_shared<MVRealTradingController>(), screen);
        };
    };
    apptest::checkScreensUnderHostileReplies(
        *world, {
                    {"trading", [](AppWorld& w) { w.show(std::make_shared<MVRealTradingController>()); }},
                    {"order entry, buying", entry(true)},
                    {"order entry, selling", entry(false)},
                    {"position detail",
                     [](AppWorld& w) {
                         // Unlike the order form, the detail gets only a code and a name, with no
                         // available shares.
                         auto detail = std::make_shared<MVStockDetailController>();
                         MVFryPageStocksModel stock;
                         stock.stockCode = "600000";
                         stock.stockName = "浦发银行";
                         detail->setFryPageStocksModel(stock);
                         apptest::showPushed(w, std::make_shared<MVRealTradingController>(), detail);
                     }},
                    {"choose a holding",
                     [](AppWorld& w) {
                         apptest::showPushed(w, std::make_shared<MVRealTradingController>(),
                                             std::make_shared<MVChooseSellStockController>());
                     }},
                    {"cancel orders",
                     [](AppWorld& w) {
                         apptest::showPushed(w, std::make_shared<MVRealTradingController>(),
                                             std::make_shared<MVWithdrawalsController>());
                     }},
                    {"orders and deals",
                     [](AppWorld& w) {
                         apptest::showPushed(w, std::make_shared<MVRealTradingController>(),
                                             std::make_shared<MVDealAndEntrustController>());
                     }},
                });
}

}  // namespace
