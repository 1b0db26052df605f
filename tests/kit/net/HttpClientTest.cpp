/*
 * Exercises the HTTP client end to end against local StubServer instances: what each request puts
 * on the wire, how replies map to HttpError values, which URLs and redirects are allowed, and how
 * completions reach the run loop. The fixture owns a RunLoop on the system clock, a client bound
 * to it and a server. fetch sends one request and spins the loop until the worker hands the reply
 * back. The server logs every request, so most tests inspect server.requests() after the call.
 * decodeReply is also driven directly on hand-built responses.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <optional>
#include <thread>

#include "kit/foundation/RunLoop.h"
#include "kit/net/FormEncoding.h"
#include "kit/net/HttpClient.h"
#include "standin/StubServer.h"

namespace {

using kit::HttpError;
using kit::HttpRequest;
using kit::HttpResponse;
using kit::Json;
using standin::StubReply;
using standin::StubServer;

// Real transfers over loopback: the loop runs on the system clock and
// runUntilIdle() waits for the worker to hand each reply back.
class HttpClientTest : public ::testing::Test {
protected:
    // Only against a hang: reading and judging the largest bodies takes
    // seconds under the sanitizers and several times that on a busy machine.
    static constexpr double kReplyAtMost = 120;

    // A default HttpResponse is returned when no completion arrived, so later field checks fail as
    // expectations instead of throwing from an empty optional.
    HttpResponse fetch(HttpRequest request) {
        std::optional<HttpResponse> out;
        EXPECT_TRUE(client.send(std::move(request), [&](const HttpResponse& r) { out = r; }));
        // The completion runs only inside the loop, so without runUntilIdle out would stay empty.
        EXPECT_TRUE(loop.runUntilIdle(kReplyAtMost));
        EXPECT_TRUE(out.has_value()) << "no completion";
        return out.value_or(HttpResponse{});
    }

    // Parameters default to an empty object, so a plain GET adds no query.
    HttpResponse get(const std::string& path, Json params = Json::object()) {
        return fetch({"GET", server.url(path), {}, std::move(params)});
    }

    // Members are destroyed in reverse order: server first, then client, then loop, so the client
    // is gone before the loop it posts to.
    kit::RunLoop loop{std::make_shared<kit::SystemClock>()};
    kit::HttpClient client{loop};
    StubServer server;
};

// Returns an empty LoggedRequest when nothing was logged, so callers can still read fields after
// the size check fails.
standin::LoggedRequest onlyRequest(const std::vector<standin::LoggedRequest>& log) {
    EXPECT_EQ(log.size(), 1u);
    return log.empty() ? standin::LoggedRequest{} : log.front();
}

// --- what goes out -----------------------------------------------------------

TEST_F(HttpClientTest, HeadersGoInTheCallersOrderWithoutExpectContinue) {
    server.route("POST", "/h", StubReply::json({{"ok", 1}}));
    // 1536 * 1024 is 1572864 bytes.
    const std::string big(1536 * 1024, 'x');  // large enough for curl to ask for 100-continue by default
    HttpRequest r{"POST", server.url("h"),
                  {{"api_token", "tok"}, {"info_version", "7"}, {"version", "1.0.0"}, {"platform", "ios"}},
                  {{"blob", big}}};
    const HttpResponse resp = fetch(r);
    EXPECT_TRUE(resp.ok()) << kit::httpErrorName(resp.error) << " " << resp.status << " " << resp.body.substr(0, 200);

    const auto& req = onlyRequest(server.requests());
    std::vector<std::string> order;
    for (const auto& [name, value] : req.headers)
        if (name == "api_token" || name == "info_version" || name == "version" || name == "platform")
            order.push_back(name + "=" + value);
    EXPECT_EQ(order, (std::vector<std::string>{"api_token=tok", "info_version=7", "version=1.0.0", "platform=ios"}));
    EXPECT_FALSE(req.hasHeader("Expect"));
    // The body is blob= (5 bytes) followed by the value, so its size is the value's size plus
    // five.
    EXPECT_EQ(req.body.size(), big.size() + 5);
    EXPECT_TRUE(req.formValue("blob") == big);
}

TEST_F(HttpClientTest, EmptyHeaderValueIsSentAndLineBreaksCannotAddHeaders) {
    server.route("GET", "/h", StubReply::json({{"ok", 1}}));
    // The embedded CR LF must not reach the wire as a header separator, so no X-Injected header
    // appears.
    fetch({"GET", server.url("h"), {{"api_token", ""}, {"version", "1\r\nX-Injected: yes"}}});
    const auto& req = onlyRequest(server.requests());
    EXPECT_TRUE(req.hasHeader("api_token"));
    EXPECT_EQ(req.header("api_token"), "");
    EXPECT_FALSE(req.hasHeader("X-Injected"));
}

// A cookie set by the first reply and a header of the first request must not appear on the second,
// so nothing is shared across sends.
TEST_F(HttpClientTest, NothingCarriesOverBetweenRequests) {
    StubReply first = StubReply::json({{"ok", 1}});
    first.headers.emplace_back("Set-Cookie", "session=abc; Path=/");
    server.route("GET", "/first", first);
    server.route("GET", "/second", StubReply::json({{"ok", 2}}));
    fetch({"GET", server.url("first"), {{"api_token", "tok"}}});
    fetch({"GET", server.url("second")});
    const auto log = server.requests();
    ASSERT_EQ(log.size(), 2u);
    EXPECT_FALSE(log[1].hasHeader("Cookie"));
    EXPECT_FALSE(log[1].hasHeader("api_token"));
}

const Json kAwkward = {{"name", "张三 李四"}, {"q", "a&b=c"}, {"t", "~x y+z"}, {"n", 10}, {"f", true}};
// Keys sort as f, n, name, q, t, and true becomes 1. Spaces become %20, and +, & and = are
// escaped, while ~ stays as it is.
const char* kAwkwardEncoded = "f=1&n=10&name=%E5%BC%A0%E4%B8%89%20%E6%9D%8E%E5%9B%9B&q=a%26b%3Dc&t=~x%20y%2Bz";

// POST and PUT share one expectation: parameters go in a form body and nothing goes in the query.
TEST_F(HttpClientTest, PostAndPutSendAFormBody) {
    for (const char* method : {"POST", "PUT"}) {
        server.clearLog();
        server.route(method, "/form", StubReply::json({{"ok", 1}}));
        EXPECT_TRUE(fetch({method, server.url("form"), {}, kAwkward}).ok()) << method;
        const auto& req = onlyRequest(server.requests());
        EXPECT_EQ(req.method, method);
        EXPECT_EQ(req.body, kAwkwardEncoded) << method;
        EXPECT_EQ(req.header("Content-Type"), "application/x-www-form-urlencoded");
        EXPECT_EQ(req.formValue("name"), "张三 李四");
        EXPECT_EQ(req.formValue("q"), "a&b=c");
        EXPECT_EQ(req.formValue("t"), "~x y+z");
        EXPECT_TRUE(req.query.empty());
    }
}

TEST_F(HttpClientTest, PutWithoutParametersHasAnEmptyBody) {
    server.route("PUT", "/msg/read", StubReply::json({{"ok", 1}}));
    EXPECT_TRUE(fetch({"PUT", server.url("msg/read")}).ok());
    const auto& req = onlyRequest(server.requests());
    EXPECT_EQ(req.method, "PUT");
    EXPECT_EQ(req.body, "");
}

// A path that already has a query gets the parameters joined with &. A path with no query and no
// parameters gets no ? at all.
TEST_F(HttpClientTest, GetPutsParametersInTheQuery) {
    struct Case {
        std::string path;
        Json params;
        std::string rawQuery;
    } cases[] = {
        {"list", kAwkward, kAwkwardEncoded},
        {"loans?status=0,1,3,5", {{"page", 2}}, "status=0,1,3,5&page=2"},
        {"loans/olds?status=4,9&page=1", Json::object(), "status=4,9&page=1"},
        {"plain", Json::object(), ""},
    };
    server.setFallback([](const standin::LoggedRequest&) { return StubReply::json({{"ok", 1}}); });
    for (const auto& c : cases) {
        server.clearLog();
        EXPECT_TRUE(get(c.path, c.params).ok()) << c.path;
        const auto& req = onlyRequest(server.requests());
        EXPECT_EQ(req.rawQuery, c.rawQuery) << c.path;
        EXPECT_EQ(req.body, "");
        // The ? must appear in the target exactly when a query was expected.
        EXPECT_EQ(req.target.find('?') == std::string::npos, c.rawQuery.empty()) << req.target;
    }
    server.clearLog();
    get("list", kAwkward);
    EXPECT_EQ(onlyRequest(server.requests()).queryValue("name"), "张三 李四");
}

// encodedValue escapes /, ?, &, # and spaces, so the code stays one path segment and the server
// decodes it back to the raw text.
TEST_F(HttpClientTest, EncodedValuesFillPathsSafely) {
    server.setFallback([](const standin::LoggedRequest&) { return StubReply::json({{"ok", 1}}); });
    const std::string code = "60/0 ?&#中";
    get("stocks/" + kit::encodedValue(code) + "/quote");
    const auto& req = onlyRequest(server.requests());
    EXPECT_EQ(req.path, "/stocks/" + code + "/quote");
    EXPECT_TRUE(req.query.empty());
}

class TempFile {
public:
    // mkdtemp rewrites the XXXXXX in place, giving each file its own directory, so the name can
    // stay exactly as given.
    TempFile(const std::string& name, const std::string& content) {
        char dir[] = "/tmp/kitnetXXXXXX";
        dir_ = mkdtemp(dir);
        path_ = dir_ + "/" + name;
        std::ofstream(path_, std::ios::binary) << content;
    }
    // The file is removed first, because rmdir only removes an empty directory.
    ~TempFile() {
        std::remove(path_.c_str());
        rmdir(dir_.c_str());
    }
    const std::string& path() const { return path_; }

private:
    std::string dir_, path_;
};

TEST_F(HttpClientTest, MultipartSendsEveryParameterAndOneFilePart) {
    // The content holds a NUL byte and thousands more bytes, so the upload must carry binary data
    // at its full length.
    std::string bytes = "\x89PNG\r\n\x1a\n";
    bytes.push_back('\0');
    bytes += std::string(3000, 'p');
    TempFile file("头像.png", bytes);
    server.route("POST", "/image/upload", StubReply::json({{"url", "x"}}));
    HttpRequest r{"POST", server.url("image/upload"), {{"api_token", "t"}}, {{"type", 1}, {"note", "a b&c"}}};
    r.file = kit::HttpFilePart{"file", file.path()};
    EXPECT_TRUE(fetch(r).ok());

    const auto& req = onlyRequest(server.requests());
    EXPECT_EQ(req.header("Content-Type").rfind("multipart/form-data; boundary=", 0), 0u);
    EXPECT_FALSE(req.hasHeader("Expect"));
    ASSERT_EQ(req.parts.size(), 3u);
    // Parameters come in sorted key order, and the file part comes last.
    EXPECT_EQ(req.parts[0].name + "," + req.parts[1].name + "," + req.parts[2].name, "note,type,file");
    ASSERT_NE(req.part("type"), nullptr);
    EXPECT_EQ(req.part("type")->content, "1");
    EXPECT_EQ(req.part("note")->content, "a b&c");
    EXPECT_EQ(req.part("note")->filename, "");
    const auto* part = req.part("file");
    ASSERT_NE(part, nullptr);
    EXPECT_EQ(part->filename, "头像.png");
    EXPECT_EQ(part->contentType, "image/png");
    EXPECT_EQ(part->content, bytes);
}

TEST_F(HttpClientTest, MultipartWithAnUnknownExtensionIsOctetStream) {
    TempFile file("voice.raw", "pcm");
    server.route("POST", "/up", StubReply::json({{"ok", 1}}));
    HttpRequest r{"POST", server.url("up")};
    r.file = kit::HttpFilePart{"voice", file.path()};
    fetch(r);
    const auto req = onlyRequest(server.requests());
    const auto* part = req.part("voice");
    ASSERT_NE(part, nullptr);
    EXPECT_EQ(part->contentType, "application/octet-stream");
    EXPECT_EQ(part->filename, "voice.raw");
}

// The file is read before anything goes out, so a missing file ends with unreadableFile and the
// server sees no request.
TEST_F(HttpClientTest, UnreadableFileSendsNothing) {
    HttpRequest r{"POST", server.url("up")};
    r.file = kit::HttpFilePart{"file", "/nonexistent/dir/a.png"};
    EXPECT_EQ(fetch(r).error, HttpError::unreadableFile);
    EXPECT_EQ(server.requestCount(), 0u);
}

// Method names are matched exactly, so lower-case get and mixed-case Post are refused like DELETE
// and PATCH. send returns false, and the completion is never called, not even with an error.
TEST_F(HttpClientTest, OtherMethodsSendNothingAndNeverComplete) {
    for (const char* method : {"DELETE", "get", "Post", "", "PATCH"}) {
        bool called = false;
        EXPECT_FALSE(client.send({method, server.url("x")}, [&](const HttpResponse&) { called = true; }));
        EXPECT_TRUE(loop.runUntilIdle());
        EXPECT_FALSE(called) << method;
    }
    EXPECT_EQ(server.requestCount(), 0u);
}

// --- what comes back ---------------------------------------------------------

// A body of `size` bytes: an object with one text, or `depth` arrays inside an object.
std::string textBody(std::size_t size) { return R"({"a":")" + std::string(size - 8, 'x') + R"("})"; }
// An object holding a list of `count` numbers.
std::string listBody(std::size_t count) {
    // count numbers need count - 1 commas, so listBody(3) is {"a":[0,0,0]}.
    std::string body = R"({"a":[)";
    for (std::size_t i = 0; i < count; ++i) body += i ? ",0" : "0";
    return body + "]}";
}
// depth counts the object plus depth - 1 arrays, so nestedBody(3) is {"a":[[]]}, three levels
// deep.
std::string nestedBody(std::size_t depth) {
    return R"({"a":)" + std::string(depth - 1, '[') + std::string(depth - 1, ']') + "}";
}

// Status, content type and body are judged in turn. A non-2xx status is httpStatus whatever the
// body. JSON-like types, including text/html and JavaScript, are parsed, while plain text or a
// missing type is refused. A body that parses to anything but an object is notAnObject. Depth,
// value-count and size limits give badJson or tooLarge, and brackets or commas inside a string
// must not count toward them.
TEST_F(HttpClientTest, RepliesAreJudgedByStatusTypeAndBody) {
    // textBody(cap) is exactly cap bytes: 8 bytes of {"a":""} around cap - 8 x's. So cap + 1 is
    // one byte too many, and the expected status is 0.
    constexpr std::size_t cap = kit::HttpClient::kMaxBody;
    // nestedBody(deepest) nests exactly kMaxDepth levels, and one more fails. Likewise
    // listBody(kMaxValues - 2) holds the object, the list and kMaxValues - 2 numbers, exactly
    // kMaxValues values.
    constexpr std::size_t deepest = kit::HttpClient::kMaxDepth;
    struct Case {
        const char* name;
        StubReply reply;
        HttpError error;
        long status;
    } cases[] = {
        {"object", StubReply::json({{"code", 0}}), HttpError::none, 200},
        {"created", StubReply::json({{"code", 0}}, 201), HttpError::none, 201},
        {"html type", StubReply::text(R"({"code":0})", "text/html"), HttpError::none, 200},
        {"json charset", StubReply::text(R"({"code":0})", "application/json; charset=UTF-8"), HttpError::none, 200},
        {"text json", StubReply::text(R"({"code":0})", "text/json"), HttpError::none, 200},
        {"javascript", StubReply::text(R"({"code":0})", "Text/JavaScript"), HttpError::none, 200},
        {"server error", StubReply::json({{"code", 1}}, 500), HttpError::httpStatus, 500},
        {"html error page", StubReply::html("<html><body>Bad gateway</body></html>", 502), HttpError::httpStatus, 502},
        {"html page", StubReply::html("<html><body>hi</body></html>"), HttpError::badJson, 200},
        {"plain text", StubReply::text(R"({"code":0})", "text/plain"), HttpError::unacceptableContentType, 200},
        {"no type", StubReply::text(R"({"code":0})", ""), HttpError::unacceptableContentType, 200},
        {"array", StubReply::json(Json::array({1, 2})), HttpError::notAnObject, 200},
        {"null", StubReply::text("null", "application/json"), HttpError::notAnObject, 200},
        {"number", StubReply::text("12", "application/json"), HttpError::notAnObject, 200},
        {"broken", StubReply::brokenJson(), HttpError::badJson, 200},
        {"empty", StubReply::text("", "application/json"), HttpError::badJson, 200},
        {"not found", StubReply::notFound(), HttpError::httpStatus, 404},
        {"nested to the limit", StubReply::text(nestedBody(deepest), "application/json"), HttpError::none, 200},
        {"nested past the limit", StubReply::text(nestedBody(deepest + 1), "application/json"), HttpError::badJson,
         200},
        {"nested 60000 deep", StubReply::text(nestedBody(60000), "application/json"), HttpError::badJson, 200},
        {"brackets inside a text", StubReply::text(R"({"a":"\"[)" + std::string(60000, '[') + R"("})", "text/json"),
         HttpError::none, 200},
        // {"a":[...]} is two values and the list's openings; each comma one more.
        {"values at the limit", StubReply::text(listBody(kit::HttpClient::kMaxValues - 2), "application/json"),
         HttpError::none, 200},
        {"values past the limit", StubReply::text(listBody(kit::HttpClient::kMaxValues - 1), "application/json"),
         HttpError::badJson, 200},
        {"commas inside a text", StubReply::text(R"({"a":")" + std::string(400000, ',') + R"("})", "text/json"),
         HttpError::none, 200},
        {"largest body", StubReply::text(textBody(cap), "application/json"), HttpError::none, 200},
        {"body past the cap", StubReply::text(textBody(cap + 1), "application/json"), HttpError::tooLarge, 0},
    };
    for (const auto& c : cases) {
        server.route("GET", "/r", c.reply);
        const HttpResponse r = get("r");
        // Comparing names rather than enum values makes the failure output readable.
        EXPECT_EQ(kit::httpErrorName(r.error), std::string(kit::httpErrorName(c.error))) << c.name;
        EXPECT_EQ(r.status, c.status) << c.name;
        // ok() must be true exactly when no error is set, whatever the status.
        EXPECT_EQ(r.ok(), c.error == HttpError::none) << c.name;
    }
}

// Figures past the money range: a real figure refuses the reply whole; an integer
// too long for 64 bits (an id) reads as its digits.
TEST(ReplyFigures, VastRealsRefuseTheReplyAndLongIntegersReadAsText) {
    // decoded says whether decodeReply should accept the body. field and expected are used only
    // then.
    struct Case {
        const char* body;
        bool decoded;
        const char* field;  // a member of "data", when decoded
        Json expected;
    };
    // A real number of magnitude 1e15 or more anywhere under data, whether written as a number or
    // as numeric text, makes the whole reply badJson, while 999999999999999.5 passes. An integer
    // literal too long for 64 bits is kept as its digit string, and one that fits in unsigned 64
    // bits stays a number.
    const Case cases[] = {
        {R"({"data":{"v":1e308}})", false, "", nullptr},
        {R"({"data":{"v":-1e308}})", false, "", nullptr},
        {R"({"data":[{"v":1e15}]})", false, "", nullptr},
        {R"({"data":{"v":"1e308"}})", false, "", nullptr},
        {R"({"data":{"v":" 1000000000000000.00 "}})", false, "", nullptr},
        {R"({"data":{"id":1.2345678901234568e+29}})", false, "", nullptr},
        {R"({"data":{"v":999999999999999.5}})", true, "v", 999999999999999.5},
        {R"({"data":{"v":"99999999999999.5"}})", true, "v", "99999999999999.5"},
        {R"({"data":{"id":123456789012345678901234567890}})", true, "id", "123456789012345678901234567890"},
        {R"({"data":{"id":-123456789012345678901}})", true, "id", "-123456789012345678901"},
        {R"({"data":{"id":18446744073709551615}})", true, "id", 18446744073709551615ull},
        {R"({"data":{"id":"123456789012345678901234567890"}})", true, "id", "123456789012345678901234567890"},
        {R"({"data":{"v":0.123456789012345678901234}})", true, "v", 0.123456789012345678901234},
        {R"({"data":{"t":"12345678901234567890 e"}})", true, "t", "12345678901234567890 e"},
        {R"({"data":{"t":"v1.2e99x"}})", true, "t", "v1.2e99x"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.body);
        HttpResponse resp;
        resp.status = 200;
        resp.headers = {{"Content-Type", "application/json"}};
        resp.body = c.body;
        // decodeReply works on a response already filled in, so these rules are checked without a
        // server.
        kit::decodeReply(resp);
        if (!c.decoded) {
            EXPECT_EQ(resp.error, HttpError::badJson);
            // A refused reply leaves json null, not partly filled.
            EXPECT_TRUE(resp.json.is_null());
            continue;
        }
        ASSERT_EQ(resp.error, HttpError::none);
        EXPECT_EQ(resp.json["data"][c.field], c.expected);
    }
}

// Explicit nulls survive decoding, header lookup ignores case, and url records where the reply
// came from.
TEST_F(HttpClientTest, ReplyKeepsBodyHeadersAndNulls) {
    StubReply reply = StubReply::json({{"code", 0}, {"data", nullptr}, {"list", Json::array({nullptr, "中"})}});
    reply.headers = {{"X-B", "2"}, {"X-A", "1"}};
    server.route("GET", "/r", reply);
    const HttpResponse r = get("r");
    ASSERT_TRUE(r.ok());
    EXPECT_TRUE(r.json.contains("data"));
    EXPECT_TRUE(r.json["data"].is_null());
    EXPECT_EQ(r.json["list"][1], "中");
    EXPECT_EQ(r.body, reply.body);
    EXPECT_EQ(r.header("x-a"), "1");
    EXPECT_EQ(r.header("Content-Type"), "application/json");
    EXPECT_EQ(r.url, server.url("r"));
}

// A 401 is still httpStatus, yet its JSON body is decoded, so the caller can read the server's
// message.
TEST_F(HttpClientTest, ErrorStatusStillDecodesItsJson) {
    server.route("POST", "/login", StubReply::json({{"message", "密码错误"}}, 401));
    const HttpResponse r = fetch({"POST", server.url("login")});
    EXPECT_EQ(r.error, HttpError::httpStatus);
    EXPECT_EQ(r.json.value("message", ""), "密码错误");
}

// A connection closed without a reply maps to noConnection, and the server received the request
// exactly once.
TEST_F(HttpClientTest, DroppedConnectionIsNoConnection) {
    server.route("GET", "/drop", StubReply::dropped());
    EXPECT_EQ(get("drop").error, HttpError::noConnection);
    EXPECT_EQ(server.requestCount(), 1u);
}

// libcurl resends a request whose kept-alive connection was closed before any
// reply; an order must reach the service once, whatever the connection did.
TEST_F(HttpClientTest, PostAndPutGoOutOnceWhenTheConnectionDrops) {
    // The warm-up GET leaves a connection ready for reuse, which sets up the resend case. One
    // logged order per method shows that none happened.
    server.route("GET", "/warm", StubReply::json({{"ok", 1}}));
    server.route("POST", "/order", StubReply::dropped());
    server.route("PUT", "/order", StubReply::dropped());
    for (const char* method : {"POST", "PUT"}) {
        SCOPED_TRACE(method);
        server.clearLog();
        ASSERT_TRUE(get("warm").ok());  // leaves a kept-alive connection behind
        EXPECT_EQ(fetch({method, server.url("order"), {}, {{"amount", 100}}}).error, HttpError::noConnection);
        EXPECT_EQ(server.requestsTo(method, "/order").size(), 1u);
    }
}

// The server is destroyed when its block ends, so its URL reaches no listener and the status stays
// 0.
TEST_F(HttpClientTest, RefusedConnectionIsNoConnection) {
    std::string url;
    {
        StubServer gone;
        url = gone.url("x");
    }
    const HttpResponse r = fetch({"GET", url});
    EXPECT_EQ(r.error, HttpError::noConnection);
    EXPECT_EQ(r.status, 0);
}

TEST_F(HttpClientTest, TimeOutEndsTheRequest) {
    server.route("GET", "/slow", StubReply::json({{"ok", 1}}).after(30));
    HttpRequest r{"GET", server.url("slow")};
    // Timeouts are in seconds, and 0.2 is far below the server's 30-second delay.
    r.timeout = 0.2;
    EXPECT_EQ(fetch(r).error, HttpError::timedOut);
}

TEST_F(HttpClientTest, ProcessWideTimeOutAppliesToRequestsWithoutOne) {
    server.route("POST", "/slow", StubReply::json({{"ok", 1}}).after(30));
    // The default is 15 seconds. It is restored right after the fetch because the setting is
    // process-wide and later tests rely on it.
    ASSERT_EQ(kit::HttpClient::defaultTimeout(), 15.0);
    kit::HttpClient::setDefaultTimeout(0.2);
    const HttpResponse r = fetch({"POST", server.url("slow"), {}, {{"a", 1}}});
    kit::HttpClient::setDefaultTimeout(15.0);
    EXPECT_EQ(r.error, HttpError::timedOut);
}

// --- where it may go ---------------------------------------------------------

TEST_F(HttpClientTest, PlainHttpOnlyToLoopback) {
    struct Case {
        std::string url;
        HttpError error;
    } cases[] = {
        {"http://example.com/api/home", HttpError::insecureUrl},
        {"http://10.0.0.1:8080/x", HttpError::insecureUrl},
        {"http://127.0.0.2.example.com/x", HttpError::insecureUrl},
        {"HTTP://EXAMPLE.COM/x", HttpError::insecureUrl},
        {"ftp://127.0.0.1/x", HttpError::badUrl},
        {"file:///etc/passwd", HttpError::badUrl},
        {"not a url", HttpError::badUrl},
        {"http://localhost:" + std::to_string(server.port()) + "/ok", HttpError::none},
        {server.url("ok"), HttpError::none},
    };
    server.route("GET", "/ok", StubReply::json({{"ok", 1}}));
    for (const auto& c : cases)
        EXPECT_EQ(kit::httpErrorName(fetch({"GET", c.url}).error), std::string(kit::httpErrorName(c.error))) << c.url;
    EXPECT_EQ(server.requestCount(), 2u);
}

// Crossing to another origin drops api_token but keeps version. The landing request has no query,
// so parameters do not follow the redirect.
TEST_F(HttpClientTest, RedirectToAnotherOriginDropsOriginBoundHeaders) {
    StubServer other;
    other.route("GET", "/land", StubReply::json({{"where", "other"}}));
    server.route("GET", "/start", StubReply::redirect(other.url("land")));
    const HttpResponse r = fetch({"GET", server.url("start"), {{"api_token", "secret"}, {"version", "1.0"}}, {{"a", 1}}});
    ASSERT_TRUE(r.ok()) << kit::httpErrorName(r.error);
    EXPECT_EQ(r.json["where"], "other");
    EXPECT_EQ(r.url, other.url("land"));
    const auto& landed = onlyRequest(other.requests());
    EXPECT_FALSE(landed.hasHeader("api_token"));
    EXPECT_EQ(landed.header("version"), "1.0");
    EXPECT_TRUE(landed.query.empty());
}

// Once dropped, the token is not restored when the chain comes back to the first origin.
TEST_F(HttpClientTest, TokenStaysDroppedWhenARedirectComesBack) {
    StubServer other;
    other.route("GET", "/bounce", StubReply::redirect(server.url("home")));
    server.route("GET", "/start", StubReply::redirect(other.url("bounce")));
    server.route("GET", "/home", StubReply::json({{"ok", 1}}));
    EXPECT_TRUE(fetch({"GET", server.url("start"), {{"api_token", "secret"}}}).ok());
    const auto home = server.requestsTo("GET", "/home");
    ASSERT_EQ(home.size(), 1u);
    EXPECT_FALSE(home[0].hasHeader("api_token"));
    EXPECT_FALSE(other.requests().at(0).hasHeader("api_token"));
}

// A relative Location stays on the same origin, so the token goes along.
TEST_F(HttpClientTest, SameOriginRedirectKeepsTheToken) {
    server.route("GET", "/start", StubReply::redirect("/home", 301));
    server.route("GET", "/home", StubReply::json({{"ok", 1}}));
    EXPECT_TRUE(fetch({"GET", server.url("start"), {{"api_token", "secret"}}}).ok());
    EXPECT_EQ(server.requestsTo("GET", "/home").at(0).header("api_token"), "secret");
}

// A POST answered with 302 is retried as a GET, while 307 keeps POST and its body.
TEST_F(HttpClientTest, RedirectMethodsFollowBrowserRules) {
    server.route("POST", "/see-other", StubReply::redirect("/target", 302));
    server.route("POST", "/temporary", StubReply::redirect("/target", 307));
    server.route("GET", "/target", StubReply::json({{"via", "GET"}}));
    server.route("POST", "/target", StubReply::json({{"via", "POST"}}));
    EXPECT_EQ(fetch({"POST", server.url("see-other"), {}, {{"a", 1}}}).json["via"], "GET");
    const HttpResponse kept = fetch({"POST", server.url("temporary"), {}, {{"a", 1}}});
    EXPECT_EQ(kept.json["via"], "POST");
    EXPECT_EQ(server.requestsTo("POST", "/target").at(0).body, "a=1");
}

// A self-redirect ends with the last 302 reported as httpStatus, and the hop limit keeps the
// server's count at eight or fewer.
TEST_F(HttpClientTest, RedirectsStopAfterAFewHops) {
    server.route("GET", "/loop", StubReply::redirect("/loop"));
    const HttpResponse r = get("loop");
    EXPECT_EQ(r.error, HttpError::httpStatus);
    EXPECT_EQ(r.status, 302);
    EXPECT_LE(server.requestCount(), 8u);
}

// With sameOriginRedirectsOnly, a same-origin 307 is followed. A redirect elsewhere ends with
// offOrigin and null json for GET and POST alike, and the other server is never contacted.
TEST_F(HttpClientTest, RequestKeptToItsOriginFollowsNoRedirectElsewhere) {
    StubServer other;
    other.setFallback([](const standin::LoggedRequest&) { return StubReply::json({{"where", "other"}}); });
    server.route("POST", "/same", StubReply::redirect("/target", 307));
    server.route("POST", "/target", StubReply::json({{"where", "here"}}));
    server.route("GET", "/away", StubReply::redirect(other.url("list")));
    server.route("POST", "/away", StubReply::redirect(other.url("verify"), 307));
    auto kept = [&](std::string method, const char* path) {
        HttpRequest r{std::move(method), server.url(path), {}, {{"cell", "13800138000"}}};
        r.sameOriginRedirectsOnly = true;
        return fetch(r);
    };
    EXPECT_EQ(kept("POST", "same").json["where"], "here");
    for (const char* method : {"GET", "POST"}) {
        const HttpResponse r = kept(method, "away");
        EXPECT_EQ(r.error, HttpError::offOrigin) << method;
        EXPECT_TRUE(r.json.is_null()) << method;
    }
    EXPECT_EQ(other.requestCount(), 0u);
}

// The insecure-URL rule applies to redirect targets too, not only to the first URL.
TEST_F(HttpClientTest, RedirectToPlainHttpElsewhereIsRefused) {
    server.route("GET", "/out", StubReply::redirect("http://example.com/steal"));
    EXPECT_EQ(get("out").error, HttpError::insecureUrl);
}

// --- threads and lifetime -----------------------------------------------------

TEST_F(HttpClientTest, EveryCompletionRunsOnTheLoopThread) {
    server.route("GET", "/a", StubReply::json({{"n", 1}}).after(0.05));
    server.route("POST", "/b", StubReply::json({{"n", 2}}));
    server.route("GET", "/c", StubReply::html("<p>", 500));
    const auto loopThread = std::this_thread::get_id();
    std::vector<std::thread::id> seen;
    int completed = 0;
    auto record = [&](const HttpResponse&) {
        seen.push_back(std::this_thread::get_id());
        ++completed;
    };
    for (int i = 0; i < 3; ++i) {
        client.send({"GET", server.url("a")}, record);
        client.send({"POST", server.url("b")}, record);
        client.send({"GET", server.url("c")}, record);
        client.send({"GET", "http://example.com/"}, record);
    }
    EXPECT_EQ(completed, 0);  // nothing runs until the loop does
    // Three rounds of four sends register twelve pieces of work, and the count returns to 0 once
    // all are delivered.
    EXPECT_EQ(loop.externalWork(), 12);
    EXPECT_TRUE(loop.runUntilIdle());
    EXPECT_EQ(completed, 12);
    for (const auto& id : seen) EXPECT_EQ(id, loopThread);
    EXPECT_EQ(loop.externalWork(), 0);
}

// A completion may call send again, and runUntilIdle keeps running until that nested reply also
// arrives.
TEST_F(HttpClientTest, CompletionMaySendTheNextRequest) {
    server.route("GET", "/one", StubReply::json({{"n", 1}}));
    server.route("GET", "/two", StubReply::json({{"n", 2}}));
    int second = 0;
    client.send({"GET", server.url("one")}, [&](const HttpResponse&) {
        client.send({"GET", server.url("two")}, [&](const HttpResponse& r) { second = r.json["n"]; });
    });
    EXPECT_TRUE(loop.runUntilIdle());
    EXPECT_EQ(second, 2);
}

// While shortLived exists it is HttpClient::main(), and destroying it restores the earlier client.
// Its pending work is dropped from the loop, and its completion is never called.
TEST_F(HttpClientTest, DestroyingTheClientAbortsWhatIsInFlight) {
    server.route("GET", "/slow", StubReply::json({{"ok", 1}}).after(30));
    bool called = false;
    {
        kit::HttpClient shortLived(loop);
        EXPECT_EQ(&kit::HttpClient::main(), &shortLived);
        shortLived.send({"GET", server.url("slow")}, [&](const HttpResponse&) { called = true; });
        EXPECT_EQ(loop.externalWork(), 1);
    }
    EXPECT_EQ(&kit::HttpClient::main(), &client);
    EXPECT_EQ(loop.externalWork(), 0);
    EXPECT_TRUE(loop.runUntilIdle());
    EXPECT_FALSE(called);
}

}  // namespace
