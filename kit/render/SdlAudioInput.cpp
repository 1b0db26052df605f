/*
 * Captures mono 16-bit samples from SDL's default recording device without a callback: SDL queues
 * what it records, and a repeating DelayedCall drains that queue and hands each batch to the
 * caller. start replaces any capture already running, stop delivers what is left before closing,
 * and the audio subsystem is held for the object's lifetime.
 */
#include "kit/render/SdlAudioInput.h"

#include <SDL.h>

#include <vector>

namespace kit {

SdlAudioInput::SdlAudioInput() { audioUp_ = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0; }

SdlAudioInput::~SdlAudioInput() {
    stop();
    if (audioUp_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

std::unique_ptr<AudioInput> SdlAudioInput::make() {
    std::unique_ptr<SdlAudioInput> input(new SdlAudioInput());
    // An object whose subsystem failed is discarded here, and its destructor does not quit a
    // subsystem it never started.
    if (!input->audioUp_ || SDL_GetNumAudioDevices(1) <= 0) return nullptr;
    return input;
}

void SdlAudioInput::install() { setAudioInputFactory(&SdlAudioInput::make); }

bool SdlAudioInput::start(Samples onSamples, std::string& error) {
    stop();
    SDL_AudioSpec want{};
    want.freq = kSampleRate;
    want.format = AUDIO_S16SYS;
    want.channels = 1;
    want.samples = 1024;
    SDL_AudioSpec have{};
    // The spec's callback is left null, so SDL queues recorded audio for SDL_DequeueAudio; a null
    // name picks the default device.
    device_ = SDL_OpenAudioDevice(nullptr, 1, &want, &have, 0);
    if (device_ == 0) {
        error = "麦克风无法打开";
        return false;
    }
    onSamples_ = std::move(onSamples);
    // Devices open paused; unpausing starts recording.
    SDL_PauseAudioDevice(device_, 0);
    poll_.startRepeating(kPollSeconds, [this] { drain(); });
    return true;
}

void SdlAudioInput::drain() {
    if (device_ == 0) return;
    std::vector<std::int16_t> samples(SDL_GetQueuedAudioSize(device_) / sizeof(std::int16_t));
    if (samples.empty()) return;
    const Uint32 got = SDL_DequeueAudio(device_, samples.data(), static_cast<Uint32>(samples.size() * sizeof(std::int16_t)));
    samples.resize(got / sizeof(std::int16_t));
    if (!samples.empty() && onSamples_) onSamples_(samples);
}

void SdlAudioInput::stop() {
    poll_.cancel();
    if (device_ != 0) {
        // A last drain delivers samples recorded since the previous poll, before the device and
        // the callback go.
        drain();
        SDL_CloseAudioDevice(device_);
        device_ = 0;
    }
    onSamples_ = nullptr;
}

}  // namespace kit
