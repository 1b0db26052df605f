#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace kit {

// A microphone: 16-bit mono PCM handed over on the main run loop.
class AudioInput {
public:
    using Samples = std::function<void(const std::vector<std::int16_t>& samples)>;

    virtual ~AudioInput() = default;
    virtual int sampleRate() const = 0;
    // Starts capturing; false (with a reason) when the device would not open.
    virtual bool start(Samples onSamples, std::string& error) = 0;
    virtual void stop() = 0;
};

// How a microphone is made: the desktop host registers one; without it, or
// when it answers null, there is no microphone.
using AudioInputFactory = std::function<std::unique_ptr<AudioInput>()>;
void setAudioInputFactory(AudioInputFactory factory);
std::unique_ptr<AudioInput> makeAudioInput();

}  // namespace kit
