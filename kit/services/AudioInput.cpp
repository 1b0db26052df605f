/*
 * Keeps one process-wide microphone factory in a function-local static. makeAudioInput calls it
 * and answers null when none is set.
 */
#include "kit/services/AudioInput.h"

namespace kit {

namespace {
AudioInputFactory& factory() {
    static AudioInputFactory f;
    return f;
}
}  // namespace

void setAudioInputFactory(AudioInputFactory f) { factory() = std::move(f); }

std::unique_ptr<AudioInput> makeAudioInput() {
    const auto& f = factory();
    // An empty factory gives null, which callers take to mean there is no microphone.
    return f ? f() : nullptr;
}

}  // namespace kit
