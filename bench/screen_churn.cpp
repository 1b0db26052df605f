// A screen pushed onto the stack and popped again a thousand times, its
// requests answered by the demo service each time. Goal: resident memory flat
// (what one screen holds is given back when it goes). Counters: resident
// memory after a warm-up and after the thousand, in KiB.
#include <benchmark/benchmark.h>
#include <malloc.h>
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
#include "kit/ui/Application.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/ViewController.h"
#include "kit/ui/Window.h"
#include "standin/DemoService.h"
#include "standin/StubServer.h"
#include "wallet/MVMyAccountController.h"

namespace {

double residentKiB() {
    ::malloc_trim(0);
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0) return std::stod(line.substr(6));
    return 0;
}

void BM_PushPopMyAccount(benchmark::State& state) {
    const auto home = std::filesystem::temp_directory_path() / ("bench-churn-" + std::to_string(::getpid()));
    kit::Paths::setHome(home.string());
    kit::UserDefaults::setStandard(nullptr);
    kit::RunLoop loop(std::make_shared<kit::ManualClock>());
    standin::StubServer server;
    standin::DemoService demo(server);
    standin::DemoService::Account account;
    account.token = "tok-bench";
    account.cell = "13812345678";
    account.availableMoney = "1200.50";
    demo.addAccount(account);
    ZTHTTPClient::setBaseURL(server.baseUrl());
    kit::Reachability::setForcedStatus(kit::NetworkStatus::reachable);
    {
        kit::HttpClient http(loop);
        AppDelegate::connectSubsystems();
        auto& defaults = kit::UserDefaults::standard();
        defaults.set("user", kit::Json{{"api_token", "tok-bench"}, {"has_register", "1"}, {"cell", "13812345678"}});
        defaults.set("networkStatus", true);
        auto window = kit::Window::make();
        auto nav = std::make_shared<kit::NavigationController>(std::make_shared<kit::ViewController>());
        window->setRootViewController(nav);
        window->makeKeyAndVisible();

        auto churn = [&](int times) {
            for (int i = 0; i < times; ++i) {
                nav->pushViewController(std::make_shared<MVMyAccountController>(), false);
                loop.runUntilIdle(5);
                loop.advance(2);  // the first refresh and its safety fall due
                loop.runUntilIdle(5);
                window->layoutIfNeeded();
                nav->popViewControllerAnimated(false);
                loop.advance(20);
                loop.runUntilIdle(5);
                server.clearLog();  // the stand-in's own record of requests is not the client's memory
            }
        };
        churn(50);  // caches, fonts and pools reach their size first
        const double before = residentKiB();
        for (auto _ : state) churn(static_cast<int>(state.range(0)));
        const double after = residentKiB();
        state.counters["rss_before_KiB"] = before;
        state.counters["rss_after_KiB"] = after;
        state.counters["growth_KiB"] = after - before;

        window->setRootViewController(nullptr);
        kit::Application::shared().reset();
        loop.runUntilIdle(2);
    }
    kit::Reachability::setForcedStatus(std::nullopt);
    kit::UserDefaults::setStandard(nullptr);
    kit::Paths::setHome("");
    std::filesystem::remove_all(home);
}
BENCHMARK(BM_PushPopMyAccount)->Arg(1000)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
