#pragma once
#include <vector>

#include "app/ZTHTTPClient.h"
#include "standin/StubServer.h"

namespace apptest {

// What the service or the network can do to a request, and the notice the
// user then sees. Only a refusal is a reply the request's handlers hear of.
struct FailedReply {
    const char* what;
    standin::StubReply reply;
    const char* notice;
    bool refused;
};

inline std::vector<FailedReply> failedReplies() {
    return {
        {"refused", standin::StubReply::json({{"success", false}, {"message", "系统繁忙"}}), "系统繁忙", true},
        {"server error", standin::StubReply::text("oops", "text/plain", 500), "加载失败", false},
        {"dropped", standin::StubReply::dropped(), "加载失败", false},
    };
}

// A time-out of half a second while it lives, for a test of a reply that
// comes too late (StubReply::endless, or held past it).
struct ShortTimeout {
    ShortTimeout() { ZTHTTPClient::setTimeoutSeconds(0.5); }
    ~ShortTimeout() { ZTHTTPClient::setTimeoutSeconds(0); }
    ShortTimeout(const ShortTimeout&) = delete;
    ShortTimeout& operator=(const ShortTimeout&) = delete;
};

}  // namespace apptest
