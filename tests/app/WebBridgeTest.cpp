/*
 * Drives the web screen's bridge from page links into native code, with pages served by a stub
 * server. Link clicks are judged by shouldStartLoad, call-in ids are read from the link and
 * checked before the page's ground.getArgs is evaluated, and only pages under the base URL may
 * call in. The JSON the page returns is then dispatched, where only copy with an argument reaches
 * the delegate; the pasteboard, the notices and the servers' request logs show what happened.
 */
#include <gtest/gtest.h>

#include "app/JavaScriptBridge.h"
#include "WebFixture.h"

namespace {

using standin::StubReply;

// A page whose ground.getArgs records every id it is asked for.
std::string recordingPage(const std::string& links) {
    // getArgs records every id in asked and answers with a copy whose message names the id, so a
    // test can read both which ids reached the page and which copy ran.
    return "<html><head><script>var asked = [];"
           "var ground = { getArgs: function (id) { asked.push(id);"
           " return JSON.stringify({ method: 'copy', arg: { message: 'copied:' + id } }); } };"
           "</script></head><body>" +
           links + "</body></html>";
}

class WebBridge : public WebFixture {};

// Clearing the log after the push means any request counted below comes from the tap.
TEST_F(WebBridge, TheDemoPageCopiesThroughARealScript) {
    auto screen = push("通过银行转账充值", "mobile/recharge_by_bank.html");
    server.clearLog();
    tapLink(*screen, "复制收款账号");
    ASSERT_TRUE(kit::Pasteboard::general().string().has_value());
    EXPECT_EQ(*kit::Pasteboard::general().string(), standin::kDemoBankAccount);
    EXPECT_EQ(server.requestCount(), 0u);  // the call-in link is never loaded
    EXPECT_EQ(screen->webView()->pageTitle(), "通过银行转账充值");
    EXPECT_EQ(noticeText(), "复制成功");
}

// Links to the host of the first rows are refused in any letter case and whenever the host follows
// a "://", even inside another URL's query. A link whose last "//" piece starts with callobjc is
// handled in the app and never loads, whether or not it carries a usable id.
TEST_F(WebBridge, LinkDecisionTable) {
    server.route("GET", "/p.html", StubReply::html(recordingPage("<p>页</p>")));
    auto screen = push("页", "p.html");
    auto web = screen->webView();
    struct Case {
        std::string url;
        bool loads;
    };
    const Case cases[] = {
        {"https://itunes.apple.com/cn/app/id123456", false},
        {"HTTPS://ITUNES.APPLE.COM/cn/app/id123456", false},
        {"itms://iTunes.Apple.Com/app", false},
        {server.url("go?next=https://itunes.apple.com/app"), false},
        {"itunes.apple.com/app", true},  // no scheme separator before the host
        {"app://callobjc_ok/", false},
        {"app://callobjc_nosuch", false},
        {"app://callobjc", false},         // no id: nothing to act on
        {"app://x//callobjcTail", false},  // the last "//" piece decides
        {"app://x/callobjc_ok/", true},    // the last piece is "x/callobjc_ok/"
        {server.url("mobile/guide_pay.html"), true},
        {"https://example.com/callobjc.html", true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(screen->shouldStartLoad(*web, {c.url, {}}, kit::WebNavigationType::LinkClicked), c.loads) << c.url;
    }
    // The call-in links were answered by the page (only the well-formed ones).
    EXPECT_EQ(web->evaluateScript("asked.join(',')"), "ok,nosuch");
}

// The id is what follows the first "_" up to the next "_"; with a trailing "/" it also stops at
// the first "/" ("x/y/" gives x), without one it keeps the rest ("x/y"), which is then refused.
// Ids holding a quote, slash or parenthesis, empty ids and ids over 64 characters fail the check.
TEST_F(WebBridge, CallIdentifiersAreCheckedBeforeAnyScriptRuns) {
    struct Case {
        const char* url;
        std::optional<std::string> id;
        bool valid;
    };
    const Case cases[] = {
        {"app://callobjc_copy1/", "copy1", true},
        {"app://callobjc_a-b/", "a-b", true},
        {"app://callobjc_a_b/", "a", true},  // "_" splits: the second piece
        {"app://callobjc_x/y/", "x", true},
        {"app://callobjc_x/y", "x/y", false},
        {"app://callobjc_a'b/", "a'b", false},
        {"app://callobjc_');alert(1);('/", "');alert(1);('", false},
        {"app://callobjc_/", "", false},
        {"app://callobjc", std::nullopt, false},
    };
    for (const auto& c : cases) {
        const auto id = JavaScriptBridge::callIdentifier(c.url);
        EXPECT_EQ(id, c.id) << c.url;
        EXPECT_EQ(id && JavaScriptBridge::isValidCallIdentifier(*id), c.valid) << c.url;
    }
    EXPECT_TRUE(JavaScriptBridge::isValidCallIdentifier(std::string(64, 'a')));
    EXPECT_FALSE(JavaScriptBridge::isValidCallIdentifier(std::string(65, 'a')));
}

// The refused id never reaches the page: getArgs is not called, no global is set, and nothing is
// copied, fetched or told. A well-formed link on the same page still copies afterwards.
TEST_F(WebBridge, ACallIdWithAQuoteIsRefused) {
    server.route("GET", "/p.html",
                 StubReply::html(recordingPage("<p><a href=\"app://callobjc_x&#39;);hacked=1;(&#39;/\">坏链接</a></p>"
                                               "<p><a href=\"app://callobjc_good/\">好链接</a></p>")));
    auto screen = push("页", "p.html");
    server.clearLog();
    tapLink(*screen, "坏链接");
    auto web = screen->webView();
    EXPECT_EQ(web->evaluateScript("typeof hacked"), "undefined");
    EXPECT_EQ(web->evaluateScript("asked.length"), "0");
    EXPECT_FALSE(kit::Pasteboard::general().string().has_value());
    EXPECT_EQ(server.requestCount(), 0u);
    EXPECT_TRUE(notices().empty());

    tapLink(*screen, "好链接");
    EXPECT_EQ(kit::Pasteboard::general().string().value_or(""), "copied:good");
}

// The other page loads, but its call-in link neither runs getArgs nor fetches anything nor leaves
// the page.
TEST_F(WebBridge, APageOutsideTheBaseUrlCannotCallIn) {
    standin::StubServer elsewhere;
    elsewhere.route("GET", "/other.html",
                    StubReply::html(recordingPage("<p><a href=\"app://callobjc_steal/\">复制</a></p>")));
    server.route("GET", "/start.html",
                 StubReply::html("<p><a href=\"" + elsewhere.url("other.html") + "\">外部页面</a></p>"));
    auto screen = push("页", "start.html");
    tapLink(*screen, "外部页面");
    auto web = screen->webView();
    ASSERT_EQ(web->url(), elsewhere.url("other.html"));  // other pages may load

    elsewhere.clearLog();
    tapLink(*screen, "复制");
    EXPECT_EQ(web->evaluateScript("asked.length"), "0");
    EXPECT_FALSE(kit::Pasteboard::general().string().has_value());
    EXPECT_TRUE(notices().empty());
    EXPECT_EQ(elsewhere.requestCount(), 0u);
    EXPECT_EQ(web->url(), elsewhere.url("other.html"));
}

// --- dispatch -----------------------------------------------------------------------------

class RecordingDelegate : public JavaScriptBridgeDelegate {
public:
    std::vector<kit::Json> copies;
    void copy(const kit::Json& arg) override { copies.push_back(arg); }
    std::shared_ptr<kit::WebView> getWebview() override { return nullptr; }
};

// Only a JSON object with method copy, an arg and no callback reaches copy, with the arg
// unchanged; other names, even getWebview, which the delegate has, and calls that are not objects
// are dropped.
TEST_F(WebBridge, OnlyCopyWithAnArgumentIsDispatched) {
    struct Case {
        kit::Json call;
        bool copies;
    };
    const Case cases[] = {
        {{{"method", "copy"}, {"arg", {{"message", "m"}}}}, true},
        {{{"method", "copy"}, {"arg", "text"}}, true},  // handed on as it is; copy() judges it
        {{{"method", "copy"}, {"arg", {{"message", "m"}}}, {"callback", "cb"}}, false},
        {{{"method", "copy"}}, false},
        {{{"method", "copy"}, {"callback", "cb"}}, false},
        {{{"arg", {{"message", "m"}}}}, false},
        {{{"method", "viewDidLoad"}, {"arg", {{"message", "m"}}}}, false},
        {{{"method", "getWebview"}}, false},
        {{{"method", 1}, {"arg", 2}}, false},
        {kit::Json::array({"copy"}), false},
        {nullptr, false},
    };
    auto delegate = std::make_shared<RecordingDelegate>();
    JavaScriptBridge bridge;
    bridge.setDelegate(delegate);
    for (const auto& c : cases) {
        delegate->copies.clear();
        bridge.callMethod(c.call);
        EXPECT_EQ(delegate->copies.size(), c.copies ? 1u : 0u) << c.call.dump();
        if (c.copies) {
            EXPECT_EQ(delegate->copies[0], c.call["arg"]);
        }
    }
}

// Each refused argument is given a second for any late notice; a text message is copied at once
// and told about only after the half-second delay.
TEST_F(WebBridge, CopyIgnoresAnythingButATextMessage) {
    auto screen = push("页", "mobile/guide_pay.html");
    for (const kit::Json& arg : {kit::Json("text"), kit::Json::object(), kit::Json{{"message", 12}},
                                 kit::Json{{"message", nullptr}}, kit::Json(nullptr)}) {
        screen->copy(arg);
        loop.advance(1);
        EXPECT_FALSE(kit::Pasteboard::general().string().has_value()) << arg.dump();
        EXPECT_TRUE(notices().empty()) << arg.dump();
    }
    screen->copy({{"message", "号码 123"}});
    EXPECT_EQ(kit::Pasteboard::general().string().value_or(""), "号码 123");
    EXPECT_TRUE(notices().empty());  // the success notice comes after half a second
    loop.advance(0.6);
    EXPECT_EQ(noticeText(), "复制成功");
}

}  // namespace
