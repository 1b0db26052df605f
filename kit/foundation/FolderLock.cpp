#include "kit/foundation/FolderLock.h"

#include <dirent.h>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string_view>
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

namespace {

constexpr std::string_view kProbeInfix = ".tmp-";
constexpr std::string_view kMovedSuffix = "-moved";

// The name a probe makes (mkostemp's six letters or digits), or the one it renames that to.
bool isProbeName(std::string_view name) {
    const std::string_view start = FolderLock::kLockFileName;
    if (!name.starts_with(start)) return false;
    name.remove_prefix(start.size());
    if (!name.starts_with(kProbeInfix)) return false;
    name.remove_prefix(kProbeInfix.size());
    if (name.ends_with(kMovedSuffix)) name.remove_suffix(kMovedSuffix.size());
    return name.size() == 6 && std::all_of(name.begin(), name.end(), [](char c) {
               return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
           });
}

}  // namespace

int FolderLock::makeFile(const std::string& folder) {
    // One that says so is not tried: an append-only folder would keep the file made.
    if (const int fixed = mayNotReplace(folder)) {
        errno = fixed;
        return -1;
    }
    std::string made = folder + "/" + kLockFileName + std::string(kProbeInfix) + "XXXXXX";
    const int fd = ::mkostemp(made.data(), O_CLOEXEC);
    if (fd < 0) return -1;
    ::close(fd);
    const std::string moved = made + std::string(kMovedSuffix);
    if (::rename(made.c_str(), moved.c_str()) != 0) {
        // Should a folder take new names and let none go, it keeps this one.
        const int err = errno;
        ::unlink(made.c_str());
        errno = err;
        return -1;
    }
    return ::unlink(moved.c_str());
}

FolderLock::FolderLock(const std::string& folder, LockCall folderLock, LockCall fileLock, MakeCall probe) {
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
    // Only the holder probes: a copy refused as "in use" leaves no trace.
    if (probe(folder) != 0) {
        fail(Failure::MakeFile, errno);
        return;
    }
    outcome_ = Outcome::Held;
    removeLeftProbes(folder);
}

void FolderLock::removeLeftProbes(const std::string& folder) {
    const std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir(folder.c_str()), ::closedir);
    if (!dir) return;
    const int fd = ::dirfd(dir.get());
    while (const dirent* entry = ::readdir(dir.get())) {
        if (!isProbeName(entry->d_name)) continue;
        // A file of that name alone: a folder or a link of it is someone else's.
        struct stat st {};
        if (::fstatat(fd, entry->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode))
            ::unlinkat(fd, entry->d_name, 0);
    }
}

int FolderLock::mayNotReplace(const std::string& file) {
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) return 0;  // not there, or not to be read: said where it is read
    int flags = 0;
    // A file system without these flags has nothing that refuses.
    const bool fixed = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0 && (flags & (FS_IMMUTABLE_FL | FS_APPEND_FL)) != 0;
    ::close(fd);
    return fixed ? EPERM : 0;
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
    case Failure::MakeFile: what = "it takes no new files"; break;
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
