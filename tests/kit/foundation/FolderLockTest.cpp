#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "kit/foundation/FolderLock.h"
#include "TempDir.h"

namespace {

using Outcome = kit::FolderLock::Outcome;

// Another process that takes the folder and keeps it until it is killed.
class Holder {
public:
    explicit Holder(const std::string& folder) {
        int ready[2];
        if (::pipe(ready) != 0) return;
        pid_ = ::fork();
        if (pid_ == 0) {
            ::close(ready[0]);
            kit::FolderLock lock(folder);
            const char said = lock.held() ? 'y' : 'n';
            [[maybe_unused]] auto n = ::write(ready[1], &said, 1);
            for (;;) ::pause();
        }
        ::close(ready[1]);
        char said = 0;
        held_ = ::read(ready[0], &said, 1) == 1 && said == 'y';
        ::close(ready[0]);
    }
    ~Holder() { kill(SIGKILL); }
    Holder(const Holder&) = delete;
    Holder& operator=(const Holder&) = delete;
    bool held() const { return held_; }
    void kill(int sig) {
        if (pid_ <= 0) return;
        ::kill(pid_, sig);
        ::waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }

private:
    pid_t pid_ = -1;
    bool held_ = false;
};

TEST(FolderLock, ASecondProcessFindsTheFolderInUseUntilTheFirstEndsHoweverItEnds) {
    for (int sig : {SIGKILL, SIGTERM}) {
        TempDir dir;
        Holder first(dir.path());
        ASSERT_TRUE(first.held());
        EXPECT_EQ(kit::FolderLock(dir.path()).outcome(), Outcome::InUse) << "signal " << sig;
        first.kill(sig);
        EXPECT_EQ(kit::FolderLock(dir.path()).outcome(), Outcome::Held) << "signal " << sig;
    }
}

TEST(FolderLock, OneProcessHoldsItOnceAndLetsItGoWhenTheLockGoes) {
    TempDir dir;
    {
        kit::FolderLock lock(dir.path());
        ASSERT_TRUE(lock.held());
        // A second claim in the same process is refused too: two stores of one process
        // must not write the same folder either.
        EXPECT_EQ(kit::FolderLock(dir.path()).outcome(), Outcome::InUse);
        kit::FolderLock moved = std::move(lock);
        EXPECT_TRUE(moved.held());
        EXPECT_EQ(kit::FolderLock(dir.path()).outcome(), Outcome::InUse);
    }
    EXPECT_TRUE(kit::FolderLock(dir.path()).held());
}

TEST(FolderLock, AFolderThatIsNotThereIsAFailureNotInUse) {
    TempDir dir;
    const kit::FolderLock lock(dir.file("missing"));
    EXPECT_EQ(lock.outcome(), Outcome::Failed);
    EXPECT_FALSE(lock.error().empty());
}

TEST(FolderLock, AProgramStartedFromTheHolderDoesNotKeepTheFolder) {
    TempDir dir;
    int child = -1;
    {
        kit::FolderLock lock(dir.path());
        ASSERT_TRUE(lock.held());
        // As a web page's opener is, which may outlive the application.
        int started[2];
        ASSERT_EQ(::pipe2(started, O_CLOEXEC), 0);
        child = ::fork();
        if (child == 0) {
            ::execl("/bin/sleep", "sleep", "30", static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(started[1]);
        // The pipe closes in the child as its program starts.
        char none;
        while (::read(started[0], &none, 1) > 0) {
        }
        ::close(started[0]);
    }
    EXPECT_TRUE(kit::FolderLock(dir.path()).held());
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
}

}  // namespace
