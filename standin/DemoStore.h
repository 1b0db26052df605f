#pragma once
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

namespace standin {

// The demo service's own file beside the application's data: read whole, and
// replaced atomically (a temporary file written, synced and renamed over it,
// mode 0600), so a crash leaves the old state or the new, never half of one.
std::optional<std::string> readStateFile(const std::string& path);  // nullopt when missing or unreadable
bool writeStateFile(const std::string& path, const std::string& bytes);
// Moves a file that cannot be used aside (path + suffix) so a fresh start does not lose it.
void setStateFileAside(const std::string& path, const char* suffix = ".corrupt");
// Removes the temporary files an interrupted write left beside the file (path + ".tmp-*").
void clearStateLeftovers(const std::string& path);

// Writes a state file behind the changes, on a thread of its own: changed()
// counts a change already made, the thread takes a snapshot and writes it,
// and one write carries every change counted before its snapshot was taken;
// changes counted while a write is under way go in the next one together. A
// change counted is never left unwritten: close() lets the write under way
// finish, however long it takes, and writes once more when anything was
// counted after its snapshot.
class StateWriter {
public:
    // `snapshot` runs on the writer's thread and returns the file's bytes; it
    // takes whatever locks the state needs (never while its owner waits here).
    // `prepare`, when given, runs first on that thread, before any write: work
    // a snapshot can reuse, given up when the writer closes.
    using Prepare = std::function<void(const std::function<bool()>& closing)>;
    StateWriter(std::string path, std::function<std::string()> snapshot, Prepare prepare = {});
    ~StateWriter();
    StateWriter(const StateWriter&) = delete;
    StateWriter& operator=(const StateWriter&) = delete;

    // Counts a change made before the call; returns its number.
    std::uint64_t changed();
    // Returns once change `n` is in a write that has ended.
    void awaitWritten(std::uint64_t n);
    // Every change counted so far written.
    void flush();
    // Writes what is left and ends the thread. Changes counted later are not written.
    void close();
    // How many writes were made, failed ones included (tests).
    std::uint64_t writes() const;
    // Writes under way in the process, of every writer (lock-free).
    static int writesUnderWay();
    // Returns once no writer is writing: what a process about to be cut short
    // waits for. Safe in a quit signal's handler (it polls, and sleeps between);
    // the writers' threads take no quit signal themselves.
    static void awaitWritesUnderWay();

private:
    void run();

    const std::string path_;
    const std::function<std::string()> snapshot_;
    const Prepare prepare_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;      // the thread: something to write, or the end
    std::condition_variable written_;   // the waiters: a write ended
    std::uint64_t counted_ = 0;         // changes counted
    std::uint64_t taken_ = 0;           // counted before the latest snapshot began
    std::uint64_t done_ = 0;            // counted before the latest write that ended
    std::uint64_t writes_ = 0;
    bool closing_ = false;
    bool ended_ = false;                // the thread is gone
    bool failing_ = false;              // the last write failed (said once)
    std::thread thread_;
};

}  // namespace standin
