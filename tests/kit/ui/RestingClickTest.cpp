// A control that acts takes a click, or the key that stands for a click on
// it, only once it has rested where it is for a double click's interval:
// from the end of its screen's slide, its alert's appearance, the keyboard's
// rise, or a relayout by the app that put it, or another row's content,
// under the pointer. A scroll the person makes moves nothing of that kind,
// nor does a reload that shows what was there; a field takes its focus click
// by the screen's first moment alone. A click about where the one before
// was, or an Enter after one that pressed something, sooner than the slowest
// double click after it, presses only what rested there before that one; a
// pad takes a burst of clicks whole or not at all.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "VcProbe.h"
#include "kit/ui/AlertView.h"
#include "kit/ui/Button.h"
#include "kit/ui/Keyboard.h"
#include "kit/ui/ReturnKey.h"
#include "kit/ui/TableView.h"
#include "kit/ui/TextField.h"
#include "kit/ui/TouchDispatcher.h"

using kit::NavigationController;
using kit::Point;
using kit::Rect;
using kit::ViewController;

namespace {

constexpr Point kPoint{187, 330};
constexpr double kRest = ViewController::kDoubleClickInterval;
constexpr double kSlide = NavigationController::kTransitionDuration;

// Rows with a button each at the same place in the row; the first row's
// button lies at kPoint. Pressing a button counts, and with `removes` takes
// its row away as a cancelled order's does.
class Rows : public kit::TableViewDataSource, public kit::TableViewDelegate {
public:
    std::vector<std::string> items{"A", "B", "C", "D", "E", "F", "G", "H"};
    std::map<std::string, int> presses;
    bool removes = false;
    std::shared_ptr<kit::TableView> table;

    int numberOfRowsInSection(kit::TableView&, int) override { return static_cast<int>(items.size()); }
    std::shared_ptr<kit::TableViewCell> cellForRowAtIndexPath(kit::TableView&, kit::IndexPath ip) override {
        auto cell = std::make_shared<kit::TableViewCell>();
        const std::string item = items.at(static_cast<std::size_t>(ip.row));
        cell->textLabel()->setText(item);
        auto button = std::make_shared<kit::Button>(Rect(100, 0, 175, 60));
        button->setTitle("撤单");
        button->addAction(kit::ControlEventTouchUpInside, [this, item](kit::Control&) {
            ++presses[item];
            if (!removes) return;
            std::erase(items, item);
            table->reloadData();
        });
        cell->contentView()->addSubview(button);
        return cell;
    }
};

class RestingClickTest : public vctest::StackTest {
public:
    void SetUp() override {
        StackTest::SetUp();
        kit::View::resignCurrentFirstResponder();
        kit::Keyboard::shared().reset();
    }
    void TearDown() override {
        kit::View::resignCurrentFirstResponder();
        kit::Keyboard::shared().reset();
        StackTest::TearDown();
    }
    using StackTest::loop;
    using StackTest::nav;
    using StackTest::window;
    // A screen of its own name: the lifecycle log tells each apart.
    std::shared_ptr<vctest::Probe> probe(const std::string& name) {
        return StackTest::probe(name + std::to_string(++made_));
    }
    int made_ = 0;

    // What a case has put in place: where its second click goes, and how
    // many presses (or focus clicks) landed there.
    struct Scene {
        Point at = kPoint;
        std::function<int()> landed;
        std::shared_ptr<void> keep;
    };

