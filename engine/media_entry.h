// A player of the media catalogue: its media id, file name and file kind, whether it loops, its
// open, playing and paused state, and the operations the media manager calls, in slot order.
#pragma once
#include <cstdint>
#include <string>

#include "engine/file.h"

inline constexpr int16_t xk_MEDIA_NOT_FOUND = 20;

class xcMediaEntry {
public:
    xcMediaEntry(int32_t id, const char* name, int32_t location, bool loop);
    virtual ~xcMediaEntry() = default;
    xcMediaEntry(const xcMediaEntry&) = delete;
    xcMediaEntry& operator=(const xcMediaEntry&) = delete;

    virtual int16_t xPlay() = 0; // 0, or the code of the open that failed
    virtual void xStop() = 0;
    // Finds the file: 0, or xk_MEDIA_NOT_FOUND.
    virtual int16_t xOpen() = 0;
    // Stops when playing, then not open.
    virtual void xClose();
    virtual void xPause() { xStop(); }
    virtual void xResume() = 0;
    virtual void xSetVolume(int32_t) {}

    // Opens "<name><extension>" for reading through the file kind and keeps its full name; false
    // when it does not open.
    bool xOpenFile(xcFile& file, const char* extension);

    int32_t nId;
    std::string sName;
    int32_t nLocation;
    uint32_t bLoop;
    uint32_t bOpen = 0, bPlaying = 0, bPaused = 0;
    std::string sFullName;
};
