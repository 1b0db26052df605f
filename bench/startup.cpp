// Start-up to the first frame drawn, headless. Goal: under 400 ms, aim under 100 ms.
#include <benchmark/benchmark.h>

#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "app/AppDelegate.h"
#include "app/ZTHTTPClient.h"
#include "kit/foundation/Paths.h"
#include "kit/foundation/RunLoop.h"
#include "kit/foundation/UserDefaults.h"
#include "kit/net/HttpClient.h"
#include "kit/net/Reachability.h"
#include "kit/render/Snapshot.h"
#include "kit/ui/Application.h"
#include "kit/ui/Window.h"
#include "standin/DemoService.h"
#include "standin/StubServer.h"

namespace {

// Reads the /proc/self/exe link, so the program must be built in the same folder as this
// benchmark.
std::filesystem::path selfDir() { return std::filesystem::read_symlink("/proc/self/exe").parent_path(); }

// The whole process: exec, the demo service, the first screen, a picture of
// it written by a script, exit.
void BM_ProcessStartToFirstFrame(benchmark::State& state) {
    const auto exe = selfDir() / "marvolt";
    if (!std::filesystem::exists(exe)) {
        state.SkipWithError("marvolt is not built next to this benchmark");
        return;
    }
    // A per-process folder holds the script, the picture and the home folder; it is removed after
    // the loop.
    const auto dir = std::filesystem::temp_directory_path() / ("bench-startup-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const auto script = dir / "first-frame.script";
    // The script has one snapshot command, so each child draws its first screen, writes the
    // picture to frame.png and exits.
    std::ofstream(script) << "snapshot " << (dir / "frame.png").string() << "\n";
    const std::string home = (dir / "home").string();
    for (auto _ : state) {
        pid_t pid = ::fork();
        // If execl fails, the child exits with 127, which the parent treats as a failed run.
        if (pid == 0) {
            ::execl(exe.c_str(), "marvolt", "--headless", "--home", home.c_str(), "--scale", "2", "--script",
                    script.c_str(), static_cast<char*>(nullptr));
            ::_exit(127);
        }
        int status = 0;
        ::waitpid(pid, &status, 0);
        // Any end other than a normal exit with status 0 marks the run as failed and stops the
        // loop.
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("marvolt failed");
            break;
        }
    }
    std::filesystem::remove_all(dir);
}
// Ten iterations, since each one starts and ends a whole process.
BENCHMARK(BM_ProcessStartToFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(10);

// Inside one process: loop, demo service, client, the application's launch,
// the first frame in memory.
void BM_InProcessStartToFirstFrame(benchmark::State& state) {
    const auto home = std::filesystem::temp_directory_path() / ("bench-startup-home-" + std::to_string(::getpid()));
    kit::Paths::setHome(home.string());
    for (auto _ : state) {
        kit::RunLoop loop(std::make_shared<kit::ManualClock>());
        // Each iteration builds a new loop, in-memory defaults, server and demo service, so no
        // state carries over from the launch before.
        kit::UserDefaults::setStandard(nullptr);  // in memory: every launch is a first launch
        standin::StubServer server;
        standin::DemoService demo(server);
        ZTHTTPClient::setBaseURL(server.baseUrl());
        kit::Reachability::setForcedStatus(kit::NetworkStatus::reachable);
        {
            kit::HttpClient http(loop);
            auto app = std::make_shared<AppDelegate>();
            kit::Application::shared().setDelegate(app);
            kit::Application::shared().launch();
            // Runs the work already due, without moving the manual clock, before the window is
            // drawn.
            loop.runDue();
            // Draws the window at scale 2 into memory; DoNotOptimize keeps the drawing from being
            // discarded.
            auto frame = kit::renderToBuffer(*app->window(), 2);
            benchmark::DoNotOptimize(frame.pixels.data());
            // Tearing down the application and draining the loop is left out of the timing.
            state.PauseTiming();
            app->window()->setRootViewController(nullptr);
            kit::Application::shared().reset();
            app.reset();
            loop.runUntilIdle(2.0);
            state.ResumeTiming();
        }
    }
    // Globals set by the loop are restored once, after the last iteration.
    kit::Reachability::setForcedStatus(std::nullopt);
    kit::Paths::setHome("");
    std::filesystem::remove_all(home);
}
BENCHMARK(BM_InProcessStartToFirstFrame)->Unit(benchmark::kMillisecond);

}  // namespace
