/*
 * Runs HTTP requests asynchronously on libcurl's multi interface and hands each result back on a
 * run loop. send() stamps a deadline, folds GET parameters into the URL and queues a Transfer; a
 * worker thread moves queued transfers into the multi handle and polls it. On completion the
 * worker either starts the next redirect hop itself or decodes the reply and posts the completion
 * to the loop. Each queued request opens a unit of external work on the loop, closed when its
 * completion runs or, for requests abandoned at shutdown, by the destructor. Replies are checked
 * for size, nesting, oversized integers and out-of-range reals before they count as a JSON object.
 */
#include "kit/net/HttpClient.h"

#include <arpa/inet.h>
#include <curl/curl.h>

#include <algorithm>
#include <atomic>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <map>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <thread>
#include <vector>

#include "kit/net/FormEncoding.h"

namespace kit {

namespace {

// The newest live client; each client keeps the one before it so that destroying the newest brings
// back the previous one as main().
HttpClient* g_current = nullptr;
// Atomic because send() reads it on the caller's thread while setDefaultTimeout() may run
// elsewhere.
std::atomic<double> g_defaultTimeout{15.0};
// Guards g_caFile, which setCaFile() writes and the worker reads while preparing each hop.
std::mutex g_caMutex;
std::string g_caFile;

// Redirects followed before the 3xx itself is the answer.
constexpr int kMaxRedirects = 5;
constexpr std::size_t kMaxBody = HttpClient::kMaxBody;

// Seconds on the steady clock, so deadlines are not moved by changes to the wall clock.
double steadyNow() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// ASCII-only lowering, independent of the C locale.
std::string lower(std::string_view s) {
    std::string out(s);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c); });
    return out;
}

bool equalsNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        auto x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[i]);
        if ((x >= 'A' && x <= 'Z' ? x + 32 : x) != (y >= 'A' && y <= 'Z' ? y + 32 : y)) return false;
    }
    return true;
}

// Trailing CR and LF are dropped because header lines arrive with their line ending.
std::string_view trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r' || s.back() == '\n'))
        s.remove_suffix(1);
    return s;
}

struct Origin {
    std::string scheme, host, port;
    bool operator==(const Origin&) const = default;
};

std::optional<Origin> originOf(const std::string& url) {
    CURLU* u = curl_url();
    if (!u) return std::nullopt;
    std::optional<Origin> result;
    if (curl_url_set(u, CURLUPART_URL, url.c_str(), 0) == CURLUE_OK) {
        char *scheme = nullptr, *host = nullptr, *port = nullptr;
        if (curl_url_get(u, CURLUPART_SCHEME, &scheme, 0) == CURLUE_OK &&
            curl_url_get(u, CURLUPART_HOST, &host, 0) == CURLUE_OK &&
            curl_url_get(u, CURLUPART_PORT, &port, CURLU_DEFAULT_PORT) == CURLUE_OK) {
            result = Origin{lower(scheme), lower(host), port};
        }
        curl_free(scheme);
        curl_free(host);
        curl_free(port);
    }
    curl_url_cleanup(u);
    return result;
}

bool isLoopback(std::string host) {
    if (host == "localhost") return true;
    if (host.size() > 2 && host.front() == '[' && host.back() == ']') {
        host = host.substr(1, host.size() - 2);
        in6_addr a6{};
        return inet_pton(AF_INET6, host.c_str(), &a6) == 1 && IN6_IS_ADDR_LOOPBACK(&a6);
    }
    in_addr a4{};
    return inet_pton(AF_INET, host.c_str(), &a4) == 1 && (ntohl(a4.s_addr) >> 24) == 127;
}

