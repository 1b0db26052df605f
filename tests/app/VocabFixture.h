#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "app/KDNoticeView.h"
#include "app/MVNoticeHost.h"
#include "app/MVWaitingIndicator.h"
#include "kit/foundation/RunLoop.h"
#include "kit/services/UsageStatistics.h"
#include "kit/ui/Screen.h"
#include "kit/ui/Window.h"
#include "support/AppWorld.h"

// A manual clock, a key window that also takes the notices, a clean waiting
// indicator and statistics, and the default screen size restored afterwards.
class VocabFixture : public ::testing::Test {
protected:
    std::shared_ptr<kit::ManualClock> clock = std::make_shared<kit::ManualClock>();
    kit::RunLoop loop{clock};
    std::shared_ptr<kit::Window> window;

    void SetUp() override {
        kit::Screen::setSize({375, 667});
        window = kit::Window::make();
        MVNoticeHost::setLastWindowProvider([w = std::weak_ptr<kit::Window>(window)] { return w.lock(); });
        MVWaitingIndicator::reset();
        kit::UsageStatistics::shared().reset();
    }

    void TearDown() override {
        MVNoticeHost::setLastWindowProvider({});
        MVWaitingIndicator::reset();
        kit::Screen::setSize({375, 667});
    }

    std::vector<std::shared_ptr<KDNoticeView>> notices() const { return apptest::noticesOn(*window); }
};

inline void expectRectNear(const kit::Rect& actual, const kit::Rect& expected, double eps = 1e-3) {
    EXPECT_NEAR(actual.x(), expected.x(), eps) << "x";
    EXPECT_NEAR(actual.y(), expected.y(), eps) << "y";
    EXPECT_NEAR(actual.width(), expected.width(), eps) << "width";
    EXPECT_NEAR(actual.height(), expected.height(), eps) << "height";
}
