// Child controllers (the side menu's shape): links, appearance forwarding,
// and what the window calls the top screen.
#include "VcProbe.h"

using kit::ViewController;
using vctest::Events;

namespace {

// Shows one child at a time, as a side menu shows its content.
class Switcher : public vctest::Probe {
public:
    using Probe::Probe;
    // The single child on show; the container keeps it strongly, and once it is replaced and the
    // caller's references are gone, the old content is released, as the switch test checks through
    // a weak pointer.
    std::shared_ptr<ViewController> content;
    // The new child is linked and its view placed before the old one is taken down. So the new
    // child's didLoad comes first, then the old content's disappearance, then the new one's
    // appearance.
    void setContent(std::shared_ptr<ViewController> next) {
        auto old = content;
        addChildViewController(next);
        content = next;
        // Calling view() here is what loads the new child's view, sized to the whole container.
        next->view()->setFrame(view()->bounds());
        view()->addSubview(next->view());
        if (old) {
            // The old content gets both its willDisappear and didDisappear before its view leaves
            // the hierarchy and the link to its parent is cut.
            old->setAppeared(false);
            old->viewIfLoaded()->removeFromSuperview();
            old->removeFromParentViewController();
        }
        // While the container is not visible, the new content is not told it appeared here. It
        // learns that through forwarding when the container is shown.
        if (isVisible()) next->setAppeared(true);
    }
    // The window's top-screen lookup reads this, so it reaches the content's top screen rather
    // than the switcher itself.
    std::shared_ptr<ViewController> visibleChildViewController() const override { return content; }

protected:
    // Appearance is forwarded to the current content only, unlike a plain container, which
    // forwards to each child.
    std::vector<std::shared_ptr<ViewController>> childrenForAppearance() const override {
        if (content) return {content};
        return {};
    }
};

using ContainmentTest = vctest::ControllerTest;

// Each of the parent's events comes before the children's, in the order they were added: all
// willAppears first, then all didAppears.
TEST_F(ContainmentTest, PlainContainerForwardsToEveryChild) {
    auto parent = probe("P"), x = probe("X"), y = probe("Y");
    parent->addChildViewController(x);
    parent->addChildViewController(y);
    EXPECT_EQ(x->parentViewController(), parent);
    EXPECT_EQ(parent->childViewControllers().size(), 2u);
    show(parent);
    EXPECT_EQ(all, (Events{"P.didLoad", "P.willAppear", "X.didLoad", "X.willAppear", "Y.didLoad", "Y.willAppear",
                           "P.didAppear", "X.didAppear", "Y.didAppear"}));
    // Removing a child cuts the link both ways and shrinks the list from 2 to 1.
    y->removeFromParentViewController();
    EXPECT_EQ(y->parentViewController(), nullptr);
    EXPECT_EQ(parent->childViewControllers().size(), 1u);
}

TEST_F(ContainmentTest, ContentSwitchKeepsCyclesAndReleasesTheOldContent) {
    auto menu = std::make_shared<Switcher>("S", log);
    auto home = probe("H");
    auto homeNav = ViewController::make<kit::NavigationController>(home);
    menu->setContent(homeNav);
    show(menu);
    EXPECT_EQ(window->topViewController(), home);
    EXPECT_EQ(home->navigationController(), homeNav);
    std::weak_ptr<ViewController> weakHome = home;
    home.reset();
    homeNav.reset();
    auto mine = probe("M");
    menu->setContent(ViewController::make<kit::NavigationController>(mine));
    EXPECT_EQ(take(), (Events{"M.didLoad", "H.willDisappear", "H.didDisappear", "M.willAppear", "M.didAppear",
                              "H.dealloc"}));
    EXPECT_TRUE(weakHome.expired());
    EXPECT_EQ(window->topViewController(), mine);
    // A screen presented from inside the content covers the whole container.
    auto p = probe("Q");
    // Presenting from inside the content gives the outermost container as the presenter, so the
    // switcher and its content both disappear.
    mine->presentViewController(p, false);
    EXPECT_EQ(take(), (Events{"Q.didLoad", "Q.willAppear", "S.willDisappear", "M.willDisappear", "Q.didAppear",
                              "S.didDisappear", "M.didDisappear"}));
    EXPECT_EQ(p->presentingViewController(), menu);
    EXPECT_EQ(window->topViewController(), p);
}

// An overriding loadView replaces the default view. A plain controller's default view is 375 by
// 667 and is named by its class.
TEST_F(ContainmentTest, LoadViewOverrideAndTheDefaultView) {
    class Custom : public ViewController {
    public:
        void loadView() override { setView(kit::View::make(kit::Rect(0, 0, 10, 10))); }
    };
    auto c = std::make_shared<Custom>();
    EXPECT_EQ(c->view()->frame(), kit::Rect(0, 0, 10, 10));
    auto plain = std::make_shared<ViewController>();
    EXPECT_EQ(plain->view()->frame(), kit::Rect(0, 0, 375, 667));
    EXPECT_EQ(plain->className(), "ViewController");
}

}  // namespace