// True when no array or object in text opens more than maxDepth levels deep
// and the text holds at most about maxValues values (separators and openings
// counted: a decoded value costs tens of bytes, so this bounds the tree, not
// just the body). Marks inside strings do not count; the text need not be valid JSON.
bool decodable(std::string_view text, int maxDepth, std::size_t maxValues) {
    int depth = 0;
    // The top-level value counts as one; every opening and every comma adds one, so "[1,2,{}]"
    // counts 5 values at depth 2.
    std::size_t values = 1;
    bool inString = false, escaped = false;
    for (const char c : text) {
        if (inString) {
            if (escaped) escaped = false;
            else if (c == '\\') escaped = true;
            else if (c == '"') inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > maxDepth || ++values > maxValues) return false;
        } else if (c == ',') {
            if (++values > maxValues) return false;
        } else if ((c == ']' || c == '}') && depth > 0) {
            --depth;
        }
    }
    return true;
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Integer literals that do not fit 64 bits, quoted; nullopt when there are none.
std::optional<std::string> quoteLongIntegers(std::string_view text) {
    // Stays empty until a literal needs quoting, so a reply without such literals is not copied.
    std::optional<std::string> out;
    std::size_t copied = 0;
    bool inString = false, escaped = false;
    for (std::size_t i = 0; i < text.size();) {
        const char c = text[i];
        if (inString) {
            if (escaped) escaped = false;
            else if (c == '\\') escaped = true;
            else if (c == '"') inString = false;
            ++i;
            continue;
        }
        if (c == '"') {
            inString = true;
            ++i;
            continue;
        }
        // Only a '-' or a digit outside a string starts a number; everything else, including the
        // letters of true, false and null, is skipped.
        if (c != '-' && !isDigit(c)) {
            ++i;
            continue;
        }
        // The whole number: sign, digits, fraction, exponent.
        std::size_t end = i + (c == '-' ? 1 : 0);
        while (end < text.size() && isDigit(text[end])) ++end;
        const std::size_t integerEnd = end;
        if (end < text.size() && text[end] == '.')
            for (++end; end < text.size() && isDigit(text[end]);) ++end;
        if (end < text.size() && (text[end] == 'e' || text[end] == 'E')) {
            ++end;
            if (end < text.size() && (text[end] == '+' || text[end] == '-')) ++end;
            while (end < text.size() && isDigit(text[end])) ++end;
        }
        const bool real = end != integerEnd;
        const std::string_view literal = text.substr(i, end - i);
        // Only integer literals longer than 19 characters can miss both int64 and uint64:
        // 18446744073709551615 fits unsigned and is kept, while one more is quoted so the parser
        // keeps it as text instead of a rounded real.
        if (!real && literal.size() > 19) {
            std::int64_t asSigned = 0;
            std::uint64_t asUnsigned = 0;
            const char* first = literal.data();
            const char* last = first + literal.size();
            const bool fits = std::from_chars(first, last, asSigned).ec == std::errc() ||
                              std::from_chars(first, last, asUnsigned).ec == std::errc();
            if (!fits) {
                if (!out) out.emplace();
                // Copies the text since the previous quoted literal, then this literal in quotes;
                // copied moves past it.
                out->append(text.substr(copied, i - copied));
                out->push_back('"');
                out->append(literal);
                out->push_back('"');
                copied = end;
            }
        }
        i = end;
    }
    // The tail after the last quoted literal completes the copy.
    if (out) out->append(text.substr(copied));
    return out;
}

// Numeric text written as a real: sign, digits, and a fraction or an exponent.
std::optional<double> realText(std::string_view s) {
    // Accepts only text written as a real, with a fraction or an exponent and optional surrounding
    // blanks: "1.5", " 2e3 " and "1." pass, "12", "1e" and "1.5x" do not.
    std::size_t i = 0;
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
    const std::size_t start = i;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    std::size_t digits = 0;
    bool real = false;
    while (i < s.size() && isDigit(s[i])) ++i, ++digits;
    if (i < s.size() && s[i] == '.') {
        real = true;
        for (++i; i < s.size() && isDigit(s[i]); ++i) ++digits;
    }
    if (digits == 0) return std::nullopt;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        real = true;
        ++i;
        if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
        if (i >= s.size() || !isDigit(s[i])) return std::nullopt;
        while (i < s.size() && isDigit(s[i])) ++i;
    }
    const std::size_t stop = i;
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
    if (!real || i != s.size()) return std::nullopt;
    // strtod turns a huge exponent such as "1e400" into infinity, which beyondFigures then
    // rejects.
    return std::strtod(std::string(s.substr(start, stop - start)).c_str(), nullptr);
}

