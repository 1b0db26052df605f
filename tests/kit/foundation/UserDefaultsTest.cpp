/*
 * Checks kit::UserDefaults: typed reads with defaults, the replaceable standard store, and the
 * file-backed store in a folder. The file is defaults.json, written owner-only and with a
 * temporary file that is then renamed. A write-behind falls due one second after a change on the
 * current RunLoop, and synchronize or destruction writes at once. The tests also fix how a corrupt
 * file is moved aside, and that a file which cannot be read is never written over. A forked writer
 * killed mid-loop checks that the file on disk is always one whole generation.
 */
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "TempDir.h"
#include "kit/foundation/RunLoop.h"
#include "kit/foundation/UserDefaults.h"

namespace fs = std::filesystem;

namespace {

// Reads the file in binary mode, so the bytes are compared exactly as written.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Parses with exceptions off, so a bad or missing file gives a value that is not an object instead
// of throwing.
kit::Json readJson(const std::string& path) { return kit::Json::parse(readFile(path), nullptr, false); }

std::vector<std::string> filesIn(const std::string& dir) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
    // Sorted, because directory order is not fixed.
    std::sort(names.begin(), names.end());
    return names;
}

TEST(UserDefaultsValues, SetGetRemoveAndTypedReads) {
    // Built without a folder, so it stays in memory.
    kit::UserDefaults d;
    EXPECT_TRUE(d.get("missing").is_null());
    // A missing key reads as false, 0 or "".
    EXPECT_FALSE(d.boolForKey("networkStatus"));
    EXPECT_EQ(d.integerForKey("missing"), 0);
    EXPECT_EQ(d.textForKey("missing"), "");

    d.set("needTradePwd", true);
    d.set("info_version", 12);
    d.set("code", "0012");
    d.set("user", kit::Json{{"api_token", "t"}, {"cell", "13800000000"}});
    d.set("list", kit::Json::array({1, nullptr, kit::Json::array({nullptr})}));
    EXPECT_TRUE(d.boolForKey("needTradePwd"));
    EXPECT_EQ(d.get("info_version"), 12) << "a number stays a number";
    EXPECT_EQ(d.textForKey("info_version"), "12");
    // Text that holds a number is read as that number, so "0012" gives 12.
    EXPECT_EQ(d.integerForKey("code"), 12);
    // An object has no text form, so it reads as "".
    EXPECT_EQ(d.textForKey("user"), "");
    EXPECT_EQ(d.get("user")["cell"], "13800000000");
    EXPECT_EQ(d.get("list")[1], nullptr) << "nulls inside arrays are kept";
    // Keys come back in sorted order.
    EXPECT_EQ(d.allKeys(), (std::vector<std::string>{"code", "info_version", "list", "needTradePwd", "user"}));

    d.remove("user");
    d.set("code", nullptr);  // setting nothing removes
    EXPECT_FALSE(d.has("user"));
    EXPECT_FALSE(d.has("code"));
    // Five keys, less the one removed and the one set to null, leaves three.
    EXPECT_EQ(d.allKeys().size(), 3u);
}

TEST(UserDefaultsValues, StandardIsReplaceable) {
    auto mine = std::make_shared<kit::UserDefaults>();
    kit::UserDefaults::setStandard(mine);
    kit::UserDefaults::standard().set("k", 1);
    EXPECT_EQ(mine->get("k"), 1);
    kit::UserDefaults::setStandard(nullptr);
    // Passing null puts back a fresh in-memory store that knows nothing of "k".
    EXPECT_FALSE(kit::UserDefaults::standard().has("k"));
    EXPECT_TRUE(kit::UserDefaults::standard().isInMemory());
}

