/*
 * Reads and atomically replaces the demo service's state file, moves files that cannot be used
 * aside under free names, and runs StateWriter, a thread that writes snapshots behind counted
 * changes. The owner calls changed() after each change. run() wakes when counted_ passes taken_,
 * takes a snapshot and writes it without holding mutex_, then either advances done_ or calls
 * restore and records the failed range. Waiters block in awaitWritten until done_ covers their
 * changes, then check the failed_ and keyFailed_ ranges. g_writesUnderWay counts writes across all
 * writers, so a process about to quit can poll it without a lock.
 */
#include "standin/DemoStore.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>
#include <utility>
#include <vector>

#include "kit/foundation/QuitSignals.h"

namespace standin {

namespace {

// "state" gives ".", "/state" gives "/", and "a/b/state" gives "a/b". The result is used to sync
// the folder and to find leftovers.
std::string folderOf(const std::string& path) {
    const auto slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? std::string("/") : path.substr(0, slash);
}

// Raised around each snapshot and write by every writer's thread. The static_assert ensures that
// polling it takes no lock.
std::atomic<int> g_writesUnderWay{0};
static_assert(std::atomic<int>::is_always_lock_free);

}  // namespace

std::optional<std::string> readStateFile(const std::string& path, int* error) {
    // err refers to the caller's slot or to a local, so every path sets it without a null check.
    // It is 0 after a successful read.
    int ignored = 0;
    int& err = error ? *error : ignored;
    err = 0;
    // Not blocking: a pipe in its place must not hold the start.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        err = errno;
        return std::nullopt;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0) err = errno;
    else if (!S_ISREG(st.st_mode)) err = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
    if (err) {
        ::close(fd);
        return std::nullopt;
    }
    std::string out;
    char buf[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            err = errno;
            ::close(fd);
            return std::nullopt;
        }
        if (n == 0) break;
        out.append(buf, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return out;
}

StateFileError::StateFileError(const std::string& path, int error)
    : std::runtime_error(path + " cannot be read: " + std::strerror(error)), path_(path), error_(error) {}

bool writeStateFile(const std::string& path, const std::string& bytes) {
    std::string tmp = path + ".tmp-XXXXXX";
    // mkostemp replaces the XXXXXX, so concurrent writers never share a temporary file.
    const int fd = ::mkostemp(tmp.data(), O_CLOEXEC);
    if (fd < 0) return false;
    bool ok = ::fchmod(fd, 0600) == 0;
    for (std::size_t done = 0; ok && done < bytes.size();) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        // A write that returns 0 counts as a failure, so the loop cannot spin.
        ok = n > 0;
        if (ok) done += static_cast<std::size_t>(n);
    }
    ok = ok && ::fsync(fd) == 0;
    // close runs even after an earlier failure, so the descriptor is not leaked; its result still
    // counts.
    ok = ::close(fd) == 0 && ok;
    // fsync comes before rename, so the path never names unsynced data. On failure the temporary
    // is removed and the old file stays whole.
    ok = ok && ::rename(tmp.c_str(), path.c_str()) == 0;
    if (!ok) {
        ::unlink(tmp.c_str());
        return false;
    }
    // The rename itself must reach the disk.
    const int dir = ::open(folderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // A folder that cannot be opened or synced does not fail the write, because the rename is
    // already done.
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

namespace {

// The n-th name of a kind: path + suffix, then path + suffix + "-2", "-3" ...
std::string asideName(const std::string& path, const char* suffix, int n) {
    std::string name = path;
    name += suffix;
    if (n > 1) name += '-' + std::to_string(n);
    return name;
}

// The bound on names tried, so a folder full of aside copies ends in failure instead of an endless
// search.
constexpr int kAsideNames = 10000;

// Gives `from` the first free name of the kind, replacing nothing: true when it has one.
bool moveToFreeName(const std::string& from, const std::string& path, const char* suffix, std::string& name) {
    for (int n = 1; n <= kAsideNames; ++n) {
        name = asideName(path, suffix, n);
        // RENAME_NOREPLACE gives EEXIST on a taken name, and the loop goes on to the next number.
        // EINVAL or ENOSYS means the file system or kernel lacks that kind of rename.
        if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, name.c_str(), RENAME_NOREPLACE) == 0) return true;
        if (errno == EEXIST) continue;
        if (errno != EINVAL && errno != ENOSYS) return false;
        // A file system without that rename: a second link fails as well on a name taken.
        if (::link(from.c_str(), name.c_str()) == 0) {
            ::unlink(from.c_str());
            return true;
        }
        if (errno != EEXIST) return false;
    }
    return false;
}

}  // namespace

std::string setStateFileAside(const std::string& path, const char* suffix) {
    std::string name;
    return moveToFreeName(path, path, suffix, name) ? name : std::string();
}

std::string keepStateCopy(const std::string& path, const char* suffix, const std::string& bytes) {
    // Written whole under a temporary name first, so no name of the kind ever holds half of it.
    const std::string tmp = path + ".tmp-aside";
    std::string name;
    if (!writeStateFile(tmp, bytes) || !moveToFreeName(tmp, path, suffix, name)) {
        ::unlink(tmp.c_str());
        return {};
    }
    return name;
}

