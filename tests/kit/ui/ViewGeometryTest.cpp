/*
 * Checks how a view's frame follows from its center, bounds and transform about the anchor point,
 * and how points and rects convert through bounds origins and transforms. Also checks subview
 * ordering and moves, depth-first tag search, when layout passes run, the display generation
 * counter, hit testing, and the single first responder. Views come from View::make and keep only a
 * weak link to their superview. Counting counts layoutSubviews calls. Field can always become
 * first responder and can be set to refuse to resign. The last test drives a manual-clock run loop
 * to show that views in a window are laid out on the next turn.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "kit/foundation/NotificationCenter.h"
#include "kit/foundation/RunLoop.h"
#include "kit/ui/View.h"
#include "kit/ui/Window.h"

namespace {

using kit::AffineTransform;
using kit::Point;
using kit::Rect;
using kit::Size;
using kit::View;

// Compares each component within 1e-9, since transformed geometry is floating point and exact
// equality can fail.
void expectRect(Rect r, double x, double y, double w, double h) {
    EXPECT_NEAR(r.x(), x, 1e-9);
    EXPECT_NEAR(r.y(), y, 1e-9);
    EXPECT_NEAR(r.width(), w, 1e-9);
    EXPECT_NEAR(r.height(), h, 1e-9);
}

TEST(ViewGeometry, FrameSetsCenterAndBoundsSize) {
    auto v = View::make(Rect(10, 20, 100, 50));
    // The center is the origin plus half the size: (10 + 50, 20 + 25) = (60, 45).
    EXPECT_EQ(v->center(), (Point{60, 45}));
    EXPECT_EQ(v->bounds(), Rect(0, 0, 100, 50));
    v->setCenter({0, 0});
    // With the center at (0, 0), the frame origin is minus half the size: (-50, -25).
    expectRect(v->frame(), -50, -25, 100, 50);
    v->setBounds({5, 7, 20, 10});  // the origin scrolls content, the frame keeps its center
    // The new 20x10 size is placed about center (0, 0), giving (-10, -5); the bounds origin (5, 7)
    // does not show in the frame.
    expectRect(v->frame(), -10, -5, 20, 10);
}

TEST(ViewGeometry, ScaleTransformScalesFrameAroundAnchor) {
    struct Case {
        Point anchor;
        Rect expected;
    };
    const Case cases[] = {
        {{0.5, 0.5}, Rect(25, 12.5, 200, 100)},  // about the centre
        {{0.5, 0.0}, Rect(25, 50, 200, 100)},    // the notice: scales down from its top edge
    };
    for (const auto& c : cases) {
        // Frame (75, 37.5, 100, 50) has center (125, 62.5); doubling about it gives a 200x100
        // frame at (25, 12.5).
        auto v = View::make(Rect(75, 37.5, 100, 50));
        if (c.anchor != Point{0.5, 0.5}) {
            // Moving the anchor keeps the center (position), so put the frame back.
            v->setAnchorPoint(c.anchor);
            // With the anchor on the top edge, this frame puts the position at (125, 50); doubling
            // keeps y at 50 and spreads x to 125 - 100 = 25.
            v->setFrame(Rect(75, 50, 100, 50));
        }
        v->setTransform(AffineTransform::scale(2, 2));
        expectRect(v->frame(), c.expected.x(), c.expected.y(), c.expected.width(), c.expected.height());
        // The transform changes only the frame; bounds keep the untransformed size.
        EXPECT_EQ(v->bounds().size, (Size{100, 50}));
    }
}

TEST(ViewGeometry, SetFrameUnderScaleKeepsVisualFrame) {
    auto v = View::make(Rect(0, 0, 10, 10));
    v->setTransform(AffineTransform::scale(2, 2));
    // Under a 2x scale, the requested frame size is divided by the scale for bounds: 40x20 becomes
    // 20x10.
    v->setFrame(Rect(0, 0, 40, 20));
    EXPECT_EQ(v->bounds().size, (Size{20, 10}));
    expectRect(v->frame(), 0, 0, 40, 20);
}

TEST(ViewGeometry, ConvertPointsThroughOffsetsAndTransforms) {
    auto root = View::make(Rect(0, 0, 320, 480));
    auto a = View::make(Rect(10, 20, 100, 100));
    auto b = View::make(Rect(5, 5, 50, 50));
    root->addSubview(a);
    a->addSubview(b);
    // b sits at (5, 5) inside a, which sits at (10, 20), so (1, 1) becomes (1 + 5 + 10, 1 + 5 +
    // 20) = (16, 26); root is at the origin, so this equals root's space.
    EXPECT_EQ(b->convertPointTo({1, 1}, nullptr), (Point{16, 26}));
    EXPECT_EQ(b->convertPointFrom({16, 26}, nullptr), (Point{1, 1}));
    a->setBounds({0, 30, 100, 100});  // scrolled down 30
    // a's bounds origin y of 30 lifts its content by 30: (0 + 5 + 10, 0 + 5 + 20 - 30) = (15, -5).
    EXPECT_EQ(b->convertPointTo({0, 0}, root.get()), (Point{15, -5}));
    a->setTransform(AffineTransform::scale(2, 2));  // around a's centre (60, 70)
    Point p = b->convertPointTo({0, 0}, nullptr);
    // b's origin (5, 5) lies (-45, -75) from a's bounds center (50, 80). Doubled and added to (60,
    // 70), that gives (-30, -80).
    EXPECT_NEAR(p.x, 60 + 2 * (5 - 50), 1e-9);
    EXPECT_NEAR(p.y, 70 + 2 * (5 - 30 - 50), 1e-9);
    // convertPointFrom inverts the same chain, so the round trip lands back on (0, 0).
    Point back = b->convertPointFrom(p, nullptr);
    EXPECT_NEAR(back.x, 0, 1e-9);
    EXPECT_NEAR(back.y, 0, 1e-9);
    Rect r = b->convertRectTo(Rect(0, 0, 10, 10), root.get());
    // The 10-wide rect picks up a's 2x scale and becomes 20 wide.
    EXPECT_NEAR(r.width(), 20, 1e-9);
}

TEST(ViewHierarchy, OrderAndMoves) {
    auto root = View::make();
    auto a = View::make(), b = View::make(), c = View::make();
    root->addSubview(a);
    root->addSubview(b);
    // Index 0 puts c beneath a and b.
    root->insertSubview(c, 0);
    ASSERT_EQ(root->subviews().size(), 3u);
    EXPECT_EQ(root->subviews()[0], c);
    root->bringSubviewToFront(c.get());
    EXPECT_EQ(root->subviews().back(), c);
    // After bringing c to the front the order is a, b, c; moving c below a makes it c, a, b.
    root->insertSubviewBelow(c, a.get());
    EXPECT_EQ(root->subviews()[0], c);
    // Moving c above the topmost b puts it back at the end.
    root->insertSubviewAbove(c, b.get());
    EXPECT_EQ(root->subviews().back(), c);
    // Adding to another parent moves the view.
    auto other = View::make();
    // addSubview first detaches a from root, which leaves root with b and c.
    other->addSubview(a);
    EXPECT_EQ(root->subviews().size(), 2u);
    EXPECT_EQ(a->superview(), other);
    a->removeFromSuperview();
    EXPECT_EQ(a->superview(), nullptr);
    // A cycle is refused.
    a->addSubview(other);
    // other is already inside a, so adding a to it would make a its own ancestor; the call changes
    // nothing.
    other->addSubview(a);
    EXPECT_EQ(a->superview(), nullptr);
}

TEST(ViewHierarchy, SuperviewIsWeak) {
    auto child = View::make();
    {
        auto parent = View::make();
        parent->addSubview(child);
        EXPECT_TRUE(child->superview());
    }
    // Only the parent's subview list held child; the child's back link did not keep the parent
    // alive. So the link now reads nullptr, and the child is its own root view.
    EXPECT_EQ(child->superview(), nullptr);
    EXPECT_EQ(child->rootView(), child.get());
}

TEST(ViewHierarchy, ViewWithTagSearchesDepthFirst) {
    auto root = View::make();
    auto a = View::make(), b = View::make(), deep = View::make();
    a->setTag(7);
    b->setTag(9);
    deep->setTag(9);
    root->addSubview(a);
    a->addSubview(deep);
    root->addSubview(b);
    // The search is depth first: deep (tag 9) under a is found before root's direct child b.
    EXPECT_EQ(root->viewWithTag(9), deep);
    EXPECT_EQ(root->viewWithTag(7), a);
    EXPECT_EQ(root->viewWithTag(42), nullptr);
}

struct Counting : View {
    using View::View;
    int layouts = 0;
    // Only counts calls, so a test can read how many layout passes ran.
    void layoutSubviews() override { ++layouts; }
};

TEST(ViewLayout, RunsOnRequestAndOnSizeChange) {
    auto v = View::make<Counting>(Rect(0, 0, 10, 10));
    // A new view needs one pass; the second call finds nothing pending.
    v->layoutIfNeeded();
    EXPECT_EQ(v->layouts, 1);
    v->layoutIfNeeded();
    EXPECT_EQ(v->layouts, 1);
    v->setCenter({50, 50});  // moving does not lay out
    v->layoutIfNeeded();
    EXPECT_EQ(v->layouts, 1);
    // The width changes from 10 to 20, and a size change asks for layout.
    v->setFrame(Rect(0, 0, 20, 10));
    v->layoutIfNeeded();
    EXPECT_EQ(v->layouts, 2);
    v->setNeedsLayout();
    v->layoutIfNeeded();
    EXPECT_EQ(v->layouts, 3);
}

TEST(ViewLayout, LayoutIfNeededWalksSubtree) {
    auto root = View::make<Counting>(Rect(0, 0, 10, 10));
    auto child = View::make<Counting>(Rect(0, 0, 5, 5));
    root->addSubview(child);
    root->layoutIfNeeded();
    EXPECT_EQ(root->layouts, 1);
    EXPECT_EQ(child->layouts, 1);
    child->setFrame(Rect(0, 0, 6, 6));  // a resized subview asks its superview too
    root->layoutIfNeeded();
    // Root runs again because the child's resize marked it, and child runs again because its own
    // size changed.
    EXPECT_EQ(root->layouts, 2);
    EXPECT_EQ(child->layouts, 2);
}

TEST(ViewDisplay, GenerationBumpsOnVisibleChanges) {
    auto v = View::make(Rect(0, 0, 10, 10));
    // The generation is a global counter, so each check compares before and after rather than
    // exact values.
    auto g = View::displayGeneration();
    v->setBackgroundColor(kit::Color::white());
    EXPECT_GT(View::displayGeneration(), g);
    g = View::displayGeneration();
    v->setAlpha(0.5);
    EXPECT_GT(View::displayGeneration(), g);
    g = View::displayGeneration();
    v->setHidden(true);
    EXPECT_GT(View::displayGeneration(), g);
}

// --- hit testing --------------------------------------------------------------------

struct HitFixture : ::testing::Test {
    std::shared_ptr<View> root = View::make(Rect(0, 0, 320, 480));
    // back covers all of root beneath box; a touch lands on it whenever box is skipped.
    std::shared_ptr<View> back = View::make(Rect(0, 0, 320, 480));
    std::shared_ptr<View> box = View::make(Rect(100, 100, 50, 50));
    void SetUp() override {
        root->addSubview(back);
        root->addSubview(box);
    }
};

// The alpha cases put the cutoff between 0.005 and 0.01, with 0.01 itself still hit.
TEST_F(HitFixture, SkipsHiddenTransparentAndNonInteractive) {
    struct Case {
        const char* name;
        void (*apply)(View&);
        bool hitsBox;
    };
    const Case cases[] = {
        {"plain", [](View&) {}, true},
        {"hidden", [](View& v) { v.setHidden(true); }, false},
        {"alpha below 0.01", [](View& v) { v.setAlpha(0.005); }, false},
        {"alpha 0.01", [](View& v) { v.setAlpha(0.01); }, true},
        {"no interaction", [](View& v) { v.setUserInteractionEnabled(false); }, false},
    };
    for (const auto& c : cases) {
        // Each case gets a new box, so a setting from one case does not carry into the next.
        auto fresh = View::make(Rect(100, 100, 50, 50));
        box->removeFromSuperview();
        box = fresh;
        root->addSubview(box);
        c.apply(*box);
        // (120, 120) lies inside both box (100..150) and back.
        auto hit = root->hitTest({120, 120});
        EXPECT_EQ(hit == box, c.hitsBox) << c.name;
        if (!c.hitsBox) {
            EXPECT_EQ(hit, back) << c.name << ": the touch passes to what lies beneath";
        }
    }
}

TEST_F(HitFixture, NonInteractiveParentHidesItsChildren) {
    auto child = View::make(Rect(0, 0, 10, 10));
    box->addSubview(child);
    // child covers root's 100..110 square inside box, so (105, 105) reaches it.
    EXPECT_EQ(root->hitTest({105, 105}), child);
    box->setUserInteractionEnabled(false);
    // Disabling interaction on box skips its whole subtree; the touch falls to back, not to child.
    EXPECT_EQ(root->hitTest({105, 105}), back);
}

TEST_F(HitFixture, ClippingDecidesWhetherOutsideChildrenAreReachable) {
    // In root space, outside spans 160..180 across, past box's 50-point width.
    auto outside = View::make(Rect(60, 0, 20, 20));  // sticks out to the right of box
    box->addSubview(outside);
    // Without clipping, a child outside its parent's bounds is still hit-tested.
    EXPECT_EQ(root->hitTest({165, 105}), outside);
    box->setClipsToBounds(true);
    EXPECT_EQ(root->hitTest({165, 105}), back);
}

TEST_F(HitFixture, RespectsTransforms) {
    box->setTransform(AffineTransform::scale(2, 2));  // now covers 75..175
    // The 2x scale is about box's center (125, 125), so (80, 80), outside the untransformed box,
    // now hits it.
    EXPECT_EQ(root->hitTest({80, 80}), box);
    box->setTransform(AffineTransform::scale(0.5, 0.5));  // 112.5..137.5
    // (105, 105) lies inside the old box but outside the shrunken one, so the touch falls to back.
    EXPECT_EQ(root->hitTest({105, 105}), back);
    EXPECT_EQ(root->hitTest({125, 125}), box);
}

TEST_F(HitFixture, TopmostSiblingWinsAndBoundsOriginShifts) {
    auto cover = View::make(Rect(110, 110, 10, 10));
    root->addSubview(cover);
    // cover was added last, so it is on top and wins over box.
    EXPECT_EQ(root->hitTest({115, 115}), cover);
    auto inner = View::make(Rect(0, 40, 10, 10));
    box->addSubview(inner);
    // A bounds origin y of 40 moves inner, at y 40, to box's top edge, so it covers root's
    // 100..110 square.
    box->setBounds({0, 40, 50, 50});  // scrolled so inner sits at the top-left
    // (102, 102) therefore lands on inner.
    EXPECT_EQ(root->hitTest({102, 102}), inner);
}

// --- first responder -------------------------------------------------------------------

struct Field : View {
    using View::View;
    bool refuseResign = false;
    std::vector<std::string>* log = nullptr;
    bool canBecomeFirstResponder() const override { return true; }
    // refuseResign makes the field decline to resign.
    bool canResignFirstResponder() const override { return !refuseResign; }
    void didBecomeFirstResponder() override {
        // The log is optional and is written only when one has been set.
        if (log) log->push_back("become");
    }
    void didResignFirstResponder() override {
        if (log) log->push_back("resign");
    }
};

TEST(ViewResponder, OneFirstResponderAndNotifications) {
    std::vector<std::string> log;
    std::vector<const void*> objects;
    // Records each notification's object: the new first responder, or nullptr when there is none.
    kit::Observation obs(&log, kit::kFirstResponderChangedNotification, nullptr,
                         [&](const kit::Notification& n) { objects.push_back(n.object); });
    auto root = View::make();
    auto a = View::make<Field>(), b = View::make<Field>();
    a->log = b->log = &log;
    root->addSubview(a);
    root->addSubview(b);
    // root is a plain View and is refused.
    EXPECT_FALSE(root->becomeFirstResponder());
    EXPECT_TRUE(a->becomeFirstResponder());
    // b taking over resigns a first. That gives become, resign, become in the log and one
    // notification per change.
    EXPECT_TRUE(b->becomeFirstResponder());
    EXPECT_FALSE(a->isFirstResponder());
    EXPECT_EQ(View::firstResponder(), b);
    EXPECT_EQ(log, (std::vector<std::string>{"become", "resign", "become"}));
    ASSERT_EQ(objects.size(), 2u);
    EXPECT_EQ(objects[0], a.get());
    EXPECT_EQ(objects[1], b.get());
    // Ending editing from root resigns the first responder inside its subtree and posts a
    // notification with a null object.
    EXPECT_TRUE(root->endEditing(false));
    EXPECT_EQ(View::firstResponder(), nullptr);
    EXPECT_EQ(objects.back(), nullptr);
}

TEST(ViewResponder, EndEditingOnlyInsideSubtreeAndForce) {
    auto root = View::make();
    auto left = View::make(), right = View::make();
    auto f = View::make<Field>();
    root->addSubview(left);
    root->addSubview(right);
    left->addSubview(f);
    ASSERT_TRUE(f->becomeFirstResponder());
    // f is not in right's subtree, so even a forced end leaves it alone.
    right->endEditing(true);
    EXPECT_TRUE(f->isFirstResponder());
    f->refuseResign = true;
    // An unforced end honours the refusal and returns false; the forced end below overrides it.
    EXPECT_FALSE(left->endEditing(false));
    EXPECT_TRUE(f->isFirstResponder());
    EXPECT_TRUE(left->endEditing(true));
    EXPECT_FALSE(f->isFirstResponder());
}

TEST(ViewResponder, GoneResponderIsNone) {
    {
        auto f = View::make<Field>();
        ASSERT_TRUE(f->becomeFirstResponder());
    }
    // Being first responder does not keep a view alive: once f is destroyed, the query returns
    // nullptr.
    EXPECT_EQ(View::firstResponder(), nullptr);
}

TEST(ViewLayout, WindowTreesAreLaidOutOnTheNextTurn) {
    kit::RunLoop loop(std::make_shared<kit::ManualClock>());
    auto win = std::make_shared<kit::Window>(Rect(0, 0, 100, 100));
    auto inWindow = View::make<Counting>(Rect(0, 0, 10, 10));
    auto loose = View::make<Counting>(Rect(0, 0, 10, 10));
    win->addSubview(inWindow);
    EXPECT_NE(inWindow->window(), nullptr);
    EXPECT_EQ(loose->window(), nullptr);
    // advance(0) runs the pending turn without moving the clock.
    loop.advance(0);
    EXPECT_EQ(inWindow->layouts, 1);
    // Only views in a window tree are laid out by the loop turn; loose stays untouched.
    EXPECT_EQ(loose->layouts, 0);
    // Marking an in-window view schedules one more pass on the next turn.
    inWindow->setNeedsLayout();
    loop.advance(0);
    EXPECT_EQ(inWindow->layouts, 2);
}

}  // namespace
