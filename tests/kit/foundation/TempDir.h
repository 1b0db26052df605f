#pragma once
#include <fcntl.h>
#include <linux/capability.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

// A fresh folder under the system's temporary folder, removed with its contents.
class TempDir {
public:
    TempDir() {
        std::string tmpl = (std::filesystem::temp_directory_path() / "marvolt-test-XXXXXX").string();
        if (::mkdtemp(tmpl.data())) path_ = tmpl;
    }
    ~TempDir() {
        std::error_code ec;
        if (!path_.empty()) std::filesystem::remove_all(path_, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::string& path() const { return path_; }
    std::string file(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

// A folder or file made immutable (chattr +i) for as long as this lives,
// where the file system and the rights of whoever runs the test allow it: it
// takes no new file and is not replaced, even by root.
class Immutable {
public:
    // FS_APPEND_FL makes it append-only instead.
    explicit Immutable(const std::string& path, int flag = FS_IMMUTABLE_FL)
        : fd_(::open(path.c_str(), O_RDONLY | O_CLOEXEC)), flag_(flag) {
        int flags = 0;
        if (fd_ < 0 || ::ioctl(fd_, FS_IOC_GETFLAGS, &flags) != 0) return;
        flags |= flag_;
        set_ = ::ioctl(fd_, FS_IOC_SETFLAGS, &flags) == 0;
    }
    ~Immutable() {
        int flags = 0;
        if (set_ && ::ioctl(fd_, FS_IOC_GETFLAGS, &flags) == 0) {
            flags &= ~flag_;
            ::ioctl(fd_, FS_IOC_SETFLAGS, &flags);
        }
        if (fd_ >= 0) ::close(fd_);
    }
    Immutable(const Immutable&) = delete;
    Immutable& operator=(const Immutable&) = delete;
    bool set() const { return set_; }

private:
    int fd_;
    int flag_;
    bool set_ = false;
};

// While this lives, the thread that made it reads as any user does:
// permissions bind it even when it runs as root (the rights to pass them
// taken from its effective set, then given back).
class WithoutReadingRights {
public:
    WithoutReadingRights() {
        if (::syscall(SYS_capget, &head_, saved_) != 0) return;
        __user_cap_data_struct less[2] = {saved_[0], saved_[1]};
        less[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH));
        dropped_ = ::syscall(SYS_capset, &head_, less) == 0;
    }
    ~WithoutReadingRights() {
        if (dropped_) ::syscall(SYS_capset, &head_, saved_);
    }
    WithoutReadingRights(const WithoutReadingRights&) = delete;
    WithoutReadingRights& operator=(const WithoutReadingRights&) = delete;
    // False where the rights could not be put aside and permissions do not bind (root in a confined process).
    bool binds() const { return dropped_ || ::geteuid() != 0; }

private:
    __user_cap_header_struct head_{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct saved_[2]{};
    bool dropped_ = false;
};
