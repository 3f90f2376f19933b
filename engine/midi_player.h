// The MIDI player: a catalogue item that plays "%s.MID" through the synthesiser, one at a time.
#pragma once
#include <string>

#include "engine/media_item.h"

class xcMidi : public xcMediaItem {
public:
    std::string sFullName; // the resolved file name

    int16_t xPlay() override;
    void xStop() override;
    int16_t xOpen() override;
    void xClose() override;
    void xPause() override;
    void xResume() override;
    void xSetVolume(int32_t) override {} // the synthesiser plays at its own level
};

// The text of a MIDI error in a box titled "MCI Error"; tests replace it.
extern void (*gMidiErrorBox)(const char* text);