// Infinite, NaN and any magnitude at or past kMaxRealFigure count as beyond the range.
bool beyondFigures(double v) { return !std::isfinite(v) || std::fabs(v) >= HttpClient::kMaxRealFigure; }

// Whether any real figure of the reply lies past the money range.
bool holdsVastFigure(const Json& reply) {
    // An explicit stack walks the tree so deep replies cannot exhaust the call stack; integers are
    // not checked, and iterating an object visits its values, not its keys.
    std::vector<const Json*> pending{&reply};
    while (!pending.empty()) {
        const Json& node = *pending.back();
        pending.pop_back();
        switch (node.type()) {
            case Json::value_t::number_float:
                if (beyondFigures(node.get<double>())) return true;
                break;
            case Json::value_t::string:
                if (const auto v = realText(node.get_ref<const std::string&>()); v && beyondFigures(*v)) return true;
                break;
            case Json::value_t::object:
            case Json::value_t::array:
                for (const auto& child : node) pending.push_back(&child);
                break;
            default: break;
        }
    }
    return false;
}

bool acceptableType(std::string_view contentType) {
    // Parameters after ';' are ignored and the type compared case-insensitively, so
    // "Application/JSON; charset=utf-8" is accepted; a missing header gives "" and is refused.
    const auto semi = contentType.find(';');
    const std::string type = lower(trim(contentType.substr(0, semi)));
    return type == "application/json" || type == "text/json" || type == "text/javascript" ||
           type == "text/html";
}

HttpError errorOf(CURLcode code) {
    switch (code) {
        case CURLE_OPERATION_TIMEDOUT: return HttpError::timedOut;
        case CURLE_URL_MALFORMAT:
        case CURLE_UNSUPPORTED_PROTOCOL: return HttpError::badUrl;
        case CURLE_READ_ERROR: return HttpError::unreadableFile;
        case CURLE_FILESIZE_EXCEEDED: return HttpError::tooLarge;
        case CURLE_PEER_FAILED_VERIFICATION:
        case CURLE_SSL_CONNECT_ERROR:
        case CURLE_SSL_CERTPROBLEM:
        case CURLE_SSL_CIPHER:
        case CURLE_SSL_CACERT_BADFILE:
        case CURLE_SSL_ISSUER_ERROR:
        case CURLE_SSL_INVALIDCERTSTATUS:
        case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
        case CURLE_SSL_CRL_BADFILE:
        case CURLE_SSL_ENGINE_NOTFOUND:
        case CURLE_SSL_ENGINE_SETFAILED:
        case CURLE_SSL_ENGINE_INITFAILED:
        case CURLE_USE_SSL_FAILED: return HttpError::tlsFailure;
        // Every code not listed, such as a failed name lookup or a refused connection, is reported
        // as noConnection.
        default: return HttpError::noConnection;
    }
}

void globalInit() {
    static std::once_flag once;
    // If init throws, call_once does not count the call as done, so the next client tries again.
    std::call_once(once, [] {
        if (curl_global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) throw std::runtime_error("libcurl init failed");
    });
}

// One request on the worker: the hop in flight and what survives a redirect.
struct Transfer {
    HttpRequest request;
    HttpClient::Completion completion;
    // Absolute steady-clock time for the whole request, shared by every redirect hop.
    double deadline = 0;
    int redirects = 0;
    // The first hop's origin; later hops are compared with it.
    Origin origin;
    bool firstHop = true;
    // Once a hop leaves the first origin this stays set, so origin-bound headers are withheld from
    // every later hop, even one that comes back.
    bool dropOriginBound = false;
    bool cutOff = false;  // the body passed kMaxBody
    bool sent = false;    // some hop wrote its request on a connection
    // Reset by prepare() for each hop, so only the last hop's answer is delivered.
    HttpResponse response;

    CURL* easy = nullptr;
    curl_slist* headerList = nullptr;
    curl_mime* mime = nullptr;
    // The encoded form body; libcurl reads it in place through CURLOPT_POSTFIELDS, so it must live
    // as long as the easy handle.
    std::string body;

