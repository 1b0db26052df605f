#pragma once
#include <chrono>
#include <cstdlib>
#include <functional>
#include <random>
#include <thread>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

namespace apptest {

// Runs `writer` in a child process that is killed (SIGKILL) after a random
// delay of up to `maxDelay`, so it dies at a random point of a write; `check`
// then looks at what was left, in this process. Real time, by necessity: the
// point is where an uncooperative kill lands.
inline void killWritersAtRandom(int rounds, std::chrono::microseconds maxDelay, const std::function<void(int round)>& writer,
                                const std::function<void(int round)>& check, unsigned seed = 20261214) {
    std::mt19937 random(seed);
    std::uniform_int_distribution<long> delay(0, maxDelay.count());
    for (int round = 0; round < rounds; ++round) {
        const pid_t child = ::fork();
        if (child == 0) {
            writer(round);
            ::_exit(0);
        }
        std::this_thread::sleep_for(std::chrono::microseconds(delay(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        check(round);
    }
}

}  // namespace apptest
