#include "tour/OwnDataFolder.h"

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <system_error>
#include <vector>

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

// Glibc 2.36 declares pidfd_open outside extern "C".
int pidfdOpen(pid_t pid) { return static_cast<int>(::syscall(SYS_pidfd_open, pid, 0)); }

bool readWhole(int fd, void* into, std::size_t size) {
    auto* at = static_cast<char*>(into);
    while (size > 0) {
        const ssize_t n = ::read(fd, at, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        at += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

// --- in the walk's process, before its program: system calls alone, as after any fork of a process with threads

bool writeWhole(int fd, const void* from, std::size_t size) {
    const auto* at = static_cast<const char*>(from);
    while (size > 0) {
        const ssize_t n = ::write(fd, at, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        at += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

// Whether the process of `pidfd` has ended; false too when that cannot be known.
bool awaitEnd(int pidfd) {
    pollfd p{pidfd, POLLIN, 0};
    while (::poll(&p, 1, -1) < 0)
        if (errno != EINTR) return false;
    return (p.revents & (POLLIN | POLLHUP)) != 0;
}

void removeTree(int dir, const char* name) {
    if (::unlinkat(dir, name, 0) == 0 || errno == ENOENT) return;
    const int fd = ::openat(dir, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return;
    // What a file system lists while its entries go may skip some: a few passes, each from the start.
    for (int pass = 0; pass < 4; ++pass) {
        ::lseek(fd, 0, SEEK_SET);
        alignas(dirent64) char entries[4096];
        for (ssize_t n; (n = ::getdents64(fd, entries, sizeof entries)) > 0;) {
            for (ssize_t at = 0; at < n;) {
                const auto* entry = reinterpret_cast<const dirent64*>(entries + at);
                at += entry->d_reclen;
                const char* e = entry->d_name;
                if (e[0] == '.' && (e[1] == '\0' || (e[1] == '.' && e[2] == '\0'))) continue;
                removeTree(fd, e);
            }
        }
        if (::unlinkat(dir, name, AT_REMOVEDIR) == 0 || errno != ENOTEMPTY) break;
    }
    ::close(fd);
}

// The sweeper: waits until the walk (this process) and the tour's own process (`tour`, a pidfd)
// have both ended, however, and removes the folder. The tour's process removes it first when it
// sees the walk end; the sweeper waits for it, so the two never remove at once.
void startSweeper(int tour, const char* folder, int keepsOpen) {
    const int walk = pidfdOpen(::getpid());
    if (tour < 0 || walk < 0) return;
    const pid_t sweeper = ::fork();
    if (sweeper == 0) {
        // Ctrl+C reaches the whole group: the sweeper has its work to finish all the same.
        for (int sig : kit::kQuitSignals) ::signal(sig, SIG_IGN);
        ::close(keepsOpen);
        if (awaitEnd(walk) && awaitEnd(tour)) removeTree(AT_FDCWD, folder);
        ::_exit(0);
    }
    ::close(walk);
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

    // The walk makes the folder: its name goes in the walk's arguments as it is made.
    const char* tmp = std::getenv("TMPDIR");
    std::string folder = std::string(tmp && tmp[0] == '/' ? tmp : "/tmp") + "/marvolt-tour-XXXXXX";
    std::vector<std::string> childArgs{program};
    childArgs.insert(childArgs.end(), args.begin(), args.end());
    childArgs.insert(childArgs.end(), {"--home", folder});
    std::vector<char*> argv;
    for (auto& a : childArgs) argv.push_back(a.data());
    argv.push_back(nullptr);
    char* const made = childArgs.back().data();

    // The walk says here what it made (an error number, 0, then the folder's name).
    int told[2];
    if (::pipe2(told, O_CLOEXEC) != 0) {
        std::cerr << "marvolt: cannot start the tour: " << std::strerror(errno) << "\n";
        return 1;
    }
    const pid_t tour = ::getpid();
    const int tourEnd = pidfdOpen(tour);  // may be missing (a kernel before 5.3): then no sweeper
    // The quit signals this process takes, read before the fork: the walk takes no lock after it.
    std::vector<int> taken;
    for (int sig : kit::kQuitSignals)
        if (kit::quitwatch::takes(sig)) taken.push_back(sig);
    // The walk ends as by a quit when this process ends, by a signal its watch takes.
    const int endOfTour = taken.empty() ? SIGKILL : taken.front();

    // The walk starts with the quit signals held back, and its own watch lets them in once it
    // takes them: one that comes meanwhile waits for it rather than being lost on the way.
    const sigset_t quits = quitSignals();
    sigset_t before;
    pthread_sigmask(SIG_BLOCK, &quits, &before);
    const pid_t walk = ::fork();
    if (walk == 0) {
        ::close(told[0]);
        if (!::mkdtemp(made)) {
            const int error = errno;
            writeWhole(told[1], &error, sizeof error);
            ::_exit(1);
        }
        startSweeper(tourEnd, made, told[1]);
        ::prctl(PR_SET_PDEATHSIG, endOfTour);
        // Ended already, before the walk could hear of it: the sweeper removes the folder.
        if (::getppid() != tour) ::_exit(1);
        const int fine = 0;
        if (!writeWhole(told[1], &fine, sizeof fine) || !writeWhole(told[1], made, std::strlen(made))) ::_exit(1);
        for (int sig : taken) ::signal(sig, SIG_DFL);
        ::execv("/proc/self/exe", argv.data());
        const char line[] = "marvolt: cannot start the tour\n";
        [[maybe_unused]] const ssize_t n = ::write(2, line, sizeof line - 1);
        ::_exit(127);
    }
    const int forkError = errno;
    if (walk > 0) g_walk = walk;
    pthread_sigmask(SIG_SETMASK, &before, nullptr);
    ::close(told[1]);
    if (tourEnd >= 0) ::close(tourEnd);
    if (walk < 0) {
        ::close(told[0]);
        std::cerr << "marvolt: cannot start the tour: " << std::strerror(forkError) << "\n";
        return 1;
    }
    // A quit that came while the walk was being started.
    if (const int sig = g_quit.load()) ::kill(walk, sig);

    int error = 0;
    // Not told: the walk ended before it could say; its sweeper removes what it made.
    const bool known = readWhole(told[0], &error, sizeof error) && error == 0 &&
                       readWhole(told[0], folder.data(), folder.size());
    ::close(told[0]);
    const int status = awaitWalk(walk);
    if (error != 0) {
        std::cerr << "marvolt: cannot make a data folder for the tour: " << std::strerror(error) << "\n";
        return 1;
    }
    if (known) removeFolder(folder);
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    const int sig = WTERMSIG(status);
    // Ended by a quit signal, the tour ends by it, as it does with a folder named.
    for (int quit : kit::kQuitSignals)
        if (sig == quit) kit::quitwatch::endBy(sig);
    std::cerr << "marvolt: the tour ended by " << strsignal(sig) << "\n";
    return 128 + sig;
}
