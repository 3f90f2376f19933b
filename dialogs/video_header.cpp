/*
 * Works out a video's size from its header bytes, its file name from the setting and its position
 * on the screen, as plain calculations without shared state.
 */
#include "dialogs/video_header.h"

#include <cstring>

#include "world/video_choice.h"

namespace {

// Lowest byte first, whatever the byte order of the machine.
uint32_t u32At(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
           static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}

} // namespace

std::optional<VideoSize> readSmkHeader(const uint8_t* bytes, std::size_t size) {
    if (!bytes || size < 4) return std::nullopt;
    if (std::memcmp(bytes, "SMKa", 4) == 0 || std::memcmp(bytes, "SMKb", 4) == 0) return VideoSize{0, 0};
    if (std::memcmp(bytes, "SMK2", 4) != 0 || size < 24) return std::nullopt;
    const uint32_t w = u32At(bytes + 4), h = u32At(bytes + 8), flags = u32At(bytes + 20);
    // Sizes beyond any screen are left to the opener's bounds; here they only must fit the type.
    if (w > INT32_MAX || h > INT32_MAX / 2) return std::nullopt;
    const bool doubled = (flags & 0x06) != 0;
    return VideoSize{static_cast<int32_t>(w), static_cast<int32_t>(doubled ? h * 2 : h)};
}

std::string videoFileFor(const std::string& name, int16_t setting) {
    if (setting == kVideoNone) return {};
    return setting == kVideoLow ? "lo_" + name : name;
}

VideoPlace placeVideo(VideoSize video, int32_t x, int32_t y, int32_t screenW, int32_t screenH) {
    // Halves are rounded down separately: a 321 wide video on a 640 screen starts at 320 - 160 =
    // 160.
    return {x < 0 ? screenW / 2 - video.nWidth / 2 : x, y < 0 ? screenH / 2 - video.nHeight / 2 : y};
}
