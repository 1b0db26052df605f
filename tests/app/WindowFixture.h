#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "app/KDNoticeView.h"
#include "app/MVNoticeHost.h"
#include "app/MVWaitingIndicator.h"
#include "kit/foundation/RunLoop.h"
#include "kit/services/UsageStatistics.h"
#include "kit/ui/Keyboard.h"
#include "kit/ui/Screen.h"
#include "kit/ui/View.h"
#include "kit/ui/Window.h"
#include "support/AppWorld.h"

// The frame's own widgets without a service: a manual clock, a window on a
// chosen screen that takes the notices, and the process-wide state the widgets
// touch (keyboard, waiting indicator, statistics) clean before and after.
class WindowFixture : public ::testing::Test {
protected:
    std::shared_ptr<kit::ManualClock> clock = std::make_shared<kit::ManualClock>();
    kit::RunLoop loop{clock};
    std::shared_ptr<kit::Window> window;

    void SetUp() override {
        MVWaitingIndicator::reset();
        kit::UsageStatistics::shared().reset();
    }

    void TearDown() override {
        kit::View::resignCurrentFirstResponder();
        kit::Keyboard::shared().reset();
        MVNoticeHost::setLastWindowProvider({});
        MVWaitingIndicator::reset();
        window.reset();
        kit::Screen::setSize({375, 667});
    }

    // A new window on a screen of w x h points, the one notices go to.
    void useWindow(double w, double h) {
        kit::View::resignCurrentFirstResponder();
        kit::Keyboard::shared().reset();
        kit::Screen::setSize({w, h});
        window = kit::Window::make();
        MVNoticeHost::setLastWindowProvider([weak = std::weak_ptr<kit::Window>(window)] { return weak.lock(); });
    }

    std::vector<std::shared_ptr<KDNoticeView>> notices() const { return apptest::noticesOn(*window); }
};
