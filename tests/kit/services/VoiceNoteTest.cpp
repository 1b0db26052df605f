/*
 * Checks a voice-note encoder round trip: 16-bit PCM is appended in chunks of any size, finish()
 * returns a VoiceNote with its rate, sample count and packets, and decodeVoiceNote turns the note
 * back into PCM. One packet holds 20 ms, so the packet count is the sample count divided by
 * rate/50, rounded up. The other tests cover reuse after finish(), a rate the encoder rejects, and
 * a corrupted packet.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "kit/services/VoiceNote.h"

namespace {

// A 300 Hz sine at amplitude 6000 sampled at the given rate; a count of 0 gives an empty vector.
std::vector<std::int16_t> tone(std::size_t count, int rate) {
    std::vector<std::int16_t> pcm(count);
    for (std::size_t i = 0; i < count; ++i)
        pcm[i] = static_cast<std::int16_t>(6000 * std::sin(2 * M_PI * 300 * static_cast<double>(i) / rate));
    return pcm;
}

// Mean square of the samples. An empty vector returns 0 so the division by its size never happens.
double energy(const std::vector<std::int16_t>& pcm) {
    double e = 0;
    for (auto s : pcm) e += static_cast<double>(s) * s;
    return pcm.empty() ? 0 : e / static_cast<double>(pcm.size());
}

// Fed PCM comes back with its length, in 20-ms packets, and still sounds.
TEST(VoiceNoteTest, EncodedPcmDecodesToItsLength) {
    struct Case {
        int rate;
        std::size_t samples;
        std::size_t chunk;
    };
    // The cases cover a whole second in one chunk, 16001 samples in 100-sample chunks (a
    // one-sample tail), 319 samples (under one 320-sample frame), 4096-sample chunks at 8 kHz, two
    // seconds at 48 kHz, and no samples at all, where append is never called.
    const Case cases[] = {
        {16000, 16000, 16000}, {16000, 16001, 100}, {16000, 319, 319}, {8000, 12345, 4096},
        {48000, 48000 * 2, 960}, {16000, 0, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.rate << " Hz, " << c.samples << " samples in " << c.chunk);
        kit::VoiceNoteEncoder encoder(c.rate);
        ASSERT_TRUE(encoder.isValid());
        const auto pcm = tone(c.samples, c.rate);
        // std::min cuts the last chunk to what is left, e.g. 16001 samples in chunks of 100 end
        // with a chunk of 1.
        for (std::size_t at = 0; at < pcm.size(); at += c.chunk)
            encoder.append(pcm.data() + at, std::min(c.chunk, pcm.size() - at));
        const kit::VoiceNote note = encoder.finish();
        const std::size_t frame = static_cast<std::size_t>(c.rate / 50);
        EXPECT_EQ(note.sampleRate, c.rate);
        EXPECT_EQ(note.sampleCount, c.samples);
        EXPECT_DOUBLE_EQ(note.duration(), static_cast<double>(c.samples) / c.rate);
        // Ceiling division. At 16000 Hz a frame is 320 samples, so 16001 samples give 51 packets,
        // 319 give 1, and 0 give 0.
        EXPECT_EQ(note.packets.size(), (c.samples + frame - 1) / frame);
        const auto decoded = kit::decodeVoiceNote(note);
        EXPECT_EQ(decoded.size(), c.samples);
        // Loudness and size are only checked for notes of at least half a second; shorter ones are
        // too short to judge.
        if (c.samples >= static_cast<std::size_t>(c.rate / 2)) {
            EXPECT_GT(energy(decoded), energy(pcm) / 4);
            EXPECT_LT(note.byteSize(), c.samples * sizeof(std::int16_t) / 4);  // it is compressed
        }
    }
}

TEST(VoiceNoteTest, TheEncoderStartsANewNoteAfterFinishing) {
    kit::VoiceNoteEncoder encoder(16000);
    const auto pcm = tone(8000, 16000);
    encoder.append(pcm.data(), pcm.size());
    // finish() leaves the encoder ready for a new note: the second note holds just its 320
    // samples, one frame at 16000 Hz.
    EXPECT_EQ(encoder.finish().sampleCount, 8000u);
    encoder.append(pcm.data(), 320);
    const kit::VoiceNote second = encoder.finish();
    EXPECT_EQ(second.sampleCount, 320u);
    EXPECT_EQ(second.packets.size(), 1u);
}

TEST(VoiceNoteTest, AnUnsupportedRateMakesNoEncoder) {
    // 44100 Hz is not accepted. append and finish on the invalid encoder still run, but no packets
    // come out.
    kit::VoiceNoteEncoder encoder(44100);
    EXPECT_FALSE(encoder.isValid());
    const auto pcm = tone(441, 44100);
    encoder.append(pcm.data(), pcm.size());
    EXPECT_TRUE(encoder.finish().packets.empty());
}

TEST(VoiceNoteTest, ABrokenPacketDecodesToNothing) {
    kit::VoiceNoteEncoder encoder(16000);
    const auto pcm = tone(640, 16000);
    encoder.append(pcm.data(), pcm.size());
    kit::VoiceNote note = encoder.finish();
    // 640 samples make two 320-sample packets. After the second is replaced by three 0xff bytes,
    // the whole decode is empty rather than a partial result.
    note.packets[1].assign(3, 0xff);
    EXPECT_TRUE(kit::decodeVoiceNote(note).empty());
}

}  // namespace
