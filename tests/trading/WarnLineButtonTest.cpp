// The trading screen's warning-line button: the lines are fetched afresh and
// shown in the alert, whose see-detail opens the stock buying rules.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "TradeFixture.h"
#include "app/MVWebController.h"
#include "financing/MVWarnLineAlertView.h"
#include "trading/MVRealTradingController.h"

namespace {

using standin::StubReply;

// Wraps a warning line and a close-out line in a successful warnInfo body. The values may be
// strings, numbers, null or arrays, which lets the cases check how the alert handles each kind.
kit::Json warnInfo(const kit::Json& warn, const kit::Json& close) {
    return {{"success", true}, {"data", {{"warnLine", warn}, {"closeOutLine", close}}}};
}

class WarnLineButtonTest : public TradeFixture {
protected:
    std::shared_ptr<MVRealTradingController> screen;

    // Makes a new trading screen and pushes it. Replies that the screen needs while opening must
    // be routed before this call.
    void open() {
        screen = std::make_shared<MVRealTradingController>();
        push(screen);
    }
    // Looks the alert up by class name through the driver. Returns null when no alert is shown, so
    // tests can check both that it appears and that it has gone.
    std::shared_ptr<MVWarnLineAlertView> shownAlert() const {
        auto found = world->driver().findClass("MVWarnLineAlertView");
        return found.empty() ? nullptr : std::dynamic_pointer_cast<MVWarnLineAlertView>(found.front());
    }
};

TEST_F(WarnLineButtonTest, ShowsTheLinesOfTheReplyThatOpenedIt) {
    // The first reply answers whatever the screen asks while opening. It is then replaced, so
    // labels showing the second reply's numbers prove the lines are fetched on the tap.
    world->server.route("GET", "warnInfo", StubReply::json(warnInfo("100000", "80000")));
    open();
    // Read after open, so requests sent while opening are not counted.
    const auto before = requestsTo("GET", "warnInfo");
    world->server.route("GET", "warnInfo", StubReply::json(warnInfo("42000.5", 36000)));
    world->driver().tap("#real_trade_Info");
    settle();
    EXPECT_EQ(requestsTo("GET", "warnInfo"), before + 1);
    auto alert = shownAlert();
    ASSERT_TRUE(alert);
    // The string "42000.5" and the number 36000 are both shown with thousands separators, two
    // decimals and 元.
    EXPECT_EQ(alert->rightTopLabel()->text(), "42,000.50元");
    EXPECT_EQ(alert->rightBottomLabel()->text(), "36,000.00元");
    world->driver().tap("#warnLine.ensure");
    settle();
    // Ensure closes the alert and leaves the trading screen in place.
    EXPECT_FALSE(shownAlert());
    world->driver().expectScreen("MVRealTradingController");
}

TEST_F(WarnLineButtonTest, SeeDetailOpensTheBuyingRulesThenTheAlertLeaves) {
    open();
    world->driver().tap("#real_trade_Info");
    settle();
    ASSERT_TRUE(shownAlert());
    world->driver().tap("#warnLine.seeDetail");
    settle();
    auto web = world->top<MVWebController>();
    ASSERT_TRUE(web);
    EXPECT_EQ(web->webTitle(), "股票购买规则");
    EXPECT_NE(web->url().find("mobile/stock_buy_rules.html"), std::string::npos);
    EXPECT_FALSE(shownAlert());
}

// Offline, refused, failed or odd: no alert, and nothing breaks.
TEST_F(WarnLineButtonTest, NoAlertWithoutAGoodReply) {
    struct Case {
        const char* what;
        StubReply reply;
        bool online;
        bool shown;
    };
    const Case cases[] = {
        {"offline", StubReply::json(warnInfo("1", "1")), false, false},
        {"refused", StubReply::json({{"success", false}, {"message", "系统繁忙"}}), true, false},
        {"dropped", StubReply::dropped(), true, false},
        {"no data", StubReply::json({{"success", true}}), true, true},
        {"null lines", StubReply::json(warnInfo(nullptr, kit::Json::array())), true, true},
    };
    open();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        world->server.route("GET", "warnInfo", c.reply);
        // In the offline case the good reply still gives no alert, so the networkStatus flag
        // decides before any reply is used.
        defaults().set("networkStatus", c.online);
        world->driver().tap("#real_trade_Info");
        settle();
        auto alert = shownAlert();
        // The no-data and null-lines cases show an alert whose top label falls back to "--".
        EXPECT_EQ(static_cast<bool>(alert), c.shown);
        if (alert) {
            EXPECT_EQ(alert->rightTopLabel()->text(), "--");
            // Closes the alert so the next case starts with none on screen.
            world->driver().tap("#warnLine.ensure");
        }
        // Lets dropped or failed replies settle before the next case changes the route.
        settle(3);
    }
}

}  // namespace
