/*
 * Builds a WAV file in memory: a 44-byte header, then the samples. Shifting out the bytes one by
 * one gives little-endian order whatever the host uses.
 */
#include "engine/audio/wav_encoding.h"

#include <string_view>

#include "engine/audio/audio_clip.h"

namespace engine {
namespace {

void PutTag(std::vector<std::uint8_t>& out, std::string_view tag) {
    for (char c : tag) out.push_back(static_cast<std::uint8_t>(c));
}

void PutLittleEndian(std::vector<std::uint8_t>& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

}  // namespace

std::vector<std::uint8_t> EncodeWav(const AudioClip& clip) {
    const auto channels = static_cast<std::uint32_t>(clip.Channels());
    const std::uint32_t frameBytes = channels * 2;
    const auto dataBytes = static_cast<std::uint32_t>(clip.Samples().size() * 2);
    std::vector<std::uint8_t> wav;
    wav.reserve(44 + dataBytes);
    PutTag(wav, "RIFF");
    // Counts what follows this field: 36 more header bytes and the data, so 236 for 100 mono
    // samples.
    PutLittleEndian(wav, 36 + dataBytes, 4);
    PutTag(wav, "WAVEfmt ");
    PutLittleEndian(wav, 16, 4);  // format chunk size
    PutLittleEndian(wav, 1, 2);   // PCM
    PutLittleEndian(wav, channels, 2);
    PutLittleEndian(wav, AudioClip::kSampleRate, 4);
    // Bytes per second, followed by bytes per frame, which is 4 for stereo.
    PutLittleEndian(wav, AudioClip::kSampleRate * frameBytes, 4);
    PutLittleEndian(wav, frameBytes, 2);
    PutLittleEndian(wav, 16, 2);  // bits per sample
    PutTag(wav, "data");
    PutLittleEndian(wav, dataBytes, 4);
    // The sample's bit pattern is kept by the unsigned cast: -2 becomes 0xFFFE, written as FE FF.
    for (std::int16_t s : clip.Samples()) PutLittleEndian(wav, static_cast<std::uint16_t>(s), 2);
    return wav;
}

}  // namespace engine
