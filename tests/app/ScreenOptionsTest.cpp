/*
 * Checks that ZTBaseController applies each ScreenOptions field at its own step of a screen's
 * life. A configured screen is pushed over a default root screen and popped again, which shows
 * whether page logging, the waiting indicator and the background colour follow the options. The
 * fixture puts a navigation controller with that root on the key window. It counts open pages
 * under ZTBaseController::kPageName in the shared usage statistics.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/MVWaitingIndicator.h"
#include "app/Palette.h"
#include "app/Service.h"
#include "app/ZTBaseController.h"
#include "kit/services/UsageStatistics.h"
#include "kit/ui/NavigationController.h"
#include "VocabFixture.h"

namespace {

// What a screen does differently is given to its base; leaving a pushed
// screen shows what each option changes.
class ScreenOptionsTest : public VocabFixture {
protected:
    std::shared_ptr<kit::NavigationController> nav;

    void SetUp() override {
        VocabFixture::SetUp();
        nav = std::make_shared<kit::NavigationController>(std::make_shared<ZTBaseController>());
        window->setRootViewController(nav);
        window->makeKeyAndVisible();
    }
    // An absent entry counts as zero, so a screen that never logged its page reads as 0 instead of
    // failing the lookup.
    static int openPages() {
        const auto& open = kit::UsageStatistics::shared().openPages();
        auto it = open.find(ZTBaseController::kPageName);
        return it == open.end() ? 0 : it->second;
    }
};

struct OptionCase {
    const char* name;
    ScreenOptions options;
    int pagesWhileShown;      // the root has ended its page; the pushed screen's, when it logs
    bool indicatorAfterLeave;
};

TEST_F(ScreenOptionsTest, EachOptionChangesOnlyItsOwnStep) {
    ScreenOptions quiet;
    quiet.logsPage = false;
    ScreenOptions keep;
    keep.indicatorOnLeave = ScreenOptions::Indicator::Keep;
    // Each row changes one option from the defaults. With the defaults, the pushed screen logs its
    // page and the indicator is gone after leaving.
    const OptionCase cases[] = {
        {"defaults", {}, 1, false},
        {"no page log", quiet, 0, false},
        {"indicator kept", keep, 1, true},
    };
    for (const auto& c : cases) {
        auto screen = std::make_shared<ZTBaseController>(c.options);
        nav->pushViewController(screen, false);
        EXPECT_EQ(openPages(), c.pagesWhileShown) << c.name;
        // The indicator and an error notice are raised while the pushed screen is on top, so the
        // pop that follows is what must hide or keep them.
        Service::showWaitingProgressView();
        Service::showErrorWithMsg("余额不足");
        nav->popViewControllerAnimated(false);
        EXPECT_EQ(MVWaitingIndicator::isVisible(), c.indicatorAfterLeave) << c.name;
        EXPECT_TRUE(notices().empty()) << c.name;  // notices always go
        EXPECT_EQ(openPages(), 1) << c.name;  // the root's again
        // This hides the indicator that the kept case left visible, so every iteration starts with
        // it off.
        Service::hideWaitingProgressView();
    }
}

TEST_F(ScreenOptionsTest, BackgroundIsPaintedAtEveryAppearance) {
    ScreenOptions gray;
    gray.backgroundOnAppear = Palette::screenGray();
    auto screen = std::make_shared<ZTBaseController>(gray);
    nav->pushViewController(screen, false);
    EXPECT_EQ(screen->view()->backgroundColor(), Palette::screenGray());
    // The colour is overwritten while the screen is shown. Covering and uncovering it with another
    // push and pop must paint the grey again, so the colour is applied on each appearance and not
    // only once.
    screen->view()->setBackgroundColor(kit::Color::black());
    auto next = std::make_shared<ZTBaseController>();
    nav->pushViewController(next, false);
    nav->popViewControllerAnimated(false);
    EXPECT_EQ(screen->view()->backgroundColor(), Palette::screenGray());
}

}  // namespace
