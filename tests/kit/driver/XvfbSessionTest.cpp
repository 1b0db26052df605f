// The real window on a virtual X display, driven by real mouse and keyboard
// events (xdotool): first launch through the guide to the sign-in gate, a
// phone number typed in. The application reports what it shows through
// MARVOLT_STATE_FILE (see main.cpp); every wait here polls that file with a
// bound. Skipped when Xvfb or xdotool is not installed.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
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
    // Under a terminal of its own: a new session whose controlling terminal is `tty`, on fds 0 to 2.
    Child(const std::vector<std::string>& argv, const std::vector<std::string>& env, const std::string& tty) {
        posix_spawnattr_t attr;
        posix_spawnattr_init(&attr);
        // The quit signals as a terminal's session starts with them, whatever this test was started with.
        sigset_t quit, none;
        sigemptyset(&quit);
        for (int sig : {SIGHUP, SIGINT, SIGTERM}) sigaddset(&quit, sig);
        sigemptyset(&none);
        posix_spawnattr_setsigdefault(&attr, &quit);
        posix_spawnattr_setsigmask(&attr, &none);
        posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // Opened after the new session begins, the terminal becomes its controlling one.
        posix_spawn_file_actions_addopen(&actions, 0, tty.c_str(), O_RDWR, 0);
        posix_spawn_file_actions_adddup2(&actions, 0, 1);
        posix_spawn_file_actions_adddup2(&actions, 0, 2);
        std::vector<char*> args, envp;
        for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        for (const auto& e : env) envp.push_back(const_cast<char*>(e.c_str()));
        envp.push_back(nullptr);
        if (posix_spawn(&pid_, argv[0].c_str(), &actions, &attr, args.data(), envp.data()) != 0) pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
        posix_spawnattr_destroy(&attr);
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
    // Only while the process is ours: once waited for, its number may be
    // another's, and kill() with 0 or -1 would reach a group or every process.
    void signal(int sig) const {
        if (pid_ > 0) kill(pid_, sig);
    }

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
        this->signal(signal);
        return wait(limit).has_value();
    }

private:
    pid_t pid_ = -1;
};

// This process's environment with `overrides` ("NAME=value") in place, and
// without the variables `removed` names.
std::vector<std::string> environmentWith(const std::vector<std::string>& overrides,
                                         const std::vector<std::string>& removed = {}) {
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        const std::string key = entry.substr(0, entry.find('='));
        bool replaced = std::find(removed.begin(), removed.end(), key) != removed.end();
        for (const auto& o : overrides) replaced = replaced || o.substr(0, o.find('=')) == key;
        if (!replaced) env.push_back(entry);
    }
    env.insert(env.end(), overrides.begin(), overrides.end());
    return env;
}

// The port a process listens on at 127.0.0.1 (its demo service), once it does.
std::optional<int> listeningPort(pid_t pid) {
    std::set<std::string> sockets;
    std::error_code ec;
    for (const auto& fd : fs::directory_iterator("/proc/" + std::to_string(pid) + "/fd", ec)) {
        const std::string link = fs::read_symlink(fd.path(), ec).string();
        if (!ec && link.rfind("socket:[", 0) == 0) sockets.insert(link.substr(8, link.size() - 9));
    }
    std::ifstream table("/proc/" + std::to_string(pid) + "/net/tcp");
    std::string line;
    std::getline(table, line);
    while (std::getline(table, line)) {
        // sl local rem st tx:rx tr:when retrnsmt uid timeout inode
        std::istringstream fields(line);
        std::string sl, local, remote, st, queues, timer, retransmits, uid, timeout, inode;
        fields >> sl >> local >> remote >> st >> queues >> timer >> retransmits >> uid >> timeout >> inode;
        if (st == "0A" && local.rfind("0100007F:", 0) == 0 && sockets.count(inode))
            return std::stoi(local.substr(9), nullptr, 16);
    }
    return std::nullopt;
}

