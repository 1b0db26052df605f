/*
 * Registers handlers under a notification name, optionally tied to one poster's identity, and
 * calls them in order when that name is posted. Each registration is a shared Entry with a removed
 * flag. Removal sets the flag and then erases the entry. Post copies the matching entries first,
 * so a handler can add or remove observers safely. Observation holds one token and gives it back
 * on reset, destruction or move-assignment.
 */
#include "kit/foundation/NotificationCenter.h"

#include <algorithm>
#include <memory>

namespace kit {

NotificationCenter& NotificationCenter::defaultCenter() {
    static NotificationCenter center;
    return center;
}

NotificationCenter::Token NotificationCenter::addObserver(const void* owner, std::string name,
                                                          const void* object, Handler handler) {
    auto e = std::make_shared<Entry>();
    // Tokens count up from 1, so 0 never names an entry; Observation uses 0 to mean it holds
    // nothing.
    e->token = next_++;
    e->owner = owner;
    e->name = std::move(name);
    e->object = object;
    // The handler has its own shared_ptr, so post can keep it alive after the entry is erased from
    // inside that handler.
    e->handler = std::make_shared<Handler>(std::move(handler));
    entries_.push_back(e);
    return e->token;
}

void NotificationCenter::removeObserver(Token token) {
    // Flagging before erasing matters: a post still running holds this entry in its snapshot and
    // skips it only through the flag.
    for (auto& e : entries_)
        if (e->token == token) e->removed = true;
    std::erase_if(entries_, [](const auto& e) { return e->removed; });
}

void NotificationCenter::removeObserver(const void* owner) {
    for (auto& e : entries_)
        if (e->owner == owner) e->removed = true;
    std::erase_if(entries_, [](const auto& e) { return e->removed; });
}

void NotificationCenter::removeObserver(const void* owner, const std::string& name) {
    for (auto& e : entries_)
        if (e->owner == owner && e->name == name) e->removed = true;
    std::erase_if(entries_, [](const auto& e) { return e->removed; });
}

void NotificationCenter::post(const std::string& name, const void* object, Json userInfo) {
    Notification n{name, object, std::move(userInfo)};
    // A snapshot: observers added during the post wait for the next one, and
    // one removed during it is skipped through its flag.
    std::vector<std::shared_ptr<Entry>> snapshot;
    for (const auto& e : entries_)
        if (e->name == name && (e->object == nullptr || e->object == object)) snapshot.push_back(e);
    for (const auto& e : snapshot) {
        if (e->removed) continue;
        auto handler = e->handler;  // survives removal from inside the handler
        (*handler)(n);
    }
}

std::size_t NotificationCenter::observerCount() const { return entries_.size(); }

Observation::Observation(const void* owner, std::string name, const void* object,
                         NotificationCenter::Handler h, NotificationCenter& center)
    : center_(&center), token_(center.addObserver(owner, std::move(name), object, std::move(h))) {}

Observation::~Observation() { reset(); }

// The source is left with a null center and token 0, so its destructor removes nothing.
Observation::Observation(Observation&& other) noexcept : center_(other.center_), token_(other.token_) {
    other.center_ = nullptr;
    other.token_ = 0;
}

Observation& Observation::operator=(Observation&& other) noexcept {
    // Without this guard, reset would remove the very observation being kept.
    if (this != &other) {
        reset();
        center_ = other.center_;
        token_ = other.token_;
        other.center_ = nullptr;
        other.token_ = 0;
    }
    return *this;
}

void Observation::reset() {
    // A default-constructed or moved-from Observation has both unset and does nothing here.
    if (center_ && token_) center_->removeObserver(token_);
    center_ = nullptr;
    token_ = 0;
}

}  // namespace kit
