// A media item played from its own file (an animation, a video): the catalogue's name and file kind
// find it, and the full name found is kept for the player.
#pragma once
#include <cstdint>
#include <string>

#include "engine/file.h"
#include "engine/media_item.h"

inline constexpr int16_t xk_MEDIA_NOT_FOUND = 20;

class xcMediaEntry : public xcMediaItem {
public:
    // The catalogue's fields, as the media list copies them into a new item.
    xcMediaEntry(uint16_t kind, int32_t id, const char* name, uint32_t location, bool loop);

    void xClose() override; // stops when playing, then not open
    void xPause() override { xStop(); }
    void xSetVolume(int32_t) override {}

    // Opens "<name><extension>" for reading through the file kind and keeps its full name; false
    // when it does not open.
    bool xOpenFile(xcFile& file, const char* extension);

    std::string sFullName;
};