// One form POST to 127.0.0.1:port; the reply's body, or nullopt when none came within 10 s.
std::optional<std::string> postForm(int port, const std::string& path, const std::string& token,
                                    const std::string& form) {
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return std::nullopt;
    sockaddr_in at{};
    at.sin_family = AF_INET;
    at.sin_port = htons(static_cast<std::uint16_t>(port));
    at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    std::string reply;
    if (connect(fd, reinterpret_cast<const sockaddr*>(&at), sizeof at) == 0) {
        const std::string request = "POST /" + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\napi_token: " + token +
                                    "\r\nContent-Type: application/x-www-form-urlencoded\r\nContent-Length: " +
                                    std::to_string(form.size()) + "\r\nConnection: close\r\n\r\n" + form;
        if (send(fd, request.data(), request.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(request.size())) {
            pollfd p{fd, POLLIN, 0};
            char buf[4096];
            for (auto until = Clock::now() + std::chrono::seconds(10); Clock::now() < until;) {
                if (poll(&p, 1, 100) <= 0) continue;
                const ssize_t n = read(fd, buf, sizeof buf);
                if (n <= 0) break;
                reply.append(buf, static_cast<std::size_t>(n));
            }
        }
    }
    close(fd);
    const auto body = reply.find("\r\n\r\n");
    if (body == std::string::npos) return std::nullopt;
    return reply.substr(body + 4);
}

// A process stopped (SIGSTOP) until this goes: a display that does not answer.
class Frozen {
public:
    explicit Frozen(const Child& process) : process_(process) { process_.signal(SIGSTOP); }
    ~Frozen() { process_.signal(SIGCONT); }
    Frozen(const Frozen&) = delete;
    Frozen& operator=(const Frozen&) = delete;

private:
    const Child& process_;
};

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

    // The user of that phone number as the demo service's file keeps it (null when not there).
    static kit::Json userIn(const std::string& home, const std::string& cell) {
        const auto state = kit::Json::parse(readAll(fs::path(home) / "standin-users.json"), nullptr, false);
        if (state.is_object() && state.contains("users") && state["users"].is_array())
            for (const auto& u : state["users"])
                if (u.is_object() && u.value("cell", "") == cell) return u;
        return nullptr;
    }

    // The window on `home` with its standard error kept in `err`.
    Child launch(const std::string& home, const fs::path& err) {
        fs::remove(dir / "state.json");
        return Child({"/bin/sh", "-c", "exec \"$0\" \"$@\" 2> '" + err.string() + "'", marvolt, "--home", home}, env,
                     false);
    }

    // Whether a process holds the data folder (the lock of its .lock file).
    static bool folderHeld(const std::string& home) {
        const int fd = open((fs::path(home) / ".lock").c_str(), O_RDWR | O_CLOEXEC);
        if (fd < 0) return false;
        struct flock whole {};
        whole.l_type = F_WRLCK;
        whole.l_whence = SEEK_SET;
        const bool held = fcntl(fd, F_OFD_GETLK, &whole) == 0 && whole.l_type != F_UNLCK;
        close(fd);
        return held;
    }

    // Sets the user's nickname through the demo service of the running window, as
    // another client would, once the service answers; true when that was acknowledged.
    bool setNickThroughTheService(const std::string& home, const std::string& cell, const std::string& nick) {
        const std::string token = userIn(home, cell).value("token", "");
        if (token.empty()) return false;
        for (auto until = Clock::now() + std::chrono::seconds(60); Clock::now() < until;) {
            if (app.wait(std::chrono::milliseconds(0))) return false;
            if (const auto port = listeningPort(app.pid())) {
                const auto reply = postForm(*port, "user/set_nick", token, "nick=" + nick);
                const auto json = kit::Json::parse(reply.value_or(""), nullptr, false);
                // Until it has read its file, the service answers that it is starting.
                if (json.is_object() && json.value("success", false)) return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return false;
    }

    // What an end through the quit leaves: the user kept with the nickname
    // last acknowledged, no write of the service's file or the settings cut short.
    void expectWholeEnd(const std::string& home, const std::string& cell, const std::string& nick,
                        const std::string& what) {
        const kit::Json user = userIn(home, cell);
        EXPECT_FALSE(user.is_null()) << what;
        if (!nick.empty()) {
            EXPECT_EQ(user.value("nick", ""), nick) << what;
        }
        for (const auto& entry : fs::directory_iterator(home))
            EXPECT_EQ(entry.path().filename().string().find(".tmp"), std::string::npos) << what << ": " << entry.path();
        EXPECT_FALSE(kit::Json::parse(readAll(fs::path(home) / "defaults.json"), nullptr, false).is_discarded())
            << what;
    }

    // The windows named Marvolt on the display, by decimal id: a message
    // window's name is UTF-8 text only, which xdotool's search misses. A
    // listing that did not come (a busy machine) is asked again, never read
    // as no window: a window taken for gone would leave its id to the next.
    std::set<std::string> marvoltWindows() {
        std::set<std::string> found;
        const fs::path out = dir / "tree.out";
        for (auto until = Clock::now() + std::chrono::seconds(60);;) {
            Child c({"/bin/sh", "-c", "exec \"$0\" -root -children > '" + out.string() + "'", onPath("xwininfo")},
                    env, true);
            if (c.wait(std::chrono::seconds(20)) == std::optional<int>(0)) break;
            if (Clock::now() > until) {
                ADD_FAILURE() << "the display lists no windows";
                return found;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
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
        for (auto until = Clock::now() + std::chrono::seconds(60); box.empty() && Clock::now() < until;) {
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
        EXPECT_TRUE(goneFromTheDisplay(box)) << "the message window stayed";
    }

    // Whether a window leaves the display (bounded).
    bool goneFromTheDisplay(const std::string& window) {
        for (auto until = Clock::now() + std::chrono::seconds(30); Clock::now() < until;) {
            if (!marvoltWindows().count(window)) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return false;
    }

    // The message window a refused launch opens (bounded); "" when none came.
    std::string newMessageWindow(const std::set<std::string>& before) {
        for (auto until = Clock::now() + std::chrono::seconds(60); Clock::now() < until;) {
            for (const auto& id : marvoltWindows())
                if (!before.count(id)) return id;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return {};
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
                what += ':';
                what += ss.str();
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
        if (attempt > 0) {
            ASSERT_NO_FATAL_FAILURE(clickSettled("phoneField", "", "the phone field"));
        }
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
    app.signal(SIGTERM);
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
    app.signal(SIGTERM);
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
                   settingsFolder = dir / "settings folder", fixed = dir / "fixed", fixedUsers = dir / "fixed users",
                   requestsFolder = dir / "requests folder";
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
    fs::create_directories(requestsFolder / "pending-requests.json");
    std::ofstream(requestsFolder / ".lock");
    std::ofstream(usersUnreadable / "standin-users.json") << "{}";
    fs::permissions(usersUnreadable / "standin-users.json", fs::perms::none);
    // Used before, then made to take no new file.
    fs::create_directory(fixed);
    std::ofstream(fixed / ".lock");
    const Immutable immutable(fixed.string());
    // Used before, then its demo service's file made to stay as it is.
    fs::create_directory(fixedUsers);
    std::ofstream(fixedUsers / ".lock");
    std::ofstream(fixedUsers / "standin-users.json") << "{}";
    const Immutable immutableUsers((fixedUsers / "standin-users.json").string());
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
        {"the unsettled requests' file a folder", requestsFolder,
         "its pending-requests.json cannot be read: Is a directory"},
        {"a folder that takes no new file", fixed, "it takes no new files: Operation not permitted", !immutable.set()},
        {"the demo service's file immutable", fixedUsers,
         "its standin-users.json cannot be replaced: Operation not permitted", !immutableUsers.set()},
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
        app = launch(home, err);
        auto s = waitFor([](const kit::Json& j) { return j["screen"] == "MVHomeViewController"; }, 60, "home");
        ASSERT_EQ(s["screen"], "MVHomeViewController") << ending.what << ": " << readAll(err);
        if (ending.displayGoes && ending.signal) app.signal(SIGSTOP);
        if (ending.displayGoes) {
            ASSERT_TRUE(server.end(SIGKILL, std::chrono::seconds(10)));
        }
        if (ending.signal) app.signal(ending.signal);
        if (ending.displayGoes && ending.signal) app.signal(SIGCONT);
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

// From the first moment on, a quit signal ends the process through the quit:
// the demo service finishes what is under way and writes its file, the
// settings are written, and the status is 0. Before the window opens: as
// soon as the data folder is held (the service starting, the screens being
// made), and once the service has acknowledged a change while the window
// waits for a display that does not answer.
TEST_F(XvfbSession, AQuitSignalBeforeTheWindowOpensEndsThroughTheQuit) {
    const std::string home = (dir / "home").string();
    const std::string cell = "13800138000";
    ASSERT_NO_FATAL_FAILURE(seedSignedInUser(home, cell));
    const fs::path err = dir / "window.err";
    {
        const std::string what = "TERM as soon as the folder is held";
        app = launch(home, err);
        for (auto until = Clock::now() + std::chrono::seconds(60); !folderHeld(home) && Clock::now() < until;) {
            ASSERT_FALSE(app.wait(std::chrono::milliseconds(0))) << what << ": " << readAll(err);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        app.signal(SIGTERM);
        const auto rc = app.wait(std::chrono::seconds(60));
        EXPECT_EQ(rc, std::optional<int>(0)) << what << ": " << readAll(err);
        EXPECT_EQ(readAll(err).find("gave up"), std::string::npos) << what << ": " << readAll(err);
        expectWholeEnd(home, cell, "", what);
    }
    {
        const std::string what = "HUP after an acknowledged change, the display not answering";
        const Frozen display(server);
        app = launch(home, err);
        ASSERT_TRUE(setNickThroughTheService(home, cell, "early")) << what << ": " << readAll(err);
        EXPECT_FALSE(fs::exists(dir / "state.json")) << what << ": the window opened";
        app.signal(SIGHUP);
        const auto rc = app.wait(std::chrono::seconds(60));
        EXPECT_EQ(rc, std::optional<int>(0)) << what << ": " << readAll(err);
        EXPECT_EQ(readAll(err).find("gave up"), std::string::npos) << what << ": " << readAll(err);
        expectWholeEnd(home, cell, "early", what);
    }
    // The next start reads every user as the last one left them.
    std::ofstream(dir / "idle.txt") << "idle\n";
    const auto [rc, said] = runToEnd({"--headless", "--home", home, "--script", (dir / "idle.txt").string()}, env);
    EXPECT_EQ(rc, std::optional<int>(0)) << said;
    EXPECT_FALSE(fs::exists(fs::path(home) / "standin-users.json.corrupt")) << said;
}

// The X server stopped, then TERM: the window ends through its quit with 0,
// at once, whether it sleeps or is held showing a frame the server never
// takes; what the service acknowledged meanwhile is in its file. The window
// is signed out, so its home's latest loans step on every 2 s: each step is a
// frame to show.
TEST_F(XvfbSession, AQuitSignalWithTheDisplayFrozenEndsThroughTheQuit) {
    const std::string home = (dir / "home").string();
    const std::string cell = "13800138000";
    ASSERT_NO_FATAL_FAILURE(seedSignedInUser(home, cell));
    {
        const fs::path file = fs::path(home) / "defaults.json";
        auto settings = kit::Json::parse(readAll(file), nullptr, false);
        ASSERT_TRUE(settings.is_object() && settings.contains("user"));
        settings.erase("user");
        std::ofstream(file) << settings.dump();
    }
    const fs::path err = dir / "window.err";
    const struct {
        const char* what;
        const char* nick;
        bool heldInAFrame;
    } moments[] = {
        {"TERM as the display stops", "frozen1", false},
        {"TERM with the window held showing a frame", "frozen2", true},
    };
    for (const auto& m : moments) {
        app = launch(home, err);
        auto s = waitFor([](const kit::Json& j) { return j["screen"] == "MVHomeViewController"; }, 60, "home");
        ASSERT_EQ(s["screen"], "MVHomeViewController") << m.what << ": " << readAll(err);
        // The ticker draws on its own.
        const auto first = s["frame"].get<std::uint64_t>();
        s = waitFor([first](const kit::Json& j) { return j["frame"].get<std::uint64_t>() > first + 1; }, 20,
                    "the latest loans stepping on");
        ASSERT_GT(s["frame"].get<std::uint64_t>(), first + 1) << m.what;
        double seconds = 0;
        {
            const Frozen display(server);
            ASSERT_TRUE(setNickThroughTheService(home, cell, m.nick)) << m.what << ": " << readAll(err);
            if (m.heldInAFrame) {
                // The next step's frame goes out and is never taken.
                std::this_thread::sleep_for(std::chrono::seconds(3));
            }
            const auto asked = Clock::now();
            app.signal(SIGTERM);
            const auto rc = app.wait(std::chrono::seconds(60));
            seconds = std::chrono::duration<double>(Clock::now() - asked).count();
            EXPECT_EQ(rc, std::optional<int>(0)) << m.what << " after " << seconds << " s: " << readAll(err);
        }
        EXPECT_LT(seconds, 10) << m.what;
        EXPECT_EQ(readAll(err).find("did not take up"), std::string::npos) << m.what << ": " << readAll(err);
        EXPECT_EQ(readAll(err).find("gave up"), std::string::npos) << m.what << ": " << readAll(err);
        expectWholeEnd(home, cell, m.nick, m.what);
    }
}

// Started under nohup, the window outlives the terminal it was started from:
// a quit signal ignored at the start stays ignored, as INT does for a shell's
// background job; the window still ends through its quit when asked. Started
// plainly, the terminal's closing ends it through the quit.
TEST_F(XvfbSession, AHangUpIgnoredAtTheStartLeavesTheWindowOpen) {
    const std::string home = (dir / "home").string();
    const std::string cell = "13800138000";
    ASSERT_NO_FATAL_FAILURE(seedSignedInUser(home, cell));
    const struct {
        const char* what;
        bool nohup;
    } launches[] = {
        {"under nohup, INT ignored", true},
        {"plainly", false},
    };
    for (const auto& l : launches) {
        const int terminal = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
        ASSERT_GE(terminal, 0);
        ASSERT_EQ(grantpt(terminal), 0);
        ASSERT_EQ(unlockpt(terminal), 0);
        const std::string tty = ptsname(terminal);
        fs::remove(dir / "state.json");
        const std::vector<std::string> argv =
            l.nohup ? std::vector<std::string>{"/bin/sh", "-c",
                                               "cd \"$1\" && trap '' INT && shift && exec nohup \"$0\" \"$@\"",
                                               marvolt, dir.string(), "--home", home}
                    : std::vector<std::string>{"/bin/sh", "-c", "exec \"$0\" \"$@\"", marvolt, "--home", home};
        app = Child(argv, env, tty);
        auto s = waitFor([](const kit::Json& j) { return j["screen"] == "MVHomeViewController"; }, 60, "home");
        ASSERT_EQ(s["screen"], "MVHomeViewController") << l.what;
        // The terminal closes.
        close(terminal);
        if (l.nohup) {
            app.signal(SIGINT);
            EXPECT_FALSE(app.wait(std::chrono::seconds(2)).has_value()) << l.what << ": the window ended";
            app.signal(SIGTERM);
        }
        EXPECT_EQ(app.wait(std::chrono::seconds(60)), std::optional<int>(0)) << l.what;
        const std::string said = readAll(dir / "nohup.out");
        EXPECT_EQ(said.find("gave up"), std::string::npos) << l.what << ": " << said;
        expectWholeEnd(home, cell, "", l.what);
    }
}

// A launch refused in its message window, then a quit signal (the session
// ending before the message was read): the process ends with the refusal's
// status and its message window goes with it.
TEST_F(XvfbSession, AQuitSignalTakesTheRefusalsMessageWindowWithIt) {
    if (onPath("xwininfo").empty()) GTEST_SKIP() << "xwininfo is not installed";
    const fs::path file = dir / "a file";
    std::ofstream(file) << "not a folder";
    const auto before = marvoltWindows();
    const fs::path err = dir / "refused.err";
    app = launch(file.string(), err);
    const std::string box = newMessageWindow(before);
    ASSERT_FALSE(box.empty()) << "no message window: " << readAll(err);
    app.signal(SIGTERM);
    EXPECT_EQ(app.wait(std::chrono::seconds(30)), std::optional<int>(1)) << readAll(err);
    EXPECT_TRUE(goneFromTheDisplay(box)) << "the message window stayed";
}

// Where there is no display (a console, ssh without X), the window does not
// open unseen on a driver that shows nothing and hold the data folder for
// ever: the start ends at once with status 1 and says how to go on without
// one, having made nothing of the folder. Its lines are all the terminal gets,
// also where XDG_RUNTIME_DIR is not set (a console, a container), as SDL's
// Wayland probe would have its own say there. Asked for by SDL_VIDEODRIVER, as
// the tests ask for it, that driver is still taken.
TEST(WithoutADisplay, TheWindowEndsAtOnceAndMakesNothing) {
    const std::string marvolt = (fs::read_symlink("/proc/self/exe").parent_path() / "marvolt").string();
    if (access(marvolt.c_str(), X_OK) != 0) GTEST_SKIP() << "marvolt is not built next to this test";
    const TempDir dir;
    const fs::path home = fs::path(dir.path()) / "home";
    const fs::path err = fs::path(dir.path()) / "run.err";
    const auto run = [&](const std::vector<std::string>& overrides) {
        return Child({"/bin/sh", "-c", "exec \"$0\" \"$@\" 2> '" + err.string() + "'", marvolt, "--home", home},
                     environmentWith(overrides, {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER", "XDG_RUNTIME_DIR"}),
                     false);
    };
    const std::vector<std::string> quiet{"SDL_AUDIODRIVER=dummy", "ASAN_OPTIONS=detect_leaks=0",
                                         "DBUS_SESSION_BUS_ADDRESS=unix:path=/nonexistent/marvolt-test-bus"};
    const auto said = [&] {
        std::ifstream in(err);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    };

    Child window = run(quiet);
    EXPECT_EQ(window.wait(std::chrono::seconds(60)), std::optional<int>(1)) << said();
    EXPECT_EQ(said(), "marvolt: no video device: no display (DISPLAY and WAYLAND_DISPLAY are not set)\n"
                      "  (without a display: marvolt --headless --tour DIR)\n");
    EXPECT_FALSE(fs::exists(home));

    std::vector<std::string> asked = quiet;
    asked.push_back("SDL_VIDEODRIVER=offscreen");
    asked.push_back("MARVOLT_STATE_FILE=" + (fs::path(dir.path()) / "state.json").string());
    Child unseen = run(asked);
    bool drawn = false;
    for (auto until = Clock::now() + std::chrono::seconds(60); !drawn && Clock::now() < until;) {
        drawn = fs::exists(fs::path(dir.path()) / "state.json");
        if (!drawn && unseen.wait(std::chrono::milliseconds(20))) break;
    }
    EXPECT_TRUE(drawn) << "no frame on the driver asked for: " << said();
    EXPECT_TRUE(fs::exists(home / ".lock"));
    unseen.signal(SIGTERM);
    EXPECT_EQ(unseen.wait(std::chrono::seconds(30)), std::optional<int>(0)) << said();
}

}  // namespace
