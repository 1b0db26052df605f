/*
 * Runs scripts through kit::ScriptRunner against a DriverWorld and captures its output and error
 * streams. The return code tells three outcomes apart. Passed. Failed: a check or action went
 * wrong at run time, reported on the output as "FAIL line N: command: ...". Script error: a parse
 * failure or unreadable file, reported on the error stream before anything runs. A failed check
 * lets the run continue, while a failed action stops it. dump, defaults and requests print their
 * reports to the output; net forces reachability, and snapshot writes a PNG under the runner's
 * base directory.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include <png.h>
#include <unistd.h>

#include "DriverFixture.h"
#include "kit/driver/ScriptRunner.h"
#include "kit/net/Reachability.h"
#include "kit/render/Snapshot.h"
#include "kit/services/RefreshControl.h"
#include "kit/ui/TableView.h"

namespace {

using drivertest::DriverWorld;
using kit::ScriptRunner;

struct Run {
    int rc;
    std::string out, err;
};

// Each call builds a new runner on the same driver, so the screen, clock and singletons left by
// one script carry over into the next.
Run runScript(DriverWorld& w, const std::string& src) {
    std::ostringstream out, err;
    ScriptRunner runner(w.driver, out, err);
    int rc = runner.run(src, "test.script");
    return {rc, out.str(), err.str()};
}

TEST(ScriptRunner, AUserSessionPasses) {
    DriverWorld w;
    auto r = runScript(w, R"(# count, type, wait
expect Count 0
tap Add
tap #addButton
expect "Count 2"
tap Your name
type 小明 ok
key backspace
expect 小明 o
tap Later
expect-not Done
advance 2
expect Done
expect-screen CounterScreen
)");
    EXPECT_EQ(r.rc, ScriptRunner::kPassed) << r.out << r.err;
    // A passing run prints nothing to the output.
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(w.screen->count, 2);
    EXPECT_EQ(w.screen->name->text(), "小明 o");
}

TEST(ScriptRunner, AFailedCheckIsReportedAndTheRunGoesOn) {
    DriverWorld w;
    auto r = runScript(w, "expect Nothing here\nexpect-screen OtherScreen\ntap Add\nexpect-not Count 1\n");
    EXPECT_EQ(r.rc, ScriptRunner::kFailed);
    EXPECT_NE(r.out.find("FAIL line 1: expect: expected \"Nothing here\" on screen"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("FAIL line 2: expect-screen: expected screen OtherScreen, the top screen is CounterScreen"),
              std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("FAIL line 4: expect-not"), std::string::npos) << r.out;
    EXPECT_EQ(w.screen->count, 1);  // line 3 ran
}

TEST(ScriptRunner, AFailedActionEndsTheRun) {
    DriverWorld w;
    auto r = runScript(w, "tap Add\ntap Missing button\ntap Add\n");
    EXPECT_EQ(r.rc, ScriptRunner::kFailed);
    EXPECT_NE(r.out.find("FAIL line 2: tap: no visible \"Missing button\""), std::string::npos) << r.out;
    EXPECT_EQ(w.screen->count, 1);  // line 3 never ran

    // Typing with no field being edited is an action failing too.
    auto typed = runScript(w, "type abc\n");
    EXPECT_EQ(typed.rc, ScriptRunner::kFailed);
    EXPECT_NE(typed.out.find("FAIL line 1: type:"), std::string::npos);
}

TEST(ScriptRunner, ScriptErrorsRunNothingAndNameTheLine) {
    DriverWorld w;
    auto r = runScript(w, "tap Add\nfly away\n");
    EXPECT_EQ(r.rc, ScriptRunner::kScriptError);
    EXPECT_EQ(r.err, "test.script: line 2: unknown command \"fly\"\n");
    EXPECT_EQ(w.screen->count, 0);

    std::ostringstream out, err;
    ScriptRunner runner(w.driver, out, err);
    EXPECT_EQ(runner.runFile("/nonexistent/script.txt"), ScriptRunner::kScriptError);
    EXPECT_NE(err.str().find("/nonexistent/script.txt: cannot read"), std::string::npos);
}

TEST(ScriptRunner, ReportsGoToTheOutput) {
    DriverWorld w;
    w.driver.setRequestLog([] { return std::string("GET http://127.0.0.1:1/info\n"); });
    auto r = runScript(w, "dump\ndefaults nothing\nrequests\n");
    EXPECT_EQ(r.rc, ScriptRunner::kPassed) << r.out;
    EXPECT_EQ(r.out.rfind("Window (0,0 375x667)\n", 0), 0u) << r.out;
    EXPECT_NE(r.out.find("  Label (20,80 200x30) \"Count 0\"\n"), std::string::npos) << r.out;
    // defaults on a missing key prints null on its own line, then the request log text follows.
    EXPECT_NE(r.out.find("\nnull\nGET http://127.0.0.1:1/info\n"), std::string::npos) << r.out;
}

TEST(ScriptRunner, NetOnOffForcesReachability) {
    DriverWorld w;
    auto off = runScript(w, "net off\n");
    EXPECT_EQ(off.rc, ScriptRunner::kPassed);
    EXPECT_EQ(kit::Reachability::forcedStatus(), kit::NetworkStatus::notReachable);
    runScript(w, "net on\n");
    EXPECT_EQ(kit::Reachability::forcedStatus(), kit::NetworkStatus::reachable);
    // Clears the forced status, which would otherwise outlive this test.
    kit::Reachability::setForcedStatus(std::nullopt);
}

using Rows = drivertest::ThirtyRows;

TEST(ScriptRunner, PullDownAndUpRunTheTablesRefreshControls) {
    DriverWorld w;
    auto rows = std::make_shared<Rows>();
    auto table = std::make_shared<kit::TableView>(kit::Rect{0, 64, 375, 500});
    table->setDataSource(rows);
    w.screen->view()->addSubview(table);
    table->reloadData();
    int refreshes = 0, loads = 0;
    auto header = kit::RefreshHeader::attach(table, [&] { ++refreshes; });
    auto footer = kit::RefreshFooter::attach(table, [&] { ++loads; });
    // Scrolls away first so pull-down has to drag back past the top; the advance gives the pull
    // time to trigger the header.
    auto r = runScript(w, "scroll Row 3 -200\npull-down\nadvance 1\n");
    EXPECT_EQ(r.rc, ScriptRunner::kPassed) << r.out;
    EXPECT_EQ(refreshes, 1);
    EXPECT_TRUE(header->isRefreshing());
    // The header stays refreshing until it is ended here by hand; then pull-up runs the footer.
    header->endRefreshing();
    r = runScript(w, "advance 1\npull-up\nadvance 1\n");
    EXPECT_EQ(r.rc, ScriptRunner::kPassed) << r.out;
    EXPECT_EQ(loads, 1);
}

TEST(ScriptRunner, SnapshotWritesThePicture) {
    DriverWorld w;
    const auto dir = std::filesystem::temp_directory_path() / ("drv-snap-" + std::to_string(::getpid()));
    // Starts from an empty directory, so the snapshot must create "shots" itself.
    std::filesystem::remove_all(dir);
    std::ostringstream out, err;
    ScriptRunner runner(w.driver, out, err);
    // The relative snapshot path is resolved under this base directory.
    runner.setBaseDir(dir.string());
    // Scale 2 turns the 375 x 667 window into a 750 x 1334 picture.
    w.driver.setScale(2);
    ASSERT_EQ(runner.run("snapshot shots/counter.png\n"), ScriptRunner::kPassed) << out.str() << err.str();
    const auto file = dir / "shots" / "counter.png";
    ASSERT_TRUE(std::filesystem::exists(file));

    // Read it back: the window at scale 2, the blue button and the red cover where they are.
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    ASSERT_TRUE(png_image_begin_read_from_file(&image, file.c_str()));
    image.format = PNG_FORMAT_RGBA;
    std::vector<unsigned char> rgba(PNG_IMAGE_SIZE(image));
    ASSERT_TRUE(png_image_finish_read(&image, nullptr, rgba.data(), 0, nullptr));
    EXPECT_EQ(image.width, 750u);
    EXPECT_EQ(image.height, 1334u);
    auto px = [&](double x, double y) {
        // Window points to bytes: multiply by the scale of 2, then 4 bytes per RGBA pixel in rows
        // image.width wide. For example, (25,135) is pixel (50,270), at byte (270*750+50)*4.
        const std::size_t i = (static_cast<std::size_t>(y * 2) * image.width + static_cast<std::size_t>(x * 2)) * 4;
        return std::vector<int>{rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3]};
    };
    // 25,135 is inside Add (20..140 by 130..174); 210,365 is inside the cover (20..220 by
    // 330..370); 360,650 has no view over it.
    EXPECT_EQ(px(25, 135), (std::vector<int>{0, 0, 255, 255}));   // Add, away from its title
    EXPECT_EQ(px(210, 365), (std::vector<int>{200, 0, 0, 255}));  // the cover
    EXPECT_EQ(px(360, 650), (std::vector<int>{255, 255, 255, 255}));  // the screen's background
    std::filesystem::remove_all(dir);
}

}  // namespace
