/*
 * Tracks whether the main routing table has a default route, and turns changes into notifications
 * on a run loop. Each monitor's State is shared. The loop thread owns its fields. A watcher thread
 * waits on a netlink route-group socket and an eventfd; when route messages arrive it dumps the
 * table again and posts the answer back through a weak pointer. update() compares the effective
 * status (the process-wide forced value, else the routing answer) with the last reported one. It
 * posts kReachabilityChangedNotification only after startNotifier(). stopNotifier() signals the
 * eventfd and joins the thread before closing both descriptors.
 */
#include "kit/net/Reachability.h"

#include <linux/netlink.h>
#include <linux/rtnetlink.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <thread>
#include <vector>

#include "kit/foundation/NotificationCenter.h"

// The kernel's netlink walking macros compare the signed remaining length
// with an unsigned header field; the length must stay signed so that a short
// last message ends the walk instead of wrapping around.
#if defined(__clang__)
#pragma clang diagnostic ignored "-Wsign-compare"
#endif

namespace kit {

const char* const kReachabilityChangedNotification = "kReachabilityChangedNotification";

// Held by shared_ptr so that the watcher thread and posted closures reach it through weak
// pointers, and do nothing once the monitor is destroyed.
struct Reachability::State : std::enable_shared_from_this<Reachability::State> {
    RunLoop* loop = nullptr;
    const Reachability* owner = nullptr;
    bool routed = false;  // what the routing table said last (loop thread)
    bool started = false;
    NetworkStatus reported = NetworkStatus::notReachable;

    std::thread watcher;
    int stopFd = -1;
    int netlinkFd = -1;

