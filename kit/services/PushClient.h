#pragma once
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "kit/foundation/Json.h"

namespace kit {

// Notification types a client registers for (bits).
enum PushNotificationType : unsigned {
    PushNone = 0,
    PushBadge = 1u << 0,
    PushSound = 1u << 1,
    PushAlert = 1u << 2,
};

enum class PushActionActivation { Foreground, Background };
enum class PushActionContext { Default, Minimal };

struct PushAction {
    std::string identifier;
    std::string title;
    PushActionActivation activation = PushActionActivation::Foreground;
    bool authenticationRequired = false;
    bool destructive = false;
    friend bool operator==(const PushAction&, const PushAction&) = default;
};

struct PushCategory {
    std::string identifier;
    // Actions per context, in the order they were set.
    std::map<PushActionContext, std::vector<PushAction>> actions;
    void setActions(std::vector<PushAction> list, PushActionContext context = PushActionContext::Default) {
        actions[context] = std::move(list);
    }
    const std::vector<PushAction>& actionsFor(PushActionContext context) const;
};

// Stand-in for the remote-notification service's client: it talks to nobody,
// records every call for tests, and prints nothing whatever the log flag says
// (the alias is the session token).
class PushClient {
public:
    // Called on the run loop after an alias bind: the service's reply and whether it took.
    using AliasResponse = std::function<void(const Json& response, bool success)>;

    struct AliasBind {
        std::string alias;
        std::string type;
        bool success = false;
    };

    static PushClient& shared();

    void start(std::string appKey, Json launchOptions);
    void registerNotifications(unsigned types, std::vector<PushCategory> categories = {});
    void registerDeviceToken(std::string token);
    void setLogEnabled(bool enabled) { logEnabled_ = enabled; }
    // Binds `alias` of `type` to this device; an empty alias or type fails.
    // The response runs on the next turn of the run loop (not at all without one).
    void setAlias(const std::string& alias, const std::string& type, AliasResponse response = {});
    // A remote notification arrived; recorded before the application routes it.
    void handleRemoteNotification(const Json& payload);

    // --- what was recorded ----------------------------------------------------
    bool isStarted() const { return started_; }
    const std::string& appKey() const { return appKey_; }
    const Json& launchOptions() const { return launchOptions_; }
    unsigned registeredTypes() const { return types_; }
    int registrationCount() const { return registrations_; }
    const std::vector<PushCategory>& categories() const { return categories_; }
    const PushCategory* category(const std::string& identifier) const;
    const std::string& deviceToken() const { return deviceToken_; }
    bool logEnabled() const { return logEnabled_; }
    const std::vector<AliasBind>& aliasBinds() const { return binds_; }
    // The alias last bound successfully for a type; empty when none.
    std::string alias(const std::string& type) const;
    const std::vector<Json>& receivedPayloads() const { return payloads_; }

    // Forgets everything (tests).
    void reset();

private:
    bool started_ = false;
    std::string appKey_;
    Json launchOptions_;
    unsigned types_ = PushNone;
    int registrations_ = 0;
    std::vector<PushCategory> categories_;
    std::string deviceToken_;
    bool logEnabled_ = false;
    std::vector<AliasBind> binds_;
    std::map<std::string, std::string> aliases_;
    std::vector<Json> payloads_;
};

}  // namespace kit
