/*
 * Tests HtmlDocument::parse, which turns markup into a title, the inline scripts, a body
 * background colour and text blocks made of runs; kit::resolveUrl; and the ScriptContext that runs
 * page scripts. The parse tests trace whitespace folding, list markers and levels, and markup left
 * unclosed. A table of cases checks URL resolution. The script tests cover evaluation to text,
 * location assignments handed to a navigation handler, and recovery from runaway allocation and
 * from scripts that outlast the static time budget. That budget is process-wide, so a guard object
 * puts it back after each test that shortens it.
 */
#include <gtest/gtest.h>

#include "kit/web/HtmlDocument.h"
#include "kit/web/ScriptContext.h"

namespace {

using kit::HtmlBlockKind;
using kit::HtmlDocument;

TEST(HtmlDocumentTest, BlocksTitleAndScriptsOfAPage) {
    const HtmlDocument doc = HtmlDocument::parse(R"(<!doctype html>
<html><head><title>  规则
  说明 </title><style>p { color: red }</style>
<script>var a = 1;</script><script src="x.js"></script><script type="text/template">no</script></head>
<body style="margin:0; background-color: #F3F3F3">
  <h2>一、  总则</h2>
  <p>第一行
     继续<br>第二行 <b>加粗</b><a href="b.html">链接</a></p>
  <ul><li>甲</li><li>乙<ol><li>一</li><li>二</li></ol></li></ul>
  <div>块<span> 内 </span>联</div>
  <p>   </p>
  <script>var b = 2;</script>
</body></html>)");
    // The title's inner newline and runs of spaces fold into single spaces, and the ends are
    // trimmed: "  规则\n  说明 " becomes "规则 说明".
    EXPECT_EQ(doc.title, "规则 说明");
    // Two of the four script elements are skipped: the one with a src attribute and the one of
    // type text/template. Inline scripts are kept in document order, body scripts included.
    ASSERT_EQ(doc.scripts.size(), 2u);
    EXPECT_EQ(doc.scripts[0], "var a = 1;");
    EXPECT_EQ(doc.scripts[1], "var b = 2;");
    ASSERT_TRUE(doc.background.has_value());
    // The background comes from the body's style background-color; other declarations such as
    // margin are ignored.
    EXPECT_EQ(*doc.background, kit::Color::hex(0xF3F3F3));

    // Seven blocks: a heading, a paragraph, two bullets, two numbered items and the div. The
    // whitespace-only paragraph gives no block. On failure the full text is printed.
    ASSERT_EQ(doc.blocks.size(), 7u) << doc.text();
    EXPECT_EQ(doc.blocks[0].kind, HtmlBlockKind::Heading);
    EXPECT_EQ(doc.blocks[0].level, 2);
    EXPECT_EQ(doc.blocks[0].text(), "一、 总则");
    // A newline in the source text folds to a space, while <br> becomes "\n".
    EXPECT_EQ(doc.blocks[1].text(), "第一行 继续\n第二行 加粗链接");
    const auto& runs = doc.blocks[1].runs;
    ASSERT_EQ(runs.size(), 3u);
    // A new run starts wherever boldness or the link target changes; each run holds its text, its
    // href (empty when not a link) and a bold flag.
    EXPECT_EQ(runs[0], (kit::HtmlRun{"第一行 继续\n第二行 ", "", false}));
    EXPECT_EQ(runs[1], (kit::HtmlRun{"加粗", "", true}));
    EXPECT_EQ(runs[2], (kit::HtmlRun{"链接", "b.html", false}));

    EXPECT_EQ(doc.blocks[2].marker, "•");
    EXPECT_EQ(doc.blocks[2].text(), "甲");
    // The outer item's text stops before its nested list, whose items become blocks of their own.
    EXPECT_EQ(doc.blocks[3].text(), "乙");
    // Nested ordered items get numbered markers that start at 1 and carry level 2.
    EXPECT_EQ(doc.blocks[4].marker, "1.");
    EXPECT_EQ(doc.blocks[4].level, 2);
    EXPECT_EQ(doc.blocks[5].marker, "2.");
    // Inline spans join their block, and the spaces around them fold to single spaces.
    EXPECT_EQ(doc.blocks[6].text(), "块 内 联");
    // The document text joins the blocks with newlines and prefixes each list item with its marker
    // and a space.
    EXPECT_EQ(doc.text(), "一、 总则\n第一行 继续\n第二行 加粗链接\n• 甲\n• 乙\n1. 一\n2. 二\n块 内 联");
}

TEST(HtmlDocumentTest, BrokenMarkupStillGivesItsText) {
    // The first <b> and <a> are never closed, the second <p> ends the first, and </i> matches
    // nothing; the text still comes out as two paragraphs.
    const HtmlDocument doc = HtmlDocument::parse("<p>一<b>二<p>三</i><a href='x'>四");
    EXPECT_EQ(doc.text(), "一二\n三四");
    EXPECT_TRUE(HtmlDocument::parse("").blocks.empty());
}

TEST(HtmlDocumentTest, ResolvesLinksAgainstThePage) {
    struct Case {
        const char* base;
        const char* href;
        const char* expected;
    };
    // Traces: ".." removes a directory but cannot climb above the root ("../../../c" gives "/c");
    // "?y=2" replaces only the query and "#end" only the fragment; "//other/p" keeps the base's
    // scheme; a base with no path gains "/"; a reference that already has a scheme, in any case,
    // is returned unchanged.
    const Case cases[] = {
        {"http://h:1/mobile/a.html", "b.html", "http://h:1/mobile/b.html"},
        {"http://h:1/mobile/a.html", "../loans/1/protocol_id", "http://h:1/loans/1/protocol_id"},
        {"http://h:1/mobile/a.html", "./x/../y.html?q=1#f", "http://h:1/mobile/y.html?q=1#f"},
        {"http://h:1/mobile/a.html", "/root.html", "http://h:1/root.html"},
        {"http://h:1/mobile/a.html?x=1", "?y=2", "http://h:1/mobile/a.html?y=2"},
        {"http://h:1/mobile/a.html#top", "#end", "http://h:1/mobile/a.html#end"},
        {"https://h/mobile/", "//other/p", "https://other/p"},
        {"http://h", "p.html", "http://h/p.html"},
        {"http://h:1/mobile/a.html", "objc://callobjc_copy1/", "objc://callobjc_copy1/"},
        {"http://h:1/mobile/a.html", "HTTPS://ITUNES.APPLE.COM/app", "HTTPS://ITUNES.APPLE.COM/app"},
        {"http://h:1/a/b/", "../../../c", "http://h:1/c"},
    };
    // The base and href are printed with a failure, so the failing case can be found.
    for (const auto& c : cases) EXPECT_EQ(kit::resolveUrl(c.base, c.href), c.expected) << c.base << " + " << c.href;
}

// --- the script world ----------------------------------------------------------------

TEST(ScriptContextTest, EvaluatesToText) {
    // The URL and title given here are what document.title, location.href and window.location read
    // back below.
    kit::ScriptContext js("http://h/p.html", "标题");
    ASSERT_TRUE(js.run("var ground = { getArgs: function (id) {"
                       " return JSON.stringify({method: 'copy', arg: {message: '编号' + id}}); } };"));
    EXPECT_EQ(js.evaluate("ground.getArgs('a1')"), R"({"method":"copy","arg":{"message":"编号a1"}})");
    EXPECT_EQ(js.evaluate("1 + 2"), "3");
    EXPECT_EQ(js.evaluate("true"), "true");
    // undefined, null, a thrown error and a syntax error all evaluate to "", so an empty result
    // cannot tell these cases apart.
    EXPECT_EQ(js.evaluate("undefined"), "");
    EXPECT_EQ(js.evaluate("null"), "");
    EXPECT_EQ(js.evaluate("throw new Error('x')"), "");
    EXPECT_EQ(js.evaluate("ground.getArgs("), "");
    EXPECT_EQ(js.evaluate("document.title + '|' + location.href + '|' + window.location"),
              "标题|http://h/p.html|http://h/p.html");
    // The natives behind the environment are not reachable by name.
    EXPECT_EQ(js.evaluate("typeof __kitNavigate"), "undefined");
    std::string error;
    // A failing run returns false and puts the error text, which includes the error name, into the
    // optional string.
    EXPECT_FALSE(js.run("nosuch()", &error));
    EXPECT_NE(error.find("ReferenceError"), std::string::npos) << error;
}

TEST(ScriptContextTest, LocationAssignmentsAskForNavigation) {
    kit::ScriptContext js("http://h/p.html");
    std::vector<std::string> asked;
    js.setNavigationHandler([&](const std::string& url) { asked.push_back(url); });
    js.run("location.href = 'a.html'; window.location = 'b.html'; location.assign('c'); location.replace(7);");
    // Each of the four forms reaches the handler with the URL exactly as written, not resolved;
    // the number 7 arrives as the string "7".
    EXPECT_EQ(asked, (std::vector<std::string>{"a.html", "b.html", "c", "7"}));
}

TEST(ScriptContextTest, RunawayAllocationFailsTheScriptNotTheProcess) {
    kit::ScriptContext js;
    std::string error;
    // Doubling the string without end hits an allocation failure, which ends the script with an
    // error rather than the process.
    EXPECT_FALSE(js.run("var a = 'x'; for (;;) a = a + a;", &error));
    EXPECT_NE(error.find("Error"), std::string::npos) << error;
    // Drops the huge string so the context can go on being used.
    js.run("a = null;");
    EXPECT_EQ(js.evaluate("'still ' + 'here'"), "still here");
}

// Puts the page scripts' time budget back when a test ends.
struct ShortBudget {
    // The budget is static, so it applies to every context, including those created later in the
    // test.
    explicit ShortBudget(double seconds) { kit::ScriptContext::setTimeBudget(seconds); }
    ~ShortBudget() { kit::ScriptContext::setTimeBudget(kit::ScriptContext::kDefaultTimeBudget); }
};

TEST(ScriptContextTest, AScriptThatNeverEndsIsStoppedAtItsBudgetAndTheWorldGoesOn) {
    // A short budget keeps each endless case to a fraction of a second.
    ShortBudget budget(0.2);
    const char* endless[] = {
        "for (;;) {}",
        // Catching the stop does not keep the script alive.
        "for (;;) { try { while (true) {} } catch (e) {} }",
        "function f() { return f2(); } function f2() { for (;;) {} } f();",
    };
    kit::ScriptContext js;
    for (const char* source : endless) {
        SCOPED_TRACE(source);
        std::string error;
        EXPECT_FALSE(js.run(source, &error));
        // timedOut reports that the last run was stopped by the budget, and the error text says
        // "timeout".
        EXPECT_TRUE(js.timedOut());
        EXPECT_NE(error.find("timeout"), std::string::npos) << error;
        // The next run starts with a full budget.
        EXPECT_EQ(js.evaluate("1 + 1"), "2");
        EXPECT_FALSE(js.timedOut());
    }
    // evaluate is held to the same budget: it returns "" and sets timedOut.
    EXPECT_EQ(js.evaluate("while (true) {}"), "");
    EXPECT_TRUE(js.timedOut());
}

}  // namespace