TEST(UserDefaultsFile, SynchronizeWritesAPrivateFileThatReloads) {
    TempDir dir;
    {
        kit::UserDefaults d(dir.path());
        d.set("user", kit::Json{{"nick", "张三"}});
        d.set("networkStatus", true);
        // The bytes that are not UTF-8 are written with U+FFFD in their place, which is what the
        // reload at the end reads.
        d.set("raw", std::string("a\xff"));  // bytes that are not UTF-8 must not fail the write
        EXPECT_TRUE(d.synchronize());
        struct stat st {};
        ASSERT_EQ(::stat(d.filePath().c_str(), &st), 0);
        // The file is owner-only: 0600.
        EXPECT_EQ(st.st_mode & 0777, 0600u);
        EXPECT_EQ(readJson(d.filePath())["user"]["nick"], "张三");
    }
    kit::UserDefaults again(dir.path());
    EXPECT_EQ(again.get("user")["nick"], "张三");
    EXPECT_TRUE(again.boolForKey("networkStatus"));
    EXPECT_EQ(again.textForKey("raw"), "a\uFFFD");
    // The write goes through a temporary file, and nothing but defaults.json may remain.
    EXPECT_EQ(filesIn(dir.path()), (std::vector<std::string>{"defaults.json"})) << "no temporary file left";
}

// The file is written from the texts kept per value: after any mix of sets, replacements
// and removals (also of values loaded from the file) it is exactly the store's object.
TEST(UserDefaultsFile, TheWrittenFileIsAlwaysTheWholeStore) {
    // Values loaded from the file are then changed, so both loaded and newly set values go through
    // each step.
    TempDir dir;
    {
        kit::UserDefaults d(dir.path());
        d.set("b", kit::Json{{"x", 1}});
        d.set("a\"quote", "引号");
        d.set("big", std::string(1 << 16, 'y'));
        ASSERT_TRUE(d.synchronize());
    }
    kit::UserDefaults d(dir.path());
    const std::vector<std::function<void()>> steps = {
        [&] { d.set("b", kit::Json::array({1, 2})); },
        [&] { d.remove("big"); },
        [&] { d.set("c", std::string("bad\xfe")); },
        [&] { d.set("a\"quote", nullptr); },
        [&] { EXPECT_FALSE(d.setIfNoLargerThan("d", std::string(100, 'z'), 50)); },
        [&] { EXPECT_TRUE(d.setIfNoLargerThan("d", "short", 50)); },
        [&] { d.set("big", 7); },
    };
    for (std::size_t i = 0; i < steps.size(); ++i) {
        SCOPED_TRACE(i);
        steps[i]();
        ASSERT_TRUE(d.synchronize());
        // After each step the file must equal the compact dump of the whole store, with bad bytes
        // replaced.
        EXPECT_EQ(readFile(d.filePath()), d.dictionary().dump(-1, ' ', false, kit::Json::error_handler_t::replace));
    }
    EXPECT_FALSE(d.has("a\"quote"));
    EXPECT_EQ(d.get("d"), "short");
}

// A synchronize with nothing changed since the last write leaves the file alone.
TEST(UserDefaultsFile, ASynchronizeWithNothingNewWritesNothing) {
    TempDir dir;
    kit::UserDefaults d(dir.path());
    d.set("k", 1);
    ASSERT_TRUE(d.synchronize());
    struct stat first {};
    ASSERT_EQ(::stat(d.filePath().c_str(), &first), 0);
    EXPECT_TRUE(d.synchronize());
    struct stat second {};
    ASSERT_EQ(::stat(d.filePath().c_str(), &second), 0);
    // Same inode: nothing new, so the file was not replaced.
    EXPECT_EQ(first.st_ino, second.st_ino) << "the file was replaced";
    fs::remove(d.filePath());
    EXPECT_TRUE(d.synchronize());
    // The file's presence is checked, not only whether anything changed, so a deleted file is
    // written again.
    EXPECT_EQ(readJson(d.filePath())["k"], 1) << "a file gone is written again";
}

