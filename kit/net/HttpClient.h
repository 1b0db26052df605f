#pragma once
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "kit/foundation/Json.h"
#include "kit/foundation/RunLoop.h"

namespace kit {

using HttpHeaders = std::vector<std::pair<std::string, std::string>>;

enum class HttpError {
    none,
    noConnection,             // refused, reset, dropped, name not resolved
    timedOut,                 // the whole request outlived its time-out
    httpStatus,               // a status outside 2xx
    unacceptableContentType,  // not application/json, text/json, text/javascript, text/html
    badJson,                  // the body is not JSON, nests deeper than kMaxDepth or holds more than kMaxValues values
    notAnObject,              // valid JSON, but not an object
    insecureUrl,              // http:// to a host other than loopback
    tlsFailure,               // certificate or host name not verified, handshake failed
    badUrl,                   // not an http(s) URL
    unreadableFile,           // the file part could not be read
    tooLarge,                 // the body passed HttpClient::kMaxBody; the transfer was cut off
    offOrigin,                // a redirect would leave the origin of a request kept to it
    refused,                  // never set here: a caller refused what a good reply says
};

const char* httpErrorName(HttpError error);

// One file sent as a part of a multipart body.
struct HttpFilePart {
    std::string partName;
    std::string path;  // the part's file name is its last component
};

struct HttpRequest {
    HttpRequest() = default;
    HttpRequest(std::string method_, std::string url_, HttpHeaders headers_ = {},
                Json params_ = Json::object())
        : method(std::move(method_)), url(std::move(url_)), headers(std::move(headers_)),
          params(std::move(params_)) {}

    std::string method;   // "GET", "POST" or "PUT", exactly
    std::string url;
    HttpHeaders headers;  // sent in this order
    Json params = Json::object();
    std::optional<HttpFilePart> file;  // POST/PUT: every parameter as a field plus this part
    double timeout = 0;   // seconds for the whole request; 0 takes HttpClient::defaultTimeout()
    // Headers that go only to the origin (scheme, host, port) of `url`: a
    // redirect elsewhere drops them.
    std::vector<std::string> originBoundHeaders{"api_token"};
    // True: a redirect to another origin is not followed; the reply fails as offOrigin.
    bool sameOriginRedirectsOnly = false;
};

struct HttpResponse {
    HttpError error = HttpError::none;
    long status = 0;
    HttpHeaders headers;  // as received, in order
    std::string body;
    Json json;            // the decoded body whenever it is JSON within kMaxDepth and kMaxValues
                          // (also with an error status)
    std::string url;      // where the reply came from, after redirects
    // Some of the request went out on a connection, so the peer may have acted
    // on it; false when no connection was made or nothing was written.
    bool sent = false;

    bool ok() const { return error == HttpError::none; }
    // First header of that name, compared without case; "" when absent.
    std::string header(std::string_view name) const;
};

// Decodes a received body into `json` and sets `error` from the status, the
// content type and what the body holds, as every reply is judged; `status`,
// `headers` and `body` are read, `error` is expected to be none.
void decodeReply(HttpResponse& resp);

// Runs transfers over libcurl on one worker thread that it owns; every
// completion runs on the run loop given at construction, never on the
// worker. Each call builds its own request from nothing: no cookie, header
// or credential carries over from one call to the next.
//
// Lifetime rule: a client belongs to its loop. Destroy it before the loop
// (declare it after the loop). Destruction aborts what is in flight; those
// completions never run. Completions already handed to the loop still run.
//
// The newest client constructed is the current one (main()) until it is
// destroyed, as with RunLoop.
class HttpClient {
public:
    using Completion = std::function<void(const HttpResponse&)>;

    explicit HttpClient(RunLoop& loop = RunLoop::main());
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    static HttpClient& main();
    static bool hasMain();

    // The largest body read; the largest real reply (the whole stock list) is
    // a few hundred kilobytes.
    static constexpr std::size_t kMaxBody = 8u << 20;
    // Deeper bodies are not decoded (badJson): nothing below walks a reply
    // with more than this many frames.
    static constexpr int kMaxDepth = 512;
    // Bodies with more values are not decoded (badJson): the stock list, the
    // largest real reply, holds a few tens of thousands.
    static constexpr std::size_t kMaxValues = 300000;
    // Past any sum of money a reply may carry (about 1e15 yuan). A reply holding a
    // real figure (a fraction or an exponent, as a number or as numeric text) this
    // large or larger is not decoded (badJson): no screen reads it as a smaller
    // sum. Integer literals too long for 64 bits (ids) are decoded as the text of
    // their digits, never as an inexact real.
    static constexpr double kMaxRealFigure = 1e15;

    // Queues the request; call it on the loop's thread. A method other than
    // "GET", "POST" or "PUT" sends nothing, never calls the completion and
    // returns false. Everything else returns true and completes exactly once
    // on the loop, errors included. runUntilIdle() on the loop waits for it.
    // A POST or PUT goes out at most once: it takes a new connection, so
    // libcurl never resends it after a kept-alive connection died.
    bool send(HttpRequest request, Completion completion);

    // Process-wide: the time-out of a request that sets none (15 s).
    static void setDefaultTimeout(double seconds);
    static double defaultTimeout();
    // Process-wide: a CA bundle to trust instead of the system's ("" = system).
    // Verification of peer and host name stays on whatever is set.
    static void setCaFile(std::string path);
    static std::string caFile();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    HttpClient* previous_;
};

}  // namespace kit
