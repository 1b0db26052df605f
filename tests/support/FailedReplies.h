#pragma once
#include <vector>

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

}  // namespace apptest
