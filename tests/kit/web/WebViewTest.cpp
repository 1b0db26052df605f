/*
 * Tests WebView against a StubServer, with a RecordingDelegate that logs each navigation decision
 * with its type and headers, each start, finish and failure, and can refuse requests through its
 * decide function. The fixture's RunLoop runs on a manual clock, and after each navigation a test
 * settles that loop before it checks anything. The tests follow a first load and its header
 * fields, link taps, location changes made by scripts, javascript: links, refused, failed,
 * superseded and stopped navigations, pages whose scripts outlast the time budget, and how text
 * blocks set the content height. Each new page starts with fresh script globals.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "kit/foundation/RunLoop.h"
#include "kit/net/HttpClient.h"
#include "kit/ui/Window.h"
#include "kit/web/ScriptContext.h"
#include "kit/web/WebView.h"
#include "standin/StubServer.h"

namespace {

using kit::WebNavigationType;
using standin::StubReply;

// A copy of what one shouldStartLoad call was asked: the URL, the navigation type and the request
// headers.
struct Navigation {
    std::string url;
    WebNavigationType type;
    kit::HttpHeaders headers;
};

class RecordingDelegate : public kit::WebViewDelegate {
public:
    // When empty, every request is allowed; a test sets it to refuse some URLs.
    std::function<bool(const kit::WebRequest&)> decide;
    std::vector<Navigation> asked;
    std::vector<std::string> events;
    std::vector<kit::WebError> errors;

    // The request is recorded before deciding, so refused navigations appear in asked too; the
    // decision is logged as ask:yes or ask:no.
    bool shouldStartLoad(kit::WebView&, const kit::WebRequest& r, WebNavigationType type) override {
        asked.push_back({r.url, type, r.headers});
        const bool yes = !decide || decide(r);
        events.push_back(yes ? "ask:yes" : "ask:no");
        return yes;
    }
    void didStartLoad(kit::WebView&) override { events.push_back("start"); }
    void didFinishLoad(kit::WebView&) override { events.push_back("finish"); }
    // A failure is logged both as an event and, with its URL and code, in errors.
    void didFailLoad(kit::WebView&, const kit::WebError& e) override {
        events.push_back("fail");
        errors.push_back(e);
    }
};

class WebViewTest : public ::testing::Test {
protected:
    // The members initialise in declaration order, so the loop exists before http, which is built
    // with it.
    kit::RunLoop loop{std::make_shared<kit::ManualClock>()};
    kit::HttpClient http{loop};
    standin::StubServer server;
    // 320 points wide, which becomes the width of the laid-out content.
    std::shared_ptr<kit::WebView> web = std::make_shared<kit::WebView>(kit::Rect(0, 0, 320, 500));
    std::shared_ptr<RecordingDelegate> delegate = std::make_shared<RecordingDelegate>();

    // The delegate is installed before any load, so even the first request is asked about.
    void SetUp() override { web->setWebDelegate(delegate); }
    // Fails the test at once if the loop does not go idle within the limit it is given.
    void settle() { ASSERT_TRUE(loop.runUntilIdle(10)); }

    // Requests a path on the stub server, with optional header fields, and settles the loop.
    void load(const std::string& path, kit::HttpHeaders headers = {}) {
        web->loadRequest({server.url(path), std::move(headers)});
        settle();
    }
    // Returns the first link whose visible text matches, or null when no link does.
    const kit::WebLink* link(const std::string& text) const {
        for (const auto& l : web->links())
            if (l.text == text) return &l;
        return nullptr;
    }
    // The centre is in the web view's own coordinates, as tapAt expects.
    kit::Point centre(const kit::WebLink& l) const { return {l.frame.midX(), l.frame.midY()}; }
};

TEST_F(WebViewTest, OnlyTheFirstLoadCarriesTheHeaderFields) {
    server.route("GET", "/mobile/a.html",
                 StubReply::html("<h1>甲</h1><p>去 <a href='b.html?x=1'>下一页</a></p>"));
    server.route("GET", "/mobile/b.html", StubReply::html("<p>乙页</p>"));
    // These three fields belong to this request only; the request made by the later tap must lack
    // them.
    load("mobile/a.html", {{"api_token", "tok-1"}, {"version", "1.0.0"}, {"platform", "iOS"}});

    auto first = server.requestsTo("GET", "/mobile/a.html");
    ASSERT_EQ(first.size(), 1u);
    EXPECT_EQ(first[0].header("api_token"), "tok-1");
    EXPECT_EQ(first[0].header("version"), "1.0.0");
    EXPECT_EQ(first[0].header("platform"), "iOS");
    EXPECT_EQ(web->url(), server.url("mobile/a.html"));
    // The heading and the paragraph are joined by a newline, and the link contributes only its
    // text.
    EXPECT_EQ(web->pageText(), "甲\n去 下一页");

    const kit::WebLink* next = link("下一页");
    ASSERT_NE(next, nullptr);
    // The relative href is resolved against the page URL, so it stays under mobile/ and keeps its
    // query.
    EXPECT_EQ(next->url, server.url("mobile/b.html?x=1"));
    EXPECT_TRUE(web->tapAt(centre(*next)));
    settle();

    auto second = server.requestsTo("GET", "/mobile/b.html");
    ASSERT_EQ(second.size(), 1u);
    EXPECT_EQ(second[0].rawQuery, "x=1");
    EXPECT_FALSE(second[0].hasHeader("api_token"));
    EXPECT_FALSE(second[0].hasHeader("version"));
    EXPECT_FALSE(second[0].hasHeader("platform"));
    EXPECT_EQ(web->pageText(), "乙页");

    ASSERT_EQ(delegate->asked.size(), 2u);
    // The first load is of type Other and carries the three fields; the tap is LinkClicked with no
    // headers.
    EXPECT_EQ(delegate->asked[0].type, WebNavigationType::Other);
    EXPECT_EQ(delegate->asked[0].headers.size(), 3u);
    EXPECT_EQ(delegate->asked[1].type, WebNavigationType::LinkClicked);
    EXPECT_EQ(delegate->asked[1].url, server.url("mobile/b.html?x=1"));
    EXPECT_TRUE(delegate->asked[1].headers.empty());
    EXPECT_EQ(delegate->events,
              (std::vector<std::string>{"ask:yes", "start", "finish", "ask:yes", "start", "finish"}));
}

TEST_F(WebViewTest, ARefusedNavigationLoadsNothingAndThePageStays) {
    server.route("GET", "/a.html", StubReply::html("<p><a href='https://ITUNES.apple.com/app'>商店</a></p>"));
    // Refuses only the store link, identified by a substring of its URL.
    delegate->decide = [](const kit::WebRequest& r) { return r.url.find("apple") == std::string::npos; };
    load("a.html");
    ASSERT_NE(link("商店"), nullptr);
    EXPECT_TRUE(web->tapAt(centre(*link("商店"))));
    settle();
    // Only the first page's request reached the server, so the refused tap fetched nothing.
    EXPECT_EQ(server.requestCount(), 1u);
    EXPECT_EQ(web->url(), server.url("a.html"));
    EXPECT_EQ(web->pageText(), "商店");
    EXPECT_FALSE(web->isLoading());
    // No start follows a refusal; the refusal is the last thing logged.
    EXPECT_EQ(delegate->events.back(), "ask:no");

    // Refusing the first load: no request, no start.
    auto other = std::make_shared<kit::WebView>(kit::Rect(0, 0, 320, 200));
    other->setWebDelegate(delegate);
    // The same delegate now refuses every request, the first one included.
    delegate->decide = [](const kit::WebRequest&) { return false; };
    other->loadRequest({server.url("a.html"), {}});
    settle();
    EXPECT_EQ(server.requestCount(), 1u);
    // Nothing was loaded, so the view's URL stays empty.
    EXPECT_EQ(other->url(), "");
}

// Checks that a tap on the window lands on a link through the web view's 64-point offset, and that
// taps on plain text or blank space follow nothing.
TEST_F(WebViewTest, ATapOnTheWindowFollowsALinkAndElsewhereDoesNothing) {
    server.route("GET", "/a.html", StubReply::html("<p>前文很长的一段说明文字</p><p><a href='/b.html'>规则</a></p>"));
    server.route("GET", "/b.html", StubReply::html("<p>乙</p>"));
    auto window = std::make_shared<kit::Window>(kit::Rect(0, 0, 320, 568));
    web->setFrame(kit::Rect(0, 64, 320, 504));
    window->addSubview(web);
    window->makeKeyAndVisible();
    load("a.html");
    const kit::WebLink* rule = link("规则");
    ASSERT_NE(rule, nullptr);
    // A point 40 points past the link's right edge, on the same line, finds no link.
    EXPECT_FALSE(web->linkAt({rule->frame.maxX() + 40, rule->frame.midY()}).has_value());
    // A point on the first paragraph's text is not a link, so the tap does nothing and returns
    // false.
    EXPECT_FALSE(web->tapAt({5, 5}));

    // The link frames are in the web view's coordinates, so the view's 64-point offset is added to
    // reach the same point in the window.
    window->tapAt({rule->frame.midX(), rule->frame.midY() + 64});
    settle();
    EXPECT_EQ(web->url(), server.url("b.html"));
    EXPECT_EQ(delegate->asked.back().type, WebNavigationType::LinkClicked);
}

TEST_F(WebViewTest, PageScriptsRunAndAnswerEvaluation) {
    server.route("GET", "/s.html", StubReply::html(R"(<html><head><title>页</title>
<script>var ground = { getArgs: function (id) {
    return JSON.stringify({ method: 'copy', arg: { message: '邀请码 ' + id } }); } };</script></head>
<body><p>正文</p><script>throw new Error('broken');</script><script>var after = 'ran';</script></body></html>)"));
    // With no page loaded, evaluation returns "".
    EXPECT_EQ(web->evaluateScript("1"), "");  // no page yet
    load("s.html");
    EXPECT_EQ(web->pageTitle(), "页");
    EXPECT_EQ(web->evaluateScript("ground.getArgs('c7')"), R"({"method":"copy","arg":{"message":"邀请码 c7"}})");
    // The body script that throws does not stop the scripts after it; the later one still ran.
    EXPECT_EQ(web->evaluateScript("after"), "ran");
    EXPECT_EQ(web->evaluateScript("document.URL"), server.url("s.html"));

    // A new page starts a new script world.
    server.route("GET", "/t.html", StubReply::html("<p>二</p>"));
    // The relative href is resolved against the current page, as a tapped link would be.
    web->followLink("t.html");
    settle();
    // The globals of the previous page are gone once the new page is loaded.
    EXPECT_EQ(web->evaluateScript("typeof ground"), "undefined");
}

TEST_F(WebViewTest, ScriptLocationChangesAreNavigationsTheDelegateDecides) {
    server.route("GET", "/a.html", StubReply::html("<script>location.href = 'b.html';</script><p>甲</p>"));
    server.route("GET", "/b.html", StubReply::html("<p>乙</p>"));
    load("a.html");
    settle();
    // The script's location change was put to the delegate as a second navigation, of type Other,
    // with its href resolved against the page.
    ASSERT_EQ(delegate->asked.size(), 2u);
    EXPECT_EQ(delegate->asked[1].url, server.url("b.html"));
    EXPECT_EQ(delegate->asked[1].type, WebNavigationType::Other);
    EXPECT_EQ(web->pageText(), "乙");

    // javascript: links run in the page and load nothing.
    server.clearLog();
    // The %20 sequences are decoded to spaces before the code runs in the current page.
    web->followLink("javascript:var hit%20=%20'yes'");
    settle();
    EXPECT_EQ(web->evaluateScript("hit"), "yes");
    // The log was cleared just before, so zero means the javascript: link made no request at all.
    EXPECT_EQ(server.requestCount(), 0u);
}

TEST_F(WebViewTest, TransportFailureKeepsThePageErrorStatusPagesShow) {
    server.route("GET", "/a.html", StubReply::html("<p>甲</p>"));
    server.route("GET", "/missing.html", StubReply::html("<h1>找不到页面</h1>", 404));
    server.route("GET", "/drop.html", StubReply::dropped());
    load("a.html");

    web->followLink("drop.html");
    settle();
    // A dropped connection fails the load; the page and URL that were showing stay.
    EXPECT_EQ(delegate->events.back(), "fail");
    ASSERT_EQ(delegate->errors.size(), 1u);
    EXPECT_EQ(delegate->errors[0].url, server.url("drop.html"));
    EXPECT_EQ(web->pageText(), "甲");
    EXPECT_EQ(web->url(), server.url("a.html"));

    web->followLink("missing.html");
    settle();
    // A 404 that has an HTML body still finishes normally and shows that body.
    EXPECT_EQ(delegate->events.back(), "finish");
    EXPECT_EQ(web->pageText(), "找不到页面");

    // Another scheme cannot be fetched: it fails, the page stays.
    web->followLink("objc://callobjc_x/");
    settle();
    EXPECT_EQ(delegate->events.back(), "fail");
    EXPECT_EQ(web->pageText(), "找不到页面");
}

TEST_F(WebViewTest, APageWhoseScriptNeverEndsFailsItsLoad) {
    // The budget is static, so the local Restore object puts the default back even when an
    // assertion ends the test early.
    kit::ScriptContext::setTimeBudget(0.2);
    struct Restore {
        ~Restore() { kit::ScriptContext::setTimeBudget(kit::ScriptContext::kDefaultTimeBudget); }
    } restore;
    server.route("GET", "/spin.html", StubReply::html(
        "<p>转</p><script>var before = 1;</script><script>for (;;) {}</script><script>var after = 1;</script>"));
    load("spin.html");
    // The load never finishes: the script that will not end turns the load into a failure.
    EXPECT_EQ(delegate->events, (std::vector<std::string>{"ask:yes", "start", "fail"}));
    ASSERT_EQ(delegate->errors.size(), 1u);
    // The failure is reported with the HTTP client's timedOut code and the page's URL.
    EXPECT_EQ(delegate->errors[0].code, kit::HttpError::timedOut);
    EXPECT_EQ(delegate->errors[0].url, server.url("spin.html"));
    // The page's scripts are gone with the one that would not end.
    EXPECT_EQ(web->evaluateScript("typeof before"), "");
    EXPECT_FALSE(web->isLoading());

    // Checked without settling, so the failure is reported before loadHTMLString returns.
    web->loadHTMLString("<script>while (1) {}</script>", server.url("x.html"));
    EXPECT_EQ(delegate->events.back(), "fail");
}

TEST_F(WebViewTest, ALaterNavigationSupersedesOneInFlight) {
    // This reply is delayed by 0.3 seconds of the manual clock, so the fast request, made later,
    // finishes first.
    server.route("GET", "/slow.html", StubReply::html("<p>慢</p>").after(0.3));
    server.route("GET", "/fast.html", StubReply::html("<p>快</p>"));
    web->loadRequest({server.url("slow.html"), {}});
    web->loadRequest({server.url("fast.html"), {}});
    settle();
    EXPECT_EQ(web->pageText(), "快");
    // Only one load finishes: the slow reply that arrives later is discarded, not shown.
    EXPECT_EQ(std::count(delegate->events.begin(), delegate->events.end(), "finish"), 1);

    web->loadRequest({server.url("slow.html"), {}});
    // Stopping while the request is out leaves the page that was showing, and the view no longer
    // loading.
    web->stopLoading();
    settle();
    EXPECT_EQ(web->pageText(), "快");
    EXPECT_FALSE(web->isLoading());
}

TEST_F(WebViewTest, LaysOutBlocksDownTheContent) {
    std::string body = "<h1>标题</h1>";
    // Thirty long paragraphs, each of which must wrap, push the content well past one screen.
    for (int i = 0; i < 30; ++i) body += "<p>第" + std::to_string(i) + "段：这是一段足够长、需要换行才能放下的说明文字。</p>";
    body += "<p><a href='end.html'>末尾链接</a></p>";
    server.route("GET", "/long.html", StubReply::html(body));
    load("long.html");
    EXPECT_GT(web->contentSize().height, 1000);
    // Content width follows the view width, while height grows with the blocks.
    EXPECT_EQ(web->contentSize().width, 320);
    const kit::WebLink* end = link("末尾链接");
    ASSERT_NE(end, nullptr);
    EXPECT_GT(end->frame.minY(), 1000);
    EXPECT_LT(end->frame.maxY(), web->contentSize().height);
    // Blocks are inset from the left edge by at least kMargin.
    EXPECT_GE(end->frame.minX(), kit::WebView::kMargin);

    // A narrower view lays the page out again.
    const double tall = web->contentSize().height;
    web->setFrame(kit::Rect(0, 0, 200, 500));
    // A narrower frame wraps more lines, so the same page grows taller.
    EXPECT_GT(web->contentSize().height, tall);
}

}  // namespace
