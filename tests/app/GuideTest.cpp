// The first-run guide (pictures, edge areas, stepping, the start button) and
// the launch screen.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/AppDelegate.h"
#include "app/MVGuideController.h"
#include "app/MVLaunchController.h"
#include "kit/foundation/Paths.h"
#include "kit/services/SideMenuController.h"
#include "kit/ui/ImageView.h"
#include "support/AppWorld.h"

namespace {

using apptest::AppTest;
using apptest::AppWorld;
using apptest::AppWorldOptions;

// Compares each of the four components within 1e-6 rather than exactly, because the expected
// frames are products of scale factors such as 375/750 and can carry rounding.
void expectRect(kit::Rect actual, kit::Rect expected) {
    EXPECT_NEAR(actual.x(), expected.x(), 1e-6);
    EXPECT_NEAR(actual.y(), expected.y(), 1e-6);
    EXPECT_NEAR(actual.width(), expected.width(), 1e-6);
    EXPECT_NEAR(actual.height(), expected.height(), 1e-6);
}

// Walks the pager's subviews in order, keeps only image views that hold an image, and returns
// their image names; a placeholder image fails the check with its name, so a missing picture is
// reported rather than silently drawn.
std::vector<std::string> pictureNames(const MVGuideController& guide) {
    std::vector<std::string> names;
    for (const auto& v : guide.guideSView()->subviews()) {
        if (auto iv = std::dynamic_pointer_cast<kit::ImageView>(v); iv && iv->image()) {
            names.push_back(iv->image()->name());
            EXPECT_FALSE(iv->image()->isPlaceholder()) << iv->image()->name();
        }
    }
    return names;
}

TEST(GuideLayoutTest, PicturesAndAreasPerScreen) {
    struct Case {
        kit::Size device;
        const char* suffix;
        double edgeY, startY;  // design units of the 750 x 1334 grid
    };
    // Only the 480-high screen uses the "_4" pictures and the higher edge and start positions;
    // every taller screen shares the plain pictures and one layout.
    const Case cases[] = {
        {{320, 480}, "_4", 420, 970},
        {{320, 568}, "", 500, 1155},
        {{375, 667}, "", 500, 1155},
        {{414, 736}, "", 500, 1155},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.device.height);
        AppWorld world(AppWorldOptions{.device = c.device, .skipGuide = false});
        world.launch();
        auto guide = world.top<MVGuideController>();
        ASSERT_TRUE(guide);
        const double W = c.device.width, H = c.device.height;
        // Scales design units to points. A 480-high screen takes its vertical scale from 568, so
        // for 320x480 gh is 568/1334. For 375x667, gw = gh = 0.5: the edge areas sit at y 250, 30
        // wide and 45 high, and the right one starts at x 345.
        const double gw = W / 750, gh = (H == 480 ? 568 : H) / 1334;
        const std::string s = c.suffix;
        EXPECT_EQ(pictureNames(*guide),
                  (std::vector<std::string>{"guide1" + s, "guide2" + s, "guide3" + s, "guide4" + s}));
        const auto& pager = guide->guideSView();
        expectRect(pager->frame(), {0, 0, W, H});
        // One device width per picture, so 375 wide gives a content width of 1500.
        EXPECT_EQ(pager->contentSize(), (kit::Size{4 * W, H}));
        EXPECT_TRUE(pager->isPagingEnabled());
        EXPECT_FALSE(pager->bounces());
        EXPECT_FALSE(pager->showsHorizontalScrollIndicator());
        EXPECT_FALSE(pager->showsVerticalScrollIndicator());
        expectRect(guide->leftBtn()->frame(), {0, c.edgeY * gh, 60 * gw, 90 * gh});
        expectRect(guide->rightBtn()->frame(), {690 * gw, c.edgeY * gh, 60 * gw, 90 * gh});
        // Across the whole fourth page.
        expectRect(guide->startBtn()->frame(), {3 * W, c.startY * gh, W, 120 * gh});
        // The start button is a clear, untitled tap area laid over the last picture, which
        // supplies all of its look.
        EXPECT_EQ(guide->startBtn()->backgroundColor(), kit::Color::clear());
        EXPECT_EQ(guide->startBtn()->currentTitle(), "");
    }
}

class GuideTest : public AppTest {
protected:
    // The guide is kept on, so launch() puts it on top for every test of this fixture.
    GuideTest() : AppTest({.skipGuide = false}) {}
    void SetUp() override {
        AppTest::SetUp();
        world->launch();
        guide = world->top<MVGuideController>();
        ASSERT_TRUE(guide);
    }
    // Page n sits at offset n * W, so the expectations below compare against whole multiples of W.
    double offset() const { return guide->guideSView()->contentOffset().x; }
    // Both edge areas sit on the page at that offset.
    void expectAreasAt(double x) const {
        EXPECT_DOUBLE_EQ(guide->leftBtn()->frame().x(), x);
        // The right area stays 690/750 of the width past the page's left edge, which is 345 for W
        // = 375.
        EXPECT_DOUBLE_EQ(guide->rightBtn()->frame().x(), x + 690 * W / 750);
    }
    void tap(const char* id) {
        world->driver().tap(id);
        // Waiting 0.3 s outlasts the 0.25 s page turn, so each check sees a finished turn.
        world->driver().advance(0.3);
    }

    const double W = 375;
    std::shared_ptr<MVGuideController> guide;
};

