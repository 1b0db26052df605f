#pragma once
#include <memory>
#include <optional>
#include <vector>

#include "kit/foundation/RunLoop.h"

namespace kit {

// Posted on the run loop through NotificationCenter::defaultCenter() with the
// monitor as object whenever a started monitor's status changes.
extern const char* const kReachabilityChangedNotification;

enum class NetworkStatus { notReachable = 0, reachable = 1 };

// Whether the internet can be reached, read from the routing table: a default
// route means reachable. A started notifier watches route changes (netlink)
// on a thread of its own and posts the change on the loop it was created on.
//
// Lifetime: like HttpClient, a monitor belongs to its loop; destroy it first.
class Reachability {
public:
    // Reads the current routes once; watching starts with startNotifier().
    static std::shared_ptr<Reachability> forInternetConnection(RunLoop& loop = RunLoop::main());
    ~Reachability();
    Reachability(const Reachability&) = delete;
    Reachability& operator=(const Reachability&) = delete;

    // False when the routing table cannot be watched; the status then stays
    // what it was (and still follows setForcedStatus()).
    bool startNotifier();
    void stopNotifier();

    NetworkStatus currentStatus() const;
    bool isReachable() const { return currentStatus() == NetworkStatus::reachable; }

    // Process-wide override for tests and scripts; nullopt returns to the
    // routing table. Every started monitor whose status changes posts.
    static void setForcedStatus(std::optional<NetworkStatus> status);
    static std::optional<NetworkStatus> forcedStatus();

    // Whether the routing table holds a default route right now.
    static bool hasDefaultRoute();

private:
    explicit Reachability(RunLoop& loop);
    struct State;
    static std::vector<std::weak_ptr<State>>& monitors();  // loop thread only
    std::shared_ptr<State> state_;
};

}  // namespace kit
