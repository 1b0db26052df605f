// marvolt: the window on the demo service, or headless under a driver script
// or a tour of the screens.
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/AppDelegate.h"
#include "app/PendingRequests.h"
#include "app/ZTHTTPClient.h"
#include "kit/driver/CommandLine.h"
#include "kit/driver/Driver.h"
#include "kit/driver/ScriptRunner.h"
#include "kit/driver/Tour.h"
#include "kit/foundation/Decimal.h"
#include "kit/foundation/FolderLock.h"
#include "kit/foundation/Paths.h"
#include "kit/foundation/QuitDeadline.h"
#include "kit/foundation/QuitWatch.h"
#include "kit/foundation/RunLoop.h"
#include "kit/foundation/UserDefaults.h"
#include "kit/net/HttpClient.h"
#include "kit/net/Reachability.h"
#include "kit/render/DesktopHost.h"
#include "kit/render/OutboundLinks.h"
#include "kit/render/SdlAudioInput.h"
#include "kit/services/ServiceSettings.h"
#include "kit/ui/Application.h"
#include "kit/ui/Screen.h"
#include "kit/ui/Window.h"
#include "standin/DemoDesks.h"
#include "standin/DemoChecks.h"
#include "standin/DemoService.h"
#include "standin/DemoStore.h"
#include "standin/DemoUsers.h"
#include "standin/DemoWallet.h"
#include "standin/StubServer.h"
#include "tour/AccountTour.h"
#include "tour/AppTour.h"
#include "tour/MessagesTour.h"
#include "tour/CompletionTour.h"
#include "tour/CardTour.h"
#include "tour/MovementTour.h"
#include "tour/OwnDataFolder.h"
#include "tour/HomeTour.h"
#include "tour/LoanTour.h"
#include "tour/WalletTour.h"
#include "tour/FinancingTour.h"
#include "tour/RechargeTour.h"
#include "tour/SmartLoanTour.h"
#include "tour/TradingTour.h"
#include "tour/WarningTour.h"

