// FFmpeg's AVI demuxer, decoders, scaler and resampler behind VideoStream; only this file sees them.
#include "platform/video_stream.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <string>
#include <vector>

#include "platform/file_system.h"
#include "platform/video_sound_resampler.h"

namespace platform {

namespace {

// A broken file cannot hold a call for ever: packets read per call are capped.
constexpr int kMaxPacketsPerCall = 4096;

// What a file may make the libraries use: the AVI demuxer only (a file named .AVI that holds a
// playlist must not open the files it names), local files only, and the decoders of AVI videos.
constexpr const char* kFormats = "avi";
constexpr const char* kProtocols = "file";
constexpr const char* kCodecs = "rawvideo,msrle,msvideo1,cinepak,indeo3,indeo4,indeo5,truemotion1,"
                                "pcm_u8,pcm_s16le,adpcm_ms,adpcm_ima_wav,mp3,mp3float";
// Bytes the stream probe may read; the AVI header names the streams, so little is needed.
constexpr const char* kProbeBytes = "1048576";
const std::string kMaxPixels = std::to_string(kVideoMaxWidth * kVideoMaxHeight);

// The limits every decoder is opened with, the probe's too: a picture over the cap is refused
// before its buffer is taken.
AVDictionary* decoderLimits() {
    AVDictionary* options = nullptr;
    av_dict_set(&options, "codec_whitelist", kCodecs, 0);
    av_dict_set(&options, "max_pixels", kMaxPixels.c_str(), 0);
    return options;
}

bool pictureTooLarge(int w, int h) {
    return w > kVideoMaxWidth || h > kVideoMaxHeight;
}

struct Decoder {
    AVCodecContext* ctx = nullptr;
    int index = -1;
    ~Decoder() { avcodec_free_context(&ctx); }
    bool open(AVFormatContext* fmt, AVMediaType type) {
        const AVCodec* codec = nullptr;
        index = av_find_best_stream(fmt, type, -1, -1, &codec, 0);
        if (index < 0 || !codec) return false;
        ctx = avcodec_alloc_context3(codec);
        AVDictionary* options = decoderLimits();
        const bool opened = ctx && avcodec_parameters_to_context(ctx, fmt->streams[index]->codecpar) >= 0 &&
                            avcodec_open2(ctx, codec, &options) >= 0;
        av_dict_free(&options);
        if (!opened) {
            avcodec_free_context(&ctx);
            index = -1;
        }
        return opened;
    }
};

} // namespace

struct VideoStream::Impl {
    AVFormatContext* fmt = nullptr;
    Decoder video, audio;
    AVPacket* packet = av_packet_alloc();
    AVFrame* frame = av_frame_alloc(); // the next picture, while `pending`
    SwsContext* sws = nullptr;
    VideoSoundResampler resampler;
    std::vector<uint32_t> rgb;
    int width = 0, height = 0;
    bool pending = false, demuxDone = false, flushed = false, videoDone = false;
    int64_t framesSeen = 0;
    uint32_t frameMs = 100;   // how long a picture stays, from the stream's frame rate
    uint32_t lastShownMs = 0; // when the latest picture was due
    uint32_t askedMs = 0;     // the time of the last decodeUntil

    ~Impl() {
        sws_freeContext(sws);
        av_frame_free(&frame);
        av_packet_free(&packet);
        avformat_close_input(&fmt);
    }

    uint32_t pictureTimeMs() const {
        const AVRational tb = fmt->streams[video.index]->time_base;
        const int64_t pts = frame->best_effort_timestamp;
        if (pts == AV_NOPTS_VALUE || tb.den == 0) return static_cast<uint32_t>(framesSeen * 100);
        const int64_t ms = av_rescale_q(pts, tb, AVRational{1, 1000});
        return ms < 0 ? 0 : static_cast<uint32_t>(ms);
    }

    void keepPicture() {
        sws =
            sws_getCachedContext(sws, frame->width, frame->height, static_cast<AVPixelFormat>(frame->format),
                                 width, height, AV_PIX_FMT_BGR0, SWS_POINT, nullptr, nullptr, nullptr);
        if (!sws) return;
        uint8_t* dst[4] = {reinterpret_cast<uint8_t*>(rgb.data()), nullptr, nullptr, nullptr};
        int pitch[4] = {width * 4, 0, 0, 0};
        sws_scale(sws, frame->data, frame->linesize, 0, frame->height, dst, pitch);
        for (uint32_t& px : rgb) px &= 0xFFFFFFu; // the scaler may fill the unused byte
    }

