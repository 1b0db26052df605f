#pragma once
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "kit/services/VoiceNote.h"

namespace kit {

class ViewController;

// One line of the feedback conversation.
struct FeedbackMessage {
    enum class Kind { Text, Voice };
    Kind kind = Kind::Text;
    // True for what the user sent; false for the service's answers.
    bool fromUser = true;
    std::string text{};
    VoiceNote voice{};
};

// Stand-in for the user-feedback service: a conversation of texts and voice
// notes kept in memory. Each message the user sends is acknowledged; nothing
// leaves the device.
class FeedbackService {
public:
    static constexpr const char* kAcknowledgement = "已收到您的反馈，我们会尽快处理，感谢支持！";
    static constexpr const char* kWelcome = "您好，有什么问题或建议请告诉我们。";
    // The longest text message the service takes, in characters (code points).
    static constexpr std::size_t kMaxTextLength = 500;

    static FeedbackService& shared();
    void setAppKey(std::string key) { appKey_ = std::move(key); }
    const std::string& appKey() const { return appKey_; }

    // The ready-made conversation screen in a stack of its own, to present.
    std::shared_ptr<ViewController> conversationController();

    // The conversation so far (the welcome line first).
    const std::vector<FeedbackMessage>& messages() const { return messages_; }
    // Blank text, and text longer than kMaxTextLength, is not sent. True when something was sent.
    bool sendText(const std::string& text);
    bool sendVoice(VoiceNote note);

    void reset();

private:
    FeedbackService();
    void acknowledge();

    std::string appKey_;
    std::vector<FeedbackMessage> messages_;
};

}  // namespace kit
