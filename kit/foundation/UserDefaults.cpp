/*
 * A persistent key-value store backed by one JSON object file. Each value is kept in values_ and,
 * for file-backed stores, also as its serialised text in texts_, so a write concatenates cached
 * texts instead of re-dumping every value. Changes mark the store dirty and schedule one
 * write-behind task a second later on the current run loop; synchronize and the destructor write
 * at once. Writes go to a temporary file that is synced and renamed over the target, and
 * temporaries left by an earlier interrupted write are removed on construction.
 */
#include "kit/foundation/UserDefaults.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <ctime>
#include <dirent.h>

#include "kit/foundation/Paths.h"
#include "kit/foundation/RunLoop.h"
#include "kit/foundation/Values.h"

namespace kit {

namespace {

constexpr const char* kTempSuffix = ".tmp-";
constexpr double kWriteBehindSeconds = 1.0;

// Strings that are not valid UTF-8 are stored with replacement characters rather than lost.
std::string serialised(const Json& value) { return value.dump(-1, ' ', false, Json::error_handler_t::replace); }

std::shared_ptr<UserDefaults>& standardSlot() {
    // Function-local static; standardPtr fills it on first use with a default-constructed store,
    // which has no folder and so no file path.
    static std::shared_ptr<UserDefaults> slot;
    return slot;
}

bool writeAll(int fd, const std::string& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        // write may accept fewer bytes than asked; the loop continues from where it stopped and
        // retries calls interrupted by a signal.
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// False with `error` the reason when the file cannot be read (ENOENT: it is not there).
bool readAll(const std::string& path, std::string& out, int& error) {
    error = 0;
    // O_NONBLOCK keeps the open from hanging when a FIFO stands where the file should be.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        error = errno;
        return false;
    }
    char buf[65536];
    bool ok = true;
    for (;;) {
        // A directory in the file's place opens but fails here, so load sees a read error rather
        // than ENOENT.
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR) continue;
            error = errno;
            ok = false;
            break;
        }
        if (n == 0) break;
        out.append(buf, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return ok;
}

// Temporary files left by a writer that died before its rename.
void removeStaleTemps(const std::string& folder, const std::string& fileName) {
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return;
    const std::string prefix = fileName + kTempSuffix;
    while (dirent* e = ::readdir(dir)) {
        const std::string name = e->d_name;
        // Names shorter than the prefix fail the compare and are kept.
        if (name.compare(0, prefix.size(), prefix) == 0) ::unlink((folder + "/" + name).c_str());
    }
    ::closedir(dir);
}

}  // namespace

// The pending write-behind: the loop's task holds it weakly, so a store that is
// gone (or a loop that is gone) leaves nothing dangling.
struct UserDefaults::WriteBehind {
    // Back-pointer to the store, which alone owns this object through writeBehind_.
    UserDefaults* owner;
    std::weak_ptr<const void> loopLife;
    RunLoop* loop = nullptr;
    TaskId task = 0;

