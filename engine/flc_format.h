// The FLC animation file: a 128-byte header, frames of chunks, and a ring frame after the last
// (the first frame again, as a change from the last) that players loop through. Little-endian.
#pragma once
#include <cstdint>

enum : uint16_t { xk_FLC_TYPE = 0xAF12, xk_FLC_FRAME_TYPE = 0xF1FA };

// Chunk types the engine decodes; others are skipped.
enum : uint16_t {
    xk_FLC_COLOUR = 4,   // colour table, 8-bit components
    xk_FLC_DELTA = 7,    // word-oriented change from the previous frame
    xk_FLC_BLACK = 13,   // every pixel colour 0
    xk_FLC_BYTERUN = 15, // the whole frame, run-length coded by rows
    xk_FLC_COPY = 16,    // the whole frame, uncompressed
};

inline constexpr uint32_t xk_FLC_HEADER_SIZE = 128;
inline constexpr uint32_t xk_FLC_FRAME_HEADER_SIZE = 16;
inline constexpr uint32_t xk_FLC_CHUNK_HEADER_SIZE = 6;

// Header fields.
inline constexpr uint32_t xk_FLC_AT_FRAMES = 6, xk_FLC_AT_WIDTH = 8, xk_FLC_AT_HEIGHT = 10,
                          xk_FLC_AT_SPEED = 16, xk_FLC_AT_FRAME1 = 80, xk_FLC_AT_FRAME2 = 84;