    NetworkStatus effective() const;
    void update();  // loop thread: posts when the effective status moved
    void watch(std::weak_ptr<State> self);  // watcher thread
};

namespace {

// Loop thread only, as every other use of the monitors.
std::optional<NetworkStatus> g_forced;

// A default route has a zero-length destination prefix and unicast type. The RTA_TABLE attribute
// overrides the byte-sized rtm_table, which cannot hold larger table ids. A default route in table
// 254 (main) counts; one in table 100 does not.
bool isDefaultRoute(const nlmsghdr* nh) {
    const auto* rt = static_cast<const rtmsg*>(NLMSG_DATA(nh));
    if (rt->rtm_dst_len != 0 || rt->rtm_type != RTN_UNICAST) return false;
    unsigned table = rt->rtm_table;
    int len = static_cast<int>(RTM_PAYLOAD(nh));
    for (const rtattr* a = RTM_RTA(rt); RTA_OK(a, len); a = RTA_NEXT(a, len))
        if (a->rta_type == RTA_TABLE && RTA_PAYLOAD(a) >= sizeof(unsigned))
            table = *static_cast<const unsigned*>(RTA_DATA(a));
    return table == RT_TABLE_MAIN;
}

}  // namespace

NetworkStatus Reachability::State::effective() const {
    if (g_forced) return *g_forced;
    return routed ? NetworkStatus::reachable : NetworkStatus::notReachable;
}

// Before start, reported still follows the current status, so a change made then is never posted
// later. The post runs observers on a later loop turn, not inside setForcedStatus or the watcher's
// callback.
void Reachability::State::update() {
    const NetworkStatus now = effective();
    if (!started || now == reported) {
        reported = now;
        return;
    }
    reported = now;
    loop->post([weak = weak_from_this()] {
        if (auto s = weak.lock()) NotificationCenter::defaultCenter().post(kReachabilityChangedNotification, s->owner);
    });
}

void Reachability::State::watch(std::weak_ptr<State> self) {
    std::vector<char> buf(32768);
    // Starts from a fresh dump. Only differences from it are posted, so route messages that leave
    // the answer unchanged cost the loop nothing.
    bool last = Reachability::hasDefaultRoute();
    for (;;) {
        pollfd fds[2] = {{netlinkFd, POLLIN, 0}, {stopFd, POLLIN, 0}};
        if (::poll(fds, 2, -1) < 0) {
            if (errno == EINTR) continue;
            return;
        }
        // stopFd is readable only after stopNotifier wrote to it; pending route messages are left
        // unread.
        if (fds[1].revents) return;
        bool changed = false;
        // Drains every queued message without blocking, so a burst of route changes leads to one
        // dump. An empty queue fails with EAGAIN and ends the inner loop at n <= 0.
        for (;;) {
            const ssize_t n = ::recv(netlinkFd, buf.data(), buf.size(), MSG_DONTWAIT);
            if (n < 0 && errno == EINTR) continue;
            // The socket buffer overflowed and changes may have been dropped, so the table is read
            // again whatever was received.
            if (n < 0 && errno == ENOBUFS) {  // missed messages: read the table again
                changed = true;
                continue;
            }
            if (n <= 0) break;
            int len = static_cast<int>(n);
            for (auto* nh = reinterpret_cast<nlmsghdr*>(buf.data()); NLMSG_OK(nh, len); nh = NLMSG_NEXT(nh, len))
                if (nh->nlmsg_type == RTM_NEWROUTE || nh->nlmsg_type == RTM_DELROUTE) changed = true;
        }
        if (!changed) continue;
        const bool routedNow = Reachability::hasDefaultRoute();
        if (routedNow == last) continue;
        last = routedNow;
        // The state lives on the loop thread; the monitor may be gone by the
        // time this runs.
        loop->postFromAnyThread([self, routedNow] {
            if (auto s = self.lock()) {
                s->routed = routedNow;
                s->update();
            }
        });
    }
}

// Opens a new socket on each call and dumps the routes of every family. The one-second receive
// timeout bounds the wait; a timeout or socket failure gives false. It reads until NLMSG_DONE or
// NLMSG_ERROR, not just to the first match.
bool Reachability::hasDefaultRoute() {
    const int fd = ::socket(AF_NETLINK, SOCK_RAW | SOCK_CLOEXEC, NETLINK_ROUTE);
    if (fd < 0) return false;
    timeval tv{1, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
    struct {
        nlmsghdr nh;
        rtmsg rt;
    } req{};
    req.nh.nlmsg_len = NLMSG_LENGTH(sizeof(rtmsg));
    req.nh.nlmsg_type = RTM_GETROUTE;
    req.nh.nlmsg_flags = NLM_F_REQUEST | NLM_F_DUMP;
    req.nh.nlmsg_seq = 1;
    req.rt.rtm_family = AF_UNSPEC;
    bool found = false;
    if (::send(fd, &req, req.nh.nlmsg_len, 0) == static_cast<ssize_t>(req.nh.nlmsg_len)) {
        std::vector<char> buf(32768);
        bool done = false;
        while (!done) {
            const ssize_t n = ::recv(fd, buf.data(), buf.size(), 0);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;
            int len = static_cast<int>(n);
            for (auto* nh = reinterpret_cast<nlmsghdr*>(buf.data()); NLMSG_OK(nh, len); nh = NLMSG_NEXT(nh, len)) {
                if (nh->nlmsg_type == NLMSG_DONE || nh->nlmsg_type == NLMSG_ERROR) {
                    done = true;
                    break;
                }
                if (nh->nlmsg_type == RTM_NEWROUTE && isDefaultRoute(nh)) found = true;
            }
        }
    }
    ::close(fd);
    return found;
}

std::vector<std::weak_ptr<Reachability::State>>& Reachability::monitors() {
    static std::vector<std::weak_ptr<State>> all;
    return all;
}

std::shared_ptr<Reachability> Reachability::forInternetConnection(RunLoop& loop) {
    return std::shared_ptr<Reachability>(new Reachability(loop));
}

// Reads the table once so that currentStatus and reported start from the real answer. Expired
// monitors are pruned before this one is added.
Reachability::Reachability(RunLoop& loop) : state_(std::make_shared<State>()) {
    state_->loop = &loop;
    state_->owner = this;
    state_->routed = hasDefaultRoute();
    state_->reported = state_->effective();
    auto& all = monitors();
    all.erase(std::remove_if(all.begin(), all.end(), [](const auto& w) { return w.expired(); }), all.end());
    all.push_back(state_);
}

Reachability::~Reachability() { stopNotifier(); }

// A second call while watching only sets started again and resyncs reported. On failure both
// descriptors are closed and reset to -1, so a later call tries afresh.
bool Reachability::startNotifier() {
    State& s = *state_;
    s.reported = s.effective();
    s.started = true;
    if (s.watcher.joinable()) return true;
    s.netlinkFd = ::socket(AF_NETLINK, SOCK_RAW | SOCK_CLOEXEC, NETLINK_ROUTE);
    if (s.netlinkFd < 0) return false;
    sockaddr_nl addr{};
    addr.nl_family = AF_NETLINK;
    addr.nl_groups = RTMGRP_IPV4_ROUTE | RTMGRP_IPV6_ROUTE;
    s.stopFd = ::eventfd(0, EFD_CLOEXEC);
    if (s.stopFd < 0 || ::bind(s.netlinkFd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
        ::close(s.netlinkFd);
        if (s.stopFd >= 0) ::close(s.stopFd);
        s.netlinkFd = s.stopFd = -1;
        return false;
    }
    // Re-read just before watching, and reported synced with it, so a change made since
    // construction is not posted.
    s.routed = hasDefaultRoute();
    s.reported = s.effective();
    // The thread holds State by reference; stopNotifier, also run by the destructor, joins it.
    s.watcher = std::thread([&s, self = std::weak_ptr<State>(state_)] { s.watch(self); });
    return true;
}

void Reachability::stopNotifier() {
    State& s = *state_;
    s.started = false;
    if (!s.watcher.joinable()) return;
    const std::uint64_t one = 1;
    // Adding one to the eventfd makes it readable and wakes the watcher's poll.
    [[maybe_unused]] auto n = ::write(s.stopFd, &one, sizeof one);
    s.watcher.join();
    ::close(s.netlinkFd);
    ::close(s.stopFd);
    s.netlinkFd = s.stopFd = -1;
}

NetworkStatus Reachability::currentStatus() const {
    // Without a watcher nothing keeps the cached answer fresh: read the table.
    if (!g_forced && !state_->watcher.joinable()) state_->routed = hasDefaultRoute();
    return state_->effective();
}

// Each live monitor re-evaluates at once. With a default route present, forcing notReachable makes
// a started monitor post once, and clearing the override posts again.
void Reachability::setForcedStatus(std::optional<NetworkStatus> status) {
    g_forced = status;
    for (const auto& m : monitors())
        if (auto s = m.lock()) s->update();
}

std::optional<NetworkStatus> Reachability::forcedStatus() { return g_forced; }

}  // namespace kit
