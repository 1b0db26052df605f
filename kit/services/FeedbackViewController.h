#pragma once
#include <memory>
#include <string>

#include "kit/foundation/NotificationCenter.h"
#include "kit/services/AudioInput.h"
#include "kit/services/VoiceNote.h"
#include "kit/ui/Button.h"
#include "kit/ui/GestureRecognizer.h"
#include "kit/ui/Label.h"
#include "kit/ui/NavigationBar.h"
#include "kit/ui/ScrollView.h"
#include "kit/ui/TextField.h"
#include "kit/ui/ViewController.h"

namespace kit {

class FeedbackService;

// The feedback conversation: what was said so far, a text field with "发送",
// and a record button for voice notes (encoded with Opus as they are spoken).
// Without a microphone the record button says so instead of recording.
class FeedbackViewController : public ViewController {
public:
    static constexpr const char* kNoMicrophone = "未检测到麦克风，无法录制语音";
    static constexpr const char* kTooShort = "说话时间太短";
    static constexpr const char* kStartRecording = "按一下 开始录音";
    static constexpr const char* kStopRecording = "再按一下 结束并发送";
    // Shorter notes are not sent.
    static constexpr double kMinimumSeconds = 0.5;

    explicit FeedbackViewController(FeedbackService& service);
    ~FeedbackViewController() override;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    void sendText();
    // Starts, or ends and sends, a voice note.
    void recordButtonClick();
    bool isRecording() const { return input_ != nullptr; }
    // The last line shown under the conversation ("" when none).
    std::string statusText() const { return status_->text(); }
    const std::shared_ptr<Label>& statusLabel() const { return status_; }
    void reloadConversation();

    const std::shared_ptr<TextField>& textField() const { return textField_; }
    const std::shared_ptr<Button>& sendButton() const { return sendButton_; }
    const std::shared_ptr<Button>& recordButton() const { return recordButton_; }
    const std::shared_ptr<ScrollView>& conversationView() const { return conversation_; }

    std::string className() const override { return "FeedbackViewController"; }

private:
    void close();
    void finishRecording();
    void showStatus(const std::string& text);
    // Keeps the typing bar above the keyboard.
    void keyboardWillChangeFrame(const Notification& note);

    FeedbackService& service_;
    std::shared_ptr<NavigationBarButton> closeButton_;
    std::shared_ptr<ScrollView> conversation_;
    std::shared_ptr<Label> status_;
    std::shared_ptr<TextField> textField_;
    std::shared_ptr<Button> sendButton_;
    std::shared_ptr<Button> recordButton_;
    std::shared_ptr<View> bottom_;
    std::shared_ptr<TapGestureRecognizer> conversationTap_;
    Observation keyboard_;
    std::unique_ptr<AudioInput> input_;
    std::unique_ptr<VoiceNoteEncoder> encoder_;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace kit