    Transfer() = default;
    Transfer(const Transfer&) = delete;
    Transfer& operator=(const Transfer&) = delete;
    ~Transfer() { release(); }

    // Nulls each handle after freeing it, so prepare() can call it before every hop and the
    // destructor cannot free twice.
    void release() {
        if (easy) curl_easy_cleanup(easy);
        if (mime) curl_mime_free(mime);
        if (headerList) curl_slist_free_all(headerList);
        easy = nullptr;
        mime = nullptr;
        headerList = nullptr;
    }

    // Header names are compared without regard to case.
    bool originBound(std::string_view name) const {
        for (const auto& h : request.originBoundHeaders)
            if (equalsNoCase(h, name)) return true;
        return false;
    }
};

// The body grows into one buffer of the announced size rather than by doubling.
void reserveForBody(Transfer& t) {
    curl_off_t length = -1;
    // An unknown length reads as -1 and reserves nothing; a length above kMaxBody is left to the
    // cap in onBody.
    if (curl_easy_getinfo(t.easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length) != CURLE_OK) return;
    if (length > 0 && static_cast<std::size_t>(length) <= kMaxBody)
        t.response.body.reserve(static_cast<std::size_t>(length));
}

size_t onBody(char* data, size_t size, size_t n, void* user) {
    auto* t = static_cast<Transfer*>(user);
    const size_t len = size * n;
    // Returning fewer bytes than offered makes libcurl abort the transfer with a write error;
    // cutOff lets finish() report tooLarge rather than a connection failure.
    if (t->response.body.size() + len > kMaxBody) {
        t->cutOff = true;
        return 0;
    }
    // Reserves on the first chunk, once the announced length is known.
    if (t->response.body.empty()) reserveForBody(*t);
    t->response.body.append(data, len);
    return len;
}

size_t onHeader(char* data, size_t size, size_t n, void* user) {
    auto* t = static_cast<Transfer*>(user);
    const size_t len = size * n;
    const std::string_view line = trim(std::string_view(data, len));
    if (line.rfind("HTTP/", 0) == 0) {
        // Only the headers of the last response block survive, e.g. after an interim 100 Continue.
        t->response.headers.clear();  // a new status line starts a new header block
    } else if (const auto colon = line.find(':'); colon != std::string_view::npos && colon > 0) {
        t->response.headers.emplace_back(std::string(line.substr(0, colon)),
                                         std::string(trim(line.substr(colon + 1))));
    }
    return len;
}

std::string headerLine(const std::string& name, const std::string& value) {
    // CR, LF and NUL are removed from name and value so a value cannot end the header line and
    // start another.
    auto clean = [](const std::string& s) {
        std::string out;
        for (char c : s)
            if (c != '\r' && c != '\n' && c != '\0') out.push_back(c);
        return out;
    };
    const std::string v = clean(value);
    // "Name;" is curl's way to send a header with an empty value.
    return v.empty() ? clean(name) + ";" : clean(name) + ": " + v;
}

}  // namespace

const char* httpErrorName(HttpError error) {
    switch (error) {
        case HttpError::none: return "none";
        case HttpError::noConnection: return "noConnection";
        case HttpError::timedOut: return "timedOut";
        case HttpError::httpStatus: return "httpStatus";
        case HttpError::unacceptableContentType: return "unacceptableContentType";
        case HttpError::badJson: return "badJson";
        case HttpError::notAnObject: return "notAnObject";
        case HttpError::insecureUrl: return "insecureUrl";
        case HttpError::tlsFailure: return "tlsFailure";
        case HttpError::badUrl: return "badUrl";
        case HttpError::unreadableFile: return "unreadableFile";
        case HttpError::tooLarge: return "tooLarge";
        case HttpError::offOrigin: return "offOrigin";
        case HttpError::refused: return "refused";
    }
    // Reached only for a value outside the listed enumerators.
    return "unknown";
}

std::string HttpResponse::header(std::string_view name) const {
    for (const auto& [k, v] : headers)
        if (equalsNoCase(k, name)) return v;
    return {};
}

