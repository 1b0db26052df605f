#include "kit/foundation/QuitWatch.h"

#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <time.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <mutex>
#include <thread>
#include <utility>

#include "kit/foundation/QuitSignals.h"

namespace kit::quitwatch {

namespace {

// Where the main thread is, as the watch sees it.
enum State : int {
    Running,     // the program's own code
    InHeldCall,  // waiting on the display
    TakenUp,     // doing the end itself
    TakenOver,   // held, and the watch is doing the end
};

std::atomic<int> g_state{Running};
std::atomic<std::uint64_t> g_heldCalls{0};  // Held calls entered, so the watch tells one from the next
std::atomic<int> g_asked{0};
std::atomic<std::uint64_t> g_quits{0};  // quits done with (over())
std::atomic<pid_t> g_watching{0};  // the process the watch runs in
int g_signalWrite = -1;  // the handler's end of the watch's pipe
int g_signalRead = -1;
std::array<bool, kQuitSignals.size()> g_taken{};

std::mutex g_mutex;  // the settings and the wake
Settings g_settings;
std::function<void()> g_wake;
bool g_installed = false;

thread_local int t_held = 0;

extern "C" void onQuitSignal(int sig) {
    // A child forked without a new program (SDL shows its message windows so)
    // has no watch: the signal takes its own action there.
    if (::getpid() != g_watching) {
        ::signal(sig, SIG_DFL);
        ::raise(sig);
        return;
    }
    const int saved = errno;
    int none = 0;
    g_asked.compare_exchange_strong(none, sig);
    const auto n = static_cast<unsigned char>(sig);
    [[maybe_unused]] const ssize_t written = ::write(g_signalWrite, &n, 1);
    errno = saved;
}

double now() {
    timespec t{};
    ::clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

Settings settings() {
    std::lock_guard lock(g_mutex);
    return g_settings;
}

[[noreturn]] void endBySignal(int sig, const Settings& s) {
    if (s.beforeForced) s.beforeForced(s.stuck);
    endBy(sig);
}

// From the quit signal on, until the main thread takes it up or the watch ends the process.
void oversee(int sig, std::uint64_t quit) {
    const double since = now();
    std::uint64_t call = 0;
    double heldSince = since;
    const timespec pause{0, 10'000'000};
    for (;;) {
        const int state = g_state.load();
        if (state == TakenUp || state == TakenOver || g_quits.load() != quit) return;
        const Settings s = settings();
        const double t = now();
        if (state == InHeldCall && s.takeOver) {
            const std::uint64_t current = g_heldCalls.load();
            if (current != call) {
                call = current;
                heldSince = t;
            } else if (t - heldSince >= s.heldGraceSeconds) {
                // Still held: the end is the watch's from here on.
                int expected = InHeldCall;
                if (g_state.compare_exchange_strong(expected, TakenOver)) ::_exit(s.takeOver());
            }
        }
        if (t - since >= s.graceSeconds) endBySignal(sig, s);
        ::nanosleep(&pause, nullptr);
    }
}

void watch() {
    pollfd p{g_signalRead, POLLIN, 0};
    for (;;) {
        if (::poll(&p, 1, -1) < 0 && errno != EINTR) return;
        unsigned char buf[16];
        if (::read(g_signalRead, buf, sizeof buf) <= 0) continue;
        // The count first: a quit ended (over()) from here on is seen, however soon the woken thread ends it.
        const std::uint64_t quit = g_quits.load();
        const int sig = g_asked.load();
        if (sig == 0 || g_state.load() == TakenUp) continue;
        {
            std::lock_guard lock(g_mutex);
            if (g_wake) g_wake();
        }
        oversee(sig, quit);
    }
}

}  // namespace

void install(Settings settings) {
    std::lock_guard lock(g_mutex);
    g_settings = std::move(settings);
    if (g_installed) return;
    g_installed = true;
    g_watching = ::getpid();
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC | O_NONBLOCK) != 0) return;
    g_signalRead = fds[0];
    g_signalWrite = fds[1];
    sigset_t unblock;
    sigemptyset(&unblock);
    for (std::size_t i = 0; i < kQuitSignals.size(); ++i) {
        struct sigaction old {};
        sigaction(kQuitSignals[i], nullptr, &old);
        // Ignored by whoever started us (nohup, a shell's background job): so it stays.
        if (!(old.sa_flags & SA_SIGINFO) && old.sa_handler == SIG_IGN) continue;
        struct sigaction sa {};
        sa.sa_handler = onQuitSignal;
        sigemptyset(&sa.sa_mask);
        sa.sa_flags = SA_RESTART;
        sigaction(kQuitSignals[i], &sa, nullptr);
        sigaddset(&unblock, kQuitSignals[i]);
        g_taken[i] = true;
    }
    // A mask handed down by whoever started us must not keep the quit from coming.
    pthread_sigmask(SIG_UNBLOCK, &unblock, nullptr);
    std::thread(watch).detach();
}

bool takes(int signal) {
    std::lock_guard lock(g_mutex);
    for (std::size_t i = 0; i < kQuitSignals.size(); ++i)
        if (kQuitSignals[i] == signal) return g_taken[i];
    return false;
}

int asked() { return g_asked.load(); }

void setWake(std::function<void()> wake) {
    std::lock_guard lock(g_mutex);
    g_wake = std::move(wake);
}

bool takeUp() {
    int state = g_state.load();
    while (state != TakenUp) {
        if (state == TakenOver) return false;
        if (g_state.compare_exchange_weak(state, TakenUp)) break;
    }
    return true;
}

void over() {
    std::lock_guard lock(g_mutex);
    // The signal goes before the count moves: a watch that reads the new count reads no signal.
    g_asked = 0;
    g_state = Running;
    ++g_quits;
}

void endBy(int sig) {
    ::signal(sig, SIG_DFL);
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, sig);
    pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
    ::raise(sig);
    ::_exit(128 + sig);
}

void awaitTheEnd() {
    for (;;) ::pause();
}

Held::Held() {
    if (t_held++ > 0) return;
    ++g_heldCalls;
    int running = Running;
    g_state.compare_exchange_strong(running, InHeldCall);
}

Held::~Held() {
    if (--t_held > 0) return;
    int held = InHeldCall;
    if (g_state.compare_exchange_strong(held, Running) || held != TakenOver) return;
    awaitTheEnd();
}

}  // namespace kit::quitwatch