    // The loop's life token is checked before loop is touched, so a destroyed loop counts as not
    // scheduled.
    bool scheduled() const { return task != 0 && !loopLife.expired() && loop->isPending(task); }
    void cancel() {
        if (scheduled()) loop->cancel(task);
        // task is reset even when nothing was pending, so the next change schedules afresh.
        task = 0;
    }
};

UserDefaults::UserDefaults() : writeBehind_(std::make_shared<WriteBehind>(WriteBehind{this, {}, nullptr, 0})) {}

UserDefaults::UserDefaults(const std::string& folder, std::string fileName) : UserDefaults() {
    // An empty folder becomes the working directory, so a file-backed store always has a file
    // path.
    folder_ = folder.empty() ? std::string(".") : folder;
    fileName_ = std::move(fileName);
    ensureDirectory(folder_);
    // Only this file name's temporaries are cleared, and before load reads the file.
    removeStaleTemps(folder_, fileName_);
    load();
}

UserDefaults::~UserDefaults() {
    writeBehind_->cancel();
    // Cancelling first means the pending write runs here rather than later from the loop; a failed
    // write is not reported.
    if (dirty_) writeFile();
}

std::string UserDefaults::filePath() const { return folder_.empty() ? std::string() : folder_ + "/" + fileName_; }

void UserDefaults::load() {
    const std::string path = filePath();
    std::string bytes;
    int error = 0;
    const bool ok = readAll(path, bytes, error);
    // A missing file is not an error: the store starts with values_ as constructed.
    if (error == ENOENT) return;
    // There and not to be read (another user's, a folder in its place): left
    // as it is for whoever made it so, and never written over from here.
    if (!ok) {
        readError_ = error ? error : EIO;
        return;
    }
    Json parsed = Json::parse(bytes, nullptr, false);
    if (!parsed.is_discarded() && parsed.is_object()) {
        values_ = std::move(parsed);
        // texts_ is seeded from the loaded values, so an unchanged key is written back in the same
        // serialised form.
        for (auto it = values_.begin(); it != values_.end(); ++it) texts_[it.key()] = serialised(*it);
        return;
    }
    // Not a JSON object: keep it for inspection and start empty.
    std::string aside = path + ".corrupt-" + std::to_string(static_cast<long long>(std::time(nullptr)));
    // Timestamped names collide when two corrupt files are set aside in the same second; a counter
    // suffix is added until the name is free.
    for (int n = 1; ::access(aside.c_str(), F_OK) == 0; ++n)
        aside = path + ".corrupt-" + std::to_string(static_cast<long long>(std::time(nullptr))) + "-" +
                std::to_string(n);
    if (::rename(path.c_str(), aside.c_str()) == 0) movedAside_ = aside;
    else ::unlink(path.c_str());
    values_ = Json::object();
}

UserDefaults& UserDefaults::standard() { return *standardPtr(); }

std::shared_ptr<UserDefaults> UserDefaults::standardPtr() {
    auto& slot = standardSlot();
    if (!slot) slot = std::make_shared<UserDefaults>();
    return slot;
}

void UserDefaults::setStandard(std::shared_ptr<UserDefaults> store) { standardSlot() = std::move(store); }

void UserDefaults::set(const std::string& key, Json value) {
    // Storing null or a discarded value removes the key instead.
    if (value.is_null() || value.is_discarded()) {
        remove(key);
        return;
    }
    // In-memory stores skip serialisation, and their texts_ stays empty.
    std::string text = isInMemory() ? std::string() : serialised(value);
    keep(key, std::move(value), std::move(text));
}

bool UserDefaults::setIfNoLargerThan(const std::string& key, Json value, std::size_t maxBytes) {
    if (value.is_null() || value.is_discarded()) {
        remove(key);
        return true;
    }
    // The limit applies to the serialised text even for in-memory stores: with maxBytes 3, "abc"
    // serialises to 5 bytes and is rejected, keeping the old value.
    std::string text = serialised(value);
    if (text.size() > maxBytes) return false;
    keep(key, std::move(value), isInMemory() ? std::string() : std::move(text));
    return true;
}

void UserDefaults::keep(const std::string& key, Json value, std::string text) {
    // The text is stored before the value, so writeFile finds a cached text for the key it
    // iterates.
    if (!isInMemory()) texts_[key] = std::move(text);
    values_[key] = std::move(value);
    changed();
}

Json UserDefaults::get(const std::string& key) const {
    auto it = values_.find(key);
    return it == values_.end() ? Json() : *it;
}

bool UserDefaults::has(const std::string& key) const { return values_.contains(key); }

bool UserDefaults::boolForKey(const std::string& key) const { return boolValue(get(key)); }

long long UserDefaults::integerForKey(const std::string& key) const { return integerValue(get(key)); }

double UserDefaults::doubleForKey(const std::string& key) const { return doubleValue(get(key)); }

std::string UserDefaults::textForKey(const std::string& key) const {
    const Json v = get(key);
    // Booleans, arrays and objects read as empty text; strings and numbers go through textOfValue.
    return v.is_string() || v.is_number() ? textOfValue(v) : std::string();
}

void UserDefaults::remove(const std::string& key) {
    texts_.erase(key);
    // changed() runs only when a key was actually erased, so removing a missing key schedules no
    // write.
    if (values_.erase(key) > 0) changed();
}

std::vector<std::string> UserDefaults::allKeys() const {
    std::vector<std::string> keys;
    keys.reserve(values_.size());
    for (auto it = values_.begin(); it != values_.end(); ++it) keys.push_back(it.key());
    return keys;
}

bool UserDefaults::synchronize() {
    writeBehind_->cancel();
    return writeNow();
}

bool UserDefaults::writeNow() {
    // Nothing changed since the last write: the file already says it all.
    if (!dirty_ && !isInMemory() && ::access(filePath().c_str(), F_OK) == 0) return true;
    return writeFile();
}

void UserDefaults::changed() {
    if (isInMemory()) return;
    dirty_ = true;
    // One write-behind at a time: later changes within the second ride on the pending task.
    // Without a run loop only dirty_ is set, and the write waits for synchronize or destruction.
    if (writeBehind_->scheduled() || !RunLoop::hasMain()) return;
    RunLoop& loop = RunLoop::main();
    writeBehind_->loop = &loop;
    writeBehind_->loopLife = loop.lifeToken();
    std::weak_ptr<WriteBehind> weak = writeBehind_;
    // The closure holds the WriteBehind weakly, so a task that outlives the store finds nothing
    // and does nothing.
    writeBehind_->task = loop.postDelayed(kWriteBehindSeconds, [weak] {
        if (auto wb = weak.lock()) {
            wb->task = 0;
            if (wb->owner->dirty_) wb->owner->writeFile();
        }
    });
}

bool UserDefaults::writeFile() {
    if (isInMemory()) {
        dirty_ = false;
        return true;
    }
    // An existing file that could not be read blocks every write, so it is never replaced.
    if (readError_) return false;
    ensureDirectory(folder_);
    const std::string path = filePath();
    std::string tmpl = folder_ + "/" + fileName_ + kTempSuffix + "XXXXXX";
    // mkostemp fills in the XXXXXX in place, so tmpl then names the created file for rename and
    // unlink.
    const int fd = ::mkostemp(tmpl.data(), O_CLOEXEC);
    if (fd < 0) return false;
    // The object as dump() writes it, from the texts kept since each value was set.
    std::size_t size = 2;
    // Eight extra bytes per entry cover the key's quotes, colon and comma; the total only sizes
    // the reserve.
    for (const auto& [key, text] : texts_) size += key.size() + text.size() + 8;
    std::string bytes;
    bytes.reserve(size);
    bytes.push_back('{');
    for (auto it = values_.begin(); it != values_.end(); ++it) {
        if (bytes.size() > 1) bytes.push_back(',');
        // Keys go through Json so that quotes and control characters in them are escaped.
        bytes += serialised(Json(it.key()));
        bytes.push_back(':');
        auto text = texts_.find(it.key());
        // A key with no cached text is serialised now and cached for later writes.
        if (text == texts_.end()) text = texts_.emplace(it.key(), serialised(*it)).first;
        bytes += text->second;
    }
    bytes.push_back('}');
    // Permissions are narrowed before any data is written, and the data is synced before the
    // rename, so the name never points at a partly written file.
    bool ok = ::fchmod(fd, 0600) == 0 && writeAll(fd, bytes) && ::fsync(fd) == 0;
    // close always runs, and its failure fails the write too.
    ok = (::close(fd) == 0) && ok;
    if (ok) ok = ::rename(tmpl.c_str(), path.c_str()) == 0;
    // On any failure the temporary is removed, the target file is untouched and dirty_ stays set.
    if (!ok) {
        ::unlink(tmpl.c_str());
        return false;
    }
    // The rename itself must reach the disk.
    const int dfd = ::open(folder_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
    // dirty_ is cleared only once the new file is in place.
    dirty_ = false;
    return true;
}

}  // namespace kit
