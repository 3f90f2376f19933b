/*
 * Converts decoded sound frames to interleaved 16-bit stereo and passes them to videoSoundOut.
 * open sets the converter up from the decoder's format; drain then empties the decoder after
 * packets were sent to it, reusing one frame and one sample buffer.
 */
#include "platform/video_sound_resampler.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libswresample/swresample.h>
}

#include "platform/video_stream.h"

namespace platform {

namespace {
// A rate outside these would take the resampler seconds a packet.
constexpr int kLowestSoundRate = 4000, kHighestSoundRate = 192000;
} // namespace

VideoSoundResampler::VideoSoundResampler() : frame(av_frame_alloc()) {}

VideoSoundResampler::~VideoSoundResampler() {
    swr_free(&swr);
    av_frame_free(&frame);
}

bool VideoSoundResampler::open(AVCodecContext& decoder) {
    // swr_free also nulls the pointer, so after a failed open drain still empties the decoder but
    // puts nothing out.
    swr_free(&swr);
    if (!frame || decoder.sample_rate < kLowestSoundRate || decoder.sample_rate > kHighestSoundRate)
        return false;
    AVChannelLayout stereo = AV_CHANNEL_LAYOUT_STEREO;
    if (swr_alloc_set_opts2(&swr, &stereo, AV_SAMPLE_FMT_S16, kVideoSoundRate, &decoder.ch_layout,
                            decoder.sample_fmt, decoder.sample_rate, 0, nullptr) < 0 ||
        swr_init(swr) < 0) {
        swr_free(&swr);
        return false;
    }
    return true;
}

void VideoSoundResampler::drain(AVCodecContext& decoder) {
    while (frame && avcodec_receive_frame(&decoder, frame) == 0) {
        // An upper bound that counts samples held back from earlier frames; swr_convert may return
        // fewer, and just those n go out. 1024 samples at 44100 Hz become about 512 at 22050 Hz.
        const int out = swr ? swr_get_out_samples(swr, frame->nb_samples) : 0;
        if (out > 0) {
            pcm.resize(static_cast<size_t>(out) * kVideoSoundChannels);
            uint8_t* dst = reinterpret_cast<uint8_t*>(pcm.data());
            const int n = swr_convert(swr, &dst, out, const_cast<const uint8_t**>(frame->extended_data),
                                      frame->nb_samples);
            if (n > 0) videoSoundOut(pcm.data(), static_cast<size_t>(n));
        }
        av_frame_unref(frame);
    }
}

} // namespace platform
