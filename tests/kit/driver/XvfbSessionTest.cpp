// The real window on a virtual X display, driven by real mouse and keyboard
// events (xdotool): first launch through the guide to the sign-in gate, a
// phone number typed in. The application reports what it shows through
// MARVOLT_STATE_FILE (see main.cpp); every wait here polls that file with a
// bound. Skipped when Xvfb or xdotool is not installed.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "kit/foundation/Json.h"
#include "kit/render/WindowFit.h"
#include "kit/foundation/TempDir.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

std::string onPath(const std::string& name) {
    const char* path = std::getenv("PATH");
    std::stringstream dirs(path ? path : "");
    for (std::string dir; std::getline(dirs, dir, ':');) {
        const fs::path p = fs::path(dir) / name;
        if (!dir.empty() && access(p.c_str(), X_OK) == 0) return p.string();
    }
    return {};
}

// A child process, ended (TERM, then KILL) when it goes out of scope.
class Child {
public:
    Child() = default;
    // Standard output is dropped; standard error too when `quiet`. `keepFd` becomes the child's fd 3.
    Child(const std::vector<std::string>& argv, const std::vector<std::string>& env, bool quiet, int keepFd = -1) {
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        if (keepFd >= 0) posix_spawn_file_actions_adddup2(&actions, keepFd, 3);
        const int devnull = open("/dev/null", O_WRONLY | O_CLOEXEC);
        if (devnull >= 0) posix_spawn_file_actions_adddup2(&actions, devnull, 1);
        if (devnull >= 0 && quiet) posix_spawn_file_actions_adddup2(&actions, devnull, 2);
        std::vector<char*> args, envp;
        for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        for (const auto& e : env) envp.push_back(const_cast<char*>(e.c_str()));
        envp.push_back(nullptr);
        if (posix_spawn(&pid_, argv[0].c_str(), &actions, nullptr, args.data(), envp.data()) != 0) pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
        if (devnull >= 0) close(devnull);
    }
    Child(Child&& o) noexcept : pid_(o.pid_) { o.pid_ = -1; }
    Child& operator=(Child&& o) noexcept {
        std::swap(pid_, o.pid_);
        return *this;
    }
    ~Child() {
        if (pid_ <= 0) return;
        if (!end(SIGTERM, std::chrono::seconds(5))) end(SIGKILL, std::chrono::seconds(5));
    }
    pid_t pid() const { return pid_; }

    // The exit status once the process ends within `limit`.
    std::optional<int> wait(std::chrono::milliseconds limit) {
        const auto until = Clock::now() + limit;
        while (pid_ > 0) {
            int status = 0;
            const pid_t r = waitpid(pid_, &status, WNOHANG);
            if (r == pid_) {
                pid_ = -1;
                return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            }
            if (r < 0 || Clock::now() >= until) return std::nullopt;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return std::nullopt;
    }
    // Sends the signal and waits for the end; true when it ended.
    bool end(int signal, std::chrono::milliseconds limit) {
        if (pid_ <= 0) return true;
        kill(pid_, signal);
        return wait(limit).has_value();
    }

private:
    pid_t pid_ = -1;
};

std::vector<std::string> environmentWith(const std::vector<std::string>& overrides) {
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        const std::string key = entry.substr(0, entry.find('='));
        bool replaced = false;
        for (const auto& o : overrides) replaced = replaced || o.substr(0, o.find('=')) == key;
        if (!replaced) env.push_back(entry);
    }
    env.insert(env.end(), overrides.begin(), overrides.end());
    return env;
}

class XvfbSession : public ::testing::Test {
protected:
    static constexpr int kWidth = 1280, kHeight = 1024;

    fs::path dir;
    std::string xvfb, xdotool, marvolt;
    std::vector<std::string> env;
    Child server, app;
    std::string windowId;

    void SetUp() override {
        xvfb = onPath("Xvfb");
        xdotool = onPath("xdotool");
        if (xvfb.empty() || xdotool.empty()) GTEST_SKIP() << "Xvfb or xdotool is not installed";
        marvolt = (fs::read_symlink("/proc/self/exe").parent_path() / "marvolt").string();
        if (access(marvolt.c_str(), X_OK) != 0) GTEST_SKIP() << "marvolt is not built next to this test";
        char tmpl[] = "/tmp/marvolt-xvfb-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir = tmpl;
        ASSERT_NO_FATAL_FAILURE(startDisplay());
    }

