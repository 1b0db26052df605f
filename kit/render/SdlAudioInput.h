#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "kit/foundation/DelayedCall.h"
#include "kit/services/AudioInput.h"

namespace kit {

// The default capture device through SDL2, 16 kHz mono 16-bit, drained on
// the main run loop every 50 ms (no callback thread of ours).
class SdlAudioInput : public AudioInput {
public:
    static constexpr int kSampleRate = 16000;
    static constexpr double kPollSeconds = 0.05;

    ~SdlAudioInput() override;

    // Null when SDL has no capture device (no microphone, or the dummy driver).
    static std::unique_ptr<AudioInput> make();
    // Installs make() as the process's microphone.
    static void install();

    int sampleRate() const override { return kSampleRate; }
    bool start(Samples onSamples, std::string& error) override;
    void stop() override;

private:
    SdlAudioInput();
    void drain();

    bool audioUp_ = false;
    std::uint32_t device_ = 0;
    Samples onSamples_;
    DelayedCall poll_;
};

}  // namespace kit
