/*
 * Builds the shared world for driver tests: a manual-clock run loop, a 375 x 667 window whose root
 * is a CounterScreen, and a kit::Driver bound to both. CounterScreen lays out views that each fail
 * to be visible in one way (hidden, nearly transparent, covered, clipped) next to ordinary ones
 * and two with the same text, so tests can check what the driver counts as seen or tappable.
 * ThirtyRows feeds tables with reusable "row" cells. DriverWorld's constructor clears the shared
 * keyboard before showing the window and settles the driver once. Its destructor ends editing and
 * resets the keyboard and application singletons, so the next test starts from the same global
 * state.
 */
#pragma once
#include <memory>
#include <string>

#include "kit/driver/Driver.h"
#include "kit/foundation/RunLoop.h"
#include "kit/ui/Application.h"
#include "kit/ui/Button.h"
#include "kit/ui/Keyboard.h"
#include "kit/ui/Label.h"
#include "kit/ui/TableView.h"
#include "kit/ui/TextField.h"
#include "kit/ui/View.h"
#include "kit/ui/ViewController.h"
#include "kit/ui/Window.h"

namespace drivertest {

// Thirty plain rows, enough to scroll and to pull.
class ThirtyRows : public kit::TableViewDataSource {
public:
    // The section index is ignored, so any section reports 30 rows.
    int numberOfRowsInSection(kit::TableView&, int) override { return 30; }
    std::shared_ptr<kit::TableViewCell> cellForRowAtIndexPath(kit::TableView& t, kit::IndexPath ip) override {
        // Reuses a cell the table has queued under "row", or else makes one with that identifier
        // so later dequeues can return it; the text is set on every call because a reused cell
        // still holds an older row's text.
        auto cell = t.dequeueReusableCellWithIdentifier("row");
        if (!cell) cell = std::make_shared<kit::TableViewCell>(kit::TableViewCellStyle::Default, "row");
        cell->textLabel()->setText("Row " + std::to_string(ip.row));
        return cell;
    }
};

// A small screen: a counter, a button that counts, one that finishes two
// seconds later, a name field, and views that must not count as visible.
class CounterScreen : public kit::ViewController {
public:
    // Only the Add button's action changes this, so tests read it to count taps that actually
    // reached that button.
    int count = 0;
    std::shared_ptr<kit::Label> counter;
    std::shared_ptr<kit::Button> add;
    std::shared_ptr<kit::TextField> name;
    // Kept as a member so a test can move this label out from under the red cover at run time.
    std::shared_ptr<kit::Label> coveredLabel;

    void viewDidLoad() override {
        auto& v = *view();
        v.setBackgroundColor(kit::Color::white());
        counter = label({20, 80, 200, 30}, "Count 0");
        v.addSubview(counter);

        add = button({20, 130, 120, 44}, "Add", kit::Color::rgb(0, 0, 255));
        add->setAccessibilityIdentifier("addButton");
        // Pre-increment, so the first tap shows "Count 1". The closure captures this, so the
        // screen must outlive the button's action.
        add->addAction(kit::ControlEventTouchUpInside, [this](kit::Control&) {
            counter->setText("Count " + std::to_string(++count));
        });
        v.addSubview(add);

        auto later = button({160, 130, 120, 44}, "Later", kit::Color::rgb(0, 128, 0));
        later->addAction(kit::ControlEventTouchUpInside, [this](kit::Control&) {
            counter->setText("Working");
            // The text becomes "Done" only once the clock has moved 2 seconds past the tap:
            // advancing 1.9 is not enough, but 1.9 plus 0.2 is.
            kit::RunLoop::main().postDelayed(2.0, [this] { counter->setText("Done"); });
        });
        v.addSubview(later);

        name = std::make_shared<kit::TextField>(kit::Rect{20, 190, 250, 40});
        name->setPlaceholder("Your name");
        name->setAccessibilityIdentifier("name");
        v.addSubview(name);

        auto hidden = label({20, 250, 200, 30}, "Secret");
        hidden->setHidden(true);
        v.addSubview(hidden);

        auto faint = label({20, 290, 200, 30}, "Faint");
        // 0.005 is below the 0.01 alpha that the visibility tests treat as invisible.
        faint->setAlpha(0.005);
        v.addSubview(faint);

        coveredLabel = label({30, 340, 100, 20}, "Under");
        v.addSubview(coveredLabel);
        // The cover is added after the label, so it is the later sibling and draws on top; its
        // frame (20..220 by 330..370) wholly contains the label's (30..130 by 340..360).
        auto cover = std::make_shared<kit::View>(kit::Rect{20, 330, 200, 40});
        cover->setBackgroundColor(kit::Color::rgb(200, 0, 0));
        v.addSubview(cover);

        auto clip = std::make_shared<kit::View>(kit::Rect{20, 400, 40, 40});
        clip->setClipsToBounds(true);
        // The child starts at x=60 inside a 40-wide clipping parent, so none of it falls within
        // the parent's bounds.
        clip->addSubview(label({60, 0, 100, 20}, "Clipped"));
        v.addSubview(clip);

        // A title-like label above a button of the same text: the button is what a tap reaches.
        auto go = button({20, 460, 120, 44}, "Go", kit::Color::rgb(0, 0, 255));
        go->addAction(kit::ControlEventTouchUpInside, [this](kit::Control&) { counter->setText("Went"); });
        v.addSubview(go);
        // Added after the button, so it is the later sibling carrying the same "Go" text.
        auto goTitle = label({200, 460, 100, 44}, "Go");
        v.addSubview(goTitle);
    }

    std::string className() const override { return "CounterScreen"; }

    static std::shared_ptr<kit::Label> label(kit::Rect r, const std::string& text) {
        auto l = std::make_shared<kit::Label>(r);
        l->setText(text);
        return l;
    }
    static std::shared_ptr<kit::Button> button(kit::Rect r, const std::string& title, kit::Color bg) {
        auto b = std::make_shared<kit::Button>(r);
        b->setTitle(title);
        b->setBackgroundColor(bg);
        return b;
    }
};

// A manual clock, a 375 x 667 window showing a CounterScreen, and a driver on them.
struct DriverWorld {
    // Members initialize in declaration order, so loop and window exist before driver is
    // constructed from them.
    kit::RunLoop loop{std::make_shared<kit::ManualClock>()};
    std::shared_ptr<kit::Window> window = std::make_shared<kit::Window>(kit::Rect{0, 0, 375, 667});
    std::shared_ptr<CounterScreen> screen = std::make_shared<CounterScreen>();
    kit::Driver driver{window, loop};

    DriverWorld() {
        // The keyboard is a process-wide singleton, so state left by an earlier test is cleared
        // before this window becomes key.
        kit::Keyboard::shared().reset();
        window->setRootViewController(screen);
        window->makeKeyAndVisible();
        driver.settle();
    }
    ~DriverWorld() {
        // Editing is ended first so no field is still first responder when the keyboard singleton
        // is reset.
        window->endEditing(true);
        kit::Keyboard::shared().reset();
        kit::Application::shared().reset();
    }
};

}  // namespace drivertest
