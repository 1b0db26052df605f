/*
 * Keeps the feedback conversation in memory in a process-wide singleton. Each accepted send adds
 * the user's message and then an acknowledgement reply. reset clears the app key and leaves the
 * welcome line as the only message, and the constructor calls it to get that starting state.
 * conversationController wraps a FeedbackViewController for this service in its own navigation
 * stack.
 */
#include "kit/services/FeedbackService.h"

#include "kit/foundation/Text.h"
#include "kit/foundation/Values.h"
#include "kit/services/FeedbackViewController.h"
#include "kit/ui/NavigationController.h"

namespace kit {

FeedbackService::FeedbackService() { reset(); }

FeedbackService& FeedbackService::shared() {
    static FeedbackService s;
    return s;
}

std::shared_ptr<ViewController> FeedbackService::conversationController() {
    // The controller holds a reference to this service; because the constructor is private, that
    // is the shared instance.
    return std::make_shared<NavigationController>(std::make_shared<FeedbackViewController>(*this));
}

bool FeedbackService::sendText(const std::string& text) {
    // Whitespace-only text is refused. Length is counted in code points, so 500 CJK characters
    // pass even though they take more bytes.
    if (trimBlanksAndNewlines(text).empty() || utf8Length(text) > kMaxTextLength) return false;
    messages_.push_back({.kind = FeedbackMessage::Kind::Text, .fromUser = true, .text = text});
    acknowledge();
    return true;
}

bool FeedbackService::sendVoice(VoiceNote note) {
    // A note with no encoded packets is refused and gets no acknowledgement.
    if (note.packets.empty()) return false;
    messages_.push_back({.kind = FeedbackMessage::Kind::Voice, .fromUser = true, .voice = std::move(note)});
    acknowledge();
    return true;
}

void FeedbackService::acknowledge() {
    // The reply keeps the default Kind::Text; only its sender and text are set.
    FeedbackMessage& reply = messages_.emplace_back();
    reply.fromUser = false;
    reply.text = kAcknowledgement;
}

void FeedbackService::reset() {
    appKey_.clear();
    messages_ = {{.kind = FeedbackMessage::Kind::Text, .fromUser = false, .text = kWelcome}};
}

}  // namespace kit
