#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct OpusEncoder;
struct OpusDecoder;

namespace kit {

// A recorded voice message: Opus packets of 20-ms frames, mono.
struct VoiceNote {
    int sampleRate = 16000;
    // Samples recorded (the last frame is padded with silence to encode it).
    std::size_t sampleCount = 0;
    std::vector<std::vector<std::uint8_t>> packets;

    double duration() const { return sampleRate > 0 ? static_cast<double>(sampleCount) / sampleRate : 0; }
    std::size_t byteSize() const;
};

// Encodes 16-bit mono PCM as it arrives, in 20-ms frames (libopus, VoIP mode).
class VoiceNoteEncoder {
public:
    static constexpr int kFrameMillis = 20;

    // A rate libopus takes: 8000, 12000, 16000, 24000 or 48000.
    explicit VoiceNoteEncoder(int sampleRate = 16000);
    ~VoiceNoteEncoder();
    VoiceNoteEncoder(const VoiceNoteEncoder&) = delete;
    VoiceNoteEncoder& operator=(const VoiceNoteEncoder&) = delete;

    // False when the encoder could not be made (an unsupported rate).
    bool isValid() const { return encoder_ != nullptr; }
    void append(const std::int16_t* samples, std::size_t count);
    // Encodes what is left (padded to a frame) and hands the note over; the
    // encoder starts a new note afterwards.
    VoiceNote finish();

    int frameSize() const { return sampleRate_ * kFrameMillis / 1000; }

private:
    void encodeFrame(const std::int16_t* frame);

    int sampleRate_;
    OpusEncoder* encoder_ = nullptr;
    std::vector<std::int16_t> pending_;
    VoiceNote note_;
};

// The PCM of a note (frames decoded in order), cut to its recorded length.
// Empty when a packet does not decode.
std::vector<std::int16_t> decodeVoiceNote(const VoiceNote& note);

}  // namespace kit
