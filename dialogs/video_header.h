#pragma once
// What the video player reads before it plays: a Smacker file's size from its header, the file a
// video setting names, and where on the screen a video goes.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

struct VideoSize {
    int32_t nWidth, nHeight;
};
// "SMK2": the width and height at offsets 4 and 8, the height doubled when bit 1 or 2 of the flags
// at offset 20 is set (interlaced or doubled); "SMKa" and "SMKb": 0 x 0; anything else, or a
// header too short for its fields, nothing.
std::optional<VideoSize> readSmkHeader(const uint8_t* bytes, std::size_t size);
// The file a setting plays (readVideoIni): 1 the low variant "lo_" + name, 2 the name; 0 none.
std::string videoFileFor(const std::string& name, int16_t setting);
// A negative axis is centred on the screen, each axis alone.
struct VideoPlace {
    int32_t x, y;
};
VideoPlace placeVideo(VideoSize video, int32_t x, int32_t y, int32_t screenW, int32_t screenH);
