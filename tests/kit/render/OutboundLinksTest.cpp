#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "kit/render/OutboundLinks.h"
#include "kit/ui/AlertView.h"
#include "kit/ui/Window.h"

namespace {

// The desktop shows a number to dial and refuses everything else.
TEST(OutboundLinksTest, OnlyTelephoneLinksAreTakenAndShowTheirNumber) {
    struct Case {
        const char* url;
        bool taken;
        const char* shown;
    };
    const Case cases[] = {
        {"tel://4006908855", true, "4006908855"},
        {"TEL:4006908855", true, "4006908855"},
        {"tel://", false, ""},
        {"https://itunes.apple.com/cn/app/id1", false, ""},
        {"itms-apps://itunes.apple.com/app/id1", false, ""},
        {"http://example.com", false, ""},
        {"", false, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        auto window = std::make_shared<kit::Window>();
        window->makeKeyAndVisible();
        EXPECT_EQ(kit::openOnDesktop(c.url), c.taken);
        const auto alerts = kit::AlertView::visibleAlerts();
        if (c.taken) {
            ASSERT_EQ(alerts.size(), 1u);
            EXPECT_EQ(alerts.front()->message(), c.shown);
            alerts.front()->dismissWithClickedButtonIndex(0, false);
        } else {
            EXPECT_TRUE(alerts.empty());
        }
    }
}

}  // namespace
