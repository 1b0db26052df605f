#pragma once
#include <string>

namespace kit {

// A folder that belongs to one process at a time, however it ends: the
// system lets the locks go when the process ends, so a crash never leaves the
// folder claimed. Two locks say so, and each holder takes both where it can:
// an exclusive lock on the folder itself (what earlier versions took), and one
// on the file `.lock` inside it, opened for writing. A file system that cannot
// lock a folder (NFS, where an exclusive lock needs a descriptor open for
// writing) leaves the file's lock alone to decide, and it decides the same
// for every holder. The locks are not handed to programs this process starts.
//
// Once held, the folder must take new files: whatever keeps its data there
// writes a temporary file and renames it over the old. A folder that holds
// `.lock` already but takes nothing new (made immutable, read-only, its
// permissions taken away after use) would be held and then refuse every write.
// The probe that finds out leaves nothing; what one cut short by a kill left
// (its own names alone, `.lock.tmp-XXXXXX` and `.lock.tmp-XXXXXX-moved`) is
// removed by the next holder, once the folder is its own.
class FolderLock {
public:
    enum class Outcome { Held, InUse, Failed };
    // What could not be done, when it failed.
    enum class Failure { None, OpenFolder, MakeLockFile, Lock, MakeFile };
    // Locks a descriptor exclusively without waiting: 0, or -1 with errno
    // (EWOULDBLOCK when another holds it). A test stands in with its own for
    // a file system that refuses.
    using LockCall = int (*)(int fd);
    static int lockFolder(int fd);
    static int lockFile(int fd);
    // Makes a temporary file in the folder, renames it and removes it: 0, or
    // -1 with errno. A test stands in with its own for a folder that refuses.
    using MakeCall = int (*)(const std::string& folder);
    static int makeFile(const std::string& folder);
    // A file of the folder that is replaced by renaming a new one over it,
    // and that the system will not let go (made immutable or append-only):
    // EPERM. 0 when it may be replaced, or is not there.
    static int mayNotReplace(const std::string& file);
    static constexpr const char* kLockFileName = ".lock";

    FolderLock() = default;
    // Tries once, without waiting.
    explicit FolderLock(const std::string& folder, LockCall folderLock = lockFolder, LockCall fileLock = lockFile,
                        MakeCall probe = makeFile);
    ~FolderLock();
    FolderLock(FolderLock&& other) noexcept;
    FolderLock& operator=(FolderLock&& other) noexcept;
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    Outcome outcome() const { return outcome_; }
    bool held() const { return outcome_ == Outcome::Held; }
    Failure failure() const { return failure_; }
    // The system's reason when it failed ("Permission denied").
    const std::string& reason() const { return reason_; }
    // What failed and why, in a phrase.
    std::string error() const;

private:
    static void removeLeftProbes(const std::string& folder);
    void fail(Failure failure, int err);
    void release();

    int folderFd_ = -1;
    int fileFd_ = -1;
    Outcome outcome_ = Outcome::Failed;
    Failure failure_ = Failure::None;
    std::string reason_;
};

}  // namespace kit