void clearStateLeftovers(const std::string& path) {
    namespace fs = std::filesystem;
    const std::string prefix = fs::path(path).filename().string() + ".tmp-";
    std::error_code ec;
    std::vector<fs::path> cut;
    // Names are gathered before any removal, so the folder does not change during the iteration.
    // Errors land in ec and are ignored, so a missing folder removes nothing.
    for (const auto& entry : fs::directory_iterator(folderOf(path), ec))
        if (entry.path().filename().string().rfind(prefix, 0) == 0) cut.push_back(entry.path());
    for (const auto& file : cut) fs::remove(file, ec);
}

// thread_ is declared last, so every member is built before run() starts. An empty write falls
// back to writeStateFile.
StateWriter::StateWriter(std::string path, std::function<Snapshot()> snapshot, std::function<void()> restore,
                         Write write)
    : path_(std::move(path)),
      snapshot_(std::move(snapshot)),
      restore_(std::move(restore)),
      write_(write ? std::move(write) : Write(writeStateFile)),
      thread_([this] { run(); }) {}

StateWriter::~StateWriter() { close(); }

std::uint64_t StateWriter::changed() {
    std::lock_guard lock(mutex_);
    // Numbers start at 1, so 0 can mean "no change".
    const std::uint64_t n = ++counted_;
    wake_.notify_one();
    return n;
}

std::uint64_t StateWriter::counted() const {
    std::lock_guard lock(mutex_);
    return counted_;
}

std::uint64_t StateWriter::settled() const {
    std::lock_guard lock(mutex_);
    return done_;
}

// Change n is the range (n-1, n]. Change 0 is settled at once.
bool StateWriter::awaitWritten(std::uint64_t n) { return n == 0 || awaitWritten(n - 1, n); }

bool StateWriter::awaitWritten(std::uint64_t after, std::uint64_t upTo, const std::vector<std::string>& keys) {
    std::unique_lock lock(mutex_);
    written_.wait(lock, [&] { return done_ >= upTo || ended_; });
    if (done_ < upTo) return false;  // the writer ended before it
    for (const auto& [from, to] : failed_)
        if (from < upTo && to > after) return false;
    for (const auto& f : keyFailed_)
        if (f.after < upTo && f.upTo > after && std::find(keys.begin(), keys.end(), f.key) != keys.end()) return false;
    return true;
}

void StateWriter::fail(std::uint64_t upTo) {
    // fail settles (done_, upTo] as failed, and raising taken_ keeps run() from snapshotting those
    // changes again.
    if (upTo <= done_) return;
    failed_.emplace_back(done_, upTo);
    done_ = upTo;
    taken_ = std::max(taken_, upTo);
    written_.notify_all();
}

void StateWriter::failUnwritten() {
    std::lock_guard lock(mutex_);
    fail(counted_);
}

void StateWriter::failUnwrittenOf(const std::string& key) {
    std::lock_guard lock(mutex_);
    // This records (done_, counted_] for the key alone and leaves done_ alone, so the write under
    // way still settles those changes for other waiters.
    if (counted_ > done_) keyFailed_.push_back({key, done_, counted_});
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
        // A second caller waits for ended_ instead of joining the thread twice.
        if (closing_) {
            written_.wait(lock, [&] { return ended_; });
            return;
        }
        closing_ = true;
        wake_.notify_one();
    }
    // The thread returns only when counted_ equals taken_, so every change counted before closing
    // is snapshotted first.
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

bool StateWriter::awaitWritesUnderWay(double seconds) {
    const timespec pause{0, 10'000'000};
    // Polls every 10 ms. waited adds only the sleep time, so the real wait can run somewhat longer
    // than seconds.
    for (double waited = 0; writesUnderWay() > 0; waited += 0.01) {
        if (waited >= seconds) return false;
        ::nanosleep(&pause, nullptr);
    }
    return true;
}

void StateWriter::run() {
    // Quit signals are for the threads that look for them (kit/foundation/QuitWatch.h).
    kit::blockQuitSignals();
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [&] { return closing_ || counted_ > taken_; });
        // counted_ equals taken_ after the wake only when closing.
        if (counted_ == taken_) return;  // closing, and everything written
        // A snapshot that throws holds nothing: what was counted before it began fails.
        Snapshot snapshot{{}, counted_};
        ++g_writesUnderWay;
        // The lock is dropped because the snapshot takes the owner's lock, under which the owner
        // calls changed(), which takes mutex_. Holding both here would invert that order.
        lock.unlock();
        bool ok = false;
        try {
            snapshot = snapshot_();
            ok = write_(path_, snapshot.bytes);
        } catch (const std::exception&) {
            ok = false;
        }
        --g_writesUnderWay;
        lock.lock();
        const std::uint64_t upTo = snapshot.upTo;
        // taken_ rises to the snapshot's upTo, not to counted_, so changes counted during the
        // write wake the next pass.
        taken_ = std::max(taken_, upTo);
        if (!ok && !failing_) std::fprintf(stderr, "marvolt demo: cannot write %s\n", path_.c_str());
        // The message is printed once per run of failures, and failing_ is cleared by the next
        // success.
        failing_ = !ok;
        ++writes_;
        if (ok) {
            // max is used because a failUnwritten during the write may already have settled past
            // upTo.
            done_ = std::max(done_, upTo);
            written_.notify_all();
            continue;
        }
        if (restore_) {
            // The owner takes its state's lock, under which changes are counted: not this one.
            lock.unlock();
            try {
                restore_();
            } catch (const std::exception&) {
                // What it could not put back still fails below.
            }
            lock.lock();
        }
        // If restore already failed everything through counted_, done_ is past upTo and this call
        // returns at once.
        fail(upTo);
    }
}

}  // namespace standin
