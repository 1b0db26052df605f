/*
 * Exercises ZTHTTPClient against a local stub server supplied by RoadFixture. Each test routes
 * replies on server, issues requests, calls settle(0), and then inspects the logged request, the
 * RoadCalls counters, the waiting indicator and the on-screen notices. The tests cover which
 * headers are attached, including that the stored token goes only to the service origin. They also
 * cover how GET parameters join the query, how POST and PUT bodies are form-encoded or multipart,
 * and the rejection of inexact method names. Finally, they cover how the reply envelope picks an
 * immediate error or delayed success notice, and how every transport failure ends in one "加载失败"
 * error notice.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "account/MVUserModel.h"
#include "app/Service.h"
#include "kit/foundation/Bundle.h"
#include "support/RoadCalls.h"
#include "support/RoadFixture.h"

namespace {

using standin::LoggedRequest;
using standin::StubReply;

// Minimal successful envelope; per the envelope cases an empty message shows no notice.
const kit::Json kOk = {{"success", true}, {"message", ""}};

// The road's own headers, in the order they arrived.
std::vector<std::pair<std::string, std::string>> roadHeaders(const LoggedRequest& r) {
    // Keeps only the four headers the client adds, in arrival order, so comparisons ignore
    // transport headers but still check ordering.
    std::vector<std::pair<std::string, std::string>> out;
    for (const auto& [name, value] : r.headers) {
        if (name == "api_token" || name == "info_version" || name == "version" || name == "platform")
            out.emplace_back(name, value);
    }
    return out;
}

class RoadClientTest : public RoadFixture {
protected:
    // Routes path to kOk, sends one GET and returns the last logged request, expecting exactly one
    // success. If nothing was logged it returns an empty LoggedRequest, so the caller's checks
    // fail instead of crashing.
    LoggedRequest getOnce(const std::string& path, const kit::Json& params = nullptr) {
        server.route("GET", path, StubReply::json(kOk));
        RoadCalls calls;
        ZTHTTPClient::get(server.url(path), params, calls.success(), calls.failure());
        settle(0);
        EXPECT_EQ(calls.successes, 1);
        auto last = server.lastRequest();
        EXPECT_TRUE(last.has_value());
        return last.value_or(LoggedRequest{});
    }
};

// --- headers ----------------------------------------------------------------------------

struct HeaderCase {
    const char* name;
    kit::Json user;          // stored under "user" (null: nothing stored)
    kit::Json infoVersion;   // stored under "info_version" (null: nothing stored)
    std::vector<std::pair<std::string, std::string>> expected;  // without version and platform
};

TEST_F(RoadClientTest, HeadersPresentOrAbsentInOrder) {
    // The token is sent only when the stored user is an object whose api_token is non-empty,
    // non-blank text other than "<null>" or "(null)". info_version is sent as text, with numbers
    // converted, unless it is empty.
    const std::vector<HeaderCase> cases = {
        {"no user", nullptr, nullptr, {}},
        {"token", {{"api_token", "tok-1"}, {"cell", "13800000000"}}, nullptr, {{"api_token", "tok-1"}}},
        {"empty token", {{"api_token", ""}}, nullptr, {}},
        {"blank token", {{"api_token", "   "}}, nullptr, {}},
        {"null marker token", {{"api_token", "<null>"}}, nullptr, {}},
        {"nil marker token", {{"api_token", "(null)"}}, nullptr, {}},
        {"json null token", {{"api_token", nullptr}}, nullptr, {}},
        {"no token key", {{"cell", "13800000000"}}, nullptr, {}},
        {"user not a dictionary", "tok-1", nullptr, {}},
        {"numeric version", nullptr, 12, {{"info_version", "12"}}},
        {"text version", nullptr, "v3", {{"info_version", "v3"}}},
        {"empty version", nullptr, "", {}},
        {"both", {{"api_token", "tok-2"}}, 7, {{"api_token", "tok-2"}, {"info_version", "7"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Both keys are removed first so one case's stored values never leak into the next.
        defaults().remove("user");
        defaults().remove("info_version");
        if (!c.user.is_null()) defaults().set("user", c.user);
        if (!c.infoVersion.is_null()) defaults().set("info_version", c.infoVersion);
        auto expected = c.expected;
        // version and platform always follow the token and info_version, with platform fixed as
        // "iOS".
        expected.emplace_back("version", kit::Bundle::version());
        expected.emplace_back("platform", "iOS");
        EXPECT_EQ(roadHeaders(getOnce("h")), expected);
    }
}

TEST_F(RoadClientTest, TokenStaysWithTheServiceOrigin) {
    defaults().set("user", {{"api_token", "secret"}});
    // A separate stub server serves as a foreign origin: the token must be withheld there while
    // platform is still sent.
    standin::StubServer other;
    other.route("GET", "x", StubReply::json(kOk));
    RoadCalls calls;
    ZTHTTPClient::get(other.url("x"), nullptr, calls.success(), calls.failure());
    settle(0);
    ASSERT_EQ(calls.successes, 1);
    auto r = other.lastRequest();
    ASSERT_TRUE(r);
    EXPECT_FALSE(r->hasHeader("api_token"));
    EXPECT_EQ(r->header("platform"), "iOS");
    // The same request to the service carries it.
    EXPECT_EQ(getOnce("x").header("api_token"), "secret");
}

TEST_F(RoadClientTest, LogoutEndsTheTokenOnTheNextRequest) {
    defaults().set("user", {{"api_token", "tok"}});
    EXPECT_EQ(getOnce("a").header("api_token"), "tok");
    // logout must clear the stored token so the next request is built without it.
    Service::logout();
    EXPECT_FALSE(getOnce("a").hasHeader("api_token"));
}

// --- query and body ---------------------------------------------------------------------

TEST_F(RoadClientTest, GetParametersJoinTheQuery) {
    struct Case {
        const char* path;
        kit::Json params;
        const char* rawQuery;
    };
    // Existing query text stays ahead of the added parameters. Added keys come out sorted ("a"
    // before "page"), a space becomes %20, true becomes 1 and 1.5 stays 1.5. Null or an empty
    // object adds nothing.
    const std::vector<Case> cases = {
        {"olds?status=4,9", {{"page", 2}}, "status=4,9&page=2"},
        {"plain", {{"page", 2}, {"a", "x y"}}, "a=x%20y&page=2"},
        {"plain", nullptr, ""},
        {"plain", kit::Json::object(), ""},
        {"plain", {{"flag", true}, {"n", 1.5}}, "flag=1&n=1.5"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        // Cutting at '?' gives the bare path for routing; without a '?', find returns npos and
        // substr keeps the whole string.
        const std::string path = std::string(c.path).substr(0, std::string(c.path).find('?'));
        server.route("GET", path, StubReply::json(kOk));
        RoadCalls calls;
        ZTHTTPClient::get(server.url(c.path), c.params, calls.success(), calls.failure());
        settle(0);
        auto r = server.lastRequest();
        ASSERT_TRUE(r);
        EXPECT_EQ(r->rawQuery, c.rawQuery);
        // A '?' must appear in the target exactly when the expected query is non-empty, so no bare
        // trailing '?' is sent.
        EXPECT_EQ(r->target.find('?') != std::string::npos, std::string(c.rawQuery).size() > 0);
    }
}

TEST_F(RoadClientTest, PostAndPutSendAFormBody) {
    for (const std::string method : {"POST", "PUT"}) {
        SCOPED_TRACE(method);
        server.route(method, "form", StubReply::json(kOk));
        RoadCalls calls;
        // The expected body sorts the keys (a, b, c), percent-encodes the space and '&' inside the
        // value, and sends true as 1; nothing goes into the query.
        const kit::Json params = {{"b", "x y&z"}, {"a", 100}, {"c", true}};
        if (method == "POST") ZTHTTPClient::post(server.url("form"), params, calls.success(), calls.failure());
        else ZTHTTPClient::put(server.url("form"), params, calls.success(), calls.failure());
        settle(0);
        auto r = server.lastRequest();
        ASSERT_TRUE(r);
        EXPECT_EQ(r->method, method);
        EXPECT_EQ(r->rawQuery, "");
        EXPECT_EQ(r->header("Content-Type"), "application/x-www-form-urlencoded");
        EXPECT_EQ(r->body, "a=100&b=x%20y%26z&c=1");
        EXPECT_EQ(r->formValue("b"), "x y&z");
        EXPECT_EQ(calls.successes, 1);
    }
}

TEST_F(RoadClientTest, MultipartPostCarriesFieldsAndOneFile) {
    const std::string file = home + "/photo.jpg";
    // The temporary stream is destroyed at the end of this statement, so the data is flushed
    // before the upload reads the file.
    std::ofstream(file) << "JPEGDATA";
    server.route("POST", "upload", StubReply::json(kOk));
    RoadCalls calls;
    // The file URL becomes a part named "image" whose filename is the last path component, and the
    // params become ordinary text parts.
    ZTHTTPClient::post(server.url("upload"), {{"kind", "avatar"}}, "file://" + file, "image", calls.success(),
                       calls.failure());
    settle(0);
    auto r = server.lastRequest();
    ASSERT_TRUE(r);
    ASSERT_NE(r->part("kind"), nullptr);
    EXPECT_EQ(r->part("kind")->content, "avatar");
    ASSERT_NE(r->part("image"), nullptr);
    EXPECT_EQ(r->part("image")->filename, "photo.jpg");
    EXPECT_EQ(r->part("image")->content, "JPEGDATA");
    EXPECT_EQ(calls.successes, 1);

    // A body-building block that appends the file means a multipart body too.
    ZTHTTPClient::POST(
        server.url("upload"), {{"kind", "id"}},
        [&](ZTHTTPClient::FormData& form) { form.appendPartWithFileURL(file, "front"); }, calls.success(),
        calls.failure());
    // The block is given a plain path rather than a file URL, and its part name "front" is used as
    // given.
    settle(0);
    r = server.lastRequest();
    ASSERT_TRUE(r);
    ASSERT_NE(r->part("front"), nullptr);
    EXPECT_EQ(r->part("front")->content, "JPEGDATA");
}

TEST_F(RoadClientTest, OnlyExactMethodsAreSent) {
    for (const char* method : {"get", "DELETE", "Post", ""}) {
        SCOPED_TRACE(method);
        RoadCalls calls;
        // Lower-case, mixed-case, empty and DELETE names all make execute return null without
        // sending anything.
        auto op = ZTHTTPClient::execute(server.url("x"), method, {{"a", 1}}, {}, {}, {}, calls.success(),
                                        calls.failure());
        EXPECT_EQ(op, nullptr);
        settle(0);
        // Advancing the loop afterwards shows no callback, notice or indicator dismissal was
        // scheduled for later.
        loop.advance(20);
        EXPECT_EQ(calls.successes + calls.failures, 0);
    }
    EXPECT_EQ(server.requestCount(), 0u);
    EXPECT_TRUE(notices().empty());
    EXPECT_EQ(MVWaitingIndicator::dismissCount(), 0);
}

// --- the reply envelope -----------------------------------------------------------------------

enum class Notice { None, Error, Success };

// infoURL picks the "info" endpoint, where notices are suppressed. hidesIndicator says whether the
// waiting indicator must be gone right after handling.
struct EnvelopeCase {
    const char* name;
    kit::Json reply;
    bool infoURL;
    Notice notice;
    bool hidesIndicator;
};

TEST_F(RoadClientTest, EnvelopeDecidesNoticeAndIndicator) {
    // success counts as true for true, "true" or 1. A false or missing success hides the indicator
    // and shows the message at once as an error. A true one keeps the indicator and shows the
    // message as a success 0.5 s later. Empty, blank, "<null>" or null messages show nothing, a
    // numeric message is shown in its text form, and the info endpoint never shows a notice.
    const std::vector<EnvelopeCase> cases = {
        {"true with message", {{"success", true}, {"message", "已保存"}}, false, Notice::Success, false},
        {"false with message", {{"success", false}, {"message", "余额不足"}}, false, Notice::Error, true},
        {"false from info", {{"success", false}, {"message", "余额不足"}}, true, Notice::None, true},
        {"true from info", {{"success", true}, {"message", "已保存"}}, true, Notice::None, false},
        {"true without message", {{"success", true}}, false, Notice::None, false},
        {"true with null marker", {{"success", true}, {"message", "<null>"}}, false, Notice::None, false},
        {"true with blank message", {{"success", true}, {"message", "  "}}, false, Notice::None, false},
        {"false with empty message", {{"success", false}, {"message", ""}}, false, Notice::None, true},
        {"false with json null message", {{"success", false}, {"message", nullptr}}, false, Notice::None, true},
        {"no success", {{"message", "出错了"}}, false, Notice::Error, true},
        {"null success", {{"success", nullptr}, {"message", "出错了"}}, false, Notice::Error, true},
        {"text true", {{"success", "true"}, {"message", "好"}}, false, Notice::Success, false},
        {"text false", {{"success", "false"}, {"message", "坏"}}, false, Notice::Error, true},
        {"number 1", {{"success", 1}, {"message", "好"}}, false, Notice::Success, false},
        {"number 0", {{"success", 0}, {"message", "坏"}}, false, Notice::Error, true},
        {"numeric message", {{"success", false}, {"message", 0}}, false, Notice::Error, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Hiding alerts and advancing 5 s clears any notice left by the previous case before this
        // one is checked.
        Service::hideAlertView();
        loop.advance(5);
        MVWaitingIndicator::show("加载中...");
        ZTHTTPClient::showMsgWithDict(c.reply, c.infoURL ? ZTHTTPClient::urlForPath("info")
                                                          : ZTHTTPClient::urlForPath("trade/recharge"));
        EXPECT_EQ(MVWaitingIndicator::isVisible(), !c.hidesIndicator);
        if (c.notice == Notice::Error) {
            ASSERT_EQ(notices().size(), 1u);  // at once
            EXPECT_EQ(notices().front()->style(), KDNoticeView::Style::Error);
            EXPECT_EQ(noticeText(), kit::textOfValue(c.reply["message"]));
        } else {
            EXPECT_TRUE(notices().empty());
        }
        // A success notice appears only after half a second; an error raised at once must still be
        // the only notice.
        loop.advance(0.5);
        if (c.notice == Notice::Success) {
            ASSERT_EQ(notices().size(), 1u);  // only after 0.5 s
            EXPECT_EQ(notices().front()->style(), KDNoticeView::Style::Success);
            EXPECT_EQ(noticeText(), c.reply["message"].get<std::string>());
        } else if (c.notice == Notice::None) {
            EXPECT_TRUE(notices().empty());
        }
    }
}

TEST_F(RoadClientTest, ReplyReachesSuccessAfterItsNoticeWithNullsKept) {
    const kit::Json reply = {{"success", false}, {"message", "验证码错误"}, {"code", 12000},
                             {"data", {{"a", nullptr}}}};
    server.route("POST", "v", StubReply::json(reply));
    MVWaitingIndicator::show("加载中...");
    // The starting values (99, true) differ from the expected ones, so the checks prove the
    // callback really recorded state.
    std::size_t noticesWhenCalled = 99;
    bool indicatorWhenCalled = true;
    RoadCalls calls;
    auto success = calls.success();
    ZTHTTPClient::post(
        server.url("v"), {{"code", "1"}},
        [&](const ZTHTTPClient::OperationPtr& op, const kit::Json& r) {
            noticesWhenCalled = notices().size();
            indicatorWhenCalled = MVWaitingIndicator::isVisible();
            // Forwarding keeps RoadCalls counting and storing the reply.
            success(op, r);
        },
        calls.failure());
    settle(0);
    EXPECT_EQ(calls.successes, 1);
    EXPECT_TRUE(calls.lastHadOperation);
    EXPECT_EQ(calls.reply, reply);
    EXPECT_TRUE(calls.reply["data"]["a"].is_null());
    // Even with success false, the error notice is already up and the indicator hidden before the
    // success callback runs. The reply arrives unchanged, with JSON nulls intact.
    EXPECT_EQ(noticesWhenCalled, 1u);
    EXPECT_FALSE(indicatorWhenCalled);
}

// --- the failure path ----------------------------------------------------------------------------

TEST_F(RoadClientTest, TransportFailuresShowLoadFailHideAndFail) {
    struct Case {
        const char* name;
        StubReply reply;
        kit::HttpError code;
    };
    standin::StubServer elsewhere;
    // 60000 nested brackets make a reply too deep to parse, which must surface as badJson rather
    // than crash.
    const std::string deep = std::string(60000, '[') + std::string(60000, ']');
    // Each failure kind must reach failure exactly once with its operation, hide the indicator and
    // show one "加载失败" error notice. The kinds are: status, parse, content type, non-object top
    // level, dropped connection, depth, one byte past kMaxBody, and a redirect off the origin.
    const std::vector<Case> cases = {
        {"http 500", StubReply::json({{"success", true}}, 500), kit::HttpError::httpStatus},
        {"broken json", StubReply::brokenJson(), kit::HttpError::badJson},
        {"plain text", StubReply::text("{\"success\":true}", "text/plain"), kit::HttpError::unacceptableContentType},
        {"array", StubReply::json(kit::Json::array({1, 2})), kit::HttpError::notAnObject},
        {"number", StubReply::json(5), kit::HttpError::notAnObject},
        {"json null", StubReply::text("null", "application/json"), kit::HttpError::notAnObject},
        {"dropped", StubReply::dropped(), kit::HttpError::noConnection},
        {"nested 60000 deep", StubReply::text(R"({"data":)" + deep + "}", "application/json"), kit::HttpError::badJson},
        {"past the size cap", StubReply::text(std::string(kit::HttpClient::kMaxBody + 1, ' '), "application/json"),
         kit::HttpError::tooLarge},
        {"redirect to another origin", StubReply::redirect(elsewhere.url("f")), kit::HttpError::offOrigin},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Service::hideAlertView();
        server.route("GET", "f", c.reply);
        MVWaitingIndicator::show("加载中...");
        RoadCalls calls;
        ZTHTTPClient::get(server.url("f"), nullptr, calls.success(), calls.failure());
        settle(0);
        EXPECT_EQ(calls.successes, 0);
        EXPECT_EQ(calls.failures, 1);
        EXPECT_TRUE(calls.lastHadOperation);
        EXPECT_EQ(calls.error.code, c.code);
        EXPECT_FALSE(MVWaitingIndicator::isVisible());
        ASSERT_EQ(notices().size(), 1u);
        EXPECT_EQ(noticeText(), "加载失败");
        EXPECT_EQ(notices().front()->style(), KDNoticeView::Style::Error);
    }
    // The cross-origin redirect is not followed, so the other server never sees a request.
    EXPECT_EQ(elsewhere.requestCount(), 0u);
}

TEST_F(RoadClientTest, UnreachableServiceFails) {
    // The stub is destroyed at the end of the block, leaving its port with no listener so the
    // connection fails.
    int port = 0;
    {
        standin::StubServer gone;
        port = gone.port();
    }
    RoadCalls calls;
    ZTHTTPClient::get("http://127.0.0.1:" + std::to_string(port) + "/x", nullptr, calls.success(), calls.failure());
    settle(0);
    EXPECT_EQ(calls.failures, 1);
    EXPECT_EQ(noticeText(), "加载失败");
}

TEST_F(RoadClientTest, SeveralRequestsInFlightAllComplete) {
    // The slow reply waits 0.2 s; both requests must still succeed, so one in flight neither
    // blocks nor cancels the other.
    server.route("GET", "slow", StubReply::json(kOk).after(0.2));
    server.route("GET", "fast", StubReply::json(kOk));
    RoadCalls slow, fast;
    ZTHTTPClient::get(server.url("slow"), nullptr, slow.success(), slow.failure());
    ZTHTTPClient::get(server.url("fast"), nullptr, fast.success(), fast.failure());
    settle(0);
    EXPECT_EQ(slow.successes, 1);
    EXPECT_EQ(fast.successes, 1);
}

}  // namespace
