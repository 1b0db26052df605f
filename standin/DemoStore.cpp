#include "standin/DemoStore.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <utility>
#include <vector>

namespace standin {

namespace {

std::string folderOf(const std::string& path) {
    const auto slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? std::string("/") : path.substr(0, slash);
}

std::atomic<int> g_writesUnderWay{0};
static_assert(std::atomic<int>::is_always_lock_free);

}  // namespace

std::optional<std::string> readStateFile(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    std::string out;
    char buf[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            ::close(fd);
            return std::nullopt;
        }
        if (n == 0) break;
        out.append(buf, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return out;
}

bool writeStateFile(const std::string& path, const std::string& bytes) {
    std::string tmp = path + ".tmp-XXXXXX";
    const int fd = ::mkostemp(tmp.data(), O_CLOEXEC);
    if (fd < 0) return false;
    bool ok = ::fchmod(fd, 0600) == 0;
    for (std::size_t done = 0; ok && done < bytes.size();) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        ok = n > 0;
        if (ok) done += static_cast<std::size_t>(n);
    }
    ok = ok && ::fsync(fd) == 0;
    ok = ::close(fd) == 0 && ok;
    ok = ok && ::rename(tmp.c_str(), path.c_str()) == 0;
    if (!ok) {
        ::unlink(tmp.c_str());
        return false;
    }
    // The rename itself must reach the disk.
    const int dir = ::open(folderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

void setStateFileAside(const std::string& path, const char* suffix) {
    if (::rename(path.c_str(), (path + suffix).c_str()) != 0) ::unlink(path.c_str());
}

void clearStateLeftovers(const std::string& path) {
    namespace fs = std::filesystem;
    const std::string prefix = fs::path(path).filename().string() + ".tmp-";
    std::error_code ec;
    std::vector<fs::path> cut;
    for (const auto& entry : fs::directory_iterator(folderOf(path), ec))
        if (entry.path().filename().string().rfind(prefix, 0) == 0) cut.push_back(entry.path());
    for (const auto& file : cut) fs::remove(file, ec);
}

StateWriter::StateWriter(std::string path, std::function<std::string()> snapshot, Prepare prepare)
    : path_(std::move(path)), snapshot_(std::move(snapshot)), prepare_(std::move(prepare)), thread_([this] { run(); }) {}

StateWriter::~StateWriter() { close(); }

std::uint64_t StateWriter::changed() {
    std::lock_guard lock(mutex_);
    const std::uint64_t n = ++counted_;
    wake_.notify_one();
    return n;
}

void StateWriter::awaitWritten(std::uint64_t n) {
    std::unique_lock lock(mutex_);
    written_.wait(lock, [&] { return done_ >= n || ended_; });
}

void StateWriter::flush() {
    std::uint64_t n;
    {
        std::lock_guard lock(mutex_);
        n = counted_;
    }
    awaitWritten(n);
}

void StateWriter::close() {
    {
        std::unique_lock lock(mutex_);
        if (closing_) {
            written_.wait(lock, [&] { return ended_; });
            return;
        }
        closing_ = true;
        wake_.notify_one();
    }
    thread_.join();
    std::lock_guard lock(mutex_);
    ended_ = true;
    written_.notify_all();
}

std::uint64_t StateWriter::writes() const {
    std::lock_guard lock(mutex_);
    return writes_;
}

int StateWriter::writesUnderWay() { return g_writesUnderWay.load(); }

void StateWriter::awaitWritesUnderWay() {
    const timespec pause{0, 10'000'000};
    while (writesUnderWay() > 0) ::nanosleep(&pause, nullptr);
}

void StateWriter::run() {
    // A quit signal's handler may wait for this thread's write: it must run elsewhere.
    sigset_t quit;
    sigemptyset(&quit);
    sigaddset(&quit, SIGTERM);
    sigaddset(&quit, SIGINT);
    pthread_sigmask(SIG_BLOCK, &quit, nullptr);
    if (prepare_) {
        try {
            prepare_([this] {
                std::lock_guard lock(mutex_);
                return closing_;
            });
        } catch (const std::exception&) {
            // Only time lost: the snapshot makes what is missing.
        }
    }
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [&] { return closing_ || counted_ > taken_; });
        if (counted_ == taken_) return;  // closing, and everything written
        // Every change counted up to here was made before this snapshot begins.
        const std::uint64_t upTo = counted_;
        taken_ = upTo;
        ++g_writesUnderWay;
        lock.unlock();
        bool ok = false;
        try {
            ok = writeStateFile(path_, snapshot_());
        } catch (const std::exception&) {
            ok = false;
        }
        --g_writesUnderWay;
        lock.lock();
        if (!ok && !failing_) std::fprintf(stderr, "marvolt demo: cannot write %s\n", path_.c_str());
        failing_ = !ok;
        done_ = upTo;
        ++writes_;
        written_.notify_all();
    }
}

}  // namespace standin
