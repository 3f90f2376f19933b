// A 16-bit PCM WAV file's bytes, for tests of the players: `frames` frames of a square wave of the
// level (period 100 frames), mono or stereo.
#pragma once
#include <cstdint>
#include <string>

inline std::string wavFile(uint32_t rate, uint16_t channels, uint32_t frames, int16_t level = 12000) {
    auto le = [](uint32_t v, int n) {
        std::string s;
        for (int i = 0; i < n; ++i) s += static_cast<char>(v >> (8 * i));
        return s;
    };
    std::string data;
    for (uint32_t i = 0; i < frames * channels; ++i)
        data += le(static_cast<uint16_t>((i / channels / 50) % 2 ? level : -level), 2);
    const uint32_t block = 2u * channels;
    return "RIFF" + le(36 + static_cast<uint32_t>(data.size()), 4) + "WAVEfmt " + le(16, 4) + le(1, 2) +
           le(channels, 2) + le(rate, 4) + le(rate * block, 4) + le(block, 2) + le(16, 2) + "data" +
           le(static_cast<uint32_t>(data.size()), 4) + data;
}