    // A display of its own (Xvfb picks a free number and writes it to fd 3), and
    // the environment that puts the window on it.
    void startDisplay() {
        int fds[2];
        ASSERT_EQ(pipe2(fds, O_CLOEXEC), 0);
        server = Child({xvfb, "-displayfd", "3", "-screen", "0",
                        std::to_string(kWidth) + "x" + std::to_string(kHeight) + "x24", "-nolisten", "tcp"},
                       environmentWith({}), true, fds[1]);
        close(fds[1]);
        std::string number;
        pollfd p{fds[0], POLLIN, 0};
        const auto until = Clock::now() + std::chrono::seconds(20);
        while (Clock::now() < until && number.find('\n') == std::string::npos) {
            if (poll(&p, 1, 100) <= 0) continue;
            char buf[16];
            const ssize_t n = read(fds[0], buf, sizeof buf);
            if (n <= 0) break;
            number.append(buf, static_cast<std::size_t>(n));
        }
        close(fds[0]);
        ASSERT_NE(number.find('\n'), std::string::npos) << "Xvfb did not start";
        number.erase(number.find('\n'));
        // No session bus here: without an address SDL's D-Bus would fork a bus launcher out of a
        // process of many threads, and under the sanitizers that child can hang on an allocator
        // lock another thread held, with the window waiting on it for ever.
        env = environmentWith({"DISPLAY=:" + number, "SDL_VIDEODRIVER=x11", "SDL_AUDIODRIVER=dummy",
                               "DBUS_SESSION_BUS_ADDRESS=unix:path=/nonexistent/marvolt-test-bus",
                               "MARVOLT_STATE_FILE=" + (dir / "state.json").string(),
                               "ASAN_OPTIONS=detect_leaks=0"});
    }

    void TearDown() override {
        app = Child();
        server = Child();
        if (!dir.empty()) fs::remove_all(dir);
    }

    // Runs xdotool; its standard output, or nullopt when it failed or hung.
    std::optional<std::string> xdo(std::vector<std::string> args) {
        args.insert(args.begin(), xdotool);
        const fs::path out = dir / "xdo.out";
        std::vector<std::string> argv{"/bin/sh", "-c", "exec \"$0\" \"$@\" > '" + out.string() + "'"};
        argv.insert(argv.end(), args.begin(), args.end());
        Child c(argv, env, true);
        auto rc = c.wait(std::chrono::seconds(10));
        if (!rc || *rc != 0) return std::nullopt;
        std::ifstream in(out);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }

    std::optional<kit::Json> state() const {
        std::ifstream in(dir / "state.json");
        if (!in) return std::nullopt;
        std::stringstream ss;
        ss << in.rdbuf();
        auto j = kit::Json::parse(ss.str(), nullptr, false);
        if (j.is_discarded()) return std::nullopt;
        return j;
    }

    // Runs marvolt to its end (bounded) with `args`; its exit status and what it said on standard error.
    std::pair<std::optional<int>, std::string> runToEnd(const std::vector<std::string>& args,
                                                         const std::vector<std::string>& environment) {
        const fs::path err = dir / "run.err";
        std::vector<std::string> argv{"/bin/sh", "-c", "exec \"$0\" \"$@\" 2> '" + err.string() + "'", marvolt};
        argv.insert(argv.end(), args.begin(), args.end());
        Child c(argv, environment, false);
        const auto rc = c.wait(std::chrono::seconds(120));
        std::ifstream in(err);
        std::stringstream ss;
        ss << in.rdbuf();
        return {rc, ss.str()};
    }

