#include "tour/OwnDataFolder.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <system_error>

#include "kit/foundation/QuitSignals.h"
#include "kit/foundation/QuitWatch.h"

namespace {

std::atomic<pid_t> g_walk{0};  // the walk, until it has ended
std::atomic<int> g_quit{0};    // the first quit signal

// The walk is the one to end; this process waits for it and then removes the folder.
extern "C" void passQuitOn(int sig) {
    const int saved = errno;
    int none = 0;
    g_quit.compare_exchange_strong(none, sig);
    if (const pid_t walk = g_walk.load(); walk > 0) ::kill(walk, sig);
    errno = saved;
}

sigset_t quitSignals() {
    sigset_t set;
    sigemptyset(&set);
    for (int sig : kit::kQuitSignals) sigaddset(&set, sig);
    return set;
}

void removeFolder(const std::string& folder) {
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
    if (ec) std::cerr << "marvolt: cannot remove the tour's data folder " << folder << ": " << ec.message() << "\n";
}

// Waits for the walk to end without reaping it, so that no quit passed on meets another process of its number.
int awaitWalk(pid_t walk) {
    siginfo_t info{};
    while (::waitid(P_PID, static_cast<id_t>(walk), &info, WEXITED | WNOWAIT) != 0 && errno == EINTR) {
    }
    g_walk = 0;
    int status = 0;
    while (::waitpid(walk, &status, 0) < 0 && errno == EINTR) {
    }
    return status;
}

}  // namespace

int walkInOwnDataFolder(const std::string& program, const std::vector<std::string>& args) {
    // From here on this process ends itself, and every quit signal it takes goes on to the walk.
    kit::quitwatch::takeUp();
    struct sigaction pass {};
    pass.sa_handler = passQuitOn;
    sigemptyset(&pass.sa_mask);
    pass.sa_flags = SA_RESTART;
    for (int sig : kit::kQuitSignals)
        if (kit::quitwatch::takes(sig)) sigaction(sig, &pass, nullptr);
    int none = 0;
    g_quit.compare_exchange_strong(none, kit::quitwatch::asked());
    if (g_quit) kit::quitwatch::endBy(g_quit);

    const char* tmp = std::getenv("TMPDIR");
    std::string folder = std::string(tmp && tmp[0] == '/' ? tmp : "/tmp") + "/marvolt-tour-XXXXXX";
    if (!::mkdtemp(folder.data())) {
        std::cerr << "marvolt: cannot make a data folder for the tour: " << std::strerror(errno) << "\n";
        return 1;
    }
    if (g_quit) {
        removeFolder(folder);
        kit::quitwatch::endBy(g_quit);
    }

    std::vector<std::string> childArgs{program};
    childArgs.insert(childArgs.end(), args.begin(), args.end());
    childArgs.insert(childArgs.end(), {"--home", folder});
    std::vector<char*> argv;
    for (auto& a : childArgs) argv.push_back(a.data());
    argv.push_back(nullptr);

    // The walk starts with the quit signals held back, and its own watch lets them in once it
    // takes them: one that comes meanwhile waits for it rather than being lost on the way.
    const sigset_t quits = quitSignals();
    sigset_t before;
    pthread_sigmask(SIG_BLOCK, &quits, &before);
    const pid_t walk = ::fork();
    if (walk == 0) {
        for (int sig : kit::kQuitSignals)
            if (kit::quitwatch::takes(sig)) ::signal(sig, SIG_DFL);
        ::execv("/proc/self/exe", argv.data());
        const char line[] = "marvolt: cannot start the tour\n";
        [[maybe_unused]] const ssize_t n = ::write(2, line, sizeof line - 1);
        ::_exit(127);
    }
    const int forkError = errno;
    if (walk > 0) g_walk = walk;
    pthread_sigmask(SIG_SETMASK, &before, nullptr);
    if (walk < 0) {
        std::cerr << "marvolt: cannot start the tour: " << std::strerror(forkError) << "\n";
        removeFolder(folder);
        return 1;
    }
    // A quit that came while the walk was being started.
    if (const int sig = g_quit.load()) ::kill(walk, sig);

    const int status = awaitWalk(walk);
    removeFolder(folder);
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    const int sig = WTERMSIG(status);
    // Ended by a quit signal, the tour ends by it, as it does with a folder named.
    for (int quit : kit::kQuitSignals)
        if (sig == quit) kit::quitwatch::endBy(sig);
    std::cerr << "marvolt: the tour ended by " << strsignal(sig) << "\n";
    return 128 + sig;
}
