#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "kit/render/OutboundLinks.h"
#include "kit/ui/AlertView.h"
#include "kit/ui/Window.h"

namespace {

// The desktop shows a number to dial, hands a web page to its opener and refuses everything else.
TEST(OutboundLinksTest, NumbersAreShownWebPagesOpenedAndTheRestRefused) {
    struct Case {
        const char* url;
        bool taken;
        const char* shown;     // the number on the alert, for a telephone link
        const char* launched;  // what reached the opener
    };
    const Case cases[] = {
        {"tel://4000000000", true, "4000000000", ""},
        {"TEL:4000000000", true, "4000000000", ""},
        {"tel://", false, "", ""},
        {"https://apps.example/app/id000000000", true, "", "https://apps.example/app/id000000000"},
        {"HTTP://www.marvolt.example", true, "", "HTTP://www.marvolt.example"},
        {"itms-apps://apps.example/app/id0", false, "", ""},
        {"marvolt://open", false, "", ""},
        {"file:///etc/passwd", false, "", ""},
        {"https:///nohost", false, "", ""},
        {"https://example.com/a b", false, "", ""},
        {"https://example.com/\n--help", false, "", ""},
        {"--help", false, "", ""},
        {"", false, "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        auto window = std::make_shared<kit::Window>();
        window->makeKeyAndVisible();
        std::vector<std::string> launched;
        const kit::LinkLauncher recorder = [&launched](const std::string& url) {
            launched.push_back(url);
            return true;
        };
        EXPECT_EQ(kit::openOnDesktop(c.url, recorder), c.taken);
        EXPECT_EQ(launched, *c.launched ? std::vector<std::string>{c.launched} : std::vector<std::string>{});
        const auto alerts = kit::AlertView::visibleAlerts();
        if (*c.shown) {
            ASSERT_EQ(alerts.size(), 1u);
            EXPECT_EQ(alerts.front()->message(), c.shown);
            alerts.front()->dismissWithClickedButtonIndex(0, false);
        } else {
            EXPECT_TRUE(alerts.empty());
        }
    }
}

// An opener that could not be started leaves the link untaken.
TEST(OutboundLinksTest, AFailedOpenerTakesNothing) {
    EXPECT_FALSE(kit::openOnDesktop("https://apps.example/app/id000000000",
                                    [](const std::string&) { return false; }));
}

}  // namespace
