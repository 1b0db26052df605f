/*
 * Runs an HTTP/1.1 server on loopback over cpp-httplib, but with its own per-connection loop and
 * stream, so each request's raw header bytes can be recorded and logged in the order sent.
 * Construction binds a port and starts the accept loop on a thread. For each request, handle()
 * logs it, then picks a reply: the starting hold, an exact route, the longest prefix route, the
 * fallback, or a 404. Handlers run one at a time under handlerMutex; delays and release futures
 * are waited out afterwards. stop() sets `stopping`, wakes waiters through the condition variable
 * and the eventfd, and joins the accept thread.
 */
#include "standin/StubServer.h"

#include <httplib.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/eventfd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <map>
#include <mutex>
#include <stdexcept>
#include <thread>

namespace standin {

namespace {

// The cast to unsigned char keeps tolower defined for bytes above 127.
bool equalsNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// Trailing '\r' is also stripped, so a header line split on '\n' loses its CRLF ending.
std::string_view trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Form-style decoding: '+' becomes a space and "%2F" becomes "/"; a '%' not followed by two hex
// digits is copied as is, so "%zz" stays "%zz".
std::string decode(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size(); ++i) {
        // Both hex digits must exist before the end, so a trailing "%4" is left undecoded.
        if (s[i] == '%' && i + 2 < s.size() && hexDigit(s[i + 1]) >= 0 && hexDigit(s[i + 2]) >= 0) {
            out.push_back(static_cast<char>(hexDigit(s[i + 1]) * 16 + hexDigit(s[i + 2])));
            i += 2;
        } else {
            out.push_back(s[i] == '+' ? ' ' : s[i]);
        }
    }
    return out;
}

// Splits on '&' and then on the first '=': "a=1&&b&x=p=q" gives ("a","1"), ("b",""), ("x","p=q");
// empty items are skipped.
Pairs parsePairs(std::string_view text) {
    Pairs out;
    while (!text.empty()) {
        const auto amp = text.find('&');
        const std::string_view item = text.substr(0, amp);
        if (!item.empty()) {
            const auto eq = item.find('=');
            if (eq == std::string_view::npos) out.emplace_back(decode(item), "");
            else out.emplace_back(decode(item.substr(0, eq)), decode(item.substr(eq + 1)));
        }
        if (amp == std::string_view::npos) break;
        text.remove_prefix(amp + 1);
    }
    return out;
}

// Drops any query and ensures a leading slash: "a/b?x=1" becomes "/a/b", and "" becomes "/".
std::string normalise(std::string_view path) {
    std::string p(path.substr(0, path.find('?')));
    if (p.empty() || p.front() != '/') p.insert(p.begin(), '/');
    return p;
}

// Returns the value of the first matching name, or "" when none matches, so a present but empty
// value cannot be told from an absent one.
std::string find(const Pairs& pairs, std::string_view name, bool anyCase) {
    for (const auto& [k, v] : pairs)
        if (anyCase ? equalsNoCase(k, name) : k == name) return v;
    return {};
}

// A connection as cpp-httplib sees it: reads are buffered, and every byte a
// request consumes until its headers are parsed is kept, so the log can
// show the headers in the order they were sent. Writes are gathered and
// sent in one piece per reply.
class ConnectionStream final : public httplib::Stream {
public:
    // The socket is not owned here; process_and_close_socket shuts it down and closes it.
    ConnectionStream(int sock, int stopFd) : sock_(sock), stopFd_(stopFd) {}

    // True when a byte can be read: buffered, arrived, or end of stream.
    bool waitReadable(int timeoutMs) const {
        // Bytes already buffered count as readable without a poll.
        if (pos_ < len_) return true;
        // Polling the stop eventfd together with the socket lets stop() end a keep-alive wait at
        // once.
        pollfd fds[2] = {{sock_, POLLIN, 0}, {stopFd_, POLLIN, 0}};
        for (;;) {
            const int n = ::poll(fds, 2, timeoutMs);
            if (n < 0 && errno == EINTR) continue;
            // A timeout, a poll error or a stop signal all give false; the stop check takes
            // precedence over pending data.
            if (n <= 0 || (fds[1].revents & POLLIN)) return false;
            // POLLHUP and POLLERR count as readable so that the following recv reports the close
            // (0) or the error.
            return (fds[0].revents & (POLLIN | POLLHUP | POLLERR)) != 0;
        }
    }