// Owns the multi handle and the worker; callers touch only incoming and stopping, under mutex, and
// everything else belongs to the worker.
struct HttpClient::Impl {
    explicit Impl(RunLoop& l) : loop(l) {
        globalInit();
        multi = curl_multi_init();
        if (!multi) throw std::runtime_error("libcurl multi handle");
        // Started last, once the multi handle exists, since run() uses it at once.
        worker = std::thread([this] { run(); });
    }

    ~Impl() {
        {
            std::lock_guard<std::mutex> lock(mutex);
            // Set under the mutex so run() sees it on its next pass; the wakeup breaks a poll that
            // could otherwise wait up to a second.
            stopping = true;
        }
        curl_multi_wakeup(multi);
        worker.join();
        // Cleaned up only after join(), once the worker no longer touches the handle; abandoned is
        // read after join() too.
        curl_multi_cleanup(multi);
        // Aborted requests never complete; the loop must not wait for them.
        for (int i = 0; i < abandoned; ++i) loop.endExternalWork();
    }

    void enqueue(std::unique_ptr<Transfer> t) {
        // Counted before the transfer is queued, so the loop never sees idle between send() and
        // the completion.
        loop.beginExternalWork();
        {
            std::lock_guard<std::mutex> lock(mutex);
            incoming.push_back(std::move(t));
        }
        // Wakes curl_multi_poll so the new transfer starts without waiting for the poll timeout.
        curl_multi_wakeup(multi);
    }

    // --- worker thread ---

    void run() {
        for (;;) {
            std::deque<std::unique_ptr<Transfer>> batch;
            {
                std::lock_guard<std::mutex> lock(mutex);
                if (stopping) {
                    // Transfers still queued or in flight will never be delivered; the destructor
                    // closes their external work after join().
                    abandoned = static_cast<int>(incoming.size() + active.size());
                    incoming.clear();
                    break;
                }
                // Takes the whole queue under the lock and starts transfers outside it, so
                // enqueue() is never held up by libcurl setup.
                batch.swap(incoming);
            }
            for (auto& t : batch) begin(std::move(t));
            int running = 0;
            curl_multi_perform(multi, &running);
            collect();
            // Waits at most a second for socket activity or a wakeup from enqueue() or the
            // destructor.
            curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
        }
        // Handles leave the multi handle before active.clear() destroys their Transfers, whose
        // release() frees the easy handles.
        for (auto& [easy, t] : active) curl_multi_remove_handle(multi, easy);
        active.clear();
    }

    void collect() {
        int left = 0;
        while (CURLMsg* msg = curl_multi_info_read(multi, &left)) {
            // Only finished transfers are handled; any easy handle not in active is ignored.
            if (msg->msg != CURLMSG_DONE) continue;
            CURL* easy = msg->easy_handle;
            const CURLcode code = msg->data.result;
            auto it = active.find(easy);
            if (it == active.end()) continue;
            std::unique_ptr<Transfer> t = std::move(it->second);
            active.erase(it);
            // Removed from the multi handle before finish(), which may start a redirect hop on the
            // same Transfer and free this easy handle.
            curl_multi_remove_handle(multi, easy);
            finish(std::move(t), code);
        }
    }

    void begin(std::unique_ptr<Transfer> t) {
        // A hop refused before any I/O, such as a bad URL or a spent deadline, is delivered at
        // once with that error.
        const HttpError e = prepare(*t);
        if (e != HttpError::none) {
            t->response.error = e;
            deliver(std::move(t));
            return;
        }
        CURL* easy = t->easy;
        if (curl_multi_add_handle(multi, easy) != CURLM_OK) {
            t->response.error = HttpError::noConnection;
            deliver(std::move(t));
            return;
        }
        active.emplace(easy, std::move(t));
    }