TEST_F(GuideTest, EdgesStepOnePageAndStopAtTheEnds) {
    // A left tap on the first page leaves the offset at 0.
    tap("#guideLeft");
    EXPECT_EQ(offset(), 0);
    expectAreasAt(0);
    for (int page = 1; page <= 3; ++page) {
        tap("#guideRight");
        EXPECT_DOUBLE_EQ(offset(), page * W);
        expectAreasAt(page * W);
    }
    // A fourth right tap on the last page keeps it at 3W.
    tap("#guideRight");
    EXPECT_DOUBLE_EQ(offset(), 3 * W);
    tap("#guideLeft");
    EXPECT_DOUBLE_EQ(offset(), 2 * W);
    expectAreasAt(2 * W);
}

// The page turn takes 0.25 s; a second tap inside it steps on from a whole page.
TEST_F(GuideTest, TapsDuringTheTurnLandOnWholePages) {
    // Trace: the first right tap heads for W. Before that turn ends, the second right tap steps on
    // to 2W, and the left tap brings it back to W. The offset therefore lands on a whole page,
    // never part way.
    world->driver().tap("#guideRight");
    world->driver().advance(0.1);
    world->driver().tap("#guideRight");
    world->driver().advance(0.1);
    world->driver().tap("#guideLeft");
    world->driver().advance(1);
    EXPECT_DOUBLE_EQ(offset(), W);
    expectAreasAt(W);
}

TEST_F(GuideTest, SwipingCarriesTheEdgeAreasAlong) {
    // A 260-point leftward drag turns one page, and the edge areas follow the swipe, so the next
    // right tap steps from W to 2W.
    world->driver().drag({300, 300}, {40, 300});
    world->driver().advance(1);
    EXPECT_DOUBLE_EQ(offset(), W);
    expectAreasAt(W);
    tap("#guideRight");
    EXPECT_DOUBLE_EQ(offset(), 2 * W);
}

TEST_F(GuideTest, StartButtonOnTheLastPageBuildsTheShell) {
    EXPECT_EQ(world->driver().find("#guideStart"), nullptr);  // off screen before the last page
    // Three right taps reach the fourth page, where the start button is now on screen.
    for (int i = 0; i < 3; ++i) tap("#guideRight");
    world->driver().tap("#guideStart");
    world->driver().advance(1);
    // Starting replaces the window's root with the side-menu shell showing the home screen.
    EXPECT_TRUE(std::dynamic_pointer_cast<kit::SideMenuController>(world->window().rootViewController()));
    world->driver().expectScreen("MVHomeViewController");
}

// A delegate that does not take the call, or none at all, leaves the guide up.
TEST_F(GuideTest, WithoutADelegateThatActsTheGuideStays) {
    auto idle = std::make_shared<MVGuideControllerDelegate>();
    guide->setDelegate(idle);
    for (int i = 0; i < 3; ++i) tap("#guideRight");
    tap("#guideStart");
    world->driver().expectScreen("MVGuideController");
    // Dropping the test's handle covers the case of no delegate at all.
    idle.reset();
    tap("#guideStart");
    world->driver().expectScreen("MVGuideController");
}

class LaunchScreenTest : public AppTest {};

// It ends in the whole shell, not a bare home screen.
TEST_F(LaunchScreenTest, WithoutActivityTheShellFollowsAtOnce) {
    // Shown without animation. settle() runs the driver until nothing is pending.
    world->show(std::make_shared<MVLaunchController>(), false);
    world->driver().settle();
    EXPECT_TRUE(std::dynamic_pointer_cast<kit::SideMenuController>(world->window().rootViewController()));
    world->driver().expectScreen("MVHomeViewController");
}

TEST_F(LaunchScreenTest, ActivityCoversForTwoSeconds) {
    // The activity flag is set both times, so the only difference between the passes is whether
    // the cached picture exists.
    for (bool file : {false, true}) {
        SCOPED_TRACE(file ? "with activity.jpg" : "without activity.jpg");
        world->defaults().set("hasActivityKey", true);
        const std::string path = kit::Paths::cachesDir() + "/activity.jpg";
        if (file) {
            ASSERT_TRUE(kit::ensureDirectory(kit::Paths::cachesDir()));
            // The bundled Stars.png is read from the source directory named by the environment, or
            // from the current directory, and copied to the cache path so that a readable picture
            // is there.
            std::ifstream in(std::string(getenv("MARVOLT_SOURCE_DIR") ? getenv("MARVOLT_SOURCE_DIR") : ".") +
                                 "/resources/images/Stars.png",
                             std::ios::binary);
            std::ofstream out(path, std::ios::binary);
            out << in.rdbuf();
        }
        auto launch = std::make_shared<MVLaunchController>();
        world->show(launch, false);
        ASSERT_TRUE(launch->starsView());
        EXPECT_EQ(launch->starsView()->image()->name(), "Stars");
        ASSERT_TRUE(launch->activityView());
        // The activity view exists in both passes but holds an image only when the file was
        // written.
        EXPECT_EQ(launch->activityView()->image() != nullptr, file);
        // Looking for the picture makes no folder for it.
        EXPECT_EQ(std::filesystem::exists(kit::Paths::cachesDir()), file);
        // At 1.9 s the launch screen is still up; at 2.0 s the home screen follows, whether or not
        // the picture was found.
        world->driver().advance(1.9);
        world->driver().expectScreen("MVLaunchController");
        world->driver().advance(0.1);
        world->driver().expectScreen("MVHomeViewController");
    }
}

}  // namespace
