#pragma once
#include <string>

namespace kit {

// Stand-in for the user-feedback service. The conversation screen is added
// with the screen that opens it.
class FeedbackService {
public:
    static FeedbackService& shared();
    void setAppKey(std::string key) { appKey_ = std::move(key); }
    const std::string& appKey() const { return appKey_; }
    void reset() { appKey_.clear(); }

private:
    std::string appKey_;
};

}  // namespace kit
