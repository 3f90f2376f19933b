// The CD-audio player: a catalogue item whose name is a track number of the disc in the chosen
// CD-audio drive, played from the track's start to its end.
#pragma once
#include "engine/media_item.h"

class xcCdAudio : public xcMediaItem {
public:
    int32_t nTrack = 2;

    int16_t xPlay() override;
    void xStop() override;
    int16_t xOpen() override;
    void xClose() override;
    void xPause() override { xStop(); }
    void xResume() override { xPlay(); }
    void xSetVolume(int32_t) override {} // the list's CD volume applies to every track
};