    bool is_readable() const override { return waitReadable(5000); }

    bool is_writable() const override {
        pollfd fd{sock_, POLLOUT, 0};
        return ::poll(&fd, 1, 5000) > 0 && (fd.revents & POLLOUT);
    }

    // Refills only once the buffer is empty, and flushes gathered output before blocking, so a
    // peer waiting on our reply is not stalled while we wait on it.
    ssize_t read(char* ptr, size_t size) override {
        if (pos_ == len_) {
            if (!flush() || !waitReadable(5000)) return -1;
            ssize_t n;
            do n = ::recv(sock_, buf_, sizeof buf_, 0);
            while (n < 0 && errno == EINTR);
            // Passes recv's result through: 0 for an orderly close, -1 for an error.
            if (n <= 0) return n;
            pos_ = 0;
            len_ = static_cast<size_t>(n);
        }
        const size_t n = std::min(size, len_ - pos_);
        std::memcpy(ptr, buf_ + pos_, n);
        // While recording, every byte handed to cpp-httplib is copied, so head_ holds exactly what
        // was read since startRecording().
        if (recording_) head_.append(ptr, n);
        pos_ += n;
        return static_cast<ssize_t>(n);
    }

    // Never fails; bytes reach the socket only in flush().
    ssize_t write(const char* ptr, size_t size) override {
        out_.append(ptr, size);
        return static_cast<ssize_t>(size);
    }

    // Loops over partial sends; MSG_NOSIGNAL turns a write to a closed peer into an error instead
    // of SIGPIPE. On failure the unsent output is discarded and false is returned.
    bool flush() {
        size_t done = 0;
        while (done < out_.size()) {
            const ssize_t n = ::send(sock_, out_.data() + done, out_.size() - done, MSG_NOSIGNAL);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) {
                out_.clear();
                return false;
            }
            done += static_cast<size_t>(n);
        }
        out_.clear();
        return true;
    }

    void get_remote_ip_and_port(std::string& ip, int& port) const override {
        address(::getpeername, ip, port);
    }
    void get_local_ip_and_port(std::string& ip, int& port) const override {
        address(::getsockname, ip, port);
    }
    socket_t socket() const override { return sock_; }

    void startRecording() {
        head_.clear();
        recording_ = true;
    }
    std::string takeHead() {
        recording_ = false;
        return std::move(head_);
    }

private:
    // A failed lookup leaves ip "" and port -1; a family other than IPv4 or IPv6 also gives "" and
    // -1.
    template <class Fn>
    void address(Fn fn, std::string& ip, int& port) const {
        sockaddr_storage addr{};
        socklen_t len = sizeof addr;
        ip.clear();
        port = -1;
        if (fn(sock_, reinterpret_cast<sockaddr*>(&addr), &len) != 0) return;
        char text[INET6_ADDRSTRLEN] = {};
        if (addr.ss_family == AF_INET) {
            auto* a = reinterpret_cast<sockaddr_in*>(&addr);
            inet_ntop(AF_INET, &a->sin_addr, text, sizeof text);
            port = ntohs(a->sin_port);
        } else if (addr.ss_family == AF_INET6) {
            auto* a = reinterpret_cast<sockaddr_in6*>(&addr);
            inet_ntop(AF_INET6, &a->sin6_addr, text, sizeof text);
            port = ntohs(a->sin6_port);
        }
        ip = text;
    }

    int sock_;
    int stopFd_;
    char buf_[16384];
    // The unread part of buf_ is [pos_, len_).
    size_t pos_ = 0, len_ = 0;
    bool recording_ = false;
    std::string head_;
    std::string out_;
};

