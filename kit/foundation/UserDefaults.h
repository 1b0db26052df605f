#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "kit/foundation/Json.h"

namespace kit {

// The user-defaults store: JSON values by key, kept in `defaults.json` of a folder
// (mode 0600, replaced atomically) or only in memory. Reads see writes at once; an
// unsynchronised write reaches the file within a second (a write-behind on the run
// loop) and at destruction at the latest. Main thread only. Each value is kept
// serialised as well, made when it is set: a write joins the texts, so its cost
// does not include re-serialising values that did not change.
class UserDefaults {
public:
    UserDefaults();                                 // in memory, never written
    // File-backed, in `fileName` of `folder` (created 0700).
    explicit UserDefaults(const std::string& folder, std::string fileName = kFileName);
    ~UserDefaults();
    UserDefaults(const UserDefaults&) = delete;
    UserDefaults& operator=(const UserDefaults&) = delete;

    static constexpr const char* kFileName = "defaults.json";

    static UserDefaults& standard();                // the process's store (in memory until set)
    static std::shared_ptr<UserDefaults> standardPtr();
    static void setStandard(std::shared_ptr<UserDefaults> store);  // nullptr -> a fresh in-memory store

    void set(const std::string& key, Json value);   // null or absent removes the key
    // Sets the value only if its serialised text has at most maxBytes; whether it was set.
    bool setIfNoLargerThan(const std::string& key, Json value, std::size_t maxBytes);
    Json get(const std::string& key) const;         // absent -> null
    bool has(const std::string& key) const;
    bool boolForKey(const std::string& key) const;  // boolValue; absent -> false
    long long integerForKey(const std::string& key) const;
    double doubleForKey(const std::string& key) const;
    std::string textForKey(const std::string& key) const;  // text or number as text; else ""
    void remove(const std::string& key);
    std::vector<std::string> allKeys() const;       // sorted
    const Json& dictionary() const { return values_; }
    // Writes now, unless nothing changed since the last write; false when the file could not be written.
    bool synchronize();
    // Writes what changed, without touching the run loop: the end a quit
    // watch does on its own thread while the main thread is held where it
    // touches no settings (kit/foundation/QuitWatch.h).
    bool writeNow();

    bool isInMemory() const { return folder_.empty(); }
    std::string filePath() const;                   // "" in memory
    // Where a corrupt file found at start was moved, else "".
    const std::string& movedAsidePath() const { return movedAside_; }
    // Why the file, there at start, could not be read (errno; 0 when it was, or
    // was not there). Such a file is neither moved nor written over.
    int readError() const { return readError_; }

private:
    void load();
    void changed();
    bool writeFile();

    std::string folder_;
    std::string fileName_ = kFileName;
    std::string movedAside_;
    int readError_ = 0;
    Json values_ = Json::object();
    // Stores a value set with its serialised text (unused in memory).
    void keep(const std::string& key, Json value, std::string text);
    std::map<std::string, std::string> texts_;  // the serialised form of each value
    bool dirty_ = false;
    struct WriteBehind;
    std::shared_ptr<WriteBehind> writeBehind_;
};

}  // namespace kit
