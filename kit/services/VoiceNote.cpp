/*
 * Encodes mono 16-bit PCM into Opus packets of one frame each and decodes a note back to PCM.
 * append adds samples to pending_, encodes every whole frame and keeps the remainder for the next
 * call. finish pads that remainder with silence, encodes it, hands the note over and resets the
 * state for a new recording. decodeVoiceNote builds its own decoder at the note's rate, joins the
 * decoded frames and trims the padding using sampleCount.
 */
#include "kit/services/VoiceNote.h"

#include <opus.h>

namespace kit {

namespace {
// Enough for one 20-ms VoIP frame at any rate the encoder is asked for.
constexpr int kMaxPacketBytes = 1500;
}  // namespace

// Counts only the packet payloads, not the rate or count fields.
std::size_t VoiceNote::byteSize() const {
    std::size_t n = 0;
    for (const auto& p : packets) n += p.size();
    return n;
}

VoiceNoteEncoder::VoiceNoteEncoder(int sampleRate) : sampleRate_(sampleRate) {
    int error = OPUS_OK;
    encoder_ = opus_encoder_create(sampleRate, 1, OPUS_APPLICATION_VOIP, &error);
    // A failed create leaves encoder_ null, which isValid reports and which makes append ignore
    // input.
    if (error != OPUS_OK) encoder_ = nullptr;
    note_.sampleRate = sampleRate;
}

VoiceNoteEncoder::~VoiceNoteEncoder() {
    if (encoder_) opus_encoder_destroy(encoder_);
}

void VoiceNoteEncoder::append(const std::int16_t* samples, std::size_t count) {
    if (!encoder_ || !samples) return;
    // Counts the caller's samples, never padding, so decoding can cut the output back to the
    // recorded length.
    note_.sampleCount += count;
    pending_.insert(pending_.end(), samples, samples + count);
    // Example: at 16000 Hz a frame is 16000 * 20 / 1000 = 320 samples, so appending 700 samples to
    // an empty buffer encodes two frames and keeps 60.
    const std::size_t frame = static_cast<std::size_t>(frameSize());
    std::size_t used = 0;
    while (pending_.size() - used >= frame) {
        encodeFrame(pending_.data() + used);
        used += frame;
    }
    pending_.erase(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(used));
}

void VoiceNoteEncoder::encodeFrame(const std::int16_t* frame) {
    std::vector<std::uint8_t> packet(kMaxPacketBytes);
    const opus_int32 n = opus_encode(encoder_, frame, frameSize(), packet.data(), kMaxPacketBytes);
    // A negative result is an error; that frame is dropped, but its samples still count in
    // sampleCount.
    if (n < 0) return;
    packet.resize(static_cast<std::size_t>(n));
    note_.packets.push_back(std::move(packet));
}

VoiceNote VoiceNoteEncoder::finish() {
    if (encoder_ && !pending_.empty()) {
        // Example: 60 leftover samples at 16000 Hz get 260 zeros appended to fill one 320-sample
        // frame.
        pending_.resize(static_cast<std::size_t>(frameSize()), 0);
        encodeFrame(pending_.data());
    }
    pending_.clear();
    VoiceNote done = std::move(note_);
    // The moved-from note has unspecified contents, so it is rebuilt with the encoder's rate.
    note_ = VoiceNote{};
    note_.sampleRate = sampleRate_;
    // Clears the encoder's carried state so the next note starts like a fresh stream.
    if (encoder_) opus_encoder_ctl(encoder_, OPUS_RESET_STATE);
    return done;
}

std::vector<std::int16_t> decodeVoiceNote(const VoiceNote& note) {
    int error = OPUS_OK;
    OpusDecoder* decoder = opus_decoder_create(note.sampleRate, 1, &error);
    if (error != OPUS_OK || !decoder) return {};
    // Must match the encoder's frame length, since out holds exactly one decoded frame.
    const int frame = note.sampleRate * VoiceNoteEncoder::kFrameMillis / 1000;
    std::vector<std::int16_t> pcm;
    std::vector<std::int16_t> out(static_cast<std::size_t>(frame));
    bool ok = true;
    for (const auto& p : note.packets) {
        const int n = opus_decode(decoder, p.data(), static_cast<opus_int32>(p.size()), out.data(), frame, 0);
        // A single bad packet makes the whole result empty rather than partial.
        if (n < 0) {
            ok = false;
            break;
        }
        pcm.insert(pcm.end(), out.begin(), out.begin() + n);
    }
    opus_decoder_destroy(decoder);
    if (!ok) return {};
    // Drops the silence that finish padded on; e.g. 700 recorded samples decode to 960 and are cut
    // back to 700.
    if (pcm.size() > note.sampleCount) pcm.resize(note.sampleCount);
    return pcm;
}

}  // namespace kit
