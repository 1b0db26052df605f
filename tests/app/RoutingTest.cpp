// Push routing: "pageId" and "data" kinds decide which screen opens, with
// which record, presented over whatever the user is looking at.
#include <gtest/gtest.h>

#include "app/AppDelegate.h"
#include "home/MVMessageDetailController.h"
#include "kit/services/PushClient.h"
#include "kit/ui/NavigationController.h"
#include "support/AppWorld.h"
#include "trading/MVDealDetailController.h"

namespace {

using apptest::AppTest;

class RoutingTest : public AppTest {
protected:
    // Every routing test starts from a launched app, with the home screen showing and nothing
    // presented.
    void SetUp() override {
        AppTest::SetUp();
        world->launch();
    }
    // Null when the root presents nothing.
    std::shared_ptr<kit::ViewController> presented() const {
        return world->window().rootViewController()->presentedViewController();
    }
};

// Six pageId forms against seven data forms, forty-two pushes in all.
TEST_F(RoutingTest, PageIdAndDataKindsTable) {
    const kit::Json record = {{"id", 5}, {"title", "T"}, {"stockName", "S"}};
    struct Data {
        const char* name;
        kit::Json value;
        bool filled;
    };
    // Only an object, or text that parses as a JSON object, fills the record. Invalid or non-UTF-8
    // text, arrays, array text and numbers still open the screen, but with empty fields.
    const Data datas[] = {
        {"dict", record, true},
        {"JSON text", record.dump(), true},
        {"invalid text", "{\"title\": \"T\"", false},
        {"array", kit::Json::array({record}), false},
        {"number", 42, false},
        {"array text", kit::Json::array({record}).dump(), false},
        {"bad UTF-8 text", std::string("{\"title\": \"\xff\xfe\"}"), false},
    };
    enum class Opens { Message, Order, Nothing };
    struct Page {
        const char* name;
        kit::Json pageId;  // null: left out
        Opens opens;
    };
    // 2 opens the message detail and 3 the order detail, whether number or text, and text with a
    // leading space still counts; 1 and a missing pageId open nothing.
    const Page pages[] = {
        {"2", 2, Opens::Message}, {"3", 3, Opens::Order}, {"\"3\"", "3", Opens::Order},
        {"\" 2\"", " 2", Opens::Message}, {"1", 1, Opens::Nothing}, {"missing", nullptr, Opens::Nothing},
    };
    auto& driver = world->driver();
    // Counts every push, so the check below proves each payload was received even when it opens
    // nothing.
    std::size_t delivered = 0;
    for (const auto& page : pages) {
        for (const auto& data : datas) {
            SCOPED_TRACE(std::string("pageId ") + page.name + ", data " + data.name);
            kit::Json payload = {{"data", data.value}, {"aps", {{"alert", "hello"}}}};
            if (!page.pageId.is_null()) payload["pageId"] = page.pageId;
            driver.push(payload);
            ++delivered;
            settle();
            EXPECT_EQ(kit::PushClient::shared().receivedPayloads().size(), delivered);
            if (page.opens == Opens::Nothing) {
                EXPECT_FALSE(presented());
                driver.expectScreen("MVHomeViewController");
                continue;
            }
            auto nav = std::dynamic_pointer_cast<kit::NavigationController>(presented());
            ASSERT_TRUE(nav);
            // The presented stack holds just the detail screen.
            ASSERT_EQ(nav->viewControllers().size(), 1u);
            if (page.opens == Opens::Message) {
                auto detail = std::dynamic_pointer_cast<MVMessageDetailController>(nav->topViewController());
                ASSERT_TRUE(detail);
                EXPECT_EQ(detail->fromController(), "remote");
                EXPECT_EQ(detail->messageModel().title, data.filled ? "T" : "");
                // The numeric id 5 arrives in the model as the text "5".
                EXPECT_EQ(detail->messageModel().id, data.filled ? "5" : "");
                driver.expect("消息详情");
            } else {
                auto detail = std::dynamic_pointer_cast<MVDealDetailController>(nav->topViewController());
                ASSERT_TRUE(detail);
                EXPECT_EQ(detail->title(), "委托详情");
                EXPECT_EQ(detail->entrustsTodayModel().stockName, data.filled ? "S" : "");
                driver.expect("委托详情");
            }
            // The screen's own close button dismisses the stack.
            driver.tap("#common_close_gray");
            settle();
            EXPECT_FALSE(presented());
            driver.expectScreen("MVHomeViewController");
        }
    }
}

TEST_F(RoutingTest, PayloadsThatAreNotObjectsOpenNothing) {
    // A null, an array, a plain string and a number, none of them an object.
    for (const kit::Json& payload : {kit::Json(), kit::Json::array({2}), kit::Json("pageId=2"), kit::Json(2)}) {
        world->driver().push(payload);
        settle();
        EXPECT_FALSE(presented());
    }
}

// The routed screen opens over the topmost presented screen, so a push that
// arrives while a modal stack is up (the login gate, another push) still opens.
TEST_F(RoutingTest, PresentsFromTheTopmostPresentedScreen) {
    auto& driver = world->driver();
    // A modal stack standing in for the login gate, presented before any push arrives.
    auto gate = std::make_shared<kit::NavigationController>(std::make_shared<kit::ViewController>());
    world->window().rootViewController()->presentViewController(gate, false);
    driver.settle();

    driver.push({{"pageId", 2}, {"data", {{"title", "第一条"}}}});
    settle();
    // The first routed screen is presented by the gate, not by the root.
    auto first = std::dynamic_pointer_cast<kit::NavigationController>(gate->presentedViewController());
    ASSERT_TRUE(first);
    driver.expect("第一条");

    driver.push({{"pageId", 3}, {"data", {{"stockName", "平安银行"}}}});
    settle();
    // The second push stacks above the first routed screen instead of replacing it.
    ASSERT_TRUE(first->presentedViewController());
    driver.expectScreen("MVDealDetailController");
    driver.expect("平安银行");

    // Closing walks back down the stacks, one at a time.
    driver.tap("#common_close_gray");
    settle();
    driver.expectScreen("MVMessageDetailController");
    driver.tap("#common_close_gray");
    settle();
    EXPECT_EQ(gate->presentedViewController(), nullptr);
    // After both closes, the gate is still the root's presented screen.
    EXPECT_EQ(world->window().rootViewController()->presentedViewController(), gate);
}

// Rebuilding the shell replaces the root and dismisses what it presented.
TEST_F(RoutingTest, RebuildingTheShellDismissesRoutedScreens) {
    auto& driver = world->driver();
    driver.push({{"pageId", 2}, {"data", {{"title", "T"}}}});
    settle();
    auto oldRoot = world->window().rootViewController();
    ASSERT_TRUE(oldRoot->presentedViewController());
    // Rebuilding replaces the root view controller, and the routed screen goes with the old one.
    world->app()->setupSideMenuController();
    driver.settle();
    EXPECT_NE(world->window().rootViewController(), oldRoot);
    EXPECT_FALSE(presented());
    driver.expectScreen("MVHomeViewController");
}

// A message detail opened from the message centre (not "remote") goes back
// by popping and has no close button.
TEST(MessageDetailBarTest, BarButtonsFollowTheOrigin) {
    struct Case {
        const char* from;
        bool close;
    };
    // Only "remote" gives a right close button; an empty origin and any other origin get a left
    // back button instead.
    for (const Case& c : {Case{"remote", true}, Case{"", false}, Case{"centre", false}}) {
        SCOPED_TRACE(c.from);
        apptest::AppWorld world;
        auto detail = std::make_shared<MVMessageDetailController>();
        detail->setFromController(c.from);
        world.show(detail);
        EXPECT_EQ(detail->navigationItem()->rightBarButtonItem() != nullptr, c.close);
        EXPECT_EQ(detail->navigationItem()->leftBarButtonItem() != nullptr, !c.close);
        EXPECT_EQ(world.driver().find(c.close ? "#common_close_gray" : "#common_back_gray") != nullptr, true);
        world.driver().expect("消息详情");
    }
}

}  // namespace
