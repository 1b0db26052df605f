#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "app/FieldPaste.h"
#include "home/MVMoreViewController.h"
#include "kit/foundation/Pasteboard.h"
#include "kit/services/AudioInput.h"
#include "kit/services/FeedbackService.h"
#include "kit/services/FeedbackViewController.h"
#include "kit/ui/Keyboard.h"
#include "support/AppWorld.h"

namespace {

// A microphone the test speaks into.
struct FakeMicrophone : kit::AudioInput {
    struct Line {
        Samples onSamples;
        bool running = false;
    };
    explicit FakeMicrophone(std::shared_ptr<Line> l) : line(std::move(l)) {}
    ~FakeMicrophone() override { stop(); }
    int sampleRate() const override { return 16000; }
    bool start(Samples s, std::string&) override {
        line->onSamples = std::move(s);
        line->running = true;
        return true;
    }
    void stop() override {
        line->running = false;
        line->onSamples = nullptr;
    }
    std::shared_ptr<Line> line;
};

std::vector<std::int16_t> tone(double seconds, int rate = 16000) {
    std::vector<std::int16_t> pcm(static_cast<std::size_t>(seconds * rate));
    for (std::size_t i = 0; i < pcm.size(); ++i)
        pcm[i] = static_cast<std::int16_t>(8000 * std::sin(2 * M_PI * 440 * static_cast<double>(i) / rate));
    return pcm;
}

class FeedbackTest : public apptest::AppTest {
protected:
    std::shared_ptr<FakeMicrophone::Line> line = std::make_shared<FakeMicrophone::Line>();

    void TearDown() override { kit::setAudioInputFactory(nullptr); }