    // A button at kPoint counting its presses (Enter's too, as the screen's default).
    std::shared_ptr<kit::Button> counter(kit::View& in, int& presses) {
        auto button = std::make_shared<kit::Button>(Rect(100, 300, 175, 60));
        button->addAction(kit::ControlEventTouchUpInside, [&presses](kit::Control&) { ++presses; });
        in.addSubview(button);
        return button;
    }
    // A screen whose button at kPoint, Enter's too, does `action`.
    std::shared_ptr<ViewController> pressing(std::function<void()> action) {
        auto s = probe("P");
        auto b = std::make_shared<kit::Button>(Rect(100, 300, 175, 60));
        b->addAction(kit::ControlEventTouchUpInside, [action = std::move(action)](kit::Control&) { action(); });
        s->view()->addSubview(b);
        kit::returnkey::setDefaultButton(s->view(), b);
        return s;
    }
    void atRest(const std::shared_ptr<ViewController>& screen) {
        nav->setViewControllers({screen}, false);
        loop.advance(1);
    }
    // A screen with a counting button at kPoint, named as Enter's.
    std::shared_ptr<ViewController> counting(const std::shared_ptr<int>& presses) {
        auto s = probe("C");
        kit::returnkey::setDefaultButton(s->view(), counter(*s->view(), *presses));
        return s;
    }
    std::shared_ptr<Rows> rowsOn(kit::View& in) {
        auto rows = std::make_shared<Rows>();
        rows->table = std::make_shared<kit::TableView>(Rect(0, 300, 375, 360));
        rows->table->setRowHeight(60);
        rows->table->setDataSource(rows);
        rows->table->setDelegate(rows);
        in.addSubview(rows->table);
        return rows;
    }

