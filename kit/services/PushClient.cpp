/*
 * Records push-registration calls in a process-wide singleton; nothing in it sends anything over a
 * network. start stores the key and launch options, and registerNotifications keeps the masked
 * types and the categories and counts its calls. setAlias logs every bind attempt and keeps
 * successful aliases by type, and incoming payloads are appended in order. reset replaces all of
 * it with a default instance.
 */
#include "kit/services/PushClient.h"

#include "kit/foundation/RunLoop.h"

namespace kit {

const std::vector<PushAction>& PushCategory::actionsFor(PushActionContext context) const {
    // A shared empty list, so a context with no actions can still be returned by reference.
    static const std::vector<PushAction> none;
    auto it = actions.find(context);
    return it == actions.end() ? none : it->second;
}

PushClient& PushClient::shared() {
    static PushClient client;
    return client;
}

void PushClient::start(std::string appKey, Json launchOptions) {
    started_ = true;
    appKey_ = std::move(appKey);
    launchOptions_ = std::move(launchOptions);
}

void PushClient::registerNotifications(unsigned types, std::vector<PushCategory> categories) {
    // Bits other than badge, sound and alert are dropped.
    types_ = types & (PushBadge | PushSound | PushAlert);
    categories_ = std::move(categories);
    ++registrations_;
}

void PushClient::registerDeviceToken(std::string token) { deviceToken_ = std::move(token); }

void PushClient::setAlias(const std::string& alias, const std::string& type, AliasResponse response) {
    const bool ok = !alias.empty() && !type.empty();
    // Failed binds are logged too, with ok set to false.
    binds_.push_back({alias, type, ok});
    // A later alias of the same type replaces the earlier one.
    if (ok) aliases_[type] = alias;
    // Without a main run loop, or without a callback, no reply is made.
    if (!response || !RunLoop::hasMain()) return;
    // The reply echoes the type only: nothing that carries the alias leaves here.
    Json reply = {{"success", ok}, {"type", type}};
    // The reply is posted, so the callback runs later on the main loop rather than inside
    // setAlias.
    RunLoop::main().post([response = std::move(response), reply = std::move(reply), ok] { response(reply, ok); });
}

void PushClient::handleRemoteNotification(const Json& payload) { payloads_.push_back(payload); }

const PushCategory* PushClient::category(const std::string& identifier) const {
    for (const auto& c : categories_)
        if (c.identifier == identifier) return &c;
    return nullptr;
}

std::string PushClient::alias(const std::string& type) const {
    auto it = aliases_.find(type);
    return it == aliases_.end() ? std::string() : it->second;
}

// Assigns a fresh default instance, clearing every field and count.
void PushClient::reset() { *this = PushClient(); }

}  // namespace kit
