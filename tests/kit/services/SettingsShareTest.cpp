/*
 * Tests configuration loading and the share service. Settings are read from a config.json file in
 * a given folder and then overridden by environment variables, so the tests write the file into a
 * fresh temporary folder and set variables for the length of a scope. The share service is a
 * process-wide singleton, so its fixture resets it before and after each test and configures three
 * platforms, whose URL schemes then determine which incoming URLs are accepted. A presented sheet
 * is recorded as a request, and finishing it reports the chosen platform.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "kit/foundation/Paths.h"
#include "kit/services/ServiceSettings.h"
#include "kit/services/ShareService.h"

namespace {

namespace fs = std::filesystem;

class TempDir {
public:
    // The name combines the process id with this object's address, so parallel test processes and
    // instances that exist at the same time get different folders.
    TempDir() {
        path_ = fs::temp_directory_path() / ("svc-settings-" + std::to_string(::getpid()) + "-" +
                                             std::to_string(reinterpret_cast<std::uintptr_t>(this)));
        fs::create_directories(path_);
    }
    // Removes the folder and everything written into it.
    ~TempDir() { fs::remove_all(path_); }
    std::string str() const { return path_.string(); }
    // The temporary stream truncates any earlier file and closes at the end of the statement, so
    // the text is on disk before load runs. The loop in MissingOrBrokenConfigGivesDefaults relies
    // on this when it rewrites the file.
    void write(const std::string& name, const std::string& text) const { std::ofstream(path_ / name) << text; }

private:
    fs::path path_;
};

class ScopedEnv {
public:
    // The final argument of 1 overwrites any value already set for this name.
    ScopedEnv(const char* name, const char* value) : name_(name) { ::setenv(name, value, 1); }
    ~ScopedEnv() { ::unsetenv(name_); }

private:
    // Only the pointer is kept, so the name must outlive this object. String literals and the
    // field table's names meet that requirement.
    const char* name_;
};

TEST(ServiceSettings, EnvironmentOverridesConfigFileOverridesDefaults) {
    TempDir dir;
    // pushAppKey is deliberately a number, so it tests that values which are not strings are
    // skipped rather than converted.
    dir.write("config.json", R"({"wechatAppId": "wxfromfile", "qqAppId": "12345", "pushAppKey": 42})");
    // The file also sets qqAppId, so this case shows that the environment variable takes
    // precedence over it.
    ScopedEnv env("MARVOLT_QQ_APP_ID", "777");
    const auto s = kit::ServiceSettings::load(dir.str());
    EXPECT_EQ(s.wechatAppId, "wxfromfile");
    EXPECT_EQ(s.qqAppId, "777");
    // A non-text value is ignored.
    EXPECT_EQ(s.pushAppKey, kit::ServiceSettings::defaults().pushAppKey);
}

TEST(ServiceSettings, DataFolderConfigIsRead) {
    TempDir dir;
    dir.write("config.json", R"({"feedbackAppKey": "fb-from-home"})");
    kit::Paths::setHome(dir.str());
    EXPECT_EQ(kit::ServiceSettings::loadFromDataFolder().feedbackAppKey, "fb-from-home");
    kit::Paths::setHome("");
}

TEST(ServiceSettings, MissingOrBrokenConfigGivesDefaults) {
    TempDir dir;
    // The cases are an empty file, malformed JSON, a top-level array and a top-level null. None of
    // them is an object, and each must leave the defaults in place. The streamed text names the
    // failing case.
    for (const char* text : {"", "{not json", "[1,2]", "null"}) {
        dir.write("config.json", text);
        const auto s = kit::ServiceSettings::load(dir.str());
        EXPECT_EQ(s.shareAppKey, kit::ServiceSettings::defaults().shareAppKey) << text;
    }
    // Loading from a folder that does not exist also falls back to the defaults.
    EXPECT_EQ(kit::ServiceSettings::load(dir.str() + "/absent").weiboRedirectUrl,
              kit::ServiceSettings::defaults().weiboRedirectUrl);
}

// Iterates over whatever fields() lists, so adding a setting to that table automatically tests it.
// Each entry pairs a JSON key and an environment name with a pointer to a member, and .* reads
// that member from the loaded settings.
TEST(ServiceSettings, EveryFieldHasKeyAndEnvironmentName) {
    for (const auto& f : kit::ServiceSettings::fields()) {
        TempDir dir;
        dir.write("config.json", std::string("{\"") + f.key + "\": \"v-" + f.key + "\"}");
        EXPECT_EQ(kit::ServiceSettings::load(dir.str()).*(f.member), std::string("v-") + f.key);
        // Set after the file-only check and unset at the end of each iteration, so the next field
        // starts without it.
        ScopedEnv env(f.env, "from-env");
        EXPECT_EQ(kit::ServiceSettings::load(dir.str()).*(f.member), "from-env") << f.env;
    }
}

class ShareServiceTest : public ::testing::Test {
protected:
    void SetUp() override {
        share.reset();
        // Each configure call gives the service a scheme to accept. Without the three calls,
        // handleOpenURL rejects every URL, as NothingConfiguredAcceptsNothing shows.
        share.configureWeChat("wx0000000000000001", "secret", "http://example.com");
        share.configureQQ("000000123", "qqkey", "http://example.com");
        share.configureWeibo("http://example.com/cb", "0000000001");
    }
    void TearDown() override { share.reset(); }
    kit::ShareService& share = kit::ShareService::shared();
};

TEST_F(ShareServiceTest, UrlHandlerAcceptsOnlyConfiguredSchemes) {
    struct Case { const char* url; bool ok; };
    // Accepted cases show that scheme matching ignores case and that the QQ scheme also matches in
    // hex form. Rejected cases cover an unconfigured scheme, a known id in the wrong position, a
    // truncated id, empty input, a missing or partial "://" and a space in the URL.
    const Case cases[] = {
        {"wx0000000000000001://oauth?code=1", true},
        {"WX0000000000000001://platformId=wechat", true},
        {"tencent000000123://qzapp/mqzone/0", true},
        {"QQ0000007B://response_from_qq?x=1", true},  // 123 in hex
        {"wb0000000001://response", true},
        {"marvolt://open", false},
        {"http://wx0000000000000001/", false},
        {"wx0000://x", false},
        {"", false},
        {"wx0000000000000001", false},
        {"wx0000000000000001:", false},
        {"tencent000000123://a b", false},
        {"1wx://x", false},
    };
    for (const auto& c : cases) EXPECT_EQ(share.handleOpenURL(c.url), c.ok) << c.url;
    // Five cases are true, so only accepted URLs are recorded.
    EXPECT_EQ(share.acceptedURLs().size(), 5u);
}

TEST_F(ShareServiceTest, NothingConfiguredAcceptsNothing) {
    share.reset();
    EXPECT_TRUE(share.schemes().empty());
    EXPECT_FALSE(share.handleOpenURL("wx0000000000000001://oauth"));
    EXPECT_FALSE(share.handleOpenURL("tencent://x"));
}

TEST_F(ShareServiceTest, SheetRequestIsRecordedWithPlatformsAndContent) {
    using P = kit::SharePlatform;
    kit::ShareRequest r;
    r.appKey = "share-key";
    r.text = "来借钱";
    r.imageName = "common_logo";
    r.platforms = {P::WeChatSession, P::WeChatTimeline, P::Weibo, P::QQ};
    r.content[P::WeChatSession] = {"标题", "来借钱", "common_logo", "http://example.com"};
    r.content[P::Weibo] = {"标题", "标题 来借钱 http://example.com", "common_logo", ""};
    share.setHidesNotInstalledPlatforms(false);
    // Turning hiding off first makes every requested platform appear regardless of the installed
    // list.
    const auto& rec = share.presentShareSheet(r);
    EXPECT_EQ(rec.shownPlatforms, r.platforms);
    EXPECT_EQ(rec.contentFor(P::WeChatSession).url, "http://example.com");
    EXPECT_EQ(rec.contentFor(P::Weibo).text, "标题 来借钱 http://example.com");
    // A platform without its own content falls back to the request's text and image.
    EXPECT_EQ(rec.contentFor(P::QQ), (kit::ShareContent{"", "来借钱", "common_logo", ""}));
    // ASSERT rather than EXPECT, because the second present below would otherwise make the count
    // harder to read.
    ASSERT_EQ(share.requests().size(), 1u);

    // Hiding platforms whose client is missing leaves only installed ones.
    share.setHidesNotInstalledPlatforms(true);
    share.setInstalledPlatforms({P::QQ});
    EXPECT_EQ(share.presentShareSheet(r).shownPlatforms, std::vector<P>{P::QQ});
}

TEST_F(ShareServiceTest, FinishingTheSheetCallsTheCompletionOnce) {
    int calls = 0;
    kit::ShareRequest r;
    r.platforms = {kit::SharePlatform::QQ};
    // The completion runs once, so the checks inside it also run only for the first finishSheet
    // call.
    share.presentShareSheet(r, [&](bool chosen, kit::SharePlatform p) {
        ++calls;
        EXPECT_TRUE(chosen);
        EXPECT_EQ(p, kit::SharePlatform::QQ);
    });
    share.finishSheet(true, kit::SharePlatform::QQ);
    // A second finish after the sheet has already completed must neither call the completion nor
    // record another choice.
    share.finishSheet(false, kit::SharePlatform::QQ);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(share.chosenPlatforms(), std::vector<kit::SharePlatform>{kit::SharePlatform::QQ});
}

}  // namespace
