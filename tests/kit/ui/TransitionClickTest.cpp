// A click while screens slide (a presentation, a dismissal, a push, a pop)
// reaches nobody: not the screen sliding, not the screen beneath it. Once
// they rest, a button of the screen in front takes a click, or an Enter, when
// it has rested there a double click's interval.
#include <functional>

#include "VcProbe.h"
#include "kit/ui/Button.h"
#include "kit/ui/GestureRecognizer.h"
#include "kit/ui/ReturnKey.h"
#include "kit/ui/TouchDispatcher.h"

using kit::NavigationController;
using kit::ViewController;

namespace {

class TransitionClickTest : public vctest::StackTest {
protected:
    // A button at the same place on every screen, counting its presses; Enter's too.
    std::shared_ptr<vctest::Probe> screen(const std::string& name, int& presses) {
        auto p = probe(name);
        auto button = std::make_shared<kit::Button>(kit::Rect(100, 300, 175, 60));
        button->addAction(kit::ControlEventTouchUpInside, [&presses](kit::Control&) { ++presses; });
        p->view()->addSubview(button);
        kit::returnkey::setDefaultButton(p->view(), button);
        return p;
    }
    void click() { window->tapAt({187, 330}); }
    // On the same button, further off than one hand's double click goes.
    void clickElsewhere() { window->tapAt({187, 330 + kit::TouchDispatcher::kSamePlace + 7}); }

    struct Slide {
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
    static std::vector<Slide> slides() {
        return {
            {"present", [](auto&, auto&) {}, [](auto& nav, const auto& over) { nav.presentViewController(over, true); },
             true, true, ViewController::kModalDuration},
            {"dismiss", [](auto& nav, const auto& over) { nav.presentViewController(over, false); },
             [](auto& nav, const auto&) { nav.dismissViewControllerAnimated(true); }, true, false,
             ViewController::kModalDuration},
            {"push", [](auto&, auto&) {}, [](auto& nav, const auto& over) { nav.pushViewController(over, true); },
             false, true, NavigationController::kTransitionDuration},
            {"pop", [](auto& nav, const auto& over) { nav.pushViewController(over, false); },
             [](auto& nav, const auto&) { nav.popViewControllerAnimated(true); }, false, false,
             NavigationController::kTransitionDuration},
        };
    }
    // The two screens of `s` at rest before its slide, past any first moment.
    std::shared_ptr<ViewController> arrange(const Slide& s, const std::string& name, int& under, int& over) {
        auto bottom = screen("U-" + name, under);
        nav->setViewControllers({bottom}, false);
        std::shared_ptr<ViewController> top = screen("O-" + name, over);
        if (s.modal) top = ViewController::make<NavigationController>(top);
        s.before(*nav, top);
        loop.advance(1);
        return top;
    }
};

// The slide goes at the click, or two seconds after it (a reply's): either
// way nothing is pressed while it runs, and a button of the screen in front
// takes a click a double click's interval after the screen came to rest,
// from a person who clicks it away from where the clicks before came down.
TEST_F(TransitionClickTest, AClickLandsOnceTheScreenHasRestedADoubleClickInterval) {
    for (const auto& s : slides()) {
        for (const double delay : {0.0, 2.0}) {
            const std::string name = std::string(s.what) + (delay > 0 ? ", two seconds after the click" : ", at the click");
            SCOPED_TRACE(name);
            int under = 0, over = 0;
            auto top = arrange(s, name, under, over);
            click();  // presses the screen in front, whose press sets the slide going
            EXPECT_EQ(under + over, 1);
            under = over = 0;
            loop.advance(delay);
            s.slide(*nav, top);
            // A double click's second click, at once and half way through.
            click();
            loop.advance(s.duration / 2);
            click();
            EXPECT_TRUE(kit::TouchPause::active());
            loop.advance(s.duration / 2);
            EXPECT_FALSE(kit::TouchPause::active());
            click();
            loop.advance(ViewController::kDoubleClickInterval - 0.02);
            clickElsewhere();
            loop.advance(0.02);
            EXPECT_EQ(under + over, 0);
            clickElsewhere();
            EXPECT_EQ(under, s.overOnTopAfter ? 0 : 1);
            EXPECT_EQ(over, s.overOnTopAfter ? 1 : 0);
            if (nav->presentedViewController()) nav->dismissViewControllerAnimated(false);
        }
    }
}

// An Enter pressed again while the slide runs, or once it rests, presses
// nothing until the button it stands for has rested a double click's
// interval, as a click on it would. Whether an Enter or a click set the slide
// going, the Enters after it, each sooner than the slowest double click after
// the one before, are one hand's: none presses the screen that came after the
// first, and the person's next Enter, after a pause, does.
TEST_F(TransitionClickTest, AnEnterWaitsAsAClickOnItsButtonDoes) {
    for (const bool byEnter : {false, true}) {
        for (const auto& s : slides()) {
            SCOPED_TRACE(std::string(s.what) + (byEnter ? ", set going by an Enter" : ", set going by a click"));
            int under = 0, over = 0;
            auto top = arrange(s, s.what, under, over);
            if (byEnter)
                ASSERT_TRUE(kit::returnkey::press());
            else
                click();
            EXPECT_EQ(under + over, 1);
            under = over = 0;
            s.slide(*nav, top);
            for (const double gap : {s.duration / 2, s.duration / 2, ViewController::kDoubleClickInterval - 0.02}) {
                loop.advance(gap);
                kit::returnkey::press();
            }
            EXPECT_EQ(under + over, 0);
            // Rested, but set going by a press a moment ago, click or key: the
            // hand's run is over first.
            loop.advance(0.02);
            EXPECT_FALSE(kit::returnkey::press());
            EXPECT_EQ(under + over, 0);
            loop.advance(kit::View::kSlowestDoubleClick);
            EXPECT_TRUE(kit::returnkey::press());
            EXPECT_EQ(under, s.overOnTopAfter ? 0 : 1);
            EXPECT_EQ(over, s.overOnTopAfter ? 1 : 0);
            if (nav->presentedViewController()) nav->dismissViewControllerAnimated(false);
        }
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
        loop.advance(NavigationController::kTransitionDuration + ViewController::kDoubleClickInterval);
        click();
        EXPECT_EQ(over, 1);  // a new click presses what is there once it has rested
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