    // A user the demo service keeps in `home`, signed in there, made by a run under a script.
    void seedSignedInUser(const std::string& home, const std::string& cell) {
        const fs::path script = dir / "sign-up.txt";
        std::ofstream(script) << "idle\nadvance 3\ntap #guideRight\nadvance 1\ntap #guideRight\nadvance 1\n"
                                 "tap #guideRight\nadvance 1\ntap #guideStart\nidle\nadvance 2\ntap #homeFinancing\n"
                                 "idle\nadvance 1\ntap #phoneField\ntype "
                              << cell
                              << "\ntap #nextStep\nidle\nadvance 1\n"
                                 "tap #smsField\ntype 123456\nadvance 1\ntap #nextStep\nidle\nadvance 2\nidle\n";
        const auto [rc, said] =
            runToEnd({"--headless", "--home", home, "--sms-code", "123456", "--script", script}, env);
        ASSERT_EQ(rc, std::optional<int>(0)) << said;
        ASSERT_TRUE(keeps(home, cell)) << said;
    }

    static std::string readAll(const fs::path& file) {
        std::ifstream in(file);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }

    static bool keeps(const std::string& home, const std::string& cell) {
        return readAll(fs::path(home) / "standin-users.json").find("\"" + cell + "\"") != std::string::npos;
    }

    // The windows named Marvolt on the display, by decimal id: a message
    // window's name is UTF-8 text only, which xdotool's search misses.
    std::set<std::string> marvoltWindows() {
        std::set<std::string> found;
        const fs::path out = dir / "tree.out";
        Child c({"/bin/sh", "-c", "exec \"$0\" -root -children > '" + out.string() + "'", onPath("xwininfo")}, env,
                true);
        if (c.wait(std::chrono::seconds(10)) != std::optional<int>(0)) return found;
        std::ifstream in(out);
        for (std::string line; std::getline(in, line);) {
            // 0x600004 "Marvolt": ()  200x124+540+300  +540+300
            const auto id = line.find("0x");
            if (id != std::string::npos && line.find("\"Marvolt\"") != std::string::npos)
                found.insert(std::to_string(std::stoul(line.substr(id), nullptr, 16)));
        }
        return found;
    }