    struct Case {
        const char* what;
        // Builds the scene at rest, then makes the move (a first click, the
        // app's relayout, the person's scroll): now is when it was made.
        std::function<Scene(RestingClickTest&)> move;
        // How long after the move a click (or Enter) there first lands.
        double landsAfter;
        bool enter = false;
    };
};

// Past the slowest double click: the hand's run of presses is over.
constexpr double kRunOver = kit::View::kSlowestDoubleClick + 0.01;

// A window that reads its events late (behind a frame being drawn) names
// when each was made: a second press made 0.95 s after the first belongs to
// the hand's run however late it is read, and presses nothing that came to
// rest since; one made past the run presses.
TEST_F(RestingClickTest, APressReadLateCountsFromWhenItWasMade) {
    for (const bool enter : {false, true}) {
        SCOPED_TRACE(enter ? "Enter" : "a click");
        auto presses = std::make_shared<int>(0);
        auto next = counting(presses);
        atRest(pressing([this, next] { nav->pushViewController(next, true); }));
        window->tapAt(kPoint);
        const double clickedAt = loop.now();
        const auto press = [&] {
            if (enter) kit::returnkey::press();
            else window->tapAt(kPoint);
        };
        loop.advance(kRunOver + 0.2);
        {
            const kit::PressMoment made(clickedAt + 0.95);
            press();
        }
        EXPECT_EQ(*presses, 0);
        loop.advance(kRunOver);
        press();
        EXPECT_EQ(*presses, 1);
    }
}

TEST_F(RestingClickTest, AControlTakesAClickOnceItHasRestedWhereItIs) {
    // The press at kPoint pushes a screen with its counting button there; the
    // second click comes `off` from where the first did.
    const auto pushedAnd = [](Point off) {
        return [off](RestingClickTest& t) {
            auto presses = std::make_shared<int>(0);
            auto next = t.counting(presses);
            t.atRest(t.pressing([&t, next] { t.nav->pushViewController(next, true); }));
            t.window->tapAt(kPoint);
            return Scene{{kPoint.x + off.x, kPoint.y + off.y}, [presses] { return *presses; }, presses};
        };
    };
    const auto pushed = pushedAnd({0, 0});
    // Enter on the default button at kPoint pushes a screen with its counting button there.
    const auto entered = [](RestingClickTest& t) {
        auto presses = std::make_shared<int>(0);
        auto next = t.counting(presses);
        t.atRest(t.pressing([&t, next] { t.nav->pushViewController(next, true); }));
        EXPECT_TRUE(kit::returnkey::press());
        return Scene{kPoint, [presses] { return *presses; }, presses};
    };
    // The press at kPoint shows an alert; the second click goes to its button.
    const auto alerted = [](RestingClickTest& t) {
        auto alert = kit::AlertView::make("提示", "确认撤单？", {}, "", {"确定"});
        auto presses = std::make_shared<int>(0);
        t.atRest(t.pressing([alert] { alert->show(); }));
        t.window->tapAt(kPoint);
        auto ok = alert->buttons().at(0);
        ok->addAction(kit::ControlEventTouchUpInside, [presses](kit::Control&) { ++*presses; });
        return Scene{ok->convertPointTo({ok->bounds().midX(), ok->bounds().midY()}, nullptr),
                     [presses] { return *presses; }, alert};
    };
    const double off = kit::TouchDispatcher::kSamePlace;
    const std::vector<Case> cases = {
        {"a push, clicked again where it was: once the hand's run is over", pushed, kRunOver},
        {"a push, clicked again a few points off: the same hand's", pushedAnd({off - 1, 0}), kRunOver},
        {"a push, clicked again further off: from the end of the slide", pushedAnd({0, off + 2}),
         kSlide + kRest},
        {"Enter after the click on a push's default button: once the hand's run is over", pushed, kRunOver, true},
        {"a click after Enter on a push's default button: once the hand's run is over", entered, kRunOver},
        {"a double Enter on a push's default button: once the hand's run is over", entered, kRunOver, true},
        {"a pop: the screen beneath, where it was clicked: once the hand's run is over", [](RestingClickTest& t) {
             auto presses = std::make_shared<int>(0);
             auto under = t.counting(presses);
             auto over = t.pressing([&t] { t.nav->popViewControllerAnimated(true); });
             t.nav->setViewControllers({under, over}, false);
             t.loop.advance(1);
             t.window->tapAt(kPoint);
             return Scene{kPoint, [presses] { return *presses; }, presses};
         }, kRunOver},
        {"a presentation a second after the click: from the end of its slide", [](RestingClickTest& t) {
             auto presses = std::make_shared<int>(0);
             auto shown = t.counting(presses);
             t.atRest(t.probe("Q"));
             t.loop.advance(1);
             t.nav->presentViewController(shown, true);
             return Scene{kPoint, [presses] { return *presses; }, presses};
         }, kSlide + kRest},
        {"an alert shown at the click: from its appearance", alerted, kRest},
        {"Enter on an alert the click showed: once the hand's run is over", alerted, kRunOver, true},
        {"a key of the pad: from the end of the keyboard's rise", [](RestingClickTest& t) {
             auto field = std::make_shared<kit::TextField>(Rect(20, 100, 200, 40));
             field->setKeyboardType(kit::KeyboardType::NumberPad);
             auto screen = t.pressing([field] { field->becomeFirstResponder(); });
             screen->view()->addSubview(field);
             t.atRest(screen);
             t.window->tapAt(kPoint);
             auto keys = kit::Keyboard::shared().systemKeyboard();
             const auto* two = keys->keyWithLabel("2");
             const Rect r = keys->convertRectTo(two->rect, nullptr);
             return Scene{{r.midX(), r.midY()}, [field] { return static_cast<int>(field->text().size()); }, field};
         }, kit::Keyboard::kAnimationDuration + kRest},
        {"a row moved up under the pointer by the app: once the hand's run is over", [](RestingClickTest& t) {
             auto screen = t.probe("L");
             auto rows = t.rowsOn(*screen->view());
             rows->removes = true;
             t.atRest(screen);
             t.window->tapAt(kPoint);  // cancels A: B comes up
             EXPECT_EQ(rows->presses["A"], 1);
             return Scene{kPoint, [rows] { return rows->presses["B"]; }, rows};
         }, kRunOver},
        {"a control long at rest, clicked again where it was: at once", [](RestingClickTest& t) {
             auto presses = std::make_shared<int>(0);
             t.atRest(t.pressing([presses] { ++*presses; }));
             t.window->tapAt(kPoint);
             return Scene{kPoint, [presses] { return *presses - 1; }, presses};
         }, 0},
        {"another control long at rest, after a click that moved one: at once", [](RestingClickTest& t) {
             auto screen = t.probe("L");
             auto rows = t.rowsOn(*screen->view());
             rows->removes = true;
             auto presses = std::make_shared<int>(0);
             t.counter(*screen->view(), *presses)->setFrame(Rect(100, 100, 175, 60));
             t.atRest(screen);
             t.window->tapAt(kPoint);  // cancels A: B comes up
             return Scene{{187, 130}, [presses] { return *presses; }, rows};
         }, 0},
        {"a reload by the app that shows what was there: at once", [](RestingClickTest& t) {
             auto screen = t.probe("L");
             auto rows = t.rowsOn(*screen->view());
             t.atRest(screen);
             rows->table->reloadData();
             return Scene{kPoint, [rows] { return rows->presses["A"]; }, rows};
         }, 0},
        {"a row the person scrolled under the pointer: at once", [](RestingClickTest& t) {
             auto screen = t.probe("L");
             auto rows = t.rowsOn(*screen->view());
             t.atRest(screen);
             rows->table->beginDrag();
             rows->table->dragBy({0, -60});  // B up to where A was
             rows->table->endDrag();
             return Scene{kPoint, [rows] { return rows->presses["B"]; }, rows};
         }, 0},
        {"a field: its focus click by the press's double-click interval alone", [](RestingClickTest& t) {
             auto focused = std::make_shared<int>(0);
             auto next = t.probe("F");
             auto field = std::make_shared<kit::TextField>(Rect(100, 300, 175, 60));
             field->addAction(kit::ControlEventEditingDidBegin, [focused](kit::Control&) { ++*focused; });
             next->view()->addSubview(field);
             t.atRest(t.pressing([&t, next] { t.nav->pushViewController(next, true); }));
             t.window->tapAt(kPoint);
             return Scene{kPoint, [focused] { return *focused; }, field};
         }, kRest},
    };
    // The second click of a double click (80 ms to the slowest a desktop
    // allows), one just short of the rest, and the first that lands: each
    // the one press after the move, on a scene of its own.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<double> probes{0.08, 0.35, 0.6, 0.9, 0.99, 1.05, c.landsAfter};
        if (c.landsAfter >= 0.02) probes.push_back(c.landsAfter - 0.02);
        for (const double after : probes) {
            SCOPED_TRACE(after);
            const Scene scene = c.move(*this);
            loop.advance(after);
            if (c.enter)
                kit::returnkey::press();
            else
                window->tapAt(scene.at);
            EXPECT_EQ(scene.landed(), after >= c.landsAfter ? 1 : 0);
            kit::View::resignCurrentFirstResponder();
            for (const auto& a : kit::AlertView::visibleAlerts()) a->dismissWithClickedButtonIndex(0, false);
            if (nav->presentedViewController()) nav->dismissViewControllerAnimated(false);
            loop.advance(2);
        }
    }
}

