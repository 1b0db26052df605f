// Start-up to the first frame drawn, headless. Goal: under 400 ms, aim under 100 ms.
#include <benchmark/benchmark.h>

#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "kit/foundation/RunLoop.h"
#include "kit/net/HttpClient.h"
#include "kit/render/Snapshot.h"
#include "kit/ui/Label.h"
#include "kit/ui/ViewController.h"
#include "kit/ui/Window.h"
#include "standin/DemoService.h"
#include "standin/StubServer.h"

namespace {

std::filesystem::path selfDir() { return std::filesystem::read_symlink("/proc/self/exe").parent_path(); }

// The whole process: exec, the demo service, the first screen, a picture of
// it written by a script, exit.
void BM_ProcessStartToFirstFrame(benchmark::State& state) {
    const auto exe = selfDir() / "marvolt";
    if (!std::filesystem::exists(exe)) {
        state.SkipWithError("marvolt is not built next to this benchmark");
        return;
    }
    const auto dir = std::filesystem::temp_directory_path() / ("bench-startup-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const auto script = dir / "first-frame.script";
    std::ofstream(script) << "snapshot " << (dir / "frame.png").string() << "\n";
    const std::string home = (dir / "home").string();
    for (auto _ : state) {
        pid_t pid = ::fork();
        if (pid == 0) {
            ::execl(exe.c_str(), "marvolt", "--headless", "--home", home.c_str(), "--scale", "2", "--script",
                    script.c_str(), static_cast<char*>(nullptr));
            ::_exit(127);
        }
        int status = 0;
        ::waitpid(pid, &status, 0);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("marvolt failed");
            break;
        }
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_ProcessStartToFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(10);

// Inside one process: loop, service, client, window, first screen, first frame in memory.
void BM_InProcessStartToFirstFrame(benchmark::State& state) {
    for (auto _ : state) {
        kit::RunLoop loop(std::make_shared<kit::ManualClock>());
        standin::StubServer server;
        standin::DemoService demo(server);
        kit::HttpClient http(loop);
        auto window = std::make_shared<kit::Window>(kit::Rect{0, 0, 375, 667});
        auto root = std::make_shared<kit::ViewController>();
        root->view()->setBackgroundColor(kit::Color::hex(0x313030));
        auto title = std::make_shared<kit::Label>(kit::Rect{0, 160, 375, 50});
        title->setText("Marvolt");
        root->view()->addSubview(title);
        window->setRootViewController(root);
        window->makeKeyAndVisible();
        loop.runDue();
        auto frame = kit::renderToBuffer(*window, 2);
        benchmark::DoNotOptimize(frame.pixels.data());
        window->setRootViewController(nullptr);
    }
}
BENCHMARK(BM_InProcessStartToFirstFrame)->Unit(benchmark::kMillisecond);

}  // namespace
