// A click while screens slide (a presentation, a dismissal, a push, a pop)
// reaches nobody: not the screen sliding, not the screen beneath it. Nor does
// one in the first moment of the screen in front once they rest.
#include <functional>

#include "VcProbe.h"
#include "kit/ui/Button.h"
#include "kit/ui/GestureRecognizer.h"
#include "kit/ui/TouchDispatcher.h"

using kit::NavigationController;
using kit::ViewController;

namespace {

class TransitionClickTest : public vctest::StackTest {
protected:
    // A button at the same place on every screen, counting its presses.
    std::shared_ptr<vctest::Probe> screen(const std::string& name, int& presses) {
        auto p = probe(name);
        auto button = std::make_shared<kit::Button>(kit::Rect(100, 300, 175, 60));
        button->addAction(kit::ControlEventTouchUpInside, [&presses](kit::Control&) { ++presses; });
        p->view()->addSubview(button);
        return p;
    }
    void click() { window->tapAt({187, 330}); }
};

TEST_F(TransitionClickTest, AClickWhileScreensSlideReachesNobody) {
    struct Case {
        const char* what;
        using Step = std::function<void(NavigationController&, const std::shared_ptr<ViewController>&)>;
        // Leaves the screens at rest before the slide.
        Step before;
        // Starts the slide that puts `over` on top, or takes it away.
        Step slide;
        bool modal;
        bool overOnTopAfter;
        double duration;
    };
    const Case cases[] = {
        {"present", [](auto&, auto&) {}, [](auto& nav, const auto& over) { nav.presentViewController(over, true); },
         true, true,
         ViewController::kModalDuration},
        {"dismiss", [](auto& nav, const auto& over) { nav.presentViewController(over, false); },
         [](auto& nav, const auto&) { nav.dismissViewControllerAnimated(true); }, true, false,
         ViewController::kModalDuration},
        {"push", [](auto&, auto&) {}, [](auto& nav, const auto& over) { nav.pushViewController(over, true); }, false,
         true,
         NavigationController::kTransitionDuration},
        {"pop", [](auto& nav, const auto& over) { nav.pushViewController(over, false); },
         [](auto& nav, const auto&) { nav.popViewControllerAnimated(true); }, false, false,
         NavigationController::kTransitionDuration},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        int under = 0, over = 0;
        auto bottom = screen(std::string("U-") + c.what, under);
        nav->setViewControllers({bottom}, false);
        std::shared_ptr<ViewController> top = screen(std::string("O-") + c.what, over);
        if (c.modal) top = ViewController::make<NavigationController>(top);
        c.before(*nav, top);
        c.slide(*nav, top);
        // A double click's second click, at once and half way through.
        click();
        loop.advance(c.duration / 2);
        click();
        EXPECT_TRUE(kit::TouchPause::active());
        EXPECT_EQ(under, 0);
        EXPECT_EQ(over, 0);
        loop.advance(c.duration / 2);
        EXPECT_FALSE(kit::TouchPause::active());
        // At rest, in the first moment of the screen now in front.
        click();
        loop.advance(ViewController::kFirstMoment - 0.05);
        click();
        EXPECT_EQ(under, 0);
        EXPECT_EQ(over, 0);
        loop.advance(0.05);
        click();
        EXPECT_EQ(under, c.overOnTopAfter ? 0 : 1);
        EXPECT_EQ(over, c.overOnTopAfter ? 1 : 0);
        if (nav->presentedViewController()) nav->dismissViewControllerAnimated(false);
    }
}

// A button held down when its screen starts to slide away (the success of
// what it sent came meanwhile) is not pressed when it is let go, during the
// slide or after it.
TEST_F(TransitionClickTest, AButtonHeldWhenScreensStartToSlideIsNotPressed) {
    for (bool releaseAfter : {false, true}) {
        SCOPED_TRACE(releaseAfter ? "let go after the slide" : "let go during the slide");
        int under = 0, over = 0;
        auto bottom = screen("U", under);
        nav->setViewControllers({bottom}, false);
        auto top = screen("O", over);
        kit::Touch t;
        t.windowLocation = {187, 330};
        t.phase = kit::TouchPhase::Began;
        window->sendTouch(t);
        nav->pushViewController(top, true);
        loop.advance(releaseAfter ? NavigationController::kTransitionDuration + 0.1
                                  : NavigationController::kTransitionDuration / 2);
        t.phase = kit::TouchPhase::Ended;
        window->sendTouch(t);
        EXPECT_EQ(under, 0);
        EXPECT_EQ(over, 0);
        loop.advance(NavigationController::kTransitionDuration + ViewController::kFirstMoment);
        click();
        EXPECT_EQ(over, 1);  // a new click presses what is there
    }
}

// Nothing inside a refusing view, nor its recognisers, nor what lies beneath
// it, hears a touch during its moment; afterwards they do.
TEST_F(TransitionClickTest, AViewRefusingTouchesSwallowsThemForItsMoment) {
    int beneath = 0, inside = 0, recognised = 0;
    auto base = std::make_shared<kit::Button>(window->bounds());
    base->addAction(kit::ControlEventTouchUpInside, [&](kit::Control&) { ++beneath; });
    window->addSubview(base);
    auto layer = kit::View::make(window->bounds());
    layer->addGestureRecognizer(std::make_shared<kit::TapGestureRecognizer>([&](kit::GestureRecognizer& g) {
        if (g.state() == kit::kGestureRecognized) ++recognised;
    }));
    auto button = std::make_shared<kit::Button>(kit::Rect(100, 300, 175, 60));
    button->addAction(kit::ControlEventTouchUpInside, [&](kit::Control&) { ++inside; });
    layer->addSubview(button);
    window->addSubview(layer);
    layer->refuseTouchesFor(0.4);
    for (kit::Point p : {kit::Point{187, 330}, kit::Point{20, 20}}) {
        EXPECT_TRUE(window->touchDispatcher().swallows(p));
        window->tapAt(p);
    }
    loop.advance(0.39);
    window->tapAt({187, 330});
    EXPECT_EQ(beneath + inside + recognised, 0);
    loop.advance(0.01);
    EXPECT_FALSE(window->touchDispatcher().swallows({187, 330}));
    window->tapAt({187, 330});
    window->tapAt({20, 20});
    EXPECT_EQ(inside, 1);
    EXPECT_EQ(recognised, 1);
    EXPECT_EQ(beneath, 0);
}

}  // namespace
