#pragma once
// A palette video frame by frame: the game's Smacker files decoded through FFmpeg, or a fake in
// tests. Only the opener sees the libraries.
#include <array>
#include <cstdint>
#include <memory>
#include <string>

namespace platform {

class VideoSource {
public:
    virtual ~VideoSource() = default;
    virtual int width() const = 0;
    virtual int height() const = 0;
    virtual int frameCount() const = 0;
    virtual int msPerFrame() const = 0;
    // Decodes the next frame; false after the last one or on a broken frame.
    virtual bool nextFrame() = 0;
    // Back before the first frame (a looping video); false when that fails.
    virtual bool rewind() = 0;
    // The current frame: width x height palette indices, and its palette (0xRRGGBB).
    virtual const uint8_t* pixels() const = 0;
    virtual const std::array<uint32_t, 256>& palette() const = 0;
    // The last frame brought a palette unlike the one before.
    virtual bool paletteChanged() const = 0;
};

// What a Smacker file may hand the decoder.
inline constexpr uint64_t kSmkMaxFileBytes = 64ull << 20;
inline constexpr int kSmkMaxFrames = 20000;

// The Smacker file at a host path; null with the reason in `error` when it is larger than the
// bounds above, wider or taller than maxWidth x maxHeight, or not a video FFmpeg decodes.
std::unique_ptr<VideoSource> openSmkSource(const std::string& hostPath, int maxWidth, int maxHeight,
                                           std::string& error);

} // namespace platform
