/*
 * Checks Control touch tracking through TouchDispatcher: touch-down highlights and tracks, moves
 * and the release decide between up-inside, drag-exit and up-outside, and disabled or
 * non-interactive buttons get nothing. It also covers removing targets and keyed actions, an
 * action that removes its own button, Button's per-state title, colour and image with fallback to
 * the normal state, and the layout of image and title, including subclass overrides of their
 * rectangles.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "kit/foundation/RunLoop.h"
#include "kit/ui/Button.h"
#include "kit/ui/Control.h"
#include "kit/ui/Image.h"
#include "kit/ui/TouchDispatcher.h"
#include "kit/ui/View.h"

namespace {

using kit::Button;
using kit::Control;
using kit::Point;
using kit::Rect;
using kit::TouchDispatcher;
using kit::View;

// Every touch event bit, used to drop all of a target's touch registrations in one call.
const unsigned kAllTouch = kit::ControlEventAllTouchEvents;

// The button spans x 100..180 and y 100..140 in a 320 by 480 root. Each of the five events records
// its name. All are registered with the fixture as target, so removeTarget(this, …) removes them
// together.
struct ControlFixture : ::testing::Test {
    kit::RunLoop loop{std::make_shared<kit::ManualClock>()};
    std::shared_ptr<View> root = View::make(Rect(0, 0, 320, 480));
    std::shared_ptr<Button> button = std::make_shared<Button>(Rect(100, 100, 80, 40));
    std::vector<std::string> events;
    void SetUp() override {
        root->addSubview(button);
        // Makes one closure per event name; the names are string literals, so the pointer stays
        // valid.
        auto note = [this](const char* name) {
            return [this, name](Control&) { events.push_back(name); };
        };
        button->addTarget(this, kit::ControlEventTouchDown, note("down"));
        button->addTarget(this, kit::ControlEventTouchUpInside, note("upInside"));
        button->addTarget(this, kit::ControlEventTouchUpOutside, note("upOutside"));
        button->addTarget(this, kit::ControlEventTouchDragExit, note("exit"));
        button->addTarget(this, kit::ControlEventTouchCancel, note("cancel"));
    }
};

TEST_F(ControlFixture, TapInsideFiresDownThenUpInside) {
    TouchDispatcher d(*root);
    d.touchBegan({120, 120});
    EXPECT_TRUE(button->isHighlighted());
    EXPECT_TRUE(button->isTracking());
    // The release at (121, 121) is still inside, so up-inside follows down and the highlight
    // clears.
    d.touchEnded({121, 121});
    EXPECT_FALSE(button->isHighlighted());
    EXPECT_EQ(events, (std::vector<std::string>{"down", "upInside"}));
}

TEST_F(ControlFixture, DraggingFarOutUnhighlightsAndReleaseOutsideIsNoTap) {
    TouchDispatcher d(*root);
    d.touchBegan({120, 120});
    d.touchMoved({150, 130});  // still inside
    EXPECT_TRUE(button->isHighlighted());
    // (300, 400) is far outside: a drag-exit fires and the highlight goes, and the release there
    // gives up-outside, not up-inside.
    d.touchMoved({300, 400});
    EXPECT_FALSE(button->isHighlighted());
    d.touchEnded({300, 400});
    EXPECT_EQ(events, (std::vector<std::string>{"down", "exit", "upOutside"}));
}

TEST_F(ControlFixture, ReleaseJustOutsideStillCountsWithinTheTrackingMargin) {
    TouchDispatcher d(*root);
    d.touchBegan({120, 120});
    // x 200 is 20 points past the right edge at 180, yet within the tracking margin, so the button
    // stays highlighted and the release counts as up-inside.
    d.touchMoved({200, 120});  // 20 points right of the edge
    EXPECT_TRUE(button->isHighlighted());
    d.touchEnded({200, 120});
    EXPECT_EQ(events.back(), "upInside");
}

TEST_F(ControlFixture, DisabledOrNonInteractiveGetsNothing) {
    struct Case {
        const char* name;
        bool enabled;
        bool interaction;
    };
    // Each case sets both flags, so the values left by the previous case never carry over.
    for (const Case& c : {Case{"disabled", false, true}, Case{"no interaction", true, false}}) {
        events.clear();
        button->setEnabled(c.enabled);
        button->setUserInteractionEnabled(c.interaction);
        TouchDispatcher::tap(*root, {120, 120});
        EXPECT_TRUE(events.empty()) << c.name;
        EXPECT_FALSE(button->isHighlighted()) << c.name;
    }
}

TEST_F(ControlFixture, RemovedTargetsAndKeysStopFiring) {
    int extra = 0;
    // addAction returns a key that removes just that closure. The key-added action is not one of
    // this fixture's targets, so both removals are needed before hasActions turns false.
    auto key = button->addAction(kit::ControlEventTouchUpInside, [&](Control&) { ++extra; });
    TouchDispatcher::tap(*root, {120, 120});
    EXPECT_EQ(extra, 1);
    button->removeAction(key);
    button->removeTarget(this, kAllTouch);
    events.clear();
    TouchDispatcher::tap(*root, {120, 120});
    EXPECT_EQ(extra, 1);
    EXPECT_TRUE(events.empty());
    EXPECT_FALSE(button->hasActions(kAllTouch));
}

TEST_F(ControlFixture, ActionMayRemoveTheButton) {
    // The root is the button's only owner once the fixture's pointer is reset. The tap must finish
    // while the action removes the button; afterwards the button is freed and the root has no
    // subviews.
    button->addAction(kit::ControlEventTouchUpInside, [&](Control& c) { c.removeFromSuperview(); });
    std::weak_ptr<Button> weak = button;
    button.reset();
    TouchDispatcher::tap(*root, {120, 120});
    EXPECT_TRUE(weak.expired());
    EXPECT_TRUE(root->subviews().empty());
}

TEST(ButtonState, PerStateValuesFallBackToNormal) {
    Button b(Rect(0, 0, 100, 40));
    auto normalImg = kit::Image::solidColor(kit::Color::white(), {10, 10});
    auto selImg = kit::Image::solidColor(kit::Color::black(), {12, 12});
    b.setTitle("登录");
    b.setTitle("已选", kit::ControlStateSelected);
    b.setTitleColor(kit::Color::hex(0x333333));
    b.setTitleColor(kit::Color::hex(0xff0000), kit::ControlStateHighlighted);
    b.setImage(normalImg);
    b.setImage(selImg, kit::ControlStateSelected);
    struct Case {
        bool selected, highlighted, enabled;
        std::string title;
        kit::Color color;
        std::shared_ptr<kit::Image> image;
    };
    // A state uses its own value when one is set, otherwise the normal one. Selected uses its own
    // title and image; highlighted uses its own colour. Selected plus highlighted, and disabled,
    // have no values of their own, so they show the normal ones.
    const Case cases[] = {
        {false, false, true, "登录", kit::Color::hex(0x333333), normalImg},
        {true, false, true, "已选", kit::Color::hex(0x333333), selImg},
        {false, true, true, "登录", kit::Color::hex(0xff0000), normalImg},
        // selected + highlighted has no values of its own: the normal ones show, as on the platform.
        {true, true, true, "登录", kit::Color::hex(0x333333), normalImg},
        {false, false, false, "登录", kit::Color::hex(0x333333), normalImg},
    };
    for (const auto& c : cases) {
        b.setSelected(c.selected);
        b.setHighlighted(c.highlighted);
        b.setEnabled(c.enabled);
        EXPECT_EQ(b.currentTitle(), c.title);
        EXPECT_EQ(b.currentTitleColor(), c.color);
        EXPECT_EQ(b.currentImage(), c.image);
        EXPECT_EQ(b.visibleText(), c.title);
        // The label takes the new title when the state changes, without a layout pass.
        EXPECT_EQ(b.titleLabel()->text(), c.title) << "the title label follows at once";
    }
}

TEST(ButtonLayout, ImageThenTitleCentredAsAGroup) {
    Button b(Rect(0, 0, 200, 50));
    b.setImage(kit::Image::solidColor(kit::Color::white(), {20, 20}));
    b.setTitle("融资");
    b.layoutIfNeeded();
    // In a 200 by 50 button, the 20 by 20 image and the title touch edge to edge. The pair is
    // centred at x 100, and both are centred at y 25.
    Rect img = b.imageView()->frame();
    Rect title = b.titleLabel()->frame();
    EXPECT_EQ(img.size, (kit::Size{20, 20}));
    EXPECT_NEAR(img.maxX(), title.minX(), 1e-9);
    EXPECT_NEAR((img.minX() + title.maxX()) / 2, 100, 1e-9);
    EXPECT_NEAR(img.midY(), 25, 1e-9);
    EXPECT_NEAR(title.midY(), 25, 1e-9);

    // Left alignment with a content inset; the image raised by its inset.
    b.setContentHorizontalAlignment(kit::ContentHorizontalAlignment::Left);
    // The insets read top, left, bottom, right. A left content inset of 10 puts the image at x 10
    // and the title at 30; a top image inset of −22 raises the image's centre by half of that, to
    // 25 − 11 = 14.
    b.setContentEdgeInsets({0, 10, 0, 0});
    b.setImageEdgeInsets({-22, 0, 0, 0});
    b.layoutIfNeeded();
    EXPECT_EQ(b.imageView()->frame().x(), 10);
    EXPECT_NEAR(b.imageView()->frame().midY(), 25 - 11, 1e-9);
    EXPECT_EQ(b.titleLabel()->frame().x(), 30);

    b.setContentHorizontalAlignment(kit::ContentHorizontalAlignment::Right);
    b.setContentEdgeInsets({});
    b.setImageEdgeInsets({});
    b.layoutIfNeeded();
    // Right alignment puts the title's right edge on the button's 200.
    EXPECT_NEAR(b.titleLabel()->frame().maxX(), 200, 1e-9);

    // With the insets cleared, the fitting width is the 20-point image plus the title's width.
    auto fitted = b.sizeThatFits({0, 0});
    EXPECT_NEAR(fitted.width, 20 + b.titleLabel()->frame().width(), 1e-9);
}

// The application's top-image button overrides the rectangles.
struct TopImageButton : Button {
    using Button::Button;
    // For a 60 by 60 button the image is centred at the top, at (20, 0, 20, 20), and the title
    // fills the bottom 20 points, at (0, 40, 60, 20).
    Rect imageRectForContentRect(Rect c) const override { return {c.midX() - 10, c.minY(), 20, 20}; }
    Rect titleRectForContentRect(Rect c) const override { return {c.minX(), c.maxY() - 20, c.width(), 20}; }
};

TEST(ButtonLayout, OverriddenRectsAreUsed) {
    TopImageButton b(Rect(0, 0, 60, 60));
    b.setImage(kit::Image::solidColor(kit::Color::white(), {20, 20}));
    b.setTitle("买入");
    b.layoutIfNeeded();
    EXPECT_EQ(b.imageView()->frame(), Rect(20, 0, 20, 20));
    EXPECT_EQ(b.titleLabel()->frame(), Rect(0, 40, 60, 20));
}

TEST(ButtonLayout, HighlightDarkensUnlessTurnedOff) {
    Button b(Rect(0, 0, 60, 60));
    b.setImage(kit::Image::solidColor(kit::Color::white(), {20, 20}));
    b.setHighlighted(true);
    // The image darkens as soon as the button is highlighted. Turning the setting off takes effect
    // after the next layout pass.
    EXPECT_TRUE(b.imageView()->isDarkened());
    b.setAdjustsImageWhenHighlighted(false);
    b.layoutIfNeeded();
    EXPECT_FALSE(b.imageView()->isDarkened());
}

}  // namespace
