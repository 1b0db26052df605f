#pragma once
#include <memory>
#include <string>

#include "kit/ui/NavigationController.h"
#include "standin/DemoService.h"
#include "support/AppWorld.h"
#include "trading/MVBuyAndSellController.h"
#include "trading/MVFryPageStocksModel.h"

// A signed-in user of the demo market with money to spend, and a plain
// screen at the root of a stack that trading screens are pushed onto.
class TradeFixture : public apptest::AppTest {
protected:
    static constexpr const char* kToken = "tok-trade";
    static constexpr const char* kBookPath = "timelyInfo/timelyOrderForm";

    explicit TradeFixture(apptest::AppWorldOptions options = {.demoService = true}) : AppTest(options) {}

    void SetUp() override {
        defaults().set("networkStatus", true);
        world->signIn(kToken);
        setMoney("10000");
        world->show(std::make_shared<kit::ViewController>());
    }

    void setMoney(const char* available) {
        standin::DemoService::Account a = world->demo->account(kToken);
        a.token = kToken;
        a.availableMoney = available;
        world->demo->addAccount(a);
    }
    std::shared_ptr<kit::NavigationController> nav() const {
        return std::dynamic_pointer_cast<kit::NavigationController>(world->window().rootViewController());
    }
    void push(std::shared_ptr<kit::ViewController> screen) {
        nav()->pushViewController(std::move(screen), false);
        settle();
    }
    static MVFryPageStocksModel position(const char* code, const char* name, const char* available = "") {
        MVFryPageStocksModel p;
        p.stockCode = code;
        p.stockName = name;
        p.availableShares = available;
        return p;
    }
    // Order entry, pushed; with a stock when `stock` has a code.
    std::shared_ptr<MVBuyAndSellController> openEntry(bool buying, MVFryPageStocksModel stock = {}) {
        auto entry = std::make_shared<MVBuyAndSellController>();
        entry->setIsBuyType(buying);
        if (!stock.stockCode.empty()) entry->setFryPageStocksModel(stock);
        push(entry);
        return entry;
    }
    // Ten levels a side, prices from `base` a cent apart.
    static kit::Json book(double base, bool success = true) {
        kit::Json buy = kit::Json::array(), sell = kit::Json::array();
        for (int i = 0; i < 10; ++i) {
            buy.push_back({{"price", base - 0.01 * (i + 1)}, {"volume", std::to_string(100 * (i + 1))}});
            sell.push_back({{"price", base + 0.01 * (i + 1)}, {"volume", std::to_string(200 * (i + 1))}});
        }
        return {{"success", success}, {"data", {{"buyPankou", buy}, {"sellPankou", sell}, {"match", base}}}};
    }
};