// What the handler running on this thread knows of its connection.
struct Connection {
    // Points at the stack-held stream of the connection loop and is valid only while that loop
    // runs.
    ConnectionStream* stream = nullptr;
    std::string head;
    // Set by drop(), so the connection loop ends without flushing a reply.
    bool dropped = false;
};
// Set only while a pool thread runs the connection loop; handle() reads it to reach the socket,
// because cpp-httplib's handler signature does not carry the stream.
thread_local Connection* t_connection = nullptr;

}  // namespace

// ---------------------------------------------------------------------------

std::string LoggedRequest::header(std::string_view name) const { return find(headers, name, true); }

// Unlike header(), this tells a header sent with an empty value from one not sent at all.
bool LoggedRequest::hasHeader(std::string_view name) const {
    for (const auto& h : headers)
        if (equalsNoCase(h.first, name)) return true;
    return false;
}

std::string LoggedRequest::queryValue(std::string_view name) const { return find(query, name, false); }

std::string LoggedRequest::formValue(std::string_view name) const { return find(form, name, false); }

const FormPart* LoggedRequest::part(std::string_view name) const {
    for (const auto& p : parts)
        if (p.name == name) return &p;
    return nullptr;
}

// Precedence: decoded urlencoded fields when any exist, else the first multipart part of that name
// without a filename, else the query.
std::string LoggedRequest::param(std::string_view name) const {
    if (!form.empty()) return formValue(name);
    for (const auto& p : parts)
        if (p.name == name && p.filename.empty()) return p.content;
    return queryValue(name);
}

// contentType keeps its "application/json" default.
StubReply StubReply::json(const kit::Json& value, int status) {
    StubReply r;
    r.status = status;
    r.body = value.dump();
    return r;
}

StubReply StubReply::text(std::string body, std::string contentType, int status) {
    StubReply r;
    r.status = status;
    r.body = std::move(body);
    r.contentType = std::move(contentType);
    return r;
}

StubReply StubReply::html(std::string page, int status) {
    return text(std::move(page), "text/html; charset=utf-8", status);
}

// The body stops inside an array, so any JSON parser rejects it.
StubReply StubReply::brokenJson(int status) { return text("{\"code\": 1, \"data\": [", "application/json", status); }

// An empty contentType makes handle() set no Content-Type header.
StubReply StubReply::redirect(std::string location, int status) {
    StubReply r = text("", "", status);
    r.headers.emplace_back("Location", std::move(location));
    return r;
}

StubReply StubReply::dropped() {
    StubReply r;
    r.dropConnection = true;
    return r;
}

StubReply StubReply::endless() {
    StubReply r;
    r.endlessBody = true;
    return r;
}

StubReply StubReply::notFound() { return json({{"error", "not found"}}, 404); }

// Rvalue-qualified so it chains on a temporary, as in StubReply::json(v).after(2).
StubReply StubReply::heldUntil(std::shared_future<void> until) && {
    release = std::move(until);
    return std::move(*this);
}

StubReply StubReply::after(double seconds) && {
    delay = seconds;
    return std::move(*this);
}

// ---------------------------------------------------------------------------

struct StubServer::Impl {
    // When `handler` is set it is used and `reply` is ignored.
    struct Route {
        std::optional<StubReply> reply;
        Handler handler;
    };

    class Server final : public httplib::Server {
    public:
        explicit Server(Impl& owner) : owner_(owner) {}

        // cpp-httplib listens with a backlog of 5: a burst of connections
        // beyond it loses SYNs and waits a second for the retransmission.
        void widenBacklog() { ::listen(svr_sock_, 128); }