TEST(UserDefaultsFile, UnsynchronisedWriteReachesTheFileWithinASecond) {
    TempDir dir;
    // The store created after this loop schedules its write-behind on it.
    kit::RunLoop loop(std::make_shared<kit::ManualClock>());
    kit::UserDefaults d(dir.path());
    const std::string path = dir.file("defaults.json");
    d.set("commission", kit::Json{{"rate", "0.0003"}});
    d.set("other", 1);
    // Setting writes nothing yet.
    EXPECT_FALSE(fs::exists(path));
    loop.advance(0.9);
    EXPECT_FALSE(fs::exists(path));
    // At one second the two sets are written together by a single task, and that task then leaves
    // the loop.
    loop.advance(0.1);
    ASSERT_TRUE(fs::exists(path));
    EXPECT_EQ(readJson(path)["commission"]["rate"], "0.0003");
    EXPECT_EQ(readJson(path)["other"], 1);
    EXPECT_EQ(loop.pendingCount(), 0u);

    d.set("later", true);
    // synchronize also removes the pending write-behind, so the loop ends empty.
    d.synchronize();  // writes at once and drops the pending write-behind
    EXPECT_EQ(readJson(path)["later"], true);
    EXPECT_EQ(loop.pendingCount(), 0u);
}

TEST(UserDefaultsFile, DestructionWritesWhatIsPending) {
    TempDir dir;
    kit::RunLoop loop(std::make_shared<kit::ManualClock>());
    {
        kit::UserDefaults d(dir.path());
        d.set("k", "v");
    }
    EXPECT_EQ(readJson(dir.file("defaults.json"))["k"], "v");
    // The destroyed store took its write-behind with it, so advancing afterwards runs nothing of
    // it.
    EXPECT_EQ(loop.pendingCount(), 0u) << "the write-behind goes with its store";
    loop.advance(2.0);
}

TEST(UserDefaultsFile, WritesAgainAfterItsLoopWasReplaced) {
    TempDir dir;
    kit::UserDefaults d(dir.path());
    {
        kit::RunLoop first(std::make_shared<kit::ManualClock>());
        // The write scheduled here dies with the first loop.
        d.set("a", 1);
    }
    kit::RunLoop second(std::make_shared<kit::ManualClock>());
    d.set("b", 2);
    // The next change schedules again on the loop now in use.
    second.advance(1.0);
    EXPECT_EQ(readJson(dir.file("defaults.json"))["b"], 2);
}

TEST(UserDefaultsFile, CorruptFileIsMovedAsideAndTheStoreStartsEmpty) {
    // A cut-off object, an array where an object must be, bytes that are not text, and an empty
    // file: each counts as corrupt.
    const std::vector<std::string> bad = {"{\"user\": {\"api_tok", "[1,2,3]", "\xff\xfe garbage", ""};
    for (const auto& content : bad) {
        TempDir dir;
        std::ofstream(dir.file("defaults.json"), std::ios::binary) << content;
        kit::UserDefaults d(dir.path());
        EXPECT_TRUE(d.allKeys().empty());
        ASSERT_FALSE(d.movedAsidePath().empty()) << content;
        EXPECT_EQ(readFile(d.movedAsidePath()), content);
        // The moved-aside name starts with defaults.json.corrupt-, and its content is unchanged.
        EXPECT_EQ(fs::path(d.movedAsidePath()).filename().string().rfind("defaults.json.corrupt-", 0), 0u);
        EXPECT_FALSE(fs::exists(dir.file("defaults.json")));
        d.set("k", 1);
        EXPECT_TRUE(d.synchronize());
        // With the bad file out of the way, the store writes normally again.
        EXPECT_EQ(readJson(dir.file("defaults.json"))["k"], 1);
    }
}

