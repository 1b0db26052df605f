#pragma once
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace standin {

// The demo service's own file beside the application's data: read whole, and
// replaced atomically (a temporary file written, synced and renamed over it,
// mode 0600), so a crash leaves the old state or the new, never half of one.
// nullopt when missing or unreadable; `error` then says why (ENOENT: missing;
// EISDIR: a folder in its place; EINVAL: something else that is no file).
std::optional<std::string> readStateFile(const std::string& path, int* error = nullptr);

// The file is there and cannot be read (no permission, a folder in its
// place): the service does not start, and nothing of the folder is touched.
class StateFileError : public std::runtime_error {
public:
    StateFileError(const std::string& path, int error);
    const std::string& path() const { return path_; }
    int error() const { return error_; }  // errno

private:
    std::string path_;
    int error_;
};
bool writeStateFile(const std::string& path, const std::string& bytes);
// Moves a file that cannot be used aside so a fresh start does not lose it:
// to path + suffix, or, when that is taken, path + suffix + "-2", "-3" ...; a
// file kept aside earlier is never replaced. Returns the name it went to ("" when it could not be kept).
std::string setStateFileAside(const std::string& path, const char* suffix = ".corrupt");
// Keeps `bytes` beside the file under the first free name of the same kind.
std::string keepStateCopy(const std::string& path, const char* suffix, const std::string& bytes);
// Removes the temporary files an interrupted write left beside the file (path + ".tmp-*").
void clearStateLeftovers(const std::string& path);

// Writes a state file behind the changes, on a thread of its own: changed()
// counts a change already made, the thread takes a snapshot and writes it,
// and one write carries exactly the changes its snapshot holds: the owner
// counts its changes under the lock its snapshot copies the state under, and
// reads counted() there. Changes counted after that copy go in the next write
// together. A change counted is never left unwritten: close() lets the write
// under way finish, however long it takes, and writes once more when anything
// was counted after its snapshot.
//
// A write that fails fails its changes: nobody is told they are written.
// Given `restore`, the writer calls it after a failed write; it puts the state
// back as the file holds it and calls failUnwritten() under the lock that
// counts changes, so every change made on top of the lost ones fails with them.
//
// The owner may fail the changes of one key alone (an account the snapshot
// could not write, put back as the file holds it): those waiting with that
// key fail, the others are told their changes are written.
class StateWriter {
public:
    // The file's bytes, and the changes they hold: counted() as read under
    // the lock the state was copied under.
    struct Snapshot {
        std::string bytes;
        std::uint64_t upTo = 0;
    };
    // Puts the bytes in the file; false when they are not there.
    using Write = std::function<bool(const std::string& path, const std::string& bytes)>;
    // `snapshot` runs on the writer's thread; it takes whatever locks the
    // state needs (never while its owner waits here). `write` is
    // writeStateFile unless given (tests give one that fails).
    StateWriter(std::string path, std::function<Snapshot()> snapshot, std::function<void()> restore = {},
                Write write = {});
    ~StateWriter();
    StateWriter(const StateWriter&) = delete;
    StateWriter& operator=(const StateWriter&) = delete;

    // Counts a change made before the call; returns its number.
    std::uint64_t changed();
    // Changes counted so far, and those settled: written, or failed.
    std::uint64_t counted() const;
    std::uint64_t settled() const;
    // Returns once change `n` is settled: true when it is in a write that succeeded.
    bool awaitWritten(std::uint64_t n);
    // Returns once the changes after `after` up to `upTo` are settled: true when none of them failed,
    // neither in a failed write nor as the changes of one of `keys`.
    bool awaitWritten(std::uint64_t after, std::uint64_t upTo, const std::vector<std::string>& keys = {});
    // Every change counted and not yet written fails (restore's part, under the lock that counts changes).
    void failUnwritten();
    // The changes of `key` not yet settled fail, and only for those waiting with that key (under the
    // lock that counts changes, once the owner has put that key's state back as the file holds it).
    void failUnwrittenOf(const std::string& key);
    // Every change counted so far written.
    void flush();
    // Writes what is left and ends the thread. Changes counted later are not written.
    void close();
    // How many writes were made, failed ones included (tests).
    std::uint64_t writes() const;
    // Writes under way in the process, of every writer (lock-free).
    static int writesUnderWay();
    // Returns once no writer is writing, or after `seconds` (false): what a
    // process about to be cut short waits for. Safe in a quit signal's handler
    // (it polls, and sleeps between); the writers' threads take no quit signal themselves.
    static bool awaitWritesUnderWay(double seconds);

private:
    void run();
    void fail(std::uint64_t upTo);  // mutex_ held

    const std::string path_;
    const std::function<Snapshot()> snapshot_;
    const std::function<void()> restore_;
    const Write write_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;      // the thread: something to write, or the end
    std::condition_variable written_;   // the waiters: a write ended
    std::uint64_t counted_ = 0;         // changes counted
    std::uint64_t taken_ = 0;           // held by the latest snapshot, or failed
    std::uint64_t done_ = 0;            // settled: written, or failed
    std::vector<std::pair<std::uint64_t, std::uint64_t>> failed_;  // failed changes: after first, up to second
    struct KeyFailed {
        std::string key;
        std::uint64_t after, upTo;
    };
    std::vector<KeyFailed> keyFailed_;  // failed for that key alone
    std::uint64_t writes_ = 0;
    bool closing_ = false;
    bool ended_ = false;                // the thread is gone
    bool failing_ = false;              // the last write failed (said once)
    std::thread thread_;
};

}  // namespace standin
