/*
 * Checks kit::parseScript, which turns script text into commands. Each non-blank, non-comment line
 * gives one command carrying its op and, as its kind needs, a target, text, number, on flag or
 * JSON object. Line numbers count every physical line, blanks and comments included. A bad line
 * gives an error with that line and a message, and then no commands at all: a script parses whole
 * or not at all.
 */
#include <gtest/gtest.h>

#include "kit/driver/Script.h"

namespace {

using kit::ScriptOp;
using kit::TapTarget;

TEST(ScriptParse, EveryCommandOfTheTableParses) {
    const char* src = R"(# a whole-line comment
tap 登录
tap #loginButton
tap @100, 200.5
tap "#1"
type 13800138000
key backspace
key shift+home
compose ni hao
commit
scroll 设置 -300
scroll "a b c" 40
pull-down
pull-up
back
advance 0.25
idle
net off
net on
push {"pageId": 3, "data": {"id": 7}}
open-url marvolt://x?y=1
expect "  spaced  "
expect-not 加载中...
expect-screen MVLoginController
dump
snapshot out/a.png
defaults user
requests
)";
    auto parsed = kit::parseScript(src);
    ASSERT_FALSE(parsed.error) << parsed.error->message;
    const auto& c = parsed.commands;
    ASSERT_EQ(c.size(), 27u);
    EXPECT_EQ(c[0].op, ScriptOp::Tap);
    EXPECT_EQ(c[0].target, TapTarget::Text);
    EXPECT_EQ(c[0].text, "登录");
    EXPECT_EQ(c[0].line, 2);
    EXPECT_EQ(c[1].target, TapTarget::Identifier);
    EXPECT_EQ(c[1].text, "loginButton");
    EXPECT_EQ(c[2].target, TapTarget::Point);
    // The point form allows a space after the comma and a fractional part.
    EXPECT_EQ(c[2].point, (kit::Point{100, 200.5}));
    // Quoted text is literal: no identifier.
    EXPECT_EQ(c[3].target, TapTarget::Text);
    EXPECT_EQ(c[3].text, "#1");
    EXPECT_EQ(c[4].text, "13800138000");
    EXPECT_EQ(c[5].text, "backspace");
    EXPECT_EQ(c[6].text, "shift+home");
    EXPECT_EQ(c[7].op, ScriptOp::Compose);
    EXPECT_EQ(c[7].text, "ni hao");
    EXPECT_EQ(c[9].op, ScriptOp::Scroll);
    EXPECT_EQ(c[9].text, "设置");
    EXPECT_EQ(c[9].number, -300);
    EXPECT_EQ(c[10].text, "a b c");
    EXPECT_EQ(c[10].number, 40);
    // 0.25 is exact in binary, so comparing the double for equality is exact.
    EXPECT_EQ(c[14].number, 0.25);
    // Index 16 is "net off" and 17 is "net on".
    EXPECT_FALSE(c[16].on);
    EXPECT_TRUE(c[17].on);
    EXPECT_EQ(c[18].json["data"]["id"], 7);
    EXPECT_EQ(c[19].text, "marvolt://x?y=1");
    EXPECT_EQ(c[20].text, "  spaced  ");
    EXPECT_EQ(c[22].op, ScriptOp::ExpectScreen);
    EXPECT_EQ(c[22].text, "MVLoginController");
    EXPECT_EQ(c[26].op, ScriptOp::Requests);
    EXPECT_EQ(c[26].line, 28);
}

TEST(ScriptParse, BadLinesAreNamedAndNothingRuns) {
    struct Case {
        const char* src;
        int line;
        const char* fragment;
    };
    const Case cases[] = {
        {"tap a\nfrobnicate x\n", 2, "unknown command \"frobnicate\""},
        {"\n\n  tap\n", 3, "tap needs"},
        {"tap @1\n", 1, "two numbers"},
        {"key tab\n", 1, "a key's name"},
        {"advance soon\n", 1, "number of seconds"},
        {"advance -1\n", 1, "number of seconds"},
        {"net maybe\n", 1, "on or off"},
        {"push {broken\n", 1, "JSON object"},
        {"push [1,2]\n", 1, "JSON object"},
        {"scroll 设置\n", 1, "distance"},
        {"dump everything\n", 1, "takes nothing"},
        {"expect\n", 1, "needs a text"},
        {"tap #\n", 1, "identifier"},
        {"Tap x\n", 1, "unknown command"},
    };
    for (const auto& tc : cases) {
        auto parsed = kit::parseScript(tc.src);
        ASSERT_TRUE(parsed.error) << tc.src;
        EXPECT_EQ(parsed.error->line, tc.line) << tc.src;
        EXPECT_NE(parsed.error->message.find(tc.fragment), std::string::npos) << parsed.error->message;
        EXPECT_TRUE(parsed.commands.empty());
    }
}

TEST(ScriptParse, BlankLinesCommentsCarriageReturnsAndNoFinalNewline) {
    auto parsed = kit::parseScript("\xEF\xBB\xBF# head\r\n\r\n   # indented comment\r\n  expect 好\r\ndump");
    ASSERT_FALSE(parsed.error);
    ASSERT_EQ(parsed.commands.size(), 2u);
    EXPECT_EQ(parsed.commands[0].text, "好");
    EXPECT_EQ(parsed.commands[0].line, 4);
    EXPECT_EQ(parsed.commands[1].op, ScriptOp::Dump);
    EXPECT_EQ(parsed.commands[1].line, 5);
    // An empty source yields no commands.
    EXPECT_TRUE(kit::parseScript("").commands.empty());
}

}  // namespace
