#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "kit/foundation/Pasteboard.h"
#include "kit/foundation/RunLoop.h"
#include "kit/render/OutboundLinks.h"
#include "kit/ui/AlertView.h"
#include "kit/ui/Button.h"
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

// With no opener to start (no xdg-open), the page is shown in an alert whose
// "复制链接" puts it on the clipboard, so the tap is never lost.
TEST(OutboundLinksTest, APageNoOpenerTookIsShownToCopy) {
    const std::string page = "https://apps.example/app/id000000000";
    struct Case {
        const char* press;
        bool copied;
    };
    const Case cases[] = {{kit::kCopyLink, true}, {"好", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.press);
        kit::Pasteboard::general().setString(std::string("before"));
        auto window = std::make_shared<kit::Window>();
        window->makeKeyAndVisible();
        EXPECT_TRUE(kit::openOnDesktop(page, [](const std::string&) { return false; }));
        const auto alerts = kit::AlertView::visibleAlerts();
        ASSERT_EQ(alerts.size(), 1u);
        EXPECT_EQ(alerts.front()->title(), kit::kLinkNotOpened);
        EXPECT_EQ(alerts.front()->message(), page);
        int index = -1;
        for (int i = 0; i < alerts.front()->numberOfButtons(); ++i)
            if (alerts.front()->buttonTitleAtIndex(i) == c.press) index = i;
        ASSERT_GE(index, 0);
        alerts.front()->buttons()[static_cast<std::size_t>(index)]->sendActions(kit::ControlEventTouchUpInside);
        EXPECT_TRUE(kit::AlertView::visibleAlerts().empty());
        EXPECT_EQ(kit::Pasteboard::general().string(), c.copied ? page : std::string("before"));
    }
}

// A missing xdg-open is a failed start, not a taken link.
TEST(OutboundLinksTest, AMissingOpenerDoesNotStart) {
    const char* path = std::getenv("PATH");
    const std::string saved = path ? path : "";
    ::setenv("PATH", "/nonexistent", 1);
    const bool started = kit::launchWithXdgOpen("https://apps.example/app/id000000000");
    ::setenv("PATH", saved.c_str(), 1);
    EXPECT_FALSE(started);
}

// An opener that starts but finds no browser ends with a failure: the link is
// shown then, as when none starts; one that hands the page over shows nothing.
TEST(OutboundLinksTest, AnOpenerThatFailsShowsTheLinkWhenItEnds) {
    const std::string page = "https://apps.example/app/id000000000";
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("opener-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const char* path = std::getenv("PATH");
    const std::string saved = path ? path : "";
    ::setenv("PATH", (folder.string() + ":" + saved).c_str(), 1);
    for (int exitCode : {0, 3}) {
        SCOPED_TRACE(exitCode);
        const std::filesystem::path opener = folder / "xdg-open";
        std::ofstream(opener) << "#!/bin/sh\nexit " << exitCode << "\n";
        ::chmod(opener.c_str(), 0755);
        kit::RunLoop loop{std::make_shared<kit::ManualClock>()};
        auto window = std::make_shared<kit::Window>();
        window->makeKeyAndVisible();
        ASSERT_TRUE(kit::openOnDesktop(page));
        EXPECT_TRUE(kit::AlertView::visibleAlerts().empty());
        // Until the opener has ended (left for the watch to collect).
        siginfo_t info{};
        ASSERT_EQ(::waitid(P_ALL, 0, &info, WEXITED | WNOWAIT), 0);
        loop.advance(5);
        const auto alerts = kit::AlertView::visibleAlerts();
        if (exitCode == 0) {
            EXPECT_TRUE(alerts.empty());
        } else {
            ASSERT_EQ(alerts.size(), 1u);
            EXPECT_EQ(alerts.front()->title(), kit::kLinkNotOpened);
            EXPECT_EQ(alerts.front()->message(), page);
            alerts.front()->dismissWithClickedButtonIndex(0, false);
        }
    }
    ::setenv("PATH", saved.c_str(), 1);
    std::filesystem::remove_all(folder);
}

}  // namespace
