#pragma once
#include <string>

namespace kit {

// A folder that belongs to one process at a time: an exclusive lock on the
// folder itself, which the system lets go when the process ends, however it
// ends, so a crash never leaves the folder claimed. Nothing is written to
// take it. The lock is not handed to programs this process starts.
class FolderLock {
public:
    enum class Outcome { Held, InUse, Failed };

    FolderLock() = default;
    // Tries once, without waiting.
    explicit FolderLock(const std::string& folder);
    ~FolderLock();
    FolderLock(FolderLock&& other) noexcept;
    FolderLock& operator=(FolderLock&& other) noexcept;
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    Outcome outcome() const { return outcome_; }
    bool held() const { return outcome_ == Outcome::Held; }
    // Why the lock could not be taken, when it failed.
    const std::string& error() const { return error_; }

private:
    void release();

    int fd_ = -1;
    Outcome outcome_ = Outcome::Failed;
    std::string error_;
};

}  // namespace kit