// A file that is there and cannot be read (another user's, a folder in its
// place) is not taken for a corrupt one: it stays where it is, and the store
// never writes over it, so whoever made it so can mend it and find it whole.
TEST(UserDefaultsFile, AFileThatCannotBeReadIsLeftAsItIsAndNeverWrittenOver) {
    const struct {
        const char* what;
        std::function<void(const std::string&)> make;
        int error;
    } cases[] = {
        {"its user may not read it",
         [](const std::string& file) {
             std::ofstream(file) << R"({"user": 1})";
             fs::permissions(file, fs::perms::none);
         },
         EACCES},
        {"a folder in its place", [](const std::string& file) { fs::create_directories(file + "/inside"); }, EISDIR},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        c.make(dir.file("defaults.json"));
        // As root, reading rights are dropped for the scope, so that the mode-none file really
        // cannot be read.
        const WithoutReadingRights asAnyUser;
        // Where the rights cannot be dropped, the permission case proves nothing and is skipped.
        if (c.error == EACCES && !asAnyUser.binds()) continue;
        kit::UserDefaults d(dir.path());
        // readError reports the errno of the failed read.
        EXPECT_EQ(d.readError(), c.error);
        EXPECT_TRUE(d.movedAsidePath().empty());
        d.set("k", 1);
        // With the file unread, synchronize refuses to write, and the folder holds nothing but the
        // original.
        EXPECT_FALSE(d.synchronize());
        EXPECT_EQ(filesIn(dir.path()), std::vector<std::string>{"defaults.json"});
    }
}

TEST(UserDefaultsFile, StaleTemporaryFilesAreCleared) {
    TempDir dir;
    std::ofstream(dir.file("defaults.json.tmp-abc123")) << "{\"half";
    kit::UserDefaults d(dir.path());
    // The leftover temporary file is removed when the store opens, and nothing else is written
    // until something is set.
    EXPECT_TRUE(filesIn(dir.path()).empty());
}

// A writer killed at any moment leaves the old or the new file, never a torn one.
TEST(UserDefaultsFile, KilledWriterLeavesOneWholeGeneration) {
    TempDir dir;
    for (int round = 0; round < 6; ++round) {
        int ready[2];
        ASSERT_EQ(::pipe(ready), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(ready[0]);
            kit::UserDefaults d(dir.path());
            // The payload grows by 500 bytes each round, so that the kill lands at different
            // points of differently sized writes.
            const std::string payload(4000 + 500 * round, 'x');
            for (long long gen = 1;; ++gen) {
                // Three keys that must always agree within one file.
                d.set("a", gen);
                d.set("b", payload + std::to_string(gen));
                d.set("c", kit::Json{{"gen", gen}, {"list", {gen, nullptr}}});
                d.synchronize();
                // A byte is sent after every fourth generation, once that generation has been
                // synchronized.
                if (gen % 4 == 0) {
                    const char c = 'g';
                    if (::write(ready[1], &c, 1) != 1) ::_exit(3);
                }
            }
        }
        ::close(ready[1]);
        // Let the writer finish a varying number of generations, then kill it mid-loop.
        char c;
        // 2 + 3*round bytes are waited for, so the file holds at least generation 4 × that count:
        // 8 in round 0, 68 in round 5.
        for (int i = 0; i < 2 + round * 3; ++i) ASSERT_EQ(::read(ready[0], &c, 1), 1);
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        ::close(ready[0]);
        ASSERT_TRUE(WIFSIGNALED(status));

        const kit::Json j = readJson(dir.file("defaults.json"));
        ASSERT_TRUE(j.is_object()) << "round " << round;
        // Only the lower bound is known, because the writer may have gone further before the kill.
        const long long gen = j["a"].get<long long>();
        EXPECT_GE(gen, 8) << "two signals were read";
        EXPECT_EQ(j["c"]["gen"], gen);
        const std::string b = j["b"].get<std::string>();
        // The digits after the run of x in b must name the same generation as a and c.
        EXPECT_EQ(b.substr(b.find_first_not_of('x')), std::to_string(gen));

        kit::UserDefaults reopened(dir.path());
        // A reopened store must find the file whole: nothing moved aside, and the same generation.
        EXPECT_TRUE(reopened.movedAsidePath().empty());
        EXPECT_EQ(reopened.integerForKey("a"), gen);
    }
}

}  // namespace