    private:
        // Replaces cpp-httplib's connection loop with one over our own stream.
        bool process_and_close_socket(socket_t sock) override {
            // Disables Nagle's delay so each small reply leaves at once.
            const int one = 1;
            ::setsockopt(sock, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
            {
                ConnectionStream stream(sock, owner_.stopFd);
                Connection connection;
                connection.stream = &stream;
                t_connection = &connection;
                // A connection serves at most 1000 requests before it is closed.
                for (int served = 0; served < 1000; ++served) {
                    // Keep-alive: wait for the next request, the peer's close or stop.
                    if (!stream.waitReadable(5000)) break;
                    // Recording starts before the request line is read; the callback cpp-httplib
                    // calls once headers are parsed takes the recorded text for handle() to log.
                    stream.startRecording();
                    bool closed = false;
                    const bool ok = process_request(stream, false, closed, [&](httplib::Request&) {
                        connection.head = stream.takeHead();
                    });
                    // drop() has already shut the socket down, so nothing is flushed.
                    if (connection.dropped) break;
                    // The whole reply goes out in one flush; the loop ends on a send failure, a
                    // failed request or a connection marked for closing.
                    if (!stream.flush() || !ok || closed) break;
                }
                t_connection = nullptr;
            }
            ::shutdown(sock, SHUT_RDWR);
            ::close(sock);
            return true;
        }

        Impl& owner_;
    };

    // The eventfd must exist before any connection stream polls it, and the routes are registered
    // before the port is bound.
    Impl() : server(*this) {
        stopFd = ::eventfd(0, EFD_CLOEXEC);
        if (stopFd < 0) throw std::runtime_error("stub server: eventfd");
        server.set_tcp_nodelay(true);
        // 32 pool threads let held or delayed replies wait while other connections are still
        // served.
        server.new_task_queue = [] { return new httplib::ThreadPool(32); };
        // GET and OPTIONS carry no body, so they go straight to handle().
        auto handler = [this](const httplib::Request& req, httplib::Response& res) { handle(req, res, {}, {}); };
        // Bodies are read here rather than by cpp-httplib, which refuses a
        // form body over 8 KB and files multipart parts by name.
        auto reading = [this](const httplib::Request& req, httplib::Response& res,
                              const httplib::ContentReader& reader) {
            std::string body;
            std::vector<FormPart> parts;
            // The first callback opens a part from its headers and the second appends data to the
            // latest part; data arriving before any part header is dropped.
            if (req.is_multipart_form_data()) {
                reader(
                    [&](const httplib::MultipartFormData& f) {
                        parts.push_back(FormPart{f.name, f.filename, f.content_type, {}});
                        return true;
                    },
                    [&](const char* data, size_t n) {
                        if (!parts.empty()) parts.back().content.append(data, n);
                        return true;
                    });
            } else {
                reader([&](const char* data, size_t n) {
                    body.append(data, n);
                    return true;
                });
            }
            handle(req, res, std::move(body), std::move(parts));
        };
        // ".*" matches every path, so routing is decided in handle(), not by cpp-httplib.
        server.Get(".*", handler);
        server.Options(".*", handler);
        server.Post(".*", reading);
        server.Put(".*", reading);
        server.Delete(".*", reading);
        server.Patch(".*", reading);
        // Binds loopback on a port the system picks; a value of zero or less means binding failed.
        port = server.bind_to_any_port("127.0.0.1");
        if (port <= 0) {
            ::close(stopFd);
            throw std::runtime_error("stub server: no port");
        }
        // Calls listen again on the already listening socket, which only raises the backlog to
        // 128.
        server.widenBacklog();
        thread = std::thread([this] { server.listen_after_bind(); });
        // stop() is a no-op until the accept loop runs.
        while (!server.is_running()) std::this_thread::yield();
    }

    // stop() writes to the eventfd, so it must run before the eventfd is closed.
    ~Impl() {
        stop();
        ::close(stopFd);
    }

    void stop() {
        std::lock_guard<std::mutex> once(stopCallMutex);
        // After the join the thread is no longer joinable, so later calls return here.
        if (!thread.joinable()) return;
        {
            std::lock_guard<std::mutex> lock(stopMutex);
            // Setting the flag under stopMutex means no condition-variable waiter in handle() or
            // trickle() can miss it.
            stopping = true;
        }
        stopWake.notify_all();
        const std::uint64_t one = 1;
        // The eventfd counter is never read back, so every later poll in waitReadable also sees it
        // ready.
        [[maybe_unused]] auto n = ::write(stopFd, &one, sizeof one);
        server.stop();
        // The accept loop ends with its pool, whose threads finish the
        // handlers under way (and their holds) before they are joined.
        thread.join();
    }

