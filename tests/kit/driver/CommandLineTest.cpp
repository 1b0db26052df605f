/*
 * Checks parseCommandLine's options, defaults and error messages, and checkBaseUrl's rule that
 * plain http is allowed only for loopback hosts.
 */
#include <gtest/gtest.h>

#include "kit/driver/CommandLine.h"

namespace {

// env is the base URL the environment gives; empty means none.
kit::CommandLineResult parse(std::vector<std::string> args, std::string env = {}) {
    return kit::parseCommandLine(args, env);
}

TEST(CommandLine, GoodFlagsInBothSpellings) {
    auto r = parse({"--base-url", "https://api.example.com/v1/", "--home=/tmp/h", "--device", "320x480",
                    "--scale=3", "--sms-code", "123456", "--headless", "--script", "-"});
    // An empty options means failure; error then holds the message, streamed so a failure shows
    // it.
    ASSERT_TRUE(r.options) << r.error;
    EXPECT_EQ(r.options->baseUrl, "https://api.example.com/v1/");
    EXPECT_EQ(r.options->home, "/tmp/h");
    EXPECT_EQ(r.options->device, (kit::Size{320, 480}));
    EXPECT_EQ(r.options->scale, 3);
    EXPECT_TRUE(r.options->scaleGiven);
    EXPECT_EQ(r.options->smsCode, "123456");
    EXPECT_TRUE(r.options->headless);
    EXPECT_EQ(r.options->script, "-");
}

// With no arguments the device is 375x667 at scale 2, and scaleGiven stays false, so an explicit 2
// can be told from the default. A tour needs no --headless.
TEST(CommandLine, DefaultsAndImpliedHeadless) {
    auto r = parse({});
    ASSERT_TRUE(r.options);
    EXPECT_EQ(r.options->device, (kit::Size{375, 667}));
    EXPECT_EQ(r.options->scale, 2);
    EXPECT_FALSE(r.options->scaleGiven);
    EXPECT_FALSE(r.options->headless);
    EXPECT_TRUE(r.options->baseUrl.empty());

    auto tour = parse({"--tour", "build/tour"});
    ASSERT_TRUE(tour.options);
    EXPECT_TRUE(tour.options->headless);
}

// A flag wins over the environment; the environment value meets the same loopback rule, and its
// error names the variable.
TEST(CommandLine, EnvironmentBaseUrlUnlessAFlagGivesOne) {
    EXPECT_EQ(parse({}, "http://127.0.0.1:9000").options->baseUrl, "http://127.0.0.1:9000");
    EXPECT_EQ(parse({"--base-url", "https://a.example"}, "http://127.0.0.1:9000").options->baseUrl,
              "https://a.example");
    auto bad = parse({}, "http://example.com");
    EXPECT_FALSE(bad.options);
    EXPECT_NE(bad.error.find("MARVOLT_BASE_URL"), std::string::npos);
}

TEST(CommandLine, BadFlagsSayWhatIsWrong) {
    struct Case {
        std::vector<std::string> args;
        const char* fragment;
    };
    // Size limits name 320x480 in the message; a flag that needs a value rejects a following flag
    // as its value; --headless alone needs a script; script and tour exclude each other; switches
    // reject "=value".
    const Case cases[] = {
        {{"--frob"}, "unknown option: --frob"},
        {{"extra"}, "unknown option: extra"},
        {{"--device", "800x600"}, "320x480"},
        {{"--device", "375x"}, "320x480"},
        {{"--scale", "zero"}, "--scale"},
        {{"--scale", "9"}, "--scale"},
        {{"--sms-code", "12ab"}, "digits"},
        {{"--base-url"}, "needs a value"},
        {{"--base-url", "--headless"}, "needs a value"},
        {{"--base-url", "http://api.example.com"}, "loopback"},
        {{"--base-url", "ftp://127.0.0.1"}, "https://"},
        {{"--headless"}, "needs --script"},
        {{"--script", "a", "--tour", "b"}, "cannot run together"},
        {{"--headless=1"}, "takes no value"},
    };
    for (const auto& tc : cases) {
        auto r = parse(tc.args);
        EXPECT_FALSE(r.options) << tc.args[0];
        EXPECT_NE(r.error.find(tc.fragment), std::string::npos) << r.error;
    }
}

TEST(CommandLine, BaseUrlLoopbackRule) {
    const std::pair<const char*, bool> cases[] = {
        {"https://example.com", true},          {"http://127.0.0.1:8080/api", true},
        {"http://localhost:1", true},            {"http://[::1]:80/", true},
        {"HTTP://127.0.0.5", true},              {"http://example.com", false},
        {"http://127.0.0.1.evil.com/", false},   {"http://user@example.com", false},
        {"http://localhost.example.com", false}, {"https://", false},
    };
    // An empty message from checkBaseUrl means the URL is accepted.
    for (auto [url, ok] : cases) EXPECT_EQ(kit::checkBaseUrl(url).empty(), ok) << url;
}

}  // namespace
