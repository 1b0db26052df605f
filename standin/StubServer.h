#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "kit/foundation/Json.h"

namespace standin {

using Pairs = std::vector<std::pair<std::string, std::string>>;

// One part of a multipart/form-data body.
struct FormPart {
    std::string name;
    std::string filename;     // empty for a plain field
    std::string contentType;  // empty when the part named none
    std::string content;
};

// A request as the server received it.
struct LoggedRequest {
    std::string method;
    std::string path;      // percent-decoded, without the query
    std::string target;    // the request target exactly as sent ("/a%20b?x=1")
    std::string rawQuery;  // after "?", as sent
    Pairs query;           // decoded, in order
    Pairs headers;         // names as sent, in the order sent
    std::string body;      // empty for multipart bodies
    Pairs form;            // application/x-www-form-urlencoded fields, decoded, in order
    std::vector<FormPart> parts;  // multipart parts, in the order sent

    // First match; names of headers compared without case. "" / nullptr when absent.
    std::string header(std::string_view name) const;
    bool hasHeader(std::string_view name) const;
    std::string queryValue(std::string_view name) const;
    std::string formValue(std::string_view name) const;
    const FormPart* part(std::string_view name) const;
    // Decoded form fields when the body is a form, else the query.
    std::string param(std::string_view name) const;
};

// What a route answers.
struct StubReply {
    int status = 200;
    std::string contentType = "application/json";
    std::string body;
    Pairs headers;
    double delay = 0;             // real seconds before the reply goes out
    bool dropConnection = false;  // close the connection without a reply
    bool endlessBody = false;     // the head, then a body trickled until the peer gives up
    std::shared_future<void> release;  // when valid, the reply waits until it is ready

    static StubReply json(const kit::Json& value, int status = 200);
    static StubReply text(std::string body, std::string contentType, int status = 200);
    static StubReply html(std::string page, int status = 200);
    static StubReply brokenJson(int status = 200);
    static StubReply redirect(std::string location, int status = 302);
    static StubReply dropped();
    // 200 with a JSON head that announces a body it never finishes sending.
    static StubReply endless();
    static StubReply notFound();
    // Holds the reply back for `seconds` (only for time-out tests).
    StubReply after(double seconds) &&;
    // Holds the reply back until the test makes `until` ready, while other
    // requests are answered: a slow reply without a race on real time.
    StubReply heldUntil(std::shared_future<void> until) &&;
};

// An HTTP server on 127.0.0.1 with a port of its own, on threads of its own,
// from construction to stop() (or destruction). Routes match the method and
// the decoded path (without query), then prefix routes; an unmatched request
// gets a 404 JSON reply unless a fallback handler is set. Every request is
// logged, matched or not (the last keepRequests() of them, when bounded).
//
// Handlers run on server threads, one at a time (the server serialises them),
// so a stateful service needs no locking of its own against other requests.
// A reply's hold and its delay are waited out after the handler returns,
// outside that lock.
class StubServer {
public:
    using Handler = std::function<StubReply(const LoggedRequest&)>;

    StubServer();
    ~StubServer();
    StubServer(const StubServer&) = delete;
    StubServer& operator=(const StubServer&) = delete;

    int port() const;
    // "http://127.0.0.1:<port>/"
    std::string baseUrl() const;
    // baseUrl() followed by `path` (a leading "/" is not doubled).
    std::string url(std::string_view path) const;

    // "/a/b" and "a/b" name the same path. A later route replaces an earlier one.
    void route(const std::string& method, const std::string& path, StubReply reply);
    void route(const std::string& method, const std::string& path, Handler handler);
    // Answers every path under `prefix` ("loans/") that no route of its own
    // matches; of two prefixes that match, the longer answers.
    void routePrefix(const std::string& method, const std::string& prefix, Handler handler);
    void removeRoute(const std::string& method, const std::string& path);
    // Answers whatever no route matched.
    void setFallback(Handler handler);
    void clearRoutes();

    // Runs on the handler's thread after every handler, outside the handlers'
    // lock, before the reply goes out: a service that keeps its state in a
    // file waits there until what the handler changed is written, while other
    // requests are served. A reply it returns goes out in place of the handler's
    // (the change could not be kept).
    void setReplyHold(std::function<std::optional<StubReply>()> hold);

    // Until open(), every request is answered with `reply` and no handler
    // runs: a service being built serves nothing half made.
    void holdRequests(StubReply reply);
    void open();

    // Takes no request from now on: connections close, a request read but not
    // yet handled is dropped unanswered, as is a reply held back or delayed.
    // Returns once the handlers under way and their holds have ended, so the
    // state they serve may go. Called again (or by the destructor), it does nothing.
    void stop();
    bool stopped() const;

    // How many of the latest requests the log keeps: every one by default (tests
    // read them); a service that runs for long keeps a few, or none.
    static constexpr std::size_t kEveryRequest = SIZE_MAX;
    void keepRequests(std::size_t last);

    std::vector<LoggedRequest> requests() const;
    std::size_t requestCount() const;
    std::optional<LoggedRequest> lastRequest() const;
    std::vector<LoggedRequest> requestsTo(std::string_view method, std::string_view path) const;
    void clearLog();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace standin