    bool isStopping() {
        std::lock_guard<std::mutex> lock(stopMutex);
        return stopping;
    }

    // Only shuts the socket down; the connection loop sees `dropped`, stops and closes it. A null
    // connection is ignored.
    void drop(Connection* connection) {
        if (!connection) return;
        connection->dropped = true;
        ::shutdown(connection->stream->socket(), SHUT_RDWR);
    }

    // Skips the request line, stops at the first blank line and skips lines without a colon,
    // trimming each value: "Host: a\r\nX-A:  1 \r\n\r\n" gives ("Host","a"), ("X-A","1").
    LoggedRequest makeLog(const httplib::Request& req, const std::string& head, std::string body,
                          std::vector<FormPart> parts) {
        LoggedRequest log;
        log.method = req.method;
        log.path = req.path;
        log.target = req.target;
        // rawQuery is taken from the undecoded target; `query` is its decoded form.
        if (const auto q = req.target.find('?'); q != std::string::npos) log.rawQuery = req.target.substr(q + 1);
        log.query = parsePairs(log.rawQuery);
        std::string_view rest(head);
        bool first = true;
        while (!rest.empty()) {
            const auto nl = rest.find('\n');
            const std::string_view line = trim(rest.substr(0, nl));
            rest.remove_prefix(nl == std::string_view::npos ? rest.size() : nl + 1);
            if (first) {
                first = false;
                continue;
            }
            if (line.empty()) break;
            const auto colon = line.find(':');
            if (colon == std::string_view::npos) continue;
            log.headers.emplace_back(std::string(line.substr(0, colon)), std::string(trim(line.substr(colon + 1))));
        }
        log.body = std::move(body);
        const std::string type = log.header("Content-Type");
        // rfind at position 0 is a prefix test, so "application/x-www-form-urlencoded;
        // charset=utf-8" also matches.
        if (type.rfind("application/x-www-form-urlencoded", 0) == 0) log.form = parsePairs(log.body);
        log.parts = std::move(parts);
        return log;
    }

    // Returning without touching `res` after drop() is enough; the connection loop never flushes a
    // reply for a dropped connection.
    void handle(const httplib::Request& req, httplib::Response& res, std::string body, std::vector<FormPart> parts) {
        Connection* connection = t_connection;
        // Checked before logging, so requests arriving after stop are not logged.
        if (isStopping()) return drop(connection);
        LoggedRequest log =
            makeLog(req, connection ? connection->head : std::string(), std::move(body), std::move(parts));
        {
            std::lock_guard<std::mutex> lock(logMutex);
            // A bound of zero logs nothing; at the bound the oldest entry is removed first.
            if (keptRequests > 0) {
                if (requestLog.size() >= keptRequests) requestLog.pop_front();
                requestLog.push_back(log);
            }
        }

        // The route and hold are copied under routeMutex and used after it is released, so a
        // handler may itself change routes without deadlocking.
        Route route;
        std::function<std::optional<StubReply>()> hold;
        {
            std::lock_guard<std::mutex> lock(routeMutex);
            const std::string path = normalise(log.path);
            auto it = routes.find({log.method, path});
            // Order: starting hold, exact route, longest prefix route, fallback, then a 404 reply.
            if (starting) route.reply = *starting;
            else if (it != routes.end()) route = it->second;
            else if (auto under = longestPrefix(log.method, path)) route.handler = *under;
            else if (fallback) route.handler = fallback;
            else route.reply = StubReply::notFound();
            hold = replyHold;
        }

        StubReply reply;
        if (route.handler) {
            {
                // handlerMutex serialises every handler across all connections.
                std::lock_guard<std::mutex> lock(handlerMutex);
                // A request that waited here while the server stopped is not taken.
                if (isStopping()) return drop(connection);
                try {
                    reply = route.handler(log);
                } catch (const std::exception& e) {
                    // A handler's exception becomes a 500 JSON reply carrying its message.
                    reply = StubReply::json({{"error", e.what()}}, 500);
                }
            }
            // The hold runs after handlerMutex is released, so other handlers proceed while it
            // waits.
            if (hold)
                if (auto instead = hold()) reply = std::move(*instead);
        } else {
            // Fixed replies skip both the handler and the hold.
            reply = *route.reply;
        }

        if (reply.delay > 0) {
            std::unique_lock<std::mutex> lock(stopMutex);
            // The wait ends early once stopping is set, and the reply is then dropped instead of
            // sent.
            stopWake.wait_for(lock, std::chrono::duration<double>(reply.delay), [&] { return stopping; });
            if (stopping) reply.dropConnection = true;
        }
        if (reply.release.valid()) {
            std::unique_lock<std::mutex> lock(stopMutex);
            // A future cannot signal the condition variable, so it is polled every 10 ms; stop()
            // wakes the wait sooner.
            while (!stopping && reply.release.wait_for(std::chrono::seconds(0)) != std::future_status::ready)
                stopWake.wait_for(lock, std::chrono::milliseconds(10));
            if (stopping) reply.dropConnection = true;
        }
        // trickle() blocks until stop or a failed send; the connection is dropped afterwards in
        // either case.
        if (reply.endlessBody && connection) trickle(connection->stream->socket());
        if (reply.dropConnection || reply.endlessBody) return drop(connection);
        res.status = reply.status;
        for (const auto& [k, v] : reply.headers) res.set_header(k, v);
        res.body = std::move(reply.body);
        // Set after the reply's own headers, and skipped when the content type is empty.
        if (!reply.contentType.empty()) res.set_header("Content-Type", reply.contentType);
    }