    HttpError prepare(Transfer& t) {
        t.release();
        // Each hop starts from fresh handles and an empty response.
        t.response = HttpResponse{};
        const HttpRequest& r = t.request;

        const auto origin = originOf(r.url);
        if (!origin || (origin->scheme != "http" && origin->scheme != "https")) return HttpError::badUrl;
        // Plain http is allowed only to a loopback host; any other http URL, a redirect target
        // included, is refused as insecureUrl.
        if (origin->scheme == "http" && !isLoopback(origin->host)) return HttpError::insecureUrl;
        // The first hop fixes the origin; a later hop elsewhere sets dropOriginBound for the rest
        // of the request.
        if (t.firstHop) t.origin = *origin;
        else if (!(*origin == t.origin)) t.dropOriginBound = true;

        const double remaining = t.deadline - steadyNow();
        // Redirects share the original deadline, so a chain of hops cannot extend it.
        if (remaining <= 0) return HttpError::timedOut;

        CURL* easy = curl_easy_init();
        if (!easy) return HttpError::noConnection;
        t.easy = easy;
        curl_easy_setopt(easy, CURLOPT_PRIVATE, &t);
        curl_easy_setopt(easy, CURLOPT_URL, r.url.c_str());
        // Keeps libcurl from using signals for timeouts, which a worker thread cannot rely on.
        curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
        // Redirects are followed here, one hop at a time, so that headers bound
        // to the first origin can be dropped when a hop leaves it.
        curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
        curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
        curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
        const std::string ca = caFile();
        // An empty CA path leaves libcurl's default bundle in place.
        if (!ca.empty()) curl_easy_setopt(easy, CURLOPT_CAINFO, ca.c_str());
        curl_easy_setopt(easy, CURLOPT_NOPROXY, "localhost,127.0.0.1,::1");
        // At least 1 ms, since 0 means no timeout to libcurl: 0.0004 s left becomes 1 ms, not 0.
        curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, std::max(1L, static_cast<long>(remaining * 1000.0)));
        curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, onBody);
        curl_easy_setopt(easy, CURLOPT_WRITEDATA, &t);
        curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, onHeader);
        curl_easy_setopt(easy, CURLOPT_HEADERDATA, &t);
        // Refused at once when the announced length is already too large.
        curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(kMaxBody));

        for (const auto& [name, value] : r.headers) {
            if (t.dropOriginBound && t.originBound(name)) continue;
            t.headerList = curl_slist_append(t.headerList, headerLine(name, value).c_str());
        }
        // An empty "Expect:" stops libcurl from adding Expect: 100-continue to bodies and waiting
        // for the interim reply.
        t.headerList = curl_slist_append(t.headerList, "Expect:");
        curl_easy_setopt(easy, CURLOPT_HTTPHEADER, t.headerList);

        // A GET carries no body; its parameters were folded into the URL by send().
        if (r.method == "GET") {
            curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
            return HttpError::none;
        }
        // libcurl resends a request whose kept-alive connection turns out closed;
        // an order or a withdrawal must not go twice, so it never rides one.
        curl_easy_setopt(easy, CURLOPT_FRESH_CONNECT, 1L);
        // A PUT gets the same body setup as a POST, under the custom method name.
        if (r.method == "PUT") curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, "PUT");
        if (r.file) return prepareMultipart(t);
        // The size is given explicitly so libcurl does not measure the body with strlen.
        t.body = formEncode(r.params);
        curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE, static_cast<long>(t.body.size()));
        curl_easy_setopt(easy, CURLOPT_POSTFIELDS, t.body.c_str());
        return HttpError::none;
    }

    HttpError prepareMultipart(Transfer& t) {
        const HttpFilePart& file = *t.request.file;
        // Opening once up front turns an unreadable file into unreadableFile before any connection
        // is made.
        if (FILE* f = std::fopen(file.path.c_str(), "rb")) std::fclose(f);
        else return HttpError::unreadableFile;

        t.mime = curl_mime_init(t.easy);
        // Parameters become plain text parts, sent as formText, ahead of the file part; a
        // non-object params adds none.
        if (t.request.params.is_object()) {
            for (auto it = t.request.params.begin(); it != t.request.params.end(); ++it) {
                curl_mimepart* part = curl_mime_addpart(t.mime);
                const std::string text = formText(it.value());
                curl_mime_name(part, it.key().c_str());
                curl_mime_data(part, text.data(), text.size());
            }
        }
        curl_mimepart* part = curl_mime_addpart(t.mime);
        curl_mime_name(part, file.partName.c_str());
        if (curl_mime_filedata(part, file.path.c_str()) != CURLE_OK) return HttpError::unreadableFile;
        const auto slash = file.path.find_last_of('/');
        // The part's file name is the last path component: "/tmp/a/photo.PNG" is sent as
        // "photo.PNG" with type image/png.
        const std::string fileName = slash == std::string::npos ? file.path : file.path.substr(slash + 1);
        curl_mime_filename(part, fileName.c_str());
        curl_mime_type(part, contentTypeForFileName(fileName).c_str());
        curl_easy_setopt(t.easy, CURLOPT_MIMEPOST, t.mime);
        return HttpError::none;
    }

    void finish(std::unique_ptr<Transfer> t, CURLcode code) {
        HttpResponse& resp = t->response;
        // The effective URL is the one this hop asked for, since redirects are followed by hand.
        if (const char* url = nullptr; curl_easy_getinfo(t->easy, CURLINFO_EFFECTIVE_URL, &url) == CURLE_OK && url)
            resp.url = url;
        long requestBytes = 0, headBytes = 0;
        curl_easy_getinfo(t->easy, CURLINFO_REQUEST_SIZE, &requestBytes);
        curl_easy_getinfo(t->easy, CURLINFO_HEADER_SIZE, &headBytes);
        // Any request or response header bytes on this hop mean the request may have reached the
        // server; once set it stays set for later hops.
        if (requestBytes > 0 || headBytes > 0) t->sent = true;
        if (code != CURLE_OK) {
            // A write aborted by the size cap reads as tooLarge; an announced length over
            // CURLOPT_MAXFILESIZE gives tooLarge through errorOf too, and in both cases the
            // partial body is freed.
            resp.error = t->cutOff ? HttpError::tooLarge : errorOf(code);
            if (resp.error == HttpError::tooLarge) std::string().swap(resp.body);
            deliver(std::move(t));
            return;
        }
        long status = 0;
        curl_easy_getinfo(t->easy, CURLINFO_RESPONSE_CODE, &status);
        resp.status = status;

        const char* location = nullptr;
        // libcurl still reports the Location target when it does not follow redirects itself.
        curl_easy_getinfo(t->easy, CURLINFO_REDIRECT_URL, &location);
        const bool redirect = status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
        // With sameOriginRedirectsOnly, a redirect whose target cannot be parsed or leaves the
        // first origin ends the request with offOrigin.
        if (redirect && location && t->request.sameOriginRedirectsOnly) {
            const auto next = originOf(location);
            if (!next || !(*next == t->origin)) {
                resp.error = HttpError::offOrigin;
                deliver(std::move(t));
                return;
            }
        }
        // After kMaxRedirects hops the 3xx itself is decoded as the answer, and decodeReply then
        // reports httpStatus.
        if (redirect && location && t->redirects < kMaxRedirects) {
            HttpRequest& r = t->request;
            r.url = location;
            // As browsers do: 303 always, and 301/302 after a POST, turn into a GET.
            if (status == 303 || ((status == 301 || status == 302) && r.method == "POST")) {
                r.method = "GET";
                r.params = Json::object();
                r.file.reset();
            }
            // 307 and 308, and 301 or 302 after a PUT, reach here with method, parameters and file
            // unchanged.
            ++t->redirects;
            t->firstHop = false;
            // begin() runs prepare() again for the new URL, reusing the Transfer with its
            // deadline, origin and headers.
            begin(std::move(t));
            return;
        }

        // Reached with a final status; decodeReply sets the error for a non-2xx status or an
        // unacceptable body.
        decodeReply(resp);
        deliver(std::move(t));
    }

    void deliver(std::unique_ptr<Transfer> t) {
        RunLoop* target = &loop;
        t->response.sent = t->sent;
        // libcurl handles are freed on the worker before the result leaves the thread.
        t->release();
        // The loop, not the worker, ends the external work, just before the
        // completion runs: runUntilIdle() cannot see "idle" in between.
        target->postFromAnyThread(
            [target, completion = std::move(t->completion), response = std::move(t->response)] {
                target->endExternalWork();
                // A null completion is allowed; the external work is still ended.
                if (completion) completion(response);
            });
    }

    RunLoop& loop;
    CURLM* multi = nullptr;
    std::mutex mutex;
    std::deque<std::unique_ptr<Transfer>> incoming;  // guarded by mutex
    bool stopping = false;                           // guarded by mutex
    std::map<CURL*, std::unique_ptr<Transfer>> active;  // worker only
    // Written by the worker as it stops and read by the destructor after join(), which orders the
    // two.
    int abandoned = 0;
    std::thread worker;  // last: started once everything above exists
};