    // Reads one packet into its decoder; false when nothing more can be read.
    bool feed() {
        if (demuxDone) {
            if (flushed) return false;
            avcodec_send_packet(video.ctx, nullptr);
            flushed = true;
            return true;
        }
        if (av_read_frame(fmt, packet) < 0) {
            demuxDone = true;
            return true;
        }
        if (packet->stream_index == video.index) {
            avcodec_send_packet(video.ctx, packet);
        } else if (packet->stream_index == audio.index && audio.ctx) {
            if (avcodec_send_packet(audio.ctx, packet) == 0) resampler.drain(*audio.ctx);
        }
        av_packet_unref(packet);
        return true;
    }
};

VideoStream::VideoStream(std::unique_ptr<Impl> impl) : p(std::move(impl)) {}
VideoStream::~VideoStream() = default;

std::unique_ptr<VideoStream> VideoStream::open(const std::string& gamePath, std::string& error) {
    av_log_set_level(AV_LOG_QUIET);
    const std::optional<std::string> host = hostPath(gamePath);
    if (!host || !fileExists(gamePath)) {
        error = "no such file";
        return nullptr;
    }
    auto impl = std::make_unique<Impl>();
    if (!impl->packet || !impl->frame) {
        error = "out of memory";
        return nullptr;
    }
    AVDictionary* options = nullptr;
    av_dict_set(&options, "format_whitelist", kFormats, 0);
    av_dict_set(&options, "protocol_whitelist", kProtocols, 0);
    av_dict_set(&options, "codec_whitelist", kCodecs, 0);
    av_dict_set(&options, "probesize", kProbeBytes, 0);
    const int opened = avformat_open_input(&impl->fmt, host->c_str(), av_find_input_format("avi"), &options);
    av_dict_free(&options);
    if (opened < 0) {
        error = "not an AVI file";
        return nullptr;
    }
    // The header's sizes are checked before the probe decodes a picture.
    for (unsigned i = 0; i < impl->fmt->nb_streams; ++i) {
        const AVCodecParameters* par = impl->fmt->streams[i]->codecpar;
        if (par->codec_type == AVMEDIA_TYPE_VIDEO && pictureTooLarge(par->width, par->height)) {
            error = "a picture larger than " + std::to_string(kVideoMaxWidth) + " x " +
                    std::to_string(kVideoMaxHeight);
            return nullptr;
        }
    }
    std::vector<AVDictionary*> probeOptions(impl->fmt->nb_streams, nullptr);
    for (AVDictionary*& o : probeOptions) o = decoderLimits();
    const int probed = avformat_find_stream_info(impl->fmt, probeOptions.data());
    for (AVDictionary*& o : probeOptions) av_dict_free(&o);
    if (probed < 0 || !impl->video.open(impl->fmt, AVMEDIA_TYPE_VIDEO)) {
        error = "no picture it can decode";
        return nullptr;
    }
    impl->width = impl->video.ctx->width;
    impl->height = impl->video.ctx->height;
    if (impl->width <= 0 || impl->height <= 0 || pictureTooLarge(impl->width, impl->height)) {
        error = "a picture size out of range";
        return nullptr;
    }
    if (impl->audio.open(impl->fmt, AVMEDIA_TYPE_AUDIO) && !impl->resampler.open(*impl->audio.ctx))
        avcodec_free_context(&impl->audio.ctx);
    impl->rgb.assign(static_cast<size_t>(impl->width) * impl->height, 0);
    const AVRational rate = impl->fmt->streams[impl->video.index]->avg_frame_rate;
    if (rate.num > 0 && rate.den > 0 && rate.den * 1000LL / rate.num > 0 &&
        rate.den * 1000LL / rate.num < 10000)
        impl->frameMs = static_cast<uint32_t>(rate.den * 1000LL / rate.num);
    return std::unique_ptr<VideoStream>(new VideoStream(std::move(impl)));
}

int VideoStream::width() const {
    return p->width;
}
int VideoStream::height() const {
    return p->height;
}
bool VideoStream::hasSound() const {
    return p->audio.ctx != nullptr;
}
const uint32_t* VideoStream::picture() const {
    return p->rgb.data();
}
bool VideoStream::ended() const {
    // The last picture stays for its frame time before the video ends.
    return p->videoDone && p->askedMs - p->lastShownMs >= p->frameMs;
}

bool VideoStream::decodeUntil(uint32_t ms) {
    bool kept = false;
    p->askedMs = std::max(p->askedMs, ms);
    for (int packets = 0; !p->videoDone && packets < kMaxPacketsPerCall;) {
        if (p->pending) {
            if (p->pictureTimeMs() > ms) break;
            // Pictures of another size than the stream's are not shown.
            if (p->frame->width == p->width && p->frame->height == p->height) {
                p->keepPicture();
                p->lastShownMs = p->pictureTimeMs();
                kept = true;
            }
            p->pending = false;
            ++p->framesSeen;
            continue;
        }
        const int r = avcodec_receive_frame(p->video.ctx, p->frame);
        if (r == 0) {
            p->pending = true;
        } else if (r == AVERROR_EOF || !p->feed()) {
            p->videoDone = true;
        } else {
            ++packets;
        }
    }
    return kept;
}

} // namespace platform
