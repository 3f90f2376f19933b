// FFmpeg's Smacker demuxer and decoder behind VideoSource; only this file sees them for Smacker.
extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

#include "platform/video_sound_resampler.h"
#include "platform/video_source.h"

namespace platform {

namespace {

// Joins four bytes, lowest first, so neither the alignment of p nor the host's byte order matters:
// 80 02 00 00 reads as 640.
uint32_t u32At(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
           static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}

// Packets read per frame before a file is taken as broken.
constexpr int kMaxPacketsPerFrame = 64;

// openSmkSource() fills in path, w, h, frames and ms before it calls open(), which needs the size
// for its pixel limit and the image. From then on nextFrame() moves packets from fmt into the
// decoders, and keep() copies each picture out, so pixels() and palette() never point into
// FFmpeg's own buffers.
class SmkSource final : public VideoSource {
public:
    ~SmkSource() override {
        // These calls accept null pointers, so an object whose open() stopped halfway is released
        // the same way.
        av_frame_free(&frame);
        av_packet_free(&packet);
        avcodec_free_context(&sound);
        avcodec_free_context(&ctx);
        avformat_close_input(&fmt);
    }
    int width() const override { return w; }
    int height() const override { return h; }
    int frameCount() const override { return frames; }
    int msPerFrame() const override { return ms; }
    const uint8_t* pixels() const override { return image.data(); }
    const std::array<uint32_t, 256>& palette() const override { return pal; }
    bool paletteChanged() const override { return changed; }

    // Asks the decoder for a finished picture first and feeds it a packet only when it wants more.
    // False means the end of the video or a failure; the caller gets no distinction.
    bool nextFrame() override {
        if (decoded >= frames) return false;
        for (int i = 0; i < kMaxPacketsPerFrame; ++i) {
            const int got = avcodec_receive_frame(ctx, frame);
            if (got == 0) return keep();
            if (got != AVERROR(EAGAIN)) return false;
            // When the file runs out, a null packet tells the decoder to hand over what it still
            // holds. Later turns collect that, and then receive answers with an error other than
            // EAGAIN, which ends the loop.
            if (av_read_frame(fmt, packet) < 0) {
                avcodec_send_packet(ctx, nullptr);
                continue;
            }
            // Packets of other streams count as sent with 0, so they cannot end the video, though
            // each uses one of the turns.
            const bool ours = packet->stream_index == stream;
            const int sent = ours ? avcodec_send_packet(ctx, packet) : 0;
            // A broken sound packet only leaves a gap: the picture goes on.
            if (packet->stream_index == soundStream && sound && avcodec_send_packet(sound, packet) == 0)
                resampler.drain(*sound);
            // Released before the result is tested, so that the early return does not leak the
            // packet's data.
            av_packet_unref(packet);
            if (sent < 0) return false;
        }
        return false;
    }

    // Starts over by reopening the file rather than seeking. The packet and frame are kept for
    // reuse, while the contexts must be freed first because open() overwrites their pointers.
    bool rewind() override {
        avcodec_free_context(&sound);
        avcodec_free_context(&ctx);
        avformat_close_input(&fmt);
        decoded = 0;
        std::string error;
        return open(error);
    }

    bool open(std::string& error) {
        av_log_set_level(AV_LOG_QUIET); // a hostile file must not flood the log
        const AVInputFormat* smk = av_find_input_format("smk");
        AVDictionary* options = nullptr;
        // Limits the demuxer to this one format and its input to local files. FFmpeg leaves unused
        // options in the dictionary, so it is freed whether or not the call succeeded.
        av_dict_set(&options, "format_whitelist", "smk", 0);
        av_dict_set(&options, "protocol_whitelist", "file", 0);
        const int opened = avformat_open_input(&fmt, path.c_str(), smk, &options);
        av_dict_free(&options);
        if (opened < 0 || avformat_find_stream_info(fmt, nullptr) < 0)
            return fail(error, "not a Smacker video");
        const AVCodec* codec = nullptr;
        stream = av_find_best_stream(fmt, AVMEDIA_TYPE_VIDEO, -1, -1, &codec, 0);
        if (stream < 0 || !codec || codec->id != AV_CODEC_ID_SMACKVIDEO)
            return fail(error, "no Smacker picture");
        ctx = avcodec_alloc_context3(codec);
        av_dict_set(&options, "codec_whitelist", "smackvid", 0);
        // The decoder refuses pictures above four times the expected area: 320 x 200 gives a limit
        // of 256000 pixels.
        av_dict_set(&options, "max_pixels", std::to_string(4 * w * h).c_str(), 0);
        const bool ok = ctx && avcodec_parameters_to_context(ctx, fmt->streams[stream]->codecpar) >= 0 &&
                        avcodec_open2(ctx, codec, &options) >= 0;
        av_dict_free(&options);
        if (!ok) return fail(error, "the Smacker decoder does not open");
        openSound();
        // Index 0 everywhere until the first picture is copied in.
        image.assign(static_cast<size_t>(w) * static_cast<size_t>(h), 0);
        return true;
    }

    std::string path;
    int w = 0, h = 0, frames = 0, ms = 100;

private:
    static bool fail(std::string& error, const char* why) {
        error = why;
        return false;
    }

