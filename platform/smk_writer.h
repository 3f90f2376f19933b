#pragma once
// A small Smacker ("SMK2") writer for the game's own videos: every frame is coded as solid 4 x 4
// blocks of one colour (or skipped where unchanged), with its palette, and an optional sound track
// stored uncompressed.
#include <array>
#include <cstdint>
#include <vector>

namespace platform {

struct SmkFrame {
    std::vector<uint8_t> pixels;            // width x height palette indices
    std::array<uint32_t, 256> palette = {}; // 0xRRGGBB
};

// 8-bit unsigned mono samples at `rate` a second, spread evenly over the frames.
struct SmkSound {
    int rate = 0; // 0: no sound
    std::vector<uint8_t> samples;
};

// The file for frames of width x height (multiples of 4) shown `msPerFrame` each; empty when the
// size or a frame does not fit.
std::vector<uint8_t> writeSmk(int width, int height, int msPerFrame, const std::vector<SmkFrame>& frames,
                              const SmkSound& sound = {});

} // namespace platform
