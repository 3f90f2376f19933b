// Builds AVI files the media libraries read: 8-bit pictures run-length coded (RLE8) with their
// colour table, and 16-bit PCM sound, one sound chunk beside each picture. The data compiler writes
// the game's videos with it, and tests build theirs.
#pragma once
#include <cstdint>
#include <vector>

#include "platform/display.h"

struct xcAviContent {
    int width = 320, height = 200;
    int framesPerSecond = 10;
    const platform::Rgb* colours = nullptr;   // 256 entries
    std::vector<std::vector<uint8_t>> frames; // width x height indices, top row first
    int soundRate = 22050;                    // mono
    std::vector<int16_t> sound;               // empty: no sound stream
};

std::vector<uint8_t> xWriteAvi(const xcAviContent& content);