// previous_ keeps the client that was main before this one.
HttpClient::HttpClient(RunLoop& loop) : impl_(std::make_unique<Impl>(loop)), previous_(g_current) {
    g_current = this;
}

HttpClient::~HttpClient() {
    impl_.reset();
    // Restores the previous client only when this one is still the newest; a client destroyed out
    // of order leaves g_current alone.
    if (g_current == this) g_current = previous_;
}

HttpClient& HttpClient::main() {
    // Throws std::logic_error when no client is alive.
    if (!g_current) throw std::logic_error("no HTTP client");
    return *g_current;
}

bool HttpClient::hasMain() { return g_current != nullptr; }

bool HttpClient::send(HttpRequest request, Completion completion) {
    // Other methods are refused with false, and their completion is never called.
    if (request.method != "GET" && request.method != "POST" && request.method != "PUT") return false;
    auto t = std::make_unique<Transfer>();
    // The deadline counts from send(), so time spent queued counts against it; a non-positive
    // timeout means the default.
    const double timeout = request.timeout > 0 ? request.timeout : defaultTimeout();
    t->deadline = steadyNow() + timeout;
    if (request.method == "GET") {
        // GET parameters move into the query string, and any file is dropped, so prepare() sends
        // no body.
        request.url = appendQuery(request.url, request.params);
        request.params = Json::object();
        request.file.reset();
    }
    t->request = std::move(request);
    t->completion = std::move(completion);
    impl_->enqueue(std::move(t));
    return true;
}