    // Launched as a window (from the desktop, no terminal to read), marvolt
    // says why it cannot go on in a window of its own, as well as in a line on
    // the terminal, and ends with status 1 once that window is closed.
    void expectMessageWindow(const std::vector<std::string>& args, const std::string& line) {
        const auto before = marvoltWindows();
        const fs::path err = dir / "refused.err";
        std::vector<std::string> argv{"/bin/sh", "-c", "exec \"$0\" \"$@\" 2> '" + err.string() + "'", marvolt};
        argv.insert(argv.end(), args.begin(), args.end());
        Child refused(argv, env, false);
        std::string box;
        for (auto until = Clock::now() + std::chrono::seconds(30); box.empty() && Clock::now() < until;) {
            for (const auto& id : marvoltWindows())
                if (!before.count(id)) box = id;
            if (box.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        ASSERT_FALSE(box.empty()) << "no message window: " << readAll(err);
        EXPECT_FALSE(refused.wait(std::chrono::milliseconds(300)).has_value()) << "ended before its message was read";
        // A window already there keeps the keyboard until the message takes it, as a click would give it.
        std::optional<int> rc;
        for (int attempt = 0; attempt < 10 && !rc; ++attempt) {
            xdo({"windowfocus", box});
            xdo({"key", "Return"});
            rc = refused.wait(std::chrono::seconds(2));
        }
        EXPECT_EQ(rc, std::optional<int>(1));
        EXPECT_NE(readAll(err).find(line), std::string::npos) << readAll(err);
        // Gone from the display too: the next client may be given the same window id.
        for (auto until = Clock::now() + std::chrono::seconds(10); marvoltWindows().count(box) && Clock::now() < until;)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }

    // Every file of a folder with its bytes and its time of change: what a
    // process that writes nothing leaves as it was.
    static std::map<std::string, std::string> everything(const fs::path& folder) {
        std::map<std::string, std::string> files;
        std::error_code ec;
        for (const auto& entry : fs::recursive_directory_iterator(folder, ec)) {
            // A file a running copy is replacing may be gone by now: it is not part of the folder.
            const auto when = fs::last_write_time(entry.path(), ec);
            if (ec) continue;
            std::string what = std::to_string(when.time_since_epoch().count());
            if (entry.is_regular_file(ec)) {
                std::ifstream in(entry.path(), std::ios::binary);
                std::stringstream ss;
                ss << in.rdbuf();
                what += ":" + ss.str();
            }
            files[fs::relative(entry.path(), folder).string()] = what;
        }
        return files;
    }

    // The names of the files that differ between two looks at a folder.
    static std::vector<std::string> changed(const std::map<std::string, std::string>& before,
                                            const std::map<std::string, std::string>& after) {
        std::vector<std::string> names;
        for (const auto& [name, what] : after)
            if (auto it = before.find(name); it == before.end() || it->second != what) names.push_back(name);
        for (const auto& [name, what] : before)
            if (!after.count(name)) names.push_back(name);
        return names;
    }

    // The folder once it has stood still for a while (bounded): what a
    // running copy has finished writing for now.
    static std::map<std::string, std::string> settled(const fs::path& folder) {
        auto last = everything(folder);
        auto since = Clock::now();
        for (auto until = since + std::chrono::seconds(30); Clock::now() < until;) {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            auto now = everything(folder);
            if (now != last) {
                last = std::move(now);
                since = Clock::now();
            } else if (Clock::now() - since > std::chrono::milliseconds(1500)) {
                break;
            }
        }
        return last;
    }

    // Polls the state until `ok` holds (bounded); the last state seen.
    kit::Json waitFor(const std::function<bool(const kit::Json&)>& ok, double seconds, const std::string& what) {
        const auto until = Clock::now() + std::chrono::duration<double>(seconds);
        kit::Json last;
        while (Clock::now() < until) {
            if (auto s = state()) {
                last = *s;
                if (ok(last)) return last;
            }
            if (auto rc = app.wait(std::chrono::milliseconds(0))) {
                ADD_FAILURE() << "marvolt ended with " << *rc << " while waiting for " << what;
                return last;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        ADD_FAILURE() << "timed out waiting for " << what << "; last state: " << last.dump();
        return last;
    }

    // Bounded: a click that changed nothing is tried again by the caller.
    void waitForFrameAfter(std::uint64_t frame) {
        const auto until = Clock::now() + std::chrono::seconds(3);
        while (Clock::now() < until) {
            auto s = state();
            if (s && (*s)["frame"].get<std::uint64_t>() > frame) return;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }

    static const kit::Json* view(const kit::Json& s, const std::string& id, const std::string& text = {}) {
        for (const auto& v : s["views"])
            if ((!id.empty() && v["id"] == id) || (!text.empty() && v["text"] == text))
                if (v["touchable"].get<bool>()) return &v;
        return nullptr;
    }

    // Clicks the view once it stands still: at the same place in two drawn
    // frames, or with nothing drawn for a moment. Bounded.
    void clickSettled(const std::string& id, const std::string& text, const std::string& what) {
        const auto until = Clock::now() + std::chrono::seconds(20);
        std::string lastRect;
        std::uint64_t lastFrame = 0;
        auto since = Clock::now();
        while (Clock::now() < until) {
            auto s = state();
            const kit::Json* v = s ? view(*s, id, text) : nullptr;
            if (v) {
                const std::string rect = (*v)["frame"].dump();
                const auto frame = (*s)["frame"].get<std::uint64_t>();
                if (rect != lastRect) {
                    lastRect = rect;
                    lastFrame = frame;
                    since = Clock::now();
                } else if (frame != lastFrame || Clock::now() - since > std::chrono::milliseconds(200)) {
                    ASSERT_TRUE(click(*s, *v));
                    return;
                }
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        FAIL() << "timed out waiting for " << what << " to stand still";
    }

    // A real click at the centre of that view, through the window's letterbox and scale.
    bool click(const kit::Json& s, const kit::Json& v) {
        const double scale = s["scale"], ox = s["origin"][0], oy = s["origin"][1];
        const auto& f = v["frame"];
        const double x = ox + (f[0].get<double>() + f[2].get<double>() / 2) * scale;
        const double y = oy + (f[1].get<double>() + f[3].get<double>() / 2) * scale;
        return xdo({"mousemove", "--window", windowId, std::to_string(int(x)), std::to_string(int(y)), "click", "1"})
            .has_value();
    }
};

TEST_F(XvfbSession, FirstLaunchThroughTheGuideToTheGateWithRealEvents) {
    app = Child({marvolt, "--home", (dir / "home").string(), "--sms-code", "123456"}, env, false);
    ASSERT_GT(app.pid(), 0);

    // The window fits the 1280 x 1024 display at the largest scale that fits.
    auto s = waitFor([](const kit::Json& j) { return j["screen"] == "MVGuideController"; }, 60, "the guide");
    ASSERT_EQ(s["screen"], "MVGuideController");
    const double expected = kit::fitWindowToDisplay({375, 667}, {kWidth, kHeight}, 1).windowScale;
    EXPECT_NEAR(s["scale"].get<double>(), expected, 0.01);
    EXPECT_LE(667 * s["scale"].get<double>(), kHeight);

    for (auto until = Clock::now() + std::chrono::seconds(20); windowId.empty() && Clock::now() < until;) {
        if (auto out = xdo({"search", "--name", "^Marvolt$"}); out && !out->empty()) windowId = out->substr(0, out->find('\n'));
        else std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    ASSERT_FALSE(windowId.empty()) << "no window named Marvolt";

    // Page on through the guide until its start button takes us home.
    for (auto until = Clock::now() + std::chrono::seconds(60); Clock::now() < until;) {
        if (auto now = state()) s = *now;
        if (s["screen"] == "MVHomeViewController") break;
        const kit::Json* target = view(s, "guideStart");
        if (!target) target = view(s, "guideRight");
        if (target) {
            const auto frame = s["frame"].get<std::uint64_t>();
            ASSERT_TRUE(click(s, *target));
            // Something changes on screen, or the click missed and the next turn tries again.
            waitForFrameAfter(frame);
        } else {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }
    ASSERT_EQ(s["screen"], "MVHomeViewController");

    ASSERT_NO_FATAL_FAILURE(clickSettled("home_left", "", "the menu button"));
    // The menu's rows take no touches while it still slides open (their frames
    // already stand at rest), so a click that changed nothing is tried again.
    for (auto until = Clock::now() + std::chrono::seconds(20); Clock::now() < until;) {
        ASSERT_NO_FATAL_FAILURE(clickSettled("", "我的账户", "the menu's account row"));
        const auto settle = Clock::now() + std::chrono::milliseconds(1500);
        while (Clock::now() < settle && s["screen"] != "MVCheckCellController") {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            if (auto now = state()) s = *now;
        }
        if (s["screen"] == "MVCheckCellController") break;
    }
    ASSERT_EQ(s["screen"], "MVCheckCellController");
    ASSERT_NO_FATAL_FAILURE(clickSettled("phoneField", "", "the phone field"));

    // Keys go where the pointer is (no window manager gives focus). Keys that
    // reach the window before it has handled the click are not text yet, and
    // a click in the gate's first moment on screen goes nowhere: the field is
    // clicked again and the first digit typed until the field shows it.
    const auto phoneIs = [](const std::string& text) {
        return [text](const kit::Json& j) {
            for (const auto& v : j["views"])
                if (v["id"] == "phoneField" && v["text"] == text) return true;
            return false;
        };
    };
    bool first = false;
    for (int attempt = 0; attempt < 4 && !first; ++attempt) {
        if (attempt > 0) ASSERT_NO_FATAL_FAILURE(clickSettled("phoneField", "", "the phone field"));
        ASSERT_TRUE(xdo({"type", "1"}).has_value());
        for (auto until = Clock::now() + std::chrono::seconds(5); !first && Clock::now() < until;) {
            if (auto now = state()) first = phoneIs("1")(*now);
            if (!first) std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }
    ASSERT_TRUE(first) << "the phone field never took a key";
    ASSERT_TRUE(xdo({"type", "--delay", "30", "3912345678"}).has_value());
    s = waitFor(phoneIs("13912345678"), 20, "the typed phone number");

    // SDL turns TERM into a quit: the window closes and the process ends cleanly.
    kill(app.pid(), SIGTERM);
    EXPECT_EQ(app.wait(std::chrono::seconds(20)), std::optional<int>(0));
}

TEST_F(XvfbSession, ASecondLaunchOnTheSameFolderIsRefusedAndWritesNothing) {
    if (onPath("xwininfo").empty()) GTEST_SKIP() << "xwininfo is not installed";
    const std::string home = (dir / "home").string();
    // A user the demo service keeps, made by an earlier run.
    ASSERT_NO_FATAL_FAILURE(seedSignedInUser(home, "13800138000"));
    const fs::path script = dir / "sign-up.txt";
    const std::vector<std::string> args{"--headless", "--home", home, "--sms-code", "123456", "--script", script};
    const auto keeps = [&](const std::string& cell) { return XvfbSession::keeps(home, cell); };

    // The first copy, in its window, holds the folder.
    app = Child({marvolt, "--home", home, "--sms-code", "123456"}, env, false);
    auto s = waitFor([](const kit::Json& j) { return j["screen"] == "MVHomeViewController"; }, 60, "home");
    ASSERT_EQ(s["screen"], "MVHomeViewController");
    const auto files = settled(home);

    // A second copy under a script, which would sign up another user, is refused at once.
    std::ofstream(script) << "tap #homeFinancing\nidle\ntap #phoneField\ntype 13900139000\ntap #nextStep\nidle\n";
    auto [rc, said] = runToEnd(args, env);
    EXPECT_EQ(rc, std::optional<int>(1));
    EXPECT_NE(said.find("is in use by another Marvolt"), std::string::npos) << said;
    EXPECT_EQ(said.find("SMS code"), std::string::npos) << "the second copy ran a service: " << said;
    EXPECT_EQ(changed(files, everything(home)), std::vector<std::string>{});

    // Launched as a window (from the desktop), it says so in a window of its own and ends when that closes.
    ASSERT_FALSE(marvoltWindows().empty()) << "no window named Marvolt";
    ASSERT_NO_FATAL_FAILURE(expectMessageWindow({"--home", home}, "is in use by another Marvolt"));
    EXPECT_EQ(changed(files, everything(home)), std::vector<std::string>{});

    // What the first copy kept is there after it ends, and nothing of the second.
    kill(app.pid(), SIGTERM);
    EXPECT_EQ(app.wait(std::chrono::seconds(20)), std::optional<int>(0));
    EXPECT_TRUE(keeps("13800138000"));
    EXPECT_FALSE(keeps("13900139000"));
    // The folder is free again once the first copy has ended.
    std::ofstream(script) << "idle\n";
    EXPECT_EQ(runToEnd(args, env).first, std::optional<int>(0));
}

// Whatever keeps the data folder from being used is said the same way: a line
// on the terminal, and for a window's launch a window of its own.
TEST_F(XvfbSession, AFolderThatCannotBeUsedIsSaidInAWindowToo) {
    if (onPath("xwininfo").empty()) GTEST_SKIP() << "xwininfo is not installed";
    const fs::path file = dir / "a file", taken = dir / "taken", unreadable = dir / "unreadable",
                   usersFolder = dir / "users folder", usersUnreadable = dir / "users unreadable",
                   settingsFolder = dir / "settings folder", fixed = dir / "fixed";
    std::ofstream(file) << "not a folder";
    fs::create_directories(taken / ".lock");
    fs::create_directory(unreadable);
    fs::permissions(unreadable, fs::perms::owner_write | fs::perms::owner_exec);
    // Used before: each holds its lock file.
    fs::create_directories(usersFolder / "standin-users.json");
    std::ofstream(usersFolder / ".lock");
    fs::create_directory(usersUnreadable);
    std::ofstream(usersUnreadable / ".lock");
    fs::create_directories(settingsFolder / "defaults.json");
    std::ofstream(settingsFolder / ".lock");
    std::ofstream(usersUnreadable / "standin-users.json") << "{}";
    fs::permissions(usersUnreadable / "standin-users.json", fs::perms::none);
    // Used before, then made to take no new file.
    fs::create_directory(fixed);
    std::ofstream(fixed / ".lock");
    const Immutable immutable(fixed.string());
    const struct {
        const char* what;
        fs::path home;
        std::string line;
        bool skipped = false;
    } cases[] = {
        {"a file in the way", file, "the folder cannot be opened: Not a directory"},
        {"its lock file cannot be made", taken, "its lock file .lock cannot be made: Is a directory"},
        // Whoever may read every folder and file reads these too.
        {"a folder its user may write but not read", unreadable, "the folder cannot be opened: Permission denied",
         geteuid() == 0},
        {"the demo service's file unreadable", usersUnreadable,
         "its standin-users.json cannot be read: Permission denied", geteuid() == 0},
        {"the demo service's file a folder", usersFolder, "its standin-users.json cannot be read: Is a directory"},
        {"the settings file a folder", settingsFolder, "its defaults.json cannot be read: Is a directory"},
        {"a folder that takes no new file", fixed, "it takes no new files: Operation not permitted", !immutable.set()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.skipped) continue;
        const auto files = everything(c.home);
        ASSERT_NO_FATAL_FAILURE(expectMessageWindow({"--home", c.home.string()}, c.line));
        EXPECT_EQ(changed(files, everything(c.home)), std::vector<std::string>{});
    }
    fs::permissions(unreadable, fs::perms::owner_all);
}

// At a logout the display goes and the session's TERM comes at about the same
// moment; a closed terminal sends HUP. The window ends through its quit every
// time: no thread meets Xlib's exit(), the service's file is whole and the
// settings are written. The display held still while both arrive is the
// moment the old watch, talking to the display from its own thread, crashed
// at (1 in 3), so that ending is repeated.
TEST_F(XvfbSession, TheDisplayGoneAndQuitSignalsEndThroughTheQuit) {
    const std::string home = (dir / "home").string();
    const std::string cell = "13800138000";
    ASSERT_NO_FATAL_FAILURE(seedSignedInUser(home, cell));
    struct Ending {
        const char* what;
        bool displayGoes;
        int signal;  // 0: none
        int status;
    };
    std::vector<Ending> endings(6, {"the display gone and TERM while held still", true, SIGTERM, 0});
    endings.push_back({"HUP, the terminal closed", false, SIGHUP, 0});
    endings.push_back({"the display gone, with no quit asked", true, 0, 1});
    const fs::path err = dir / "window.err";
    for (const auto& ending : endings) {
        if (server.pid() <= 0) {
            ASSERT_NO_FATAL_FAILURE(startDisplay());
        }
        fs::remove(dir / "state.json");
        app = Child({"/bin/sh", "-c", "exec \"$0\" \"$@\" 2> '" + err.string() + "'", marvolt, "--home", home}, env,
                    false);
        auto s = waitFor([](const kit::Json& j) { return j["screen"] == "MVHomeViewController"; }, 60, "home");
        ASSERT_EQ(s["screen"], "MVHomeViewController") << ending.what << ": " << readAll(err);
        if (ending.displayGoes && ending.signal) kill(app.pid(), SIGSTOP);
        if (ending.displayGoes) {
            ASSERT_TRUE(server.end(SIGKILL, std::chrono::seconds(10)));
        }
        if (ending.signal) kill(app.pid(), ending.signal);
        if (ending.displayGoes && ending.signal) kill(app.pid(), SIGCONT);
        const auto rc = app.wait(std::chrono::seconds(20));

        const std::string said = readAll(err);
        EXPECT_EQ(rc, std::optional<int>(ending.status)) << ending.what << ": " << said;
        // Neither Xlib's end nor a wait of the quit given up.
        EXPECT_EQ(said.find("XIO"), std::string::npos) << ending.what << ": " << said;
        EXPECT_EQ(said.find("gave up"), std::string::npos) << ending.what << ": " << said;
        if (ending.displayGoes && !ending.signal) {
            EXPECT_NE(said.find("the display went away"), std::string::npos) << said;
        }
        // The service's file and the settings whole, no write of them cut short.
        EXPECT_TRUE(keeps(home, cell)) << ending.what;
        for (const auto& entry : fs::directory_iterator(home))
            EXPECT_EQ(entry.path().filename().string().find(".tmp"), std::string::npos)
                << ending.what << ": " << entry.path();
        EXPECT_FALSE(kit::Json::parse(readAll(fs::path(home) / "defaults.json"), nullptr, false).is_discarded())
            << ending.what;
        if (!ending.displayGoes) server = Child();
    }
    // The next start reads every user as the last one left them.
    std::ofstream(dir / "idle.txt") << "idle\n";
    const auto [rc, said] = runToEnd({"--headless", "--home", home, "--script", (dir / "idle.txt").string()}, env);
    EXPECT_EQ(rc, std::optional<int>(0)) << said;
    EXPECT_FALSE(fs::exists(fs::path(home) / "standin-users.json.corrupt")) << said;
    EXPECT_TRUE(keeps(home, cell));
}

}  // namespace