// One hand's presses each sooner than the slowest double click after the
// one before: none of them presses what came to rest after the first, a
// slow triple click's third no more than its second; after a pause the
// person's next press lands.
TEST_F(RestingClickTest, EachPressOfOneHandsRunWaitsForItsFirst) {
    for (const bool enter : {false, true}) {
        SCOPED_TRACE(enter ? "Enter" : "clicks");
        auto presses = std::make_shared<int>(0);
        auto next = counting(presses);
        atRest(pressing([this, next] { nav->pushViewController(next, true); }));
        auto press = [&] {
            if (enter)
                kit::returnkey::press();
            else
                window->tapAt(kPoint);
        };
        press();
        for (int i = 0; i < 3; ++i) {
            loop.advance(0.9);
            press();
            EXPECT_EQ(*presses, 0) << "press " << i + 2;
        }
        loop.advance(kRunOver);
        press();
        EXPECT_EQ(*presses, 1);
        loop.advance(2);
    }
}

// A burst of clicks on a pad, each sooner than the slowest double click
// after the one before, is taken whole or not at all: its first key refused
// (the pad still rising or not yet rested), none of the rest is taken, so no
// code is typed with its first digits missing; after a pause a burst starts
// afresh.
TEST_F(RestingClickTest, APadTakesABurstWholeOrNotAtAll) {
    struct Click {
        double after;  // the click before, or the field's focus
        const char* key;
    };
    struct Case {
        const char* what;
        std::vector<Click> clicks;
        std::string typed;
    };
    const double rested = kit::Keyboard::kAnimationDuration + kRest;
    const std::vector<Case> cases = {
        {"begun before the pad has rested", {{0.5, "6"}, {0.4, "0"}, {0.3, "0"}, {0.2, "3"}, {0.4, "6"}}, ""},
        {"begun during the rise, slowly", {{0.1, "6"}, {0.95, "0"}, {0.95, "0"}}, ""},
        {"begun once the pad has rested, a key twice too", {{rested, "6"}, {0.2, "0"}, {0.2, "0"}, {0.9, "3"}},
         "6003"},
        {"refused, then afresh after a pause", {{0.5, "1"}, {0.3, "2"}, {kRunOver, "3"}, {0.2, "4"}}, "34"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto field = std::make_shared<kit::TextField>(Rect(20, 100, 200, 40));
        field->setKeyboardType(kit::KeyboardType::NumberPad);
        auto screen = probe("K");
        screen->view()->addSubview(field);
        atRest(screen);
        ASSERT_TRUE(field->becomeFirstResponder());
        auto keys = kit::Keyboard::shared().systemKeyboard();
        for (const Click& click : c.clicks) {
            loop.advance(click.after);
            const Rect r = keys->convertRectTo(keys->keyWithLabel(click.key)->rect, nullptr);
            window->tapAt({r.midX(), r.midY()});
        }
        EXPECT_EQ(field->text(), c.typed);
        kit::View::resignCurrentFirstResponder();
        loop.advance(2);
    }
}

// The rest is the view's own and what lies in it: a button beside the
// moved row, on the same screen, takes its click at once.
TEST_F(RestingClickTest, OnlyWhatMovedWaits) {
    auto screen = probe("L");
    auto rows = rowsOn(*screen->view());
    int beside = 0;
    auto other = std::make_shared<kit::Button>(Rect(100, 100, 175, 60));
    other->addAction(kit::ControlEventTouchUpInside, [&beside](kit::Control&) { ++beside; });
    screen->view()->addSubview(other);
    rows->removes = true;
    atRest(screen);
    window->tapAt(kPoint);
    window->tapAt({187, 130});
    EXPECT_EQ(beside, 1);
    EXPECT_TRUE(window->touchDispatcher().swallows(kPoint));
    // The rows below, moved up too, wait as well.
    EXPECT_TRUE(window->touchDispatcher().swallows({187, 330 + 60}));
    loop.advance(kRest);
    EXPECT_FALSE(window->touchDispatcher().swallows(kPoint));
}

// A finger that comes down on a row that has not rested takes no click
// there, but still drags the list.
TEST_F(RestingClickTest, ADragBegunOnWhatHasNotRestedStillScrolls) {
    auto screen = probe("L");
    auto rows = rowsOn(*screen->view());
    rows->removes = true;
    atRest(screen);
    window->tapAt(kPoint);  // A goes: B comes up under the pointer
    kit::Touch touch;
    touch.windowLocation = kPoint;
    window->sendTouch(touch);
    for (int i = 1; i <= 8; ++i) {
        loop.advance(1.0 / 60);
        touch.phase = kit::TouchPhase::Moved;
        touch.windowLocation = {kPoint.x, kPoint.y - 15.0 * i};
        window->sendTouch(touch);
    }
    touch.phase = kit::TouchPhase::Ended;
    window->sendTouch(touch);
    EXPECT_GT(rows->table->contentOffset().y, 0);
    EXPECT_EQ(rows->presses["B"], 0);
}

}  // namespace
