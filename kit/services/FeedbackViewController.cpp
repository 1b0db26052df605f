/*
 * Builds the feedback screen: a scrolling conversation rebuilt from the service's messages, a
 * status line, and a bottom bar with a text field, a send button and a record button. Text goes
 * through service_.sendText. A voice note starts when recordButtonClick finds no input_, and the
 * captured samples are fed into encoder_. The next click calls finishRecording, which sends the
 * note only if it lasts at least kMinimumSeconds. After each send reloadConversation rebuilds
 * every bubble and scrolls to the end, and keyboard notifications move the bottom bar and the
 * status line together.
 */
#include "kit/services/FeedbackViewController.h"

#include <algorithm>
#include <cstdio>

#include "kit/services/FeedbackService.h"
#include "kit/ui/BarButtonItem.h"
#include "kit/ui/EscapeKey.h"
#include "kit/ui/Keyboard.h"
#include "kit/ui/NavigationBar.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/NavigationItem.h"
#include "kit/ui/Screen.h"
#include "kit/ui/TextLayout.h"

namespace kit {

namespace {

constexpr double kBarHeight = 64;
constexpr double kBottomHeight = 100;
constexpr double kStatusHeight = 24;
constexpr double kBubblePadding = 8;
// Used when the microphone reports a sample rate of zero or less.
constexpr int kSampleRate = 16000;

Font bubbleFont() { return Font::named("HiraKakuProN-W3", 15); }

std::string voiceLabel(const VoiceNote& note) {
    char seconds[32];
    // The duration is shown with one decimal, so 2.34 s shows as 2.3.
    std::snprintf(seconds, sizeof seconds, "%.1f", note.duration());
    return std::string("[语音] ") + seconds + "秒";
}

}  // namespace

FeedbackViewController::FeedbackViewController(FeedbackService& service) : service_(service) {}

FeedbackViewController::~FeedbackViewController() {
    // Stops capture so the sample callback stops firing once the screen is gone.
    if (input_) input_->stop();
}

void FeedbackViewController::viewDidLoad() {
    setTitle("用户反馈");
    closeButton_ = View::make<NavigationBarButton>("关闭");
    closeButton_->addAction(ControlEventTouchUpInside, [this](Control&) { close(); });
    navigationItem()->setLeftBarButtonItem(BarButtonItem::withCustomView(closeButton_));
    // Escape closes the conversation as a click on 关闭 does.
    escape::setCloseButton(view(), closeButton_);
    const Size screen = Screen::size();
    const double W = screen.width;
    // The height below the navigation bar; the frames that follow are laid out from y = 0 within
    // it.
    const double H = screen.height - kBarHeight;
    view()->setBackgroundColor(Color::hex(0xF3F3F3));

    // The conversation takes what is left above the status line and the bottom bar.
    conversation_ = std::make_shared<ScrollView>(Rect(0, 0, W, H - kBottomHeight - kStatusHeight));
    conversation_->setAlwaysBounceVertical(true);
    view()->addSubview(conversation_);

    status_ = std::make_shared<Label>(Rect(0, H - kBottomHeight - kStatusHeight, W, kStatusHeight));
    status_->setFont(Font::named("HiraKakuProN-W3", 13));
    status_->setTextColor(Color::hex(0xE90303));
    status_->setTextAlignment(TextAlignment::Center);
    view()->addSubview(status_);

    bottom_ = std::make_shared<View>(Rect(0, H - kBottomHeight, W, kBottomHeight));
    bottom_->setBackgroundColor(Color::white());
    view()->addSubview(bottom_);
    auto& bottom = bottom_;

    textField_ = std::make_shared<TextField>(Rect(8, 8, W - 86, 36));
    textField_->setPlaceholder("请输入您的意见或建议");
    textField_->setBorderStyle(TextBorderStyle::RoundedRect);
    textField_->setFont(bubbleFont());
    textField_->setAccessibilityIdentifier("feedbackText");
    // The field caps input at the same length that sendText accepts.
    textField_->setMaxLength(FeedbackService::kMaxTextLength);
    bottom->addSubview(textField_);

    sendButton_ = std::make_shared<Button>(Rect(W - 70, 8, 62, 36));
    sendButton_->setTitle(std::string("发送"));
    sendButton_->setTitleColor(Color::white());
    sendButton_->setBackgroundColor(Color::hex(0x2893EF));
    sendButton_->setCornerRadius(4);
    sendButton_->setAccessibilityIdentifier("feedbackSend");
    sendButton_->addAction(ControlEventTouchUpInside, [this](Control&) { sendText(); });
    bottom->addSubview(sendButton_);

    // The record button runs under the text field and the send button, full width less 8 on each
    // side.
    recordButton_ = std::make_shared<Button>(Rect(8, 52, W - 16, 40));
    recordButton_->setTitle(std::string(kStartRecording));
    recordButton_->setTitleColor(Color::hex(0x2F3853));
    recordButton_->setBackgroundColor(Color::hex(0xE7E7E7));
    recordButton_->setBorderWidth(0.5);
    recordButton_->setBorderColor(Color::hex(0xB9B9B9));
    recordButton_->setCornerRadius(4);
    recordButton_->setAccessibilityIdentifier("feedbackRecord");
    recordButton_->addAction(ControlEventTouchUpInside, [this](Control&) { recordButtonClick(); });
    bottom->addSubview(recordButton_);

    // Enter sends what was typed, as "发送" does.
    setDefaultButton(sendButton_);
    // A click on the conversation puts the keyboard away, as on any chat.
    conversationTap_ = std::make_shared<TapGestureRecognizer>([this](GestureRecognizer& g) {
        if (g.state() == kGestureRecognized) view()->endEditing(true);
    });
    conversation_->addGestureRecognizer(conversationTap_);

    // Shows at least the welcome line straight away.
    reloadConversation();
    keyboard_ = Observation(this, KeyboardWillChangeFrameNotification, nullptr,
                            [this](const Notification& note) { keyboardWillChangeFrame(note); });
}

// The conversation lies under an opaque bar, as the screens that present it do.
void FeedbackViewController::viewWillAppear(bool animated) {
    ViewController::viewWillAppear(animated);
    if (auto nav = navigationController()) nav->navigationBar()->setTranslucent(false);
}

void FeedbackViewController::keyboardWillChangeFrame(const Notification& note) {
    const auto [duration, end] = keyboardMoveOf(note, Rect(0, Screen::size().height, 0, 0));
    const double rest = Screen::size().height - kBarHeight - kBottomHeight;
    // Converts the keyboard's top edge to view coordinates and never goes below the resting place.
    // With a 568-high screen and the keyboard top at 352, top = min(404, 188) = 188; a keyboard at
    // 568 gives 404.
    const double top = std::min(rest, end.y() - kBarHeight - kBottomHeight);
    // The status line rides above the typing bar, so what it says stays above the keyboard.
    View::animate(duration, [this, top] {
        Rect f = bottom_->frame();
        f.origin.y = top;
        bottom_->setFrame(f);
        Rect s = status_->frame();
        s.origin.y = top - kStatusHeight;
        status_->setFrame(s);
    });
}

void FeedbackViewController::close() {
    // A recording in progress is dropped without being sent.
    if (input_) {
        input_->stop();
        input_.reset();
    }
    dismissViewControllerAnimated(true);
}

void FeedbackViewController::sendText() {
    // On refusal (blank or too long) the field keeps its text.
    if (service_.sendText(textField_->text())) {
        textField_->setText("");
        reloadConversation();
    }
}

void FeedbackViewController::recordButtonClick() {
    // A second click while recording ends the note and sends it.
    if (input_) {
        finishRecording();
        return;
    }
    auto input = makeAudioInput();
    if (!input) {
        showStatus(kNoMicrophone);
        return;
    }
    // The encoder is made before capture starts, so samples that arrive at once have somewhere to
    // go.
    encoder_ = std::make_unique<VoiceNoteEncoder>(input->sampleRate() > 0 ? input->sampleRate() : kSampleRate);
    std::string error;
    // The sample callback checks this weak copy of alive_, which expires when the controller and
    // its alive_ are destroyed, before it touches encoder_.
    std::weak_ptr<int> alive = alive_;
    // Samples arrive on the main run loop while this screen records.
    const bool started = input->start(
        [this, alive](const std::vector<std::int16_t>& samples) {
            // The encoder_ check also covers samples that arrive after finishRecording has reset
            // it.
            if (!alive.expired() && encoder_) encoder_->append(samples.data(), samples.size());
        },
        error);
    // On failure the local input is dropped, and the status shows the device's reason or else the
    // no-microphone text.
    if (!started || !encoder_->isValid()) {
        showStatus(error.empty() ? std::string(kNoMicrophone) : error);
        encoder_.reset();
        return;
    }
    // Only an input that started is kept, so isRecording is true only while capture runs.
    input_ = std::move(input);
    recordButton_->setTitle(std::string(kStopRecording));
    showStatus("正在录音…");
}

void FeedbackViewController::finishRecording() {
    // Capture stops before finish(), so no samples are appended to an encoder that has finished.
    input_->stop();
    input_.reset();
    recordButton_->setTitle(std::string(kStartRecording));
    VoiceNote note = encoder_->finish();
    encoder_.reset();
    // A note shorter than kMinimumSeconds is thrown away and nothing is sent.
    if (note.duration() < kMinimumSeconds) {
        showStatus(kTooShort);
        return;
    }
    showStatus("");
    service_.sendVoice(std::move(note));
    reloadConversation();
}

void FeedbackViewController::showStatus(const std::string& text) { status_->setText(text); }

void FeedbackViewController::reloadConversation() {
    // Loops over a copy, because removing a bubble changes the subviews list.
    for (const auto& v : std::vector<std::shared_ptr<View>>(conversation_->subviews())) v->removeFromSuperview();
    const double W = conversation_->bounds().width();
    // Bubble text wraps at 65% of the conversation's width.
    const double maxText = W * 0.65;
    double y = 12;
    for (const FeedbackMessage& m : service_.messages()) {
        const std::string text = m.kind == FeedbackMessage::Kind::Voice ? voiceLabel(m.voice) : m.text;
        const Size fit = TextLayout::measure(text, bubbleFont(), {maxText, 0}, 0);
        // The text width is capped, then padding is added on both sides. For example, with W =
        // 320, maxText = 208, so a 50-wide text gives a bubble 66 wide.
        const double w = std::min(maxText, fit.width) + 2 * kBubblePadding;
        const double h = fit.height + 2 * kBubblePadding;
        // The user's bubbles sit 12 from the right edge and the replies 12 from the left.
        auto bubble = std::make_shared<View>(Rect(m.fromUser ? W - 12 - w : 12, y, w, h));
        bubble->setBackgroundColor(m.fromUser ? Color::hex(0x2893EF) : Color::white());
        bubble->setCornerRadius(6);
        auto label = std::make_shared<Label>(Rect(kBubblePadding, kBubblePadding, w - 2 * kBubblePadding, fit.height));
        label->setNumberOfLines(0);
        label->setFont(bubbleFont());
        label->setTextColor(m.fromUser ? Color::white() : Color::hex(0x1D1D1D));
        label->setText(text);
        bubble->addSubview(label);
        conversation_->addSubview(bubble);
        y += h + 10;
    }
    conversation_->setContentSize({W, y});
    // Scrolls so the last bubble sits at the bottom; a conversation shorter than the view stays at
    // offset 0.
    const double bottomOffset = std::max(0.0, y - conversation_->bounds().height());
    conversation_->setContentOffset({0, bottomOffset});
}

}  // namespace kit