void HttpClient::setDefaultTimeout(double seconds) {
    // A non-positive value restores the 15-second default.
    g_defaultTimeout = seconds > 0 ? seconds : 15.0;
}

double HttpClient::defaultTimeout() { return g_defaultTimeout; }

void HttpClient::setCaFile(std::string path) {
    std::lock_guard<std::mutex> lock(g_caMutex);
    g_caFile = std::move(path);
}

// Returns a copy taken under the lock, so the worker can read it while another thread sets it.
std::string HttpClient::caFile() {
    std::lock_guard<std::mutex> lock(g_caMutex);
    return g_caFile;
}

void decodeReply(HttpResponse& resp) {
    bool isJson = false;
    // json starts null, so a body that is empty, too deep, too large or unparsable leaves it null.
    resp.json = nullptr;
    // The structural scan runs before parsing, so a reply too deep or with too many values is
    // never built into a tree.
    if (!resp.body.empty() && decodable(resp.body, HttpClient::kMaxDepth, HttpClient::kMaxValues)) {
        const std::optional<std::string> quoted = quoteLongIntegers(resp.body);
        // Parsing without exceptions yields a discarded value on malformed text.
        resp.json = Json::parse(quoted ? *quoted : resp.body, nullptr, false);
        // A parsed reply with a real figure beyond range is treated as no JSON at all.
        isJson = !resp.json.is_discarded() && !holdsVastFigure(resp.json);
        if (!isJson) resp.json = nullptr;
    }
    // Errors are chosen in order: status, then content type, then JSON, then object; a 404 with a
    // JSON body gets httpStatus and keeps its json.
    if (resp.status < 200 || resp.status > 299) resp.error = HttpError::httpStatus;
    else if (!acceptableType(resp.header("Content-Type"))) resp.error = HttpError::unacceptableContentType;
    else if (!isJson) resp.error = HttpError::badJson;
    else if (!resp.json.is_object()) resp.error = HttpError::notAnObject;
}

}  // namespace kit
