// Screens of every family (account, wallet, financing, trading, home) pushed
// onto the stack and popped again, their requests answered by the demo service
// each time. Goal: resident memory flat (what a screen holds is given back when
// it goes). Counters: resident memory after a warm-up and after the rounds, in
// KiB, and the growth per screen opened in bytes. One run takes every family in
// turn; one run per family finds which holds on to something.
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "account/MVLoginController.h"
#include "account/MVPersonalController.h"
#include "app/AppDelegate.h"
#include "app/ZTHTTPClient.h"
#include "financing/MVHistoryRecordsController.h"
#include "financing/MVSpeedCapitalController.h"
#include "financing/MVStockCapitalController.h"
#include "financing/MVSuperLeverController.h"
#include "home/MVHomeViewController.h"
#include "home/MVMessageController.h"
#include "home/MVMoreViewController.h"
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
#include "trading/MVBuyAndSellController.h"
#include "trading/MVDealAndEntrustController.h"
#include "trading/MVRealTradingController.h"
#include "wallet/MVCommissionsController.h"
#include "wallet/MVEnchashmentController.h"
#include "wallet/MVFundsDetailController.h"
#include "wallet/MVMyAccountController.h"

namespace {

using ScreenMaker = std::function<std::shared_ptr<kit::ViewController>()>;

// Returns a maker that builds a new Screen on each call, so every push opens a fresh instance and
// the pop is its only release.
template <class Screen>
ScreenMaker make() {
    return [] { return std::make_shared<Screen>(); };
}

// A named group of screen makers; the benchmark's second argument indexes the list in order:
// account 0, wallet 1, financing 2, trading 3, home 4.
struct Family {
    const char* name;
    std::vector<ScreenMaker> screens;
};

// Built once on the first call and shared by every run, so the makers themselves add nothing to
// the measured growth.
const std::vector<Family>& families() {
    static const std::vector<Family> all = {
        {"account", {make<MVPersonalController>(), make<MVLoginController>()}},
        {"wallet",
         {make<MVMyAccountController>(), make<MVFundsDetailController>(), make<MVCommissionsController>(),
          make<MVEnchashmentController>()}},
        {"financing",
         {make<MVStockCapitalController>(), make<MVSpeedCapitalController>(), make<MVSuperLeverController>(),
          make<MVHistoryRecordsController>()}},
        {"trading", {make<MVRealTradingController>(), make<MVBuyAndSellController>(), make<MVDealAndEntrustController>()}},
        {"home", {make<MVHomeViewController>(), make<MVMessageController>(), make<MVMoreViewController>()}},
    };
    return all;
}

// Trims the allocator first, so freed memory it still holds is not counted as kept. substr(6)
// drops "VmRSS:", and stod skips the spaces and stops at " kB". Returns 0 if no such line is
// found.
double residentKiB() {
    ::malloc_trim(0);
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0) return std::stod(line.substr(6));
    return 0;
}

// range(0): rounds; range(1): a family's index, or -1 for all of them.
void BM_PushPopScreens(benchmark::State& state) {
    // -1 gathers the screens of every family in list order (16 makers); any other value gathers
    // only that family's screens.
    const int only = static_cast<int>(state.range(1));
    std::vector<ScreenMaker> screens;
    for (int f = 0; f < static_cast<int>(families().size()); ++f)
        if (only < 0 || only == f)
            for (const auto& m : families()[static_cast<std::size_t>(f)].screens) screens.push_back(m);
    state.SetLabel(only < 0 ? "every family" : families()[static_cast<std::size_t>(only)].name);

    // Each process gets its own home folder, which is removed at the end.
    const auto home = std::filesystem::temp_directory_path() / ("bench-churn-" + std::to_string(::getpid()));
    kit::Paths::setHome(home.string());
    kit::UserDefaults::setStandard(nullptr);
    // With a manual clock, time moves only through loop.advance, so timers fall due only where
    // churn advances it.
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
        // The client, window and screens live in this block, so they are gone before reachability,
        // defaults and home are reset below.
        kit::HttpClient http(loop);
        AppDelegate::connectSubsystems();
        auto& defaults = kit::UserDefaults::standard();
        // The signed-in user carries the same token and cell as the demo account added above, so
        // the screens' requests are answered for that account.
        defaults.set("user", kit::Json{{"api_token", "tok-bench"}, {"has_register", "1"}, {"cell", "13812345678"}});
        defaults.set("networkStatus", true);
        auto window = kit::Window::make();
        // A plain root screen stays under every push; each pop returns to it.
        auto nav = std::make_shared<kit::NavigationController>(std::make_shared<kit::ViewController>());
        window->setRootViewController(nav);
        window->makeKeyAndVisible();

        // For each screen in turn: push, let its requests run, advance the clock, run again, lay
        // out, pop to the root, advance a further 20 to let pending timers fall due, run, and
        // clear the server's log.
        auto churn = [&](int rounds) {
            for (int i = 0; i < rounds; ++i) {
                for (const auto& screen : screens) {
                    nav->pushViewController(screen(), false);
                    loop.runUntilIdle(5);
                    loop.advance(2);  // the first refresh and its safety fall due
                    loop.runUntilIdle(5);
                    window->layoutIfNeeded();
                    nav->popToRootViewControllerAnimated(false);
                    loop.advance(20);
                    loop.runUntilIdle(5);
                    server.clearLog();  // the stand-in's own record of requests is not the client's memory
                }
            }
        };
        // The first rounds are left out of the numbers, so one-time growth is not counted as
        // leaked.
        churn(20);  // caches, fonts and pools reach their size first
        const double before = residentKiB();
        const int rounds = static_cast<int>(state.range(0));
        for (auto _ : state) churn(rounds);
        const double after = residentKiB();
        // With one iteration, churn runs once per run; for example 100 rounds over all 16 screens
        // gives 1600 opens, and growth in KiB times 1024 divided by that gives bytes per open.
        const double opened = static_cast<double>(rounds) * static_cast<double>(screens.size());
        state.counters["rss_before_KiB"] = before;
        state.counters["rss_after_KiB"] = after;
        state.counters["growth_KiB"] = after - before;
        state.counters["bytes_per_open"] = (after - before) * 1024 / opened;

        // Detach the screens and reset the application, then run the loop, while the client still
        // exists, so their remaining work can finish.
        window->setRootViewController(nullptr);
        kit::Application::shared().reset();
        loop.runUntilIdle(2);
    }
    kit::Reachability::setForcedStatus(std::nullopt);
    kit::UserDefaults::setStandard(nullptr);
    kit::Paths::setHome("");
    std::filesystem::remove_all(home);
}
// One run over every family for 100 rounds, then one run of 200 rounds for each family by index; a
// single iteration, since each run is already a fixed count of rounds.
BENCHMARK(BM_PushPopScreens)
    ->Args({100, -1})
    ->Args({200, 0})
    ->Args({200, 1})
    ->Args({200, 2})
    ->Args({200, 3})
    ->Args({200, 4})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace
