#pragma once
// A video's decoded sound resampled to the video sound's rate and layout and handed to
// videoSoundOut, whichever file format the video comes in.
#include <cstdint>
#include <vector>

struct AVCodecContext;
struct AVFrame;
struct SwrContext;

namespace platform {

class VideoSoundResampler {
public:
    VideoSoundResampler();
    ~VideoSoundResampler();
    VideoSoundResampler(const VideoSoundResampler&) = delete;
    VideoSoundResampler& operator=(const VideoSoundResampler&) = delete;

    // For an opened sound decoder; false (the video plays silent) for a rate no sound is recorded at
    // or a layout the resampler does not take.
    bool open(AVCodecContext& decoder);
    // Every frame the decoder has ready goes out.
    void drain(AVCodecContext& decoder);

private:
    SwrContext* swr = nullptr;
    AVFrame* frame = nullptr;
    std::vector<int16_t> pcm;
};

} // namespace platform
