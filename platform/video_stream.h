// An AVI file decoded by the system's media libraries, in the codecs AVI videos use: pictures in
// true colour at the times the file gives them, and its sound handed to the video sound output as
// it comes.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace platform {

// The largest picture a video may have.
inline constexpr int kVideoMaxWidth = 2048, kVideoMaxHeight = 2048;

class VideoStream {
public:
    // The file of a game path; null with the reason in `error` when it is not an AVI file, holds
    // no picture stream it can decode or one larger than the cap (refused before any decoding).
    static std::unique_ptr<VideoStream> open(const std::string& gamePath, std::string& error);
    ~VideoStream();
    VideoStream(const VideoStream&) = delete;
    VideoStream& operator=(const VideoStream&) = delete;

    int width() const;
    int height() const;
    bool hasSound() const;
    // Decodes every picture due by `ms` after the start and keeps the latest; the sound read on the
    // way goes to videoSoundOut. True when a new picture is kept.
    bool decodeUntil(uint32_t ms);
    // The latest picture, width x height pixels of 0xRRGGBB (black before the first).
    const uint32_t* picture() const;
    // The file has no more pictures, and the last one has been shown for its frame time.
    bool ended() const;

private:
    struct Impl;
    explicit VideoStream(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> p;
};

// The rate and layout of video sound: interleaved signed 16-bit stereo.
inline constexpr int kVideoSoundRate = 22050, kVideoSoundChannels = 2;
// The PCM stream of the audio device that carries a playing video's sound (the device is opened
// when it is closed). False when no stream opens: the video plays silent.
bool openVideoSound();
void closeVideoSound();
int32_t videoSoundStream(); // the stream's id, 0 when none
// A video's sound into the stream (frames of kVideoSoundChannels samples).
void videoSoundOut(const int16_t* samples, size_t frames);
// Frames handed to videoSoundOut since the start (tests).
uint64_t videoSoundFramesOut();

} // namespace platform
