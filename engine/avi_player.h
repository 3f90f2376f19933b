// An AVI video of the media catalogue: opened by name and file kind, decoded by the platform's
// media libraries whatever its codec, shown in the video window above the game screen and heard
// through the video sound output. The digital sound device is closed while it plays and opened
// again after, with the game palette's colours put back.
//
// The media list drives it: its AVI channel's device is the video, which its 100 ms poll asks
// whether it has ended; each ask first shows the picture then due (xUpdate). A finished video is
// stopped, or played again when it loops.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "engine/media_entry.h"

namespace platform {
class VideoStream;
}

class xcAvi : public xcMediaEntry {
public:
    xcAvi(int32_t id = 0, const char* name = "", uint32_t location = 0, bool loop = false);
    ~xcAvi() override;

    // Finds "%s.AVI" through the file kind and reads the size from its main header (320 x 200 when
    // it cannot be read): 0, or 20 when missing.
    int16_t xOpen() override;
    // Closes the sound device and plays the video at x, y (below 0: the last position, else centred),
    // relative to the current dialog. When it cannot play the sound device is opened again.
    int16_t xPlayAt(int32_t x, int32_t y); // 0, or the code of the open that failed
    int16_t xPlay() override { return xPlayAt(-1, -1); }
    void xStop() override;
    void xResume() override { (void)xPlayAt(nLastX, nLastY); }
    // Shows the picture due `now` (milliseconds of the platform clock).
    void xUpdate(uint32_t now);
    // The video has shown its last picture.
    bool xIsFinished() const;

    int32_t nLastX = -1, nLastY = -1;    // where the last play was asked to show it (none: -1)
    int32_t nWidth = 320, nHeight = 200; // from the file's main header
    std::string sError;                  // why the last play did not start

private:
    // What the media list polls while the video plays.
    class Device : public xcMediaDevice {
    public:
        explicit Device(xcAvi& avi) : avi(avi) {}
        bool xIsStopped() override;

    private:
        xcAvi& avi;
    };

    std::unique_ptr<platform::VideoStream> pStream;
    uint32_t nStartTime = 0;
    Device device{*this};
};

// The AVI that plays, or null; the media list's current AVI is its id.
xcAvi* xCurrentAvi();
