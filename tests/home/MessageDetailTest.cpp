/*
 * Exercises the message detail screen. A fixture helper builds a controller from a record, sets
 * where it was opened from, shows it and settles, and the tests check the text, the icon chosen by
 * type, the home button that needs share data, the layout height and what the button does in a
 * navigation stack. MessagePushTest launches the app with the demo service and delivers pushes
 * with pageId 2. It checks that the detail opens over the home screen from JSON text or a
 * dictionary, and that its close button dismisses it.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "home/MVHomeViewController.h"
#include "home/MVMessageDetailController.h"
#include "home/MVMessageDetailView.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/Screen.h"
#include "support/AppWorld.h"

namespace {

// The base record has type "2" and no share fields. The extra fields are merged over it, so they
// replace any key the record already has.
kit::Json message(kit::Json extra = kit::Json::object()) {
    kit::Json m = {{"id", "m1"}, {"title", "到账通知"}, {"content", "您的充值已到账。"}, {"type", "2"},
                   {"sendDate", "1797000000000"}};
    m.update(extra);
    return m;
}

class MessageDetailTest : public apptest::AppTest {
protected:
    std::shared_ptr<MVMessageDetailController> open(const kit::Json& record, const std::string& from = "") {
        auto detail = std::make_shared<MVMessageDetailController>();
        detail->setMessageModel(MVMessageModel::fromDict(record));
        detail->setFromController(from);
        world->show(detail);
        settle();
        return detail;
    }
};

TEST_F(MessageDetailTest, ShowsTheMessageInFull) {
    auto detail = open(message());
    for (const char* text : {"消息详情", "到账通知", "2026-12-11 22:40", "您的充值已到账。"}) world->driver().expect(text);
    // Type "2" gives msg_b_7. Without share fields there is no share button, but the left
    // navigation button is shown.
    EXPECT_EQ(detail->detailView()->iconName(), "msg_b_7");
    EXPECT_FALSE(detail->shareBtn());
    EXPECT_TRUE(detail->leftNavBtn()->superview());
}

TEST_F(MessageDetailTest, IconsFollowTheType) {
    // Several types share an icon: 1, 7 and 8 all give msg_b_1. Unknown numbers and the empty type
    // fall back to msg_b_1 as well.
    const std::pair<const char*, const char*> cases[] = {
        {"1", "msg_b_1"}, {"7", "msg_b_1"}, {"8", "msg_b_1"}, {"2", "msg_b_7"}, {"3", "msg_b_6"}, {"4", "msg_b_5"},
        {"5", "msg_b_3"}, {"6", "msg_b_4"}, {"9", "msg_b_2"}, {"0", "msg_b_1"}, {"12", "msg_b_1"}, {"", "msg_b_1"},
    };
    for (const auto& [type, icon] : cases) {
        SCOPED_TRACE(type);
        auto view = MVMessageDetailView::messageDetailView();
        view->setMessageModel(MVMessageModel::fromDict(message({{"type", type}})));
        EXPECT_EQ(view->iconName(), icon);
    }
}

TEST_F(MessageDetailTest, TheHomeButtonNeedsAllThreeShareFields) {
    struct Case {
        kit::Json share;
        bool button;
    };
    // The button needs all three fields filled. An empty, missing or blank value counts as absent,
    // and so does the literal text "(null)".
    const Case cases[] = {
        {{{"shareTitle", "t"}, {"shareUrl", "u"}, {"shareDescription", "d"}}, true},
        {{{"shareTitle", "t"}, {"shareUrl", "u"}, {"shareDescription", ""}}, false},
        {{{"shareTitle", "t"}, {"shareUrl", "u"}}, false},
        {{{"shareTitle", " "}, {"shareUrl", "u"}, {"shareDescription", "d"}}, false},
        {{{"shareTitle", "t"}, {"shareUrl", "(null)"}, {"shareDescription", "d"}}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.share.dump());
        auto detail = open(message(c.share));
        EXPECT_EQ(detail->shareBtn() != nullptr, c.button);
    }
}

// A message without text shows an empty body of no height.
TEST_F(MessageDetailTest, AMissingTextIsEmpty) {
    // The null entry stands for a missing content key, which is erased below. The empty string is
    // kept as an empty content.
    for (const kit::Json& content : {kit::Json(nullptr), kit::Json("")}) {
        SCOPED_TRACE(content.dump());
        kit::Json record = message({{"shareTitle", "t"}, {"shareUrl", "u"}, {"shareDescription", "d"}});
        if (content.is_null()) record.erase("content");
        else record["content"] = content;
        auto detail = open(record);
        EXPECT_EQ(detail->detailView()->contentLabel()->text(), "");
        EXPECT_EQ(detail->detailView()->contentHeight(), 0);
        // The share fields are all present, so the home button still shows under the empty body.
        world->driver().expect("返回首页");
    }
}

TEST_F(MessageDetailTest, ALongerTextPushesTheButtonDown) {
    const kit::Json share = {{"shareTitle", "t"}, {"shareUrl", "u"}, {"shareDescription", "d"}};
    auto shortOne = open(message(share));
    const double shortTop = shortOne->shareBtn()->frame().minY();
    const double shortHeight = shortOne->detailView()->contentHeight();
    std::string longText;
    // Forty repeats of the sentence, so the body must be more than four times as tall as the short
    // one.
    for (int i = 0; i < 40; ++i) longText += "这是一段很长的活动说明文字。";
    kit::Json record = message(share);
    record["content"] = longText;
    auto longOne = open(record);
    EXPECT_GT(longOne->detailView()->contentHeight(), 4 * shortHeight);
    EXPECT_GT(longOne->shareBtn()->frame().minY(), shortTop);
    // The view height is (content height + 260) × screen height / 1334. For example, a content
    // height of 100 on a screen 667 high gives 360 × 0.5 = 180.
    EXPECT_NEAR(longOne->detailView()->frame().height(),
                (longOne->detailView()->contentHeight() + 260) * kit::Screen::size().height / 1334, 0.01);
}

TEST_F(MessageDetailTest, FromTheCentreTheHomeButtonGoesBackToTheFirstScreen) {
    auto first = std::make_shared<MVMessageDetailController>();
    world->show(first);
    auto nav = first->navigationController();
    // Three detail screens are stacked. The home button must pop back to the first one, leaving a
    // stack of one.
    nav->pushViewController(std::make_shared<MVMessageDetailController>(), false);
    auto detail = std::make_shared<MVMessageDetailController>();
    detail->setMessageModel(MVMessageModel::fromDict(message({{"shareTitle", "t"}, {"shareUrl", "u"},
                                                              {"shareDescription", "d"}})));
    nav->pushViewController(detail, false);
    settle();
    world->driver().tap("返回首页");
    settle();
    EXPECT_EQ(nav->viewControllers().size(), 1u);
    EXPECT_EQ(world->driver().topViewController(), first);
}

// A push of a message opens it over whatever is shown, with its own close button.
class MessagePushTest : public apptest::AppTest {
protected:
    // Starts the app world with the demo service enabled.
    MessagePushTest() : AppTest({.demoService = true}) {}
};

TEST_F(MessagePushTest, APushOpensTheMessageAndItsCloseButtonDismissesIt) {
    struct Case {
        const char* what;
        kit::Json data;
        const char* title;
    };
    // JSON text is parsed and a dictionary is used as it stands. A number and broken JSON still
    // open the detail, but with an empty title.
    const Case cases[] = {
        {"json text", message({{"title", "推送的消息"}}).dump(), "推送的消息"},
        {"a dictionary", message({{"title", "字典消息"}}), "字典消息"},
        {"neither", 42, ""},
        {"broken text", "{not json", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        world->launch();
        settle();
        world->driver().push({{"pageId", 2}, {"data", c.data}});
        settle();
        auto detail = world->top<MVMessageDetailController>();
        ASSERT_TRUE(detail);
        EXPECT_EQ(detail->fromController(), "remote");
        EXPECT_EQ(detail->detailView()->titleLabel()->text(), c.title);
        // A pushed message has no left navigation button in a window, only the close button tapped
        // below.
        EXPECT_FALSE(detail->leftNavBtn() && detail->leftNavBtn()->window());
        // No share data here, so no button; and nothing is marked read.
        EXPECT_FALSE(detail->shareBtn());
        EXPECT_EQ(requestsTo("PUT", "msg/mark"), 0u);
        // Finds the close button by its image name rather than by text.
        world->driver().tap("#common_close_gray");
        settle();
        EXPECT_FALSE(world->top<MVMessageDetailController>());
        EXPECT_TRUE(world->top<MVHomeViewController>());
    }
}

// When the pushed detail is the root of its stack, the home button has nowhere to go back to, so
// the detail stays on top.
TEST_F(MessagePushTest, AtTheRootTheHomeButtonStaysPut) {
    world->launch();
    settle();
    world->driver().push({{"pageId", 2},
                          {"data", message({{"shareTitle", "t"}, {"shareUrl", "u"}, {"shareDescription", "d"}})}});
    settle();
    world->driver().tap("返回首页");
    settle();
    EXPECT_TRUE(world->top<MVMessageDetailController>());
}

}  // namespace