namespace {

// --- the request log `requests` prints -------------------------------------------

std::string maskedPairs(const standin::Pairs& pairs) {
    std::string out;
    for (const auto& [k, v] : pairs) {
        if (!out.empty()) out += "&";
        out += k + "=" + (kit::isRequestSecretKey(k) && !v.empty() ? std::string("***") : v);
    }
    return out;
}

// One request a block: method and URL, then its headers and body indented.
// Tokens, passwords, codes and card numbers never leave the process in clear.
std::string formatRequests(const standin::StubServer& server) {
    std::ostringstream os;
    for (const auto& r : server.requests()) {
        std::string target = r.path;
        if (!r.query.empty()) {
            target += '?';
            target += maskedPairs(r.query);
        }
        os << r.method << " " << server.url(target) << "\n";
        for (const auto& [name, value] : r.headers) {
            std::string lower;
            for (char c : name) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            if (lower == "host" || lower == "content-length" || lower == "accept-encoding") continue;
            os << "  " << name << ": " << (kit::isRequestSecretKey(name) && !value.empty() ? "***" : value) << "\n";
        }
        if (!r.form.empty()) {
            os << "  body: " << maskedPairs(r.form) << "\n";
        } else if (!r.parts.empty()) {
            for (const auto& p : r.parts) {
                os << "  part: " << p.name;
                if (!p.filename.empty()) os << " (" << p.filename << ", " << p.content.size() << " bytes)";
                else os << "=" << (kit::isRequestSecretKey(p.name) ? std::string("***") : p.content);
                os << "\n";
            }
        } else if (!r.body.empty()) {
            auto json = kit::Json::parse(r.body, nullptr, false);
            os << "  body: " << (json.is_discarded() ? r.body.substr(0, 2000) : kit::maskRequestSecrets(json).dump())
               << "\n";
        }
    }
    return os.str();
}

// --- what a test outside the process sees -----------------------------------------

// With MARVOLT_STATE_FILE set, the window writes after each frame (atomically)
// the top screen, where the phone's screen sits in the window, and each
// visible view with an identifier or text: its frame in points and whether a
// tap at its centre reaches it.
void writeWindowState(const std::string& path, const kit::Driver& driver, const kit::DesktopHost& host) {
    const kit::Rect content = host.contentFrame();
    kit::Json views = kit::Json::array();
    for (const auto& f : driver.visibleViews()) {
        const std::string& id = f.view->accessibilityIdentifier();
        const std::string text = f.view->visibleText();
        if (id.empty() && text.empty()) continue;
        const kit::Rect r = f.visibleRect;
        // Reached: the tap lands on the view, inside it, or on its cell or control.
        auto hit = driver.window().hitTest({r.midX(), r.midY()});
        const bool reached = hit && !hit->asWindow() &&
                             (hit->isDescendantOf(f.view.get()) || f.view->isDescendantOf(hit.get()));
        views.push_back({{"id", id}, {"text", text}, {"frame", {r.minX(), r.minY(), r.width(), r.height()}},
                         {"touchable", reached}});
    }
    const kit::Json state = {{"frame", host.frameCount()},
                             {"screen", driver.topScreen()},
                             {"scale", host.scale()},
                             {"origin", {content.minX(), content.minY()}},
                             {"views", views}};
    const std::string tmp = path + ".tmp";
    if (FILE* f = std::fopen(tmp.c_str(), "w")) {
        const std::string text = state.dump();
        const bool ok = std::fwrite(text.data(), 1, text.size(), f) == text.size();
        if (std::fclose(f) == 0 && ok) std::rename(tmp.c_str(), path.c_str());
    }
}

// --- the process ------------------------------------------------------------------

// How long the end waits for a write of the demo service's file. A write cut
// short leaves the file as the last whole write left it, and nothing it
// carried has been answered yet.
constexpr double kWriteBound = 30;

// One line on standard error, from any thread.
void say(const char* text) {
    [[maybe_unused]] const ssize_t n = ::write(2, text, std::strlen(text));
}

void finishWritesUnderWay() {
    if (!standin::StateWriter::awaitWritesUnderWay(kWriteBound))
        say("marvolt: gave up waiting for the demo service's file to be written\n");
}

// The process ends before its end is done: say why, then let a write under way finish.
void endingCutShort(const char* what) {
    char line[512];
    std::snprintf(line, sizeof line, "marvolt: %s\n", what);
    say(line);
    finishWritesUnderWay();
}

// The quit from the first moment: until the window opens, the start runs on
// to where it looks for a quit.
kit::quitwatch::Settings startingQuit() {
    return {.graceSeconds = 30,
            .stuck = "the start did not take up the quit signal in time",
            .beforeForced = endingCutShort};
}

void gaveUpWaiting(const char* what, double seconds) {
    // Shorter than endingCutShort's line by more than what it adds, so no compiler sees a cut.
    char line[400];
    std::snprintf(line, sizeof line, "gave up after %g s waiting for %s", seconds, what);
    endingCutShort(line);
}

bool displayNamed() {
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"})
        if (const char* value = std::getenv(name); value && *value) return true;
    return false;
}

// The window cannot be shown here.
void sayNoWindow(const std::string& error) {
    std::cerr << "marvolt: " << error << "\n"
              << "  (without a display: marvolt --headless --tour DIR)\n";
}

// What the message window says of a folder that cannot be used.
std::string folderFailure(kit::FolderLock::Failure failure) {
    switch (failure) {
    case kit::FolderLock::Failure::OpenFolder: return "无法打开这个文件夹";
    case kit::FolderLock::Failure::MakeLockFile: return "无法在这个文件夹里写入";
    case kit::FolderLock::Failure::Lock: return "这个文件夹所在的文件系统不允许加锁";
    case kit::FolderLock::Failure::MakeFile: return "这个文件夹不能新建文件";
    case kit::FolderLock::Failure::None: break;
    }
    return "无法使用这个文件夹";
}

// Says why the data folder cannot be used, on the terminal and, for a window's
// launch (from the desktop, with no terminal to read), in a window of its own.
void refuseFolder(const std::string& error, const std::string& why, const std::string& reason, bool desktop,
                  const std::string& advice = "请用 --home 指定另一个文件夹。") {
    const std::string folder = kit::Paths::dataDir();
    std::cerr << "marvolt: cannot use the data folder " << folder << ": " << error << "\n";
    if (desktop)
        kit::showDesktopMessage("Marvolt", "无法使用数据文件夹：\n" + folder + "\n\n" + why + "（" + reason + "）。\n\n" +
                                               advice + "\n\nThe data folder cannot be used: " + error + ".");
}

void refuseFolder(const kit::FolderLock& lock, bool desktop) {
    if (lock.outcome() != kit::FolderLock::Outcome::InUse) {
        refuseFolder(lock.error(), folderFailure(lock.failure()), lock.reason(), desktop);
        return;
    }
    const std::string folder = kit::Paths::dataDir();
    std::cerr << "marvolt: the data folder " << folder << " is in use by another Marvolt.\n"
              << "  Close that one first, or start this one on another folder with --home DIR.\n";
    if (desktop)
        kit::showDesktopMessage("Marvolt", "数据文件夹正由另一个 Marvolt 使用：\n" + folder +
                                               "\n\n请先关闭那个 Marvolt，或用 --home 指定另一个文件夹。\n\n"
                                               "The data folder is in use by another Marvolt.");
}

// A file of the folder is there and cannot be read (left by a run as another
// user, a folder in its place): the folder is refused as a whole, with
// nothing in it set aside, so neither the settings nor an account seem gone.
void refuseFolder(const std::string& name, int error, bool desktop) {
    const std::string why = error == EISDIR   ? "其中的 " + name + " 是一个文件夹，不是文件"
                            : error == EACCES ? "没有读取其中 " + name + " 的权限"
                                              : "无法读取其中的 " + name;
    // The accounts are in it: one left by a run as another user is better given back than left.
    const std::string advice = error == EACCES
                                   ? "请让当前用户可以读写这个文件（例如用 chown 改回它的所有者），"
                                     "或用 --home 指定另一个文件夹。"
                                   : "请用 --home 指定另一个文件夹。";
    refuseFolder("its " + name + " cannot be read: " + std::strerror(error), why, std::strerror(error), desktop,
                 advice);
}

// A file of the folder that is replaced on every change and that the system
// will not let go (made immutable or append-only): every change would be
// refused, so the start is.
bool refuseFixedFile(const std::string& path, bool desktop) {
    const int error = kit::FolderLock::mayNotReplace(path);
    if (!error) return false;
    const std::string name = std::filesystem::path(path).filename().string();
    refuseFolder("its " + name + " cannot be replaced: " + std::strerror(error),
                 "其中的 " + name + " 被设为不可更改或只可追加，无法保存新的内容", std::strerror(error), desktop,
                 "请去掉它的这个属性（chattr -i 或 chattr -a），或用 --home 指定另一个文件夹。");
    return true;
}

int runApplication(const kit::CommandLine& cl) {
    kit::quitdeadline::setGiveUp(gaveUpWaiting);

    // The demo service, when this process runs it, and the end's parts. Set
    // up first: a quit may come at any moment from here on.
    std::unique_ptr<standin::StubServer> server;
    std::unique_ptr<standin::DemoService> demo;
    // The service ends before anything it serves, the window already gone:
    // it takes no more requests, the handlers under way finish, and what
    // they changed is written.
    const auto endService = [&server, &demo] {
        if (!server) return;
        kit::quitdeadline::step("the demo service's requests under way", kWriteBound + 5);
        server->stop();
        kit::quitdeadline::step("the demo service's file to be written", kWriteBound + 5);
        demo.reset();
        server.reset();
    };
    const auto flushSettings = [] {
        kit::quitdeadline::step("the settings to be written", 10);
        kit::UserDefaults::standard().synchronize();
    };
    kit::quitwatch::Settings quit = startingQuit();
    if (cl.headless) {
        // A script cut short ends by the signal, as it always has, once a write under way has finished.
        quit.graceSeconds = 0;
        quit.beforeForced = [](const char*) { finishWritesUnderWay(); };
    } else {
        // The end done for a main thread the display holds and never gives
        // back (one that does not answer): it touches nothing that thread
        // uses there, and the settings are written without the run loop.
        quit.takeOver = [&endService] {
            // A start refused in its message window ends as refused, the window with it.
            const bool refused = kit::closeDesktopMessage();
            endService();
            kit::quitdeadline::step("the settings to be written", 10);
            kit::UserDefaults::standard().writeNow();
            return refused ? 1 : 0;
        };
    }
    kit::quitwatch::install(quit);
    // However the start ends, the end is this thread's from then on (or the watch's, which it then waits for).
    const struct TakeUp {
        ~TakeUp() {
            if (!kit::quitwatch::takeUp()) kit::quitwatch::awaitTheEnd();
        }
    } takeUpAtTheEnd;
    if (!cl.home.empty()) kit::Paths::setHome(cl.home);
    kit::Screen::setSize(cl.device);

    // Headless runs on a manual clock: scripts move time with `advance`.
    std::shared_ptr<kit::Clock> clock;
    if (cl.headless) clock = std::make_shared<kit::ManualClock>();
    else clock = std::make_shared<kit::SystemClock>();
    kit::RunLoop loop(clock);

    // Where no display is named (a console, ssh without X), the window would
    // open unseen and hold the folder for ever: the start ends here, having
    // made nothing in it. A display named is asked when the window opens, once
    // the service runs, so that one that does not answer holds nothing up.
    if (!cl.headless && !displayNamed()) {
        if (const std::string problem = kit::DesktopHost::videoProblem(); !problem.empty()) {
            sayNoWindow(problem);
            return 1;
        }
    }

    // The folder belongs to one process at a time: two copies would each write
    // their own picture of it and lose what the other confirmed. A folder that
    // cannot be made says so here too.
    const kit::FolderLock folderLock(kit::Paths::dataDir());
    if (!folderLock.held()) {
        refuseFolder(folderLock, !cl.headless);
        return 1;
    }
    auto defaults = std::make_shared<kit::UserDefaults>(kit::Paths::dataDir());
    if (defaults->readError()) {
        refuseFolder(std::filesystem::path(defaults->filePath()).filename().string(), defaults->readError(),
                     !cl.headless);
        return 1;
    }
    // What the account left in doubt is read as the settings are: one there that cannot be read refuses the start.
    const std::string pendingFile = kit::Paths::dataDir() + "/" + PendingRequests::kFileName;
    if (const int error = kit::UserDefaults(kit::Paths::dataDir(), PendingRequests::kFileName).readError()) {
        refuseFolder(PendingRequests::kFileName, error, !cl.headless);
        return 1;
    }
    const std::string usersFile = kit::Paths::dataDir() + "/standin-users.json";
    if (refuseFixedFile(defaults->filePath(), !cl.headless) || refuseFixedFile(pendingFile, !cl.headless) ||
        (cl.baseUrl.empty() && refuseFixedFile(usersFile, !cl.headless)))
        return 1;
    kit::UserDefaults::setStandard(std::move(defaults));
    kit::ServiceSettings::setCurrent(kit::ServiceSettings::loadFromDataFolder());

    // With no service named, the demo service runs here on loopback.
    std::string baseUrl = cl.baseUrl;
    if (baseUrl.empty()) {
        server = std::make_unique<standin::StubServer>();
        // A script may print what the service received; the window keeps nothing of it.
        server->keepRequests(cl.headless ? 1000 : 0);
        // Its users are kept beside the data, so a restart finds them signed in. A person
        // trying the window sees believable money and loans; the tour's pictures and the
        // prices it taps must not drift while a slow run walks it. In force from the first request.
        try {
            demo = std::make_unique<standin::DemoService>(
                *server, standin::DemoService::Settings{.stateFile = usersFile,
                                                        .smsCode = cl.smsCode,
                                                        .showcase = true,
                                                        .holdMarket = !cl.tour.empty()});
        } catch (const standin::StateFileError& e) {
            server.reset();  // its port closed before the message waits for the user
            refuseFolder(std::filesystem::path(e.path()).filename().string(), e.error(), !cl.headless);
            return 1;
        }
        setTourPartnerSeeder([&demo](const std::string& cell, const std::string& tradePassword,
                                     const std::string& inviteCode) {
            return standin::seedDemoPartner(*demo, cell, tradePassword, inviteCode);
        });
        baseUrl = server->baseUrl();
    }
    ZTHTTPClient::setBaseURL(baseUrl);
    // The demo service is on loopback: always within reach, whatever the
    // routing table says. Scripts still switch it with `net on` / `net off`.
    if (server || cl.headless) kit::Reachability::setForcedStatus(kit::NetworkStatus::reachable);

    int rc = 0;
    {
        kit::HttpClient http(loop);
        // The application makes its window at launch.
        auto app = std::make_shared<AppDelegate>();
        kit::Application::shared().setDelegate(app);
        kit::Application::shared().launch();
        auto window = app->window();
        addFrameTourSteps(kit::tourSteps());
        addAccountTourSteps(kit::tourSteps());
        addWalletTourSteps(kit::tourSteps());
        addFinancingTourSteps(kit::tourSteps());
        addMessagesTourSteps(kit::tourSteps());
        addCompletionTourSteps(kit::tourSteps(), [&demo](const std::string& cell, const std::string& smsCode) {
            if (!demo) return std::string();
            standin::DemoUsers::User user;
            user.cell = cell;
            user.token = "tour-" + cell;
            user.nick = "王小明";
            user.tradePassword = standin::SecretHash::of("135790");
            demo->users().addUser(user);
            demo->users().setSmsCode(smsCode);
            return user.token;
        });
        addRechargeTourSteps(kit::tourSteps());
        addCardTourSteps(kit::tourSteps());
        // A demo-service account with money to spend, for the tours that need one.
        const TradingTourAccount tourAccount =
            demo ? TradingTourAccount([&demo](const std::string& token, const std::string& money) {
                // Made as the window makes an account, with `money` free to spend beside what
                // its waiting orders hold.
                standin::DemoService::Account a = demo->account(token);
                if (!demo->hasAccount(token)) standin::DemoService::furnish(a, demo->marketTime());
                a.token = token;
                a.availableMoney =
                    (kit::Decimal::parse(money) + standin::DemoService::reservedByOrders(a)).toString(2);
                demo->addAccount(a);
            })
                 : TradingTourAccount();
        addTradingTourSteps(kit::tourSteps(), tourAccount);
        addHomeTourSteps(kit::tourSteps());
        addLoanTourSteps(kit::tourSteps(), tourAccount);
        addSmartLoanTourSteps(kit::tourSteps(), tourAccount);
        addWarningTourSteps(kit::tourSteps(), demo ? WarningTourAccount([&demo](const std::string& token,
                                                                                const std::string& cell) {
            standin::DemoService::Account a;
            a.token = token;
            a.cell = cell;
            a.nick = "王小明";
            standin::DemoService::furnish(a, demo->marketTime());
            demo->addAccount(a);
        })
                                                   : WarningTourAccount());

        if (cl.headless) {
            kit::Driver driver(window, loop);
            driver.setScale(cl.scale);
            if (server) driver.setRequestLog([&] { return formatRequests(*server); });
            driver.settle();
            if (!cl.script.empty()) {
                kit::ScriptRunner runner(driver, std::cout, std::cerr);
                rc = runner.runFile(cl.script);
            } else {
                auto result = kit::runTour(driver, kit::tourSteps(), cl.tour, std::cout);
                for (const auto& f : result.failures) std::cerr << "tour: " << f << "\n";
                rc = result.ok() ? 0 : 1;
            }
        } else {
            kit::DesktopHost::Options options;
            options.scale = cl.scaleGiven ? cl.scale : 0;
            // Held by the display, the end is done for the window; a window stuck
            // elsewhere past the quit's grace time still lets a write of the service's file finish.
            options.quit.takeOver = quit.takeOver;
            options.quit.beforeForced = endingCutShort;
            // A display gone ends the process where that is noticed, after what must be finished:
            // a failure, unless a quit was asked for anyway.
            options.onDisplayLost = [&endService, &flushSettings] {
                say("marvolt: the display went away\n");
                endService();
                flushSettings();
                return kit::DesktopHost::quitSignal() == 0 ? 1 : 0;
            };
            // F2 on the demo service: a push of the next system message; F3: of the next of today's orders.
            if (demo) {
                options.functionKey = [next = 1, nextOrder = 0](int key) mutable {
                    if (key == 2) kit::Application::shared().receiveRemoteNotification(standin::demoMessagePush(next++));
                    if (key == 3) kit::Application::shared().receiveRemoteNotification(standin::demoOrderPush(nextOrder++));
                };
            }
            kit::DesktopHost host(window, loop, options);
            // Voice notes record from the desktop's microphone, when it has one.
            kit::SdlAudioInput::install();
            std::unique_ptr<kit::Driver> probe;
            if (const char* state = std::getenv("MARVOLT_STATE_FILE"); state && *state) {
                probe = std::make_unique<kit::Driver>(window, loop);
                host.setFrameObserver([&probe, &host, path = std::string(state)] {
                    writeWindowState(path, *probe, host);
                });
            }
            // Outbound links stay recorded; a number to call is shown, a web page
            // (the store page of "给我们评分") goes to the desktop's opener.
            kit::Application::shared().setOpenURLHandler([](const std::string& url) { return kit::openOnDesktop(url); });
            if (kit::quitwatch::asked() != 0) {
                // A quit before the window opens: it never does, and the start ends here.
            } else if (!host.open()) {
                sayNoWindow(host.error());
                rc = 1;
            } else {
                if (!host.fitNote().empty()) std::cerr << "marvolt: " << host.fitNote() << "\n";
                rc = host.run();
            }
            kit::quitdeadline::step("the window to close", 5);
        }
        // The end is this thread's from here on: a further quit signal does not cut it short.
        if (!kit::quitwatch::takeUp()) kit::quitwatch::awaitTheEnd();
        endService();
        kit::quitdeadline::step("the screens to close", 5);
        window->setRootViewController(nullptr);
        // The delegate and its reachability monitor go before the loop.
        kit::Application::shared().reset();
        app.reset();
        window.reset();
        kit::tourSteps().clear();
        // Transfers still running finish (or fail) before the loop goes away.
        kit::quitdeadline::step("the transfers under way", 5);
        loop.runUntilIdle(2.0);
        kit::quitdeadline::step("the transfers to stop", 5);
    }
    kit::Reachability::setForcedStatus(std::nullopt);
    flushSettings();
    kit::UserDefaults::setStandard(nullptr);
    // exit() included: the sanitizers' leak check runs there in the checked build.
    kit::quitdeadline::step("the process to end", 30);
    return rc;
}

}  // namespace

int main(int argc, char** argv) {
    // Quit signals are taken from the first moment: one that comes before the
    // window opens ends the start through the quit as well.
    kit::quitwatch::install(startingQuit());
    std::vector<std::string> args(argv + 1, argv + argc);
    const char* env = std::getenv("MARVOLT_BASE_URL");
    auto parsed = kit::parseCommandLine(args, env ? env : "");
    if (!parsed.options) {
        std::cerr << "marvolt: " << parsed.error << "\n";
        return 2;
    }
    const kit::CommandLine& cl = *parsed.options;
    if (cl.help) {
        std::cout << kit::CommandLine::usage();
        return 0;
    }
    if (cl.version) {
        std::cout << "marvolt " << MARVOLT_BUNDLE_VERSION << "\n";
        return 0;
    }
    try {
        if (!cl.tour.empty() && cl.home.empty()) return walkInOwnDataFolder(argv[0], args);
        return runApplication(cl);
    } catch (const std::exception& e) {
        std::cerr << "marvolt: " << e.what() << "\n";
        return 1;
    }
}
