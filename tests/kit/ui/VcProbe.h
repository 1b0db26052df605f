/*
 * Probe writes each lifecycle callback it receives into a log shared with the fixture as
 * "name.event", adding "*" when the callback is animated, and it writes its own destruction too.
 * ControllerTest owns a manual-clock run loop, a window and that log. take() drains the log into
 * the running record all. show() installs a root, makes the window key and visible, then drains
 * the events that produced. TearDown checks the whole record with cyclesAreStrict, so every test
 * is held to strict appearance cycles. StackTest uses show() to start each test with a navigation
 * stack whose root, probe A, is already visible.
 */
#pragma once
// A controller that writes its lifecycle into a shared log, and the fixture
// the controller, navigation and window tests share.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "kit/foundation/Clock.h"
#include "kit/foundation/RunLoop.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/Screen.h"
#include "kit/ui/ViewController.h"
#include "kit/ui/Window.h"

namespace vctest {

using Log = std::shared_ptr<std::vector<std::string>>;

class Probe : public kit::ViewController {
public:
    Probe(std::string name, Log log) : name_(std::move(name)), log_(std::move(log)) {}
    ~Probe() override { log_->push_back(name_ + ".dealloc"); }
    void viewDidLoad() override { log_->push_back(name_ + ".didLoad"); }
    // The trailing "*" marks an animated call, e.g. "A.willAppear*"; cyclesAreStrict strips it, so
    // animated and plain calls count the same.
    void viewWillAppear(bool a) override { log_->push_back(name_ + ".willAppear" + (a ? "*" : "")); }
    void viewDidAppear(bool a) override { log_->push_back(name_ + ".didAppear" + (a ? "*" : "")); }
    void viewWillDisappear(bool a) override { log_->push_back(name_ + ".willDisappear" + (a ? "*" : "")); }
    void viewDidDisappear(bool a) override { log_->push_back(name_ + ".didDisappear" + (a ? "*" : "")); }
    // Each instance reports its own class name, e.g. "ProbeA" for name "A".
    std::string className() const override { return "Probe" + name_; }
    const std::string& name() const { return name_; }

private:
    std::string name_;
    Log log_;
};

// Every controller must see willAppear, didAppear, willDisappear, didDisappear
// in that cycle, starting with willAppear.
inline ::testing::AssertionResult cyclesAreStrict(const std::vector<std::string>& events) {
    static const std::vector<std::string> cycle = {"willAppear", "didAppear", "willDisappear", "didDisappear"};
    // Maps each controller name to how many cycle events it has seen. n % 4 picks the event now
    // due, so after didDisappear (n = 4) willAppear is due again.
    std::map<std::string, std::size_t> next;
    for (const auto& e : events) {
        auto dot = e.find('.');
        if (dot == std::string::npos) continue;  // the test's own marks
        std::string who = e.substr(0, dot);
        std::string what = e.substr(dot + 1);
        // Animated marks are stripped, and didLoad and dealloc fall outside the cycle, so only the
        // four appearance events are checked.
        if (!what.empty() && what.back() == '*') what.pop_back();
        if (what == "didLoad" || what == "dealloc") continue;
        // operator[] starts an unseen controller at 0, so its first cycle event must be
        // willAppear.
        auto& n = next[who];
        // If "B.didAppear" is the first event for B, then n = 0 and cycle[0] is willAppear, so
        // this reports "B saw didAppear where willAppear was due".
        if (what != cycle[n % 4])
            return ::testing::AssertionFailure() << who << " saw " << what << " where " << cycle[n % 4]
                                                 << " was due";
        ++n;
    }
    return ::testing::AssertionSuccess();
}

class ControllerTest : public ::testing::Test {
protected:
    // Sets a 375x667 screen for every test; frame expectations such as (0, 64, 375, 603) depend on
    // it.
    ControllerTest() { kit::Screen::setSize({375, 667}); }

    std::shared_ptr<Probe> probe(const std::string& name) { return std::make_shared<Probe>(name, log); }

    // Returns the events since the last take and also appends them to all, so TearDown still
    // checks events a test has already consumed.
    std::vector<std::string> take() {
        auto out = *log;
        all.insert(all.end(), out.begin(), out.end());
        log->clear();
        return out;
    }

    // A visible key window whose root is `root`; the log starts empty.
    void show(const std::shared_ptr<kit::ViewController>& root) {
        window->setRootViewController(root);
        window->makeKeyAndVisible();
        // Clears the setup events from the log, but they still reach all, so the strict-cycle
        // check covers the first appearance too.
        take();
    }

    void TearDown() override {
        // Drains whatever the test left unread so those events are checked as well.
        take();
        EXPECT_TRUE(cyclesAreStrict(all));
    }

    std::shared_ptr<kit::ManualClock> clock = std::make_shared<kit::ManualClock>();
    // Members are initialized in declaration order, so clock already exists when loop is built
    // from it.
    kit::RunLoop loop{clock};
    Log log = std::make_shared<std::vector<std::string>>();
    std::vector<std::string> all;
    std::shared_ptr<kit::Window> window = kit::Window::make();
};

// A visible navigation stack with the probe A at its root.
class StackTest : public ControllerTest {
protected:
    // show() leaves the log empty, so a test's first take() sees only what the test itself caused.
    void SetUp() override {
        a = probe("A");
        nav = kit::ViewController::make<kit::NavigationController>(a);
        show(nav);
    }
    std::shared_ptr<Probe> a;
    std::shared_ptr<kit::NavigationController> nav;
};

using Events = std::vector<std::string>;

}  // namespace vctest
