/*
 * Checks three process-wide helpers: the general pasteboard and its optional mirror, the bundle's
 * info values and resource lookup, and the per-user data folders. Each test changes state shared
 * by the whole process (the pasteboard singleton, the resource folder, HOME and XDG_DATA_HOME), so
 * each one puts that state back before it ends.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>

#include "TempDir.h"
#include "kit/foundation/Bundle.h"
#include "kit/foundation/Pasteboard.h"
#include "kit/foundation/Paths.h"

namespace {

// Gives the permission bits only, for comparison with 0700. If stat fails, the zeroed struct gives
// 0, which fails those checks.
unsigned modeOf(const std::string& path) {
    struct stat st {};
    ::stat(path.c_str(), &st);
    return st.st_mode & 0777;
}

TEST(Pasteboard, KeepsTextAndIgnoresOtherValues) {
    kit::Pasteboard& board = kit::Pasteboard::general();
    std::string mirrored;
    board.setMirror({.write = [&](const std::string& s) { mirrored = s; }, .read = nullptr});
    board.setString(std::string("ABC123"));
    // Values that are not text are dropped: null, a number and an object each leave "ABC123" in
    // place, and none of them reaches the mirror.
    board.setString(kit::Json(nullptr));
    board.setString(kit::Json(5));
    board.setString(kit::Json::object());
    ASSERT_TRUE(board.string().has_value());
    EXPECT_EQ(*board.string(), "ABC123");
    EXPECT_EQ(mirrored, "ABC123");
    board.setString(kit::Json("复制成功"));
    EXPECT_EQ(*board.string(), "复制成功");
    board.setMirror({});
    board.clear();
    EXPECT_FALSE(board.string().has_value());
}

TEST(Pasteboard, AMirrorReadsWhatTheDesktopClipboardHoldsNow) {
    kit::Pasteboard& board = kit::Pasteboard::general();
    std::optional<std::string> desktop;
    // While a mirror with a read is set, string() asks it on each call, so text copied elsewhere
    // wins over what was last set here.
    board.setMirror({.write = [&](const std::string& s) { desktop = s; }, .read = [&] { return desktop; }});
    board.setString(std::string("ours"));
    EXPECT_EQ(board.string().value_or(""), "ours");
    desktop = "copied elsewhere";
    EXPECT_EQ(board.string().value_or(""), "copied elsewhere");
    // With the mirror removed, the board's own copy from setString comes back.
    board.setMirror({});
    EXPECT_EQ(board.string().value_or(""), "ours");
    board.clear();
}

TEST(Bundle, VersionAndResources) {
    EXPECT_FALSE(kit::Bundle::version().empty());
    // version() is the CFBundleVersion entry. An unknown key reads as null, not as an empty
    // string.
    EXPECT_EQ(kit::Bundle::infoValue("CFBundleVersion"), kit::Bundle::version());
    EXPECT_TRUE(kit::Bundle::infoValue("Nope").is_null());

    TempDir dir;
    std::filesystem::create_directories(dir.file("data"));
    std::ofstream(dir.file("data/HotCities.json")) << R"(["北京","上海"])";
    std::ofstream(dir.file("Broken.json")) << "{";
    std::ofstream(dir.file("top.txt")) << "x";
    kit::Bundle::setResourceDir(dir.path());
    EXPECT_EQ(kit::Bundle::pathForResource("top", "txt"), dir.file("top.txt"));
    // Lookup goes below the top folder: HotCities.json is found in data/ by its name and type
    // alone.
    EXPECT_EQ(kit::Bundle::pathForResource("HotCities", "json"), dir.file("data/HotCities.json"));
    EXPECT_EQ(kit::Bundle::pathForResource("Missing", "json"), "");
    // A name that climbs out of the resource folder is refused like a missing file.
    EXPECT_EQ(kit::Bundle::pathForResource("../etc/passwd", ""), "");
    // loadJson adds the json type itself. An unparseable file and an absent file both come back
    // null.
    EXPECT_EQ(kit::Bundle::loadJson("HotCities")[1], "上海");
    EXPECT_TRUE(kit::Bundle::loadJson("Broken").is_null());
    EXPECT_TRUE(kit::Bundle::loadJson("Missing").is_null());

    // With no folder set, the variable is consulted, and unsetting it changes the answer at once.
    kit::Bundle::setResourceDir("");
    ::setenv("MARVOLT_RESOURCE_DIR", dir.path().c_str(), 1);
    EXPECT_EQ(kit::Bundle::resourceDir(), dir.path());
    ::unsetenv("MARVOLT_RESOURCE_DIR");
    EXPECT_NE(kit::Bundle::resourceDir(), dir.path());
}

TEST(Paths, DataFolderOrderAndPrivateModes) {
    TempDir dir;
    const char* oldHome = std::getenv("HOME");
    const std::string savedHome = oldHome ? oldHome : "";
    ::setenv("HOME", dir.file("home").c_str(), 1);
    ::unsetenv("XDG_DATA_HOME");
    kit::Paths::setHome("");
    // With no explicit home and no XDG_DATA_HOME, the folder is HOME/.local/share/marvolt.
    EXPECT_EQ(kit::Paths::dataDir(), dir.file("home/.local/share/marvolt"));

    ::setenv("XDG_DATA_HOME", dir.file("xdg").c_str(), 1);
    EXPECT_EQ(kit::Paths::dataDir(), dir.file("xdg/marvolt"));
    // XDG_DATA_HOME comes before HOME, and asking for dataDir also makes the folder, owner-only.
    EXPECT_EQ(modeOf(dir.file("xdg/marvolt")), 0700u);

    kit::Paths::setHome(dir.file("explicit/"));
    // An explicit home outranks both variables and loses its trailing slash.
    EXPECT_EQ(kit::Paths::dataDir(), dir.file("explicit"));
    EXPECT_EQ(kit::Paths::documentsDir(), dir.file("explicit/Documents"));
    EXPECT_EQ(kit::Paths::cachesDir(), dir.file("explicit/Caches"));
    // documentsDir makes its folder when called, while cachesDir only names its own.
    EXPECT_EQ(modeOf(dir.file("explicit/Documents")), 0700u);
    // Made by whatever first puts something in it, not by naming it.
    EXPECT_FALSE(std::filesystem::exists(dir.file("explicit/Caches")));
    ASSERT_TRUE(kit::ensureDirectory(kit::Paths::cachesDir()));
    EXPECT_EQ(modeOf(dir.file("explicit/Caches")), 0700u);

    kit::Paths::setHome("");
    ::unsetenv("XDG_DATA_HOME");
    if (oldHome) ::setenv("HOME", savedHome.c_str(), 1);
}

}  // namespace
