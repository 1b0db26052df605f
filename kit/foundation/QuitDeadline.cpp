#include "kit/foundation/QuitDeadline.h"

#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cmath>
#include <cstdint>
#include <mutex>
#include <thread>

namespace kit::quitdeadline {

namespace {

// Plain atomics only: the watch reads them while exit() runs the destructors.
std::atomic<GiveUp> g_giveUp{nullptr};
std::atomic<const char*> g_what{nullptr};
std::atomic<double> g_seconds{0};
std::atomic<std::int64_t> g_deadline{0};  // steady nanoseconds; 0: nothing waited for
std::once_flag g_started;

std::int64_t now() {
    timespec t{};
    ::clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<std::int64_t>(t.tv_sec) * 1'000'000'000 + t.tv_nsec;
}

void watch() {
    const timespec pause{0, 20'000'000};
    for (;;) {
        ::nanosleep(&pause, nullptr);
        const std::int64_t deadline = g_deadline.load();
        if (deadline == 0 || now() < deadline) continue;
        const char* what = g_what.load();
        const double seconds = g_seconds.load();
        // A step that began meanwhile has a time of its own.
        if (g_deadline.load() != deadline) continue;
        if (GiveUp giveUp = g_giveUp.load()) giveUp(what, seconds);
        ::_exit(1);
    }
}

}  // namespace

void setGiveUp(GiveUp giveUp) { g_giveUp = giveUp; }

void step(const char* what, double seconds) {
    std::call_once(g_started, [] { std::thread(watch).detach(); });
    g_deadline = 0;
    g_what = what;
    g_seconds = seconds;
    g_deadline = now() + static_cast<std::int64_t>(std::ceil(seconds * 1e9));
}

void clear() { g_deadline = 0; }

}  // namespace kit::quitdeadline