    // A byte every few milliseconds of a body far longer than is ever sent,
    // until the peer closes or the server stops.
    void trickle(int sock) {
        // Announces a 1 MiB body but only ever sends "{" and spaces, so the body never completes.
        const std::string head = "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: 1048576\r\n\r\n{";
        if (::send(sock, head.data(), head.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(head.size())) return;
        std::unique_lock<std::mutex> lock(stopMutex);
        // Each 20 ms timeout sends one space; the predicate returns true once stopping is set,
        // which ends the loop, and a failed send ends it as well.
        while (!stopWake.wait_for(lock, std::chrono::milliseconds(20), [&] { return stopping; })) {
            if (::send(sock, " ", 1, MSG_NOSIGNAL) != 1) return;
        }
    }

    Server server;
    int port = 0;
    int stopFd = -1;
    std::thread thread;

    std::mutex stopCallMutex;  // one stop() at a time
    std::mutex stopMutex;
    std::condition_variable stopWake;
    bool stopping = false;

    mutable std::mutex routeMutex;
    std::map<std::pair<std::string, std::string>, Route> routes;
    std::map<std::pair<std::string, std::string>, Handler> prefixRoutes;
    Handler fallback;
    std::function<std::optional<StubReply>()> replyHold;
    std::optional<StubReply> starting;  // every request's reply until open()

    // The handler of the longest prefix route of `method` that `path` starts with (routeMutex held).
    const Handler* longestPrefix(const std::string& method, const std::string& path) const {
        const Handler* found = nullptr;
        std::size_t longest = 0;
        for (const auto& [key, handler] : prefixRoutes)
            if (key.first == method && path.rfind(key.second, 0) == 0 && key.second.size() >= longest) {
                found = &handler;
                longest = key.second.size();
            }
        return found;
    }

    std::mutex handlerMutex;

    mutable std::mutex logMutex;
    std::deque<LoggedRequest> requestLog;
    // SIZE_MAX keeps every request unless keepRequests() lowers it.
    std::size_t keptRequests = kEveryRequest;
};

StubServer::StubServer() : impl_(std::make_unique<Impl>()) {}

StubServer::~StubServer() = default;

int StubServer::port() const { return impl_->port; }

std::string StubServer::baseUrl() const { return "http://127.0.0.1:" + std::to_string(impl_->port) + "/"; }

// "/x" and "x" both give baseUrl() followed by "x".
std::string StubServer::url(std::string_view path) const {
    if (!path.empty() && path.front() == '/') path.remove_prefix(1);
    return baseUrl() + std::string(path);
}

void StubServer::route(const std::string& method, const std::string& path, StubReply reply) {
    std::lock_guard<std::mutex> lock(impl_->routeMutex);
    // Replacing the Route clears any handler set earlier for the same method and path.
    impl_->routes[{method, normalise(path)}] = Impl::Route{std::move(reply), nullptr};
}

void StubServer::route(const std::string& method, const std::string& path, Handler handler) {
    std::lock_guard<std::mutex> lock(impl_->routeMutex);
    impl_->routes[{method, normalise(path)}] = Impl::Route{std::nullopt, std::move(handler)};
}

void StubServer::routePrefix(const std::string& method, const std::string& prefix, Handler handler) {
    std::lock_guard<std::mutex> lock(impl_->routeMutex);
    impl_->prefixRoutes[{method, normalise(prefix)}] = std::move(handler);
}

// Affects exact routes only; prefix routes and the fallback stay.
void StubServer::removeRoute(const std::string& method, const std::string& path) {
    std::lock_guard<std::mutex> lock(impl_->routeMutex);
    impl_->routes.erase({method, normalise(path)});
}

void StubServer::setFallback(Handler handler) {
    std::lock_guard<std::mutex> lock(impl_->routeMutex);
    impl_->fallback = std::move(handler);
}

// The starting hold and the reply hold are kept.
void StubServer::clearRoutes() {
    std::lock_guard<std::mutex> lock(impl_->routeMutex);
    impl_->routes.clear();
    impl_->prefixRoutes.clear();
    impl_->fallback = nullptr;
}

void StubServer::setReplyHold(std::function<std::optional<StubReply>()> hold) {
    std::lock_guard<std::mutex> lock(impl_->routeMutex);
    impl_->replyHold = std::move(hold);
}

void StubServer::holdRequests(StubReply reply) {
    std::lock_guard<std::mutex> lock(impl_->routeMutex);
    impl_->starting = std::move(reply);
}

void StubServer::open() {
    std::lock_guard<std::mutex> lock(impl_->routeMutex);
    impl_->starting.reset();
}

void StubServer::stop() { impl_->stop(); }

bool StubServer::stopped() const { return impl_->isStopping(); }

void StubServer::keepRequests(std::size_t last) {
    std::lock_guard<std::mutex> lock(impl_->logMutex);
    // A lower bound trims the oldest entries at once.
    impl_->keptRequests = last;
    while (impl_->requestLog.size() > last) impl_->requestLog.pop_front();
}

// Returns copies taken under the lock, so the caller never reads the deque while it is being
// changed.
std::vector<LoggedRequest> StubServer::requests() const {
    std::lock_guard<std::mutex> lock(impl_->logMutex);
    return {impl_->requestLog.begin(), impl_->requestLog.end()};
}

std::size_t StubServer::requestCount() const {
    std::lock_guard<std::mutex> lock(impl_->logMutex);
    return impl_->requestLog.size();
}

std::optional<LoggedRequest> StubServer::lastRequest() const {
    std::lock_guard<std::mutex> lock(impl_->logMutex);
    if (impl_->requestLog.empty()) return std::nullopt;
    return impl_->requestLog.back();
}

std::vector<LoggedRequest> StubServer::requestsTo(std::string_view method, std::string_view path) const {
    // Both sides are normalised, so "a" and "/a" match the same logged (decoded) path.
    const std::string wanted = normalise(path);
    std::lock_guard<std::mutex> lock(impl_->logMutex);
    std::vector<LoggedRequest> out;
    for (const auto& r : impl_->requestLog)
        if (r.method == method && normalise(r.path) == wanted) out.push_back(r);
    return out;
}

void StubServer::clearLog() {
    std::lock_guard<std::mutex> lock(impl_->logMutex);
    impl_->requestLog.clear();
}

}  // namespace standin