    std::shared_ptr<kit::FeedbackViewController> open() {
        world->show(std::make_shared<MVMoreViewController>());
        settle();
        world->driver().tap("用户反馈");
        settle();
        auto screen = world->top<kit::FeedbackViewController>();
        EXPECT_TRUE(screen);
        return screen;
    }
    void plugMicrophone() {
        auto l = line;
        kit::setAudioInputFactory([l] { return std::make_unique<FakeMicrophone>(l); });
    }
    const std::vector<kit::FeedbackMessage>& conversation() const { return kit::FeedbackService::shared().messages(); }
};

TEST_F(FeedbackTest, WithoutAMicrophoneTheRecordButtonSaysSo) {
    auto screen = open();
    world->driver().tap(kit::FeedbackViewController::kStartRecording);
    settle();
    EXPECT_FALSE(screen->isRecording());
    world->driver().expect(kit::FeedbackViewController::kNoMicrophone);
    EXPECT_EQ(conversation().size(), 1u);  // the welcome line only
}

TEST_F(FeedbackTest, ATextIsSentAndAcknowledged) {
    open();
    world->driver().tap("#feedbackText");
    world->driver().type("提现太慢");
    world->driver().tap("发送");
    settle();
    ASSERT_EQ(conversation().size(), 3u);
    EXPECT_EQ(conversation()[1].text, "提现太慢");
    EXPECT_TRUE(conversation()[1].fromUser);
    EXPECT_EQ(conversation()[2].text, kit::FeedbackService::kAcknowledgement);
    world->driver().expect("提现太慢");
    world->driver().tap("发送");  // nothing typed: nothing sent
    EXPECT_EQ(conversation().size(), 3u);
}

// The conversation on the desktop: Enter sends what was typed, the status
// line stays above the keyboard, and a click on the messages puts the keyboard away.
TEST_F(FeedbackTest, EnterSendsTheStatusStaysAboveTheKeyboardAndAClickPutsItAway) {
    auto screen = open();
    world->driver().tap("#feedbackText");
    world->driver().type("到账太慢");
    // Enter lands as a click would: once the typing bar has risen with the keypad.
    settle(kit::Keyboard::kAnimationDuration);
    world->driver().pressReturn();
    settle();
    ASSERT_EQ(conversation().size(), 3u);
    EXPECT_EQ(conversation()[1].text, "到账太慢");
    EXPECT_EQ(screen->textField()->text(), "");
    world->driver().pressReturn();  // nothing typed: nothing sent
    EXPECT_EQ(conversation().size(), 3u);

    ASSERT_TRUE(kit::Keyboard::shared().isVisible());
    world->driver().tap(kit::FeedbackViewController::kStartRecording);
    settle();
    world->driver().expect(kit::FeedbackViewController::kNoMicrophone);
    const auto& status = screen->statusLabel();
    const kit::Rect shown = status->convertRectTo(status->bounds(), nullptr);
    EXPECT_LE(shown.maxY(), kit::Keyboard::shared().frame().y());
    EXPECT_GT(shown.y(), 64);  // still below the bar

    const auto& talk = screen->conversationView();
    const kit::Rect area = talk->convertRectTo(talk->bounds(), nullptr);
    world->driver().tapAt({area.midX(), area.y() + 5});
    settle();
    EXPECT_FALSE(screen->textField()->isFirstResponder());
    EXPECT_FALSE(kit::Keyboard::shared().isVisible());
    const kit::Rect rested = status->convertRectTo(status->bounds(), nullptr);
    EXPECT_GT(rested.y(), shown.y());  // back down with the typing bar
}

// A paste longer than the service takes is refused whole and told, never
// cut; one as long as it takes is sent whole.
TEST_F(FeedbackTest, APasteTooLongForTheServiceIsRefusedWhole) {
    open();
    std::string lines;
    while (lines.size() + 3 <= (1u << 20)) lines += "12\n";
    kit::Pasteboard::general().setString(lines);
    world->driver().tap("#feedbackText");
    world->driver().key("paste");
    EXPECT_EQ(world->driver().find("#feedbackText")->visibleText(), "请输入您的意见或建议");
    EXPECT_EQ(noticeText(), FieldPaste::kInputTooLongNotice);
    std::string kept;
    while (kept.size() < kit::FeedbackService::kMaxTextLength) kept += "12";
    kit::Pasteboard::general().setString(kept);
    world->driver().key("paste");
    world->driver().tap("发送");
    settle();
    ASSERT_EQ(conversation().size(), 3u);
    EXPECT_EQ(conversation()[1].text, kept);
    // Past that the service takes nothing.
    EXPECT_FALSE(kit::FeedbackService::shared().sendText(kept + "1"));
    EXPECT_EQ(conversation().size(), 3u);
}

// A line break or a tab pasted into the text parts the words as a blank;
// those at the ends of the paste go. What is sent is the text as it shows.
TEST_F(FeedbackTest, ALineBreakOrTabPastedIsABlank) {
    open();
    world->driver().tap("#feedbackText");
    const std::pair<const char*, const char*> cases[] = {
        {"hello\nworld", "hello world"},
        {"第一行\r\n第二行\t第三行\n", "第一行 第二行 第三行"},
    };
    for (const auto& [pasted, shown] : cases) {
        SCOPED_TRACE(pasted);
        kit::Pasteboard::general().setString(std::string(pasted));
        world->driver().key("select-all");
        world->driver().key("paste");
        EXPECT_EQ(world->driver().find("#feedbackText")->visibleText(), shown);
    }
    world->driver().tap("发送");
    settle();
    ASSERT_GE(conversation().size(), 2u);
    EXPECT_EQ(conversation()[1].text, "第一行 第二行 第三行");
}

// What is spoken between the two taps becomes one voice note of that length.
TEST_F(FeedbackTest, AVoiceNoteIsEncodedAsItIsSpoken) {
    struct Case {
        double seconds;
        bool sent;
    };
    const Case cases[] = {{1.5, true}, {0.73, true}, {0.2, false}};
    plugMicrophone();
    auto screen = open();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.seconds);
        const auto before = conversation().size();
        world->driver().tap(kit::FeedbackViewController::kStartRecording);
        ASSERT_TRUE(line->running);
        const auto pcm = tone(c.seconds);
        // In uneven pieces, as a device delivers them.
        for (std::size_t at = 0; at < pcm.size(); at += 777) {
            std::vector<std::int16_t> piece(pcm.begin() + static_cast<std::ptrdiff_t>(at),
                                            pcm.begin() + static_cast<std::ptrdiff_t>(std::min(pcm.size(), at + 777)));
            line->onSamples(piece);
        }
        world->driver().tap(kit::FeedbackViewController::kStopRecording);
        settle();
        EXPECT_FALSE(line->running);
        EXPECT_FALSE(screen->isRecording());
        if (!c.sent) {
            EXPECT_EQ(conversation().size(), before);
            world->driver().expect(kit::FeedbackViewController::kTooShort);
            continue;
        }
        ASSERT_EQ(conversation().size(), before + 2);
        const kit::VoiceNote& note = conversation()[before].voice;
        EXPECT_EQ(note.sampleCount, pcm.size());
        EXPECT_NEAR(note.duration(), c.seconds, 1e-9);
        EXPECT_EQ(note.packets.size(), (pcm.size() + 319) / 320);
    }
}

// 关闭, or Escape as on every screen with a close button, ends the
// conversation and stops the microphone; Escape while typing first puts the
// keyboard away.
TEST_F(FeedbackTest, ClosingWhileRecordingStopsTheMicrophone) {
    plugMicrophone();
    for (const bool byEscape : {false, true}) {
        SCOPED_TRACE(byEscape ? "Escape" : "关闭");
        auto screen = open();
        if (byEscape) {
            world->driver().tap("#feedbackText");
            settle(kit::Keyboard::kAnimationDuration);
            world->driver().key("escape");
            settle();
            EXPECT_FALSE(kit::Keyboard::shared().isVisible());
            EXPECT_EQ(world->top<kit::FeedbackViewController>(), screen);
        }
        world->driver().tap(kit::FeedbackViewController::kStartRecording);
        ASSERT_TRUE(line->running);
        if (byEscape) world->driver().key("escape");
        else world->driver().tap("关闭");
        settle();
        EXPECT_FALSE(line->running);
        EXPECT_TRUE(world->top<MVMoreViewController>());
    }
}

}  // namespace
