#include "kit/foundation/FolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

namespace kit {

int FolderLock::lockFolder(int fd) {
    int rc;
    do rc = ::flock(fd, LOCK_EX | LOCK_NB);
    while (rc != 0 && errno == EINTR);
    return rc;
}

// A lock of the open file rather than of the process, so a second claim in
// the same process is refused too. Unlike flock, it also meets the locks an
// NFS server takes for its clients.
int FolderLock::lockFile(int fd) {
    struct flock whole {};
    whole.l_type = F_WRLCK;
    whole.l_whence = SEEK_SET;
    int rc;
    do rc = ::fcntl(fd, F_OFD_SETLK, &whole);
    while (rc != 0 && errno == EINTR);
    if (rc != 0 && errno == EACCES) errno = EWOULDBLOCK;
    return rc;
}

FolderLock::FolderLock(const std::string& folder, LockCall folderLock, LockCall fileLock) {
    folderFd_ = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folderFd_ < 0) {
        fail(Failure::OpenFolder, errno);
        return;
    }
    // Where the folder cannot be locked, the file's lock decides alone.
    if (folderLock(folderFd_) != 0) {
        const int err = errno;
        if (err == EWOULDBLOCK) {
            release();
            outcome_ = Outcome::InUse;
            return;
        }
        ::close(std::exchange(folderFd_, -1));
    }
    const std::string file = folder + "/" + kLockFileName;
    fileFd_ = ::open(file.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fileFd_ < 0) {
        fail(Failure::MakeLockFile, errno);
        return;
    }
    if (fileLock(fileFd_) != 0) {
        const int err = errno;
        if (err != EWOULDBLOCK) {
            fail(Failure::Lock, err);
            return;
        }
        release();
        outcome_ = Outcome::InUse;
        return;
    }
    outcome_ = Outcome::Held;
}

FolderLock::~FolderLock() { release(); }

FolderLock::FolderLock(FolderLock&& other) noexcept
    : folderFd_(std::exchange(other.folderFd_, -1)),
      fileFd_(std::exchange(other.fileFd_, -1)),
      outcome_(std::exchange(other.outcome_, Outcome::Failed)),
      failure_(std::exchange(other.failure_, Failure::None)),
      reason_(std::move(other.reason_)) {}

FolderLock& FolderLock::operator=(FolderLock&& other) noexcept {
    if (this != &other) {
        release();
        folderFd_ = std::exchange(other.folderFd_, -1);
        fileFd_ = std::exchange(other.fileFd_, -1);
        outcome_ = std::exchange(other.outcome_, Outcome::Failed);
        failure_ = std::exchange(other.failure_, Failure::None);
        reason_ = std::move(other.reason_);
    }
    return *this;
}

std::string FolderLock::error() const {
    std::string what;
    switch (failure_) {
    case Failure::None: return {};
    case Failure::OpenFolder: what = "the folder cannot be opened"; break;
    case Failure::MakeLockFile:
        what = "its lock file ";
        what += kLockFileName;
        what += " cannot be made";
        break;
    case Failure::Lock: what = "its file system refuses the lock"; break;
    }
    what += ": ";
    what += reason_;
    return what;
}

void FolderLock::fail(Failure failure, int err) {
    release();
    outcome_ = Outcome::Failed;
    failure_ = failure;
    reason_ = std::strerror(err);
}

void FolderLock::release() {
    // Closing the only descriptors lets the locks go.
    if (folderFd_ >= 0) ::close(folderFd_);
    if (fileFd_ >= 0) ::close(fileFd_);
    folderFd_ = fileFd_ = -1;
}

}  // namespace kit
