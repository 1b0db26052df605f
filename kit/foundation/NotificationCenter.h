#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "kit/foundation/Json.h"

namespace kit {

struct Notification {
    std::string name;
    const void* object = nullptr;  // identity of the poster, never dereferenced
    Json userInfo;                 // null when there is none
};

// Synchronous, in registration order, on the posting (main) thread.
class NotificationCenter {
public:
    using Token = std::uint64_t;
    using Handler = std::function<void(const Notification&)>;

    static NotificationCenter& defaultCenter();

    // object == nullptr observes the name from any poster.
    Token addObserver(const void* owner, std::string name, const void* object, Handler handler);
    void removeObserver(Token token);
    void removeObserver(const void* owner);
    void removeObserver(const void* owner, const std::string& name);
    void post(const std::string& name, const void* object = nullptr, Json userInfo = nullptr);

    std::size_t observerCount() const;

private:
    struct Entry {
        Token token;
        const void* owner;
        std::string name;
        const void* object;
        std::shared_ptr<Handler> handler;
        bool removed = false;
    };
    std::vector<std::shared_ptr<Entry>> entries_;
    Token next_ = 1;
};

// Removes its observation when destroyed.
class Observation {
public:
    Observation() = default;
    Observation(const void* owner, std::string name, const void* object, NotificationCenter::Handler h,
                NotificationCenter& center = NotificationCenter::defaultCenter());
    ~Observation();
    Observation(Observation&& other) noexcept;
    Observation& operator=(Observation&& other) noexcept;
    Observation(const Observation&) = delete;
    Observation& operator=(const Observation&) = delete;
    void reset();

private:
    NotificationCenter* center_ = nullptr;
    NotificationCenter::Token token_ = 0;
};

}  // namespace kit