    // Track 0's sound, when there is one; without it the video plays silent.
    void openSound() {
        // Any failure here leaves sound null, which nextFrame() checks before it sends a sound
        // packet.
        const AVCodec* codec = nullptr;
        soundStream = av_find_best_stream(fmt, AVMEDIA_TYPE_AUDIO, -1, -1, &codec, 0);
        if (soundStream < 0 || !codec) return;
        sound = avcodec_alloc_context3(codec);
        AVDictionary* options = nullptr;
        av_dict_set(&options, "codec_whitelist", "pcm_u8,pcm_s16le,smackaud", 0);
        const bool ok = sound &&
                        avcodec_parameters_to_context(sound, fmt->streams[soundStream]->codecpar) >= 0 &&
                        avcodec_open2(sound, codec, &options) >= 0 && resampler.open(*sound);
        av_dict_free(&options);
        if (!ok) avcodec_free_context(&sound);
    }

    // Takes over the picture just received. The count goes up first, so the first picture is
    // number 1 even when it is refused.
    bool keep() {
        ++decoded;
        // The width must match exactly because each row copies w bytes. A lower picture is
        // accepted, and the image rows below it keep their contents. data[1] holds the palette.
        if (frame->format != AV_PIX_FMT_PAL8 || frame->width != w || frame->height > h || !frame->data[1]) {
            av_frame_unref(frame);
            return false;
        }
        std::array<uint32_t, 256> now{};
        std::memcpy(now.data(), frame->data[1], sizeof now);
        // The top byte is alpha in FFmpeg's palette; 0xFF102030 becomes 0x102030. It is dropped
        // before the comparison so that it cannot count as a change.
        for (uint32_t& c : now) c &= 0xFFFFFFu;
        // The first picture always reports a change, also after rewind(), when pal still holds the
        // last palette from before.
        changed = decoded == 1 || now != pal;
        pal = now;
        // Copied row by row because linesize may be larger than w through padding; the signed
        // offset also allows a negative one.
        for (int y = 0; y < frame->height; ++y)
            std::memcpy(image.data() + static_cast<size_t>(y) * static_cast<size_t>(w),
                        frame->data[0] + static_cast<ptrdiff_t>(y) * frame->linesize[0],
                        static_cast<size_t>(w));
        av_frame_unref(frame);
        return true;
    }

    AVFormatContext* fmt = nullptr;
    AVCodecContext* ctx = nullptr;
    AVCodecContext* sound = nullptr;
    VideoSoundResampler resampler;
    int soundStream = -1;
    AVPacket* packet = av_packet_alloc();
    AVFrame* frame = av_frame_alloc();
    int stream = -1, decoded = 0;
    std::vector<uint8_t> image;
    std::array<uint32_t, 256> pal{};
    bool changed = false;
};

} // namespace

// Checks file size, signature, dimensions and frame count in turn, and only then builds the
// source. Every refusal returns null with the reason in error.
std::unique_ptr<VideoSource> openSmkSource(const std::string& hostPath, int maxWidth, int maxHeight,
                                           std::string& error) {
    // The header is checked before the libraries see the file, so a hostile one costs nothing.
    std::error_code ec;
    // The error_code form reports a missing file through ec instead of throwing.
    const uint64_t bytes = std::filesystem::file_size(hostPath, ec);
    if (ec) return error = "the video does not open", nullptr;
    if (bytes > kSmkMaxFileBytes) return error = "the video file is too large", nullptr;
    uint8_t head[24] = {};
    std::ifstream in(hostPath, std::ios::binary);
    // A file shorter than 24 bytes fails the read. Only three signature bytes are compared, so the
    // fourth may differ.
    if (!in.read(reinterpret_cast<char*>(head), sizeof head) || std::memcmp(head, "SMK", 3) != 0)
        return error = "not a Smacker video", nullptr;
    const uint32_t w = u32At(head + 4), h = u32At(head + 8), frames = u32At(head + 12);
    // Read as signed because the sign picks the unit: 40 is 40 ms, -6666 becomes 66 ms, and -50
    // would round to 0 and is raised to 1. Negating in 64 bits keeps the lowest int32 value from
    // overflowing.
    const int32_t rate = static_cast<int32_t>(u32At(head + 16));
    // Either of these two flag bits doubles the height shown: 100 rows become 200.
    const uint32_t shownH = (u32At(head + 20) & 0x06) ? h * 2 : h;
    // h is tested besides shownH because the doubling can wrap: 0x80000000 * 2 is 0, which would
    // pass the second test alone.
    if (w == 0 || h == 0 || w > static_cast<uint32_t>(maxWidth) || h > static_cast<uint32_t>(maxHeight) ||
        shownH > static_cast<uint32_t>(maxHeight))
        return error = "the video does not fit the screen", nullptr;
    if (frames == 0 || frames > static_cast<uint32_t>(kSmkMaxFrames))
        return error = "bad frame count", nullptr;
    auto source = std::make_unique<SmkSource>();
    source->w = static_cast<int>(w);
    source->h = static_cast<int>(shownH);
    source->frames = static_cast<int>(frames);
    // A positive rate is milliseconds a frame, a negative one hundredths of them; 0 is 10 a second.
    source->ms = rate > 0   ? rate
                 : rate < 0 ? std::max(1, static_cast<int>(-static_cast<int64_t>(rate) / 100))
                            : 100;
    source->path = hostPath;
    // On failure the unique_ptr destroys the source, which frees whatever open() had already
    // acquired.
    if (!source->open(error)) return nullptr;
    return source;
}

} // namespace platform
