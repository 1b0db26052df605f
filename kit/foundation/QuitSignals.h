#pragma once
#include <signal.h>

#include <array>

namespace kit {

// The signals that ask the program to end as its window's close does: the
// session's end (TERM), Ctrl+C (INT) and the terminal it ran in closed (HUP).
inline constexpr std::array<int, 3> kQuitSignals{SIGTERM, SIGINT, SIGHUP};

// Keeps the quit signals from the calling thread: they go to the threads that
// look for them (QuitWatch.h), never into a write of a file under way.
inline void blockQuitSignals() {
    sigset_t set;
    sigemptyset(&set);
    for (int sig : kQuitSignals) sigaddset(&set, sig);
    pthread_sigmask(SIG_BLOCK, &set, nullptr);
}

}  // namespace kit
