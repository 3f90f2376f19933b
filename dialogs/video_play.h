#pragma once
// Smacker videos on the 8-bit screen: found through a file kind, placed, and played frame by
// frame while the engine's pump turns, so a key, a press or a quit can stop them.
#include <cstdint>

namespace platform {
class VideoSource;
}
class xcBmap;

// Play flags.
enum : uint16_t {
    kVideoEscapeStops = 0x01,
    kVideoPressStops = 0x02,
    kVideoFullScreen = 0x04, // cleared to colour 0; the area is the whole screen
    kVideoBackdrop = 0x08,   // composed under a colour-keyed backdrop bitmap
    kVideoKeepPalette = 0x10,
    kVideoRepaint = 0x20, // the top window redrawn over the area afterwards
    kVideoLoop = 0x40,
    kVideoClear = 0x80 // the area cleared to colour 0 afterwards
};

// The file kind of the video folder.
inline constexpr int32_t kVideoFileKind = 21;

// Plays "name" (with the setting's "lo_" prefix) of a file kind at x, y relative to the top window
// (below 0: centred on that axis), over the backdrop bitmap with that id when the flags ask for one
// (0: none). False in a network game, when videos are off, or when the file is missing or refused.
bool playVideo(const char* name, int32_t fileKind, uint16_t flags, int32_t x, int32_t y, int32_t backdropId);

// The play loop over an open source; the backdrop may be null. True when it played.
bool playSmk(platform::VideoSource& source, uint16_t flags, int32_t x, int32_t y, xcBmap* backdrop);

// The video's colours into display entries 10-245; the rest keep the game's.
void applyVideoPalette(const platform::VideoSource& source);
