#include <gtest/gtest.h>
#include <fcntl.h>
#include <errno.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "kit/foundation/FolderLock.h"
#include "TempDir.h"

namespace {

using Outcome = kit::FolderLock::Outcome;

// A file system that cannot lock a folder: NFS, where an exclusive lock needs
// a descriptor open for writing, which a folder's cannot be.
int refuseEBADF(int) {
    errno = EBADF;
    return -1;
}
// One that refuses every lock (no lock service).
int refuseENOLCK(int) {
    errno = ENOLCK;
    return -1;
}

// A folder that takes no new file (immutable, read-only, or its write
// permission gone) where root would be let through by its permissions.
int refuseEPERM(const std::string&) {
    errno = EPERM;
    return -1;
}

// Another process that takes the folder and keeps it until it is killed.
class Holder {
public:
    explicit Holder(const std::string& folder, kit::FolderLock::LockCall folderLock = kit::FolderLock::lockFolder) {
        int ready[2];
        if (::pipe(ready) != 0) return;
        pid_ = ::fork();
        if (pid_ == 0) {
            ::close(ready[0]);
            kit::FolderLock lock(folder, folderLock);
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

// Where the folder itself cannot be locked, its lock file decides; a copy that
// locked the folder and one that could not still exclude each other, either first.
TEST(FolderLock, HoldersThatCanLockTheFolderAndThoseThatCannotExcludeEachOther) {
    const kit::FolderLock::LockCall system = kit::FolderLock::lockFolder;
    const struct {
        const char* what;
        kit::FolderLock::LockCall first, second;
    } cases[] = {
        {"both lock the folder", system, system},
        {"neither can (NFS)", refuseEBADF, refuseEBADF},
        {"the first cannot", refuseEBADF, system},
        {"the second cannot", system, refuseEBADF},
        {"the first has no lock service for folders", refuseENOLCK, system},
    };
    for (const auto& c : cases) {
        TempDir dir;
        {
            Holder first(dir.path(), c.first);
            ASSERT_TRUE(first.held()) << c.what;
            EXPECT_TRUE(std::filesystem::exists(dir.file(kit::FolderLock::kLockFileName))) << c.what;
            EXPECT_EQ(kit::FolderLock(dir.path(), c.second).outcome(), Outcome::InUse) << c.what;
        }
        EXPECT_TRUE(kit::FolderLock(dir.path(), c.second).held()) << c.what;
        // Two claims of one process too.
        const kit::FolderLock mine(dir.path(), c.first);
        ASSERT_TRUE(mine.held()) << c.what;
        EXPECT_EQ(kit::FolderLock(dir.path(), c.second).outcome(), Outcome::InUse) << c.what;
    }
}

// Each reason a folder cannot be taken is told apart, with the system's words, and nothing is kept.
TEST(FolderLock, AFolderThatCannotBeUsedIsAFailureThatSaysWhy) {
    using Failure = kit::FolderLock::Failure;
    TempDir dir;
    std::ofstream(dir.file("a file"));
    std::filesystem::create_directories(dir.file("taken/") + kit::FolderLock::kLockFileName);
    std::filesystem::create_directory(dir.file("nfs"));
    const struct {
        const char* what;
        std::string folder;
        kit::FolderLock::LockCall fileLock;
        Failure failure;
        const char* reason;
        kit::FolderLock::MakeCall probe = kit::FolderLock::makeFile;
    } cases[] = {
        {"not there", dir.file("missing"), kit::FolderLock::lockFile, Failure::OpenFolder, "No such file or directory"},
        {"a file in the way", dir.file("a file"), kit::FolderLock::lockFile, Failure::OpenFolder, "Not a directory"},
        {"its lock file a folder", dir.file("taken"), kit::FolderLock::lockFile, Failure::MakeLockFile,
         "Is a directory"},
        {"no lock at all", dir.file("nfs"), refuseENOLCK, Failure::Lock, "No locks available"},
        {"no new file", dir.file("nfs"), kit::FolderLock::lockFile, Failure::MakeFile, "Operation not permitted",
         refuseEPERM},
    };
    for (const auto& c : cases) {
        const kit::FolderLock lock(c.folder, refuseEBADF, c.fileLock, c.probe);
        EXPECT_EQ(lock.outcome(), Outcome::Failed) << c.what;
        EXPECT_EQ(lock.failure(), c.failure) << c.what;
        EXPECT_EQ(lock.reason(), c.reason) << c.what;
        EXPECT_NE(lock.error().find(c.reason), std::string::npos) << c.what;
    }
    // A lock that failed holds nothing.
    EXPECT_TRUE(kit::FolderLock(dir.file("nfs")).held());
}

// The ways the system keeps a file or folder as it is, whoever asks.
const struct {
    const char* what;
    int flag;
} kKeptAsTheyAre[] = {{"immutable", FS_IMMUTABLE_FL}, {"append-only", FS_APPEND_FL}};

// A folder used before, which holds its lock file, and then made to take no
// new file: its lock can still be taken, but nothing could be written there.
// It is refused at once, not held, and left as it was.
TEST(FolderLock, AFolderThatTakesNoNewFileIsRefusedThoughItHoldsItsLockFile) {
    for (const auto& c : kKeptAsTheyAre) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        ASSERT_TRUE(kit::FolderLock(dir.path()).held());
        {
            const Immutable fixed(dir.path(), c.flag);
            if (!fixed.set()) GTEST_SKIP() << "no " << c.what << " folder here";
            const kit::FolderLock lock(dir.path());
            EXPECT_EQ(lock.outcome(), Outcome::Failed);
            EXPECT_EQ(lock.failure(), kit::FolderLock::Failure::MakeFile);
            EXPECT_EQ(lock.error(), "it takes no new files: Operation not permitted");
        }
        const kit::FolderLock again(dir.path());
        EXPECT_TRUE(again.held());
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(dir.path())) names.push_back(e.path().filename());
        EXPECT_EQ(names, std::vector<std::string>{kit::FolderLock::kLockFileName});
    }
}

// A file the folder's writer replaces by renaming a new one over it is found
// at the start when the system will not let it go; it is left as it was.
TEST(FolderLock, AFileThatCannotBeReplacedIsFound) {
    TempDir dir;
    const std::string file = dir.file("state.json");
    EXPECT_EQ(kit::FolderLock::mayNotReplace(file), 0) << "not there";
    std::ofstream(file) << "{}";
    EXPECT_EQ(kit::FolderLock::mayNotReplace(file), 0) << "a plain file";
    for (const auto& c : kKeptAsTheyAre) {
        SCOPED_TRACE(c.what);
        const Immutable fixed(file, c.flag);
        if (!fixed.set()) GTEST_SKIP() << "no " << c.what << " file here";
        EXPECT_EQ(kit::FolderLock::mayNotReplace(file), EPERM);
        // As the writer finds it.
        const std::string fresh = dir.file("fresh");
        std::ofstream(fresh) << "{}";
        EXPECT_NE(std::rename(fresh.c_str(), file.c_str()), 0);
    }
    EXPECT_EQ(kit::FolderLock::mayNotReplace(file), 0) << "let go again";
}

// A probe file left by a start killed at that moment is removed by the next
// holder, and only then: a copy refused as "in use", or one that fails, removes
// nothing, and no name but the probe's own goes.
TEST(FolderLock, AProbeLeftByAStartCutShortIsRemovedOnceTheFolderIsHeld) {
    const std::string lock = kit::FolderLock::kLockFileName;
    const std::vector<std::string> probes{lock + ".tmp-AbC123", lock + ".tmp-x0y9Z8-moved"};
    const std::vector<std::string> others{lock + ".tmp-short", lock + ".tmp-AbC1234", lock + ".tmp-AbC123.bak",
                                          lock + ".tmp-AbC123-moved-2", "data.tmp-AbC123", lock};
    TempDir dir;
    const auto names = [&] {
        std::vector<std::string> out;
        for (const auto& e : std::filesystem::directory_iterator(dir.path())) out.push_back(e.path().filename());
        std::sort(out.begin(), out.end());
        return out;
    };
    {
        // Left while another holds the folder: not this copy's to remove.
        Holder first(dir.path());
        ASSERT_TRUE(first.held());
        for (const auto& name : probes) std::ofstream(dir.file(name));
        for (const auto& name : others) std::ofstream(dir.file(name));
        // Of the probe's names, but a folder and a link: not a probe's.
        std::filesystem::create_directory(dir.file(lock + ".tmp-Dir123"));
        std::filesystem::create_symlink(dir.file("data.tmp-AbC123"), dir.file(lock + ".tmp-Lnk123"));
        const std::vector<std::string> all = names();
        EXPECT_EQ(kit::FolderLock(dir.path()).outcome(), Outcome::InUse);
        EXPECT_EQ(names(), all);
    }
    const std::vector<std::string> all = names();
    EXPECT_EQ(kit::FolderLock(dir.path(), refuseEBADF, kit::FolderLock::lockFile, refuseEPERM).outcome(),
              Outcome::Failed);
    EXPECT_EQ(names(), all);

    ASSERT_TRUE(kit::FolderLock(dir.path()).held());
    std::vector<std::string> left = others;
    left.push_back(lock + ".tmp-Dir123");
    left.push_back(lock + ".tmp-Lnk123");
    std::sort(left.begin(), left.end());
    EXPECT_EQ(names(), left);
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
