/*
 * Mixes voices and streams into 16-bit stereo. mix works in chunks: advance clears a 32-bit
 * accumulator and adds every source to it, then limit brings the sums back into 16-bit range. skip
 * moves the same positions on without making sound. Positions and steps are 16.16 fixed point,
 * source gains are Q15 and the limiter's gain is 16.16. Nothing here locks, so the caller has to
 * keep calls from different threads apart.
 */
#include "platform/audio_mixer.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace platform {
namespace {

constexpr size_t kChunkFrames = 512;

// The limiter: a peak above the ceiling lowers the gain, reached within the block before the peak
// (every block is looked at before it is written), held 20 ms so a steady loud sound keeps its shape,
// then rising back with a time constant of about 90 ms.
constexpr int32_t kLimitCeiling = 31000; // -0.5 dB of full scale
constexpr size_t kLimitBlock = 32;       // frames
constexpr int32_t kUnityGain = 1 << 16;
// 28 blocks of 32 frames are 896 frames, about 20 ms at 44,100 per second.
constexpr int32_t kHoldBlocks = 28;
constexpr int kReleaseShift = 7; // each block closes 1/128 of the gap to unity
// limit sizes its table as the quotient, 16 blocks; with a remainder the last, partial block would
// have no entry.
static_assert(kChunkFrames % kLimitBlock == 0);

int32_t clampVolume(int32_t centibels) {
    return std::clamp(centibels, kAudioSilent, kAudioFull);
}

// Source frames per device frame in 16.16: 22,050 on a 44,100 device gives 32768, half a frame.
// The shift needs 64 bits, as 200,000 << 16 does not fit in 32.
uint32_t stepFor(uint32_t sourceRate, uint32_t deviceRate) {
    return static_cast<uint32_t>((static_cast<uint64_t>(sourceRate) << 16) / deviceRate);
}

// frac runs from 0 to 65535. The product is taken in 64 bits because a full-scale difference times
// frac passes 32.
int32_t lerp(int32_t a, int32_t b, uint32_t frac) {
    return a + static_cast<int32_t>((static_cast<int64_t>(b - a) * frac) >> 16);
}

} // namespace

// createVoice depends on this check before dividing by blockAlign, which would be 0 for no
// channels or fewer than 8 bits.
bool AudioFormat::valid() const {
    return rate >= 100 && rate <= 200000 && (channels == 1 || channels == 2) && (bits == 8 || bits == 16);
}

// 32768 stands for full volume; -2,000 gives 0.1 x 32768, rounded to 3277.
int32_t audioGainQ15(int32_t centibels) {
    if (centibels <= kAudioSilent) return 0;
    if (centibels >= 0) return 32768;
    return static_cast<int32_t>(std::lround(std::pow(10.0, centibels / 2000.0) * 32768.0));
}

void audioPanGainsQ15(int32_t centibels, int32_t pan, int32_t& left, int32_t& right) {
    centibels = clampVolume(centibels);
    pan = std::clamp(pan, kAudioPanLeft, kAudioPanRight);
    // Only the side away from the pan is lowered: volume 0 with pan 2,000 gives left 3277 and
    // right 32768. A sum below -10,000 simply comes out as silence.
    left = audioGainQ15(centibels - std::max(pan, 0));
    right = audioGainQ15(centibels + std::min(pan, 0));
}

void AudioMixer::clear() {
    mVoices.clear();
    mStreams.clear();
    // The limiter starts afresh too, so the next sound is not held down by an old peak. The id
    // counter is left alone, which keeps old ids from being given out again.
    mLimitGain = kUnityGain;
    mLimitHold = 0;
}

bool AudioMixer::idle() const {
    // An open stream keeps the mixer busy even with an empty queue, since mixStream still counts
    // its underruns.
    if (!mStreams.empty()) return false;
    return std::none_of(mVoices.begin(), mVoices.end(), [](const auto& v) { return v.second.playing; });
}

AudioVoiceId AudioMixer::createVoice(const AudioFormat& format, uint32_t bytes) {
    if (!format.valid() || bytes == 0 || bytes > kAudioMaxVoiceBytes) return 0;
    Voice v;
    v.format = format;
    // Rounded down to whole frames: 7 bytes of 16-bit stereo make one frame, and the last 3 bytes
    // are never played. At least one frame is required, which later code relies on when it uses
    // frames - 1 and % frames.
    v.frames = bytes / format.blockAlign();
    if (v.frames == 0) return 0;
    // 8-bit samples are unsigned, so their silence is the midpoint 0x80 and not 0.
    v.data.assign(bytes, format.bits == 8 ? 0x80 : 0);
    v.step = stepFor(format.rate, mRate);
    const AudioVoiceId id = mNextId++;
    mVoices.emplace(id, std::move(v));
    return id;
}

bool AudioMixer::destroyVoice(AudioVoiceId id) {
    return mVoices.erase(id) != 0;
}

uint32_t AudioMixer::writeVoice(AudioVoiceId id, uint32_t offset, const void* data, uint32_t count) {
    auto it = mVoices.find(id);
    // The offset is tested before the subtraction below, which would otherwise wrap round.
    if (it == mVoices.end() || !data || offset >= it->second.data.size()) return 0;
    const uint32_t n = std::min<uint32_t>(count, static_cast<uint32_t>(it->second.data.size()) - offset);
    std::memcpy(it->second.data.data() + offset, data, n);
    return n;
}

uint32_t AudioMixer::readVoice(AudioVoiceId id, uint32_t offset, void* data, uint32_t count) const {
    auto it = mVoices.find(id);
    if (it == mVoices.end() || !data || offset >= it->second.data.size()) return 0;
    const uint32_t n = std::min<uint32_t>(count, static_cast<uint32_t>(it->second.data.size()) - offset);
    std::memcpy(data, it->second.data.data() + offset, n);
    return n;
}

// The position is left alone, so a stopped voice goes on where it was. On a voice already playing
// only the loop flag changes.
bool AudioMixer::playVoice(AudioVoiceId id, bool loop) {
    auto it = mVoices.find(id);
    if (it == mVoices.end()) return false;
    it->second.playing = true;
    it->second.loop = loop;
    return true;
}

void AudioMixer::stopVoice(AudioVoiceId id) {
    if (auto it = mVoices.find(id); it != mVoices.end()) it->second.playing = false;
}

void AudioMixer::setVoicePosition(AudioVoiceId id, uint32_t byteOffset) {
    auto it = mVoices.find(id);
    if (it == mVoices.end()) return;
    Voice& v = it->second;
    // Rounded down to a whole frame and held at the last one: offset 10 with 4-byte frames is
    // frame 2.
    v.frame = std::min(byteOffset / v.format.blockAlign(), v.frames - 1);
    v.frac = 0;
}

void AudioMixer::setVoiceVolume(AudioVoiceId id, int32_t centibels) {
    auto it = mVoices.find(id);
    if (it == mVoices.end()) return;
    it->second.volume = clampVolume(centibels);
    // The gains are worked out on a change, so mixVoice only has to multiply.
    audioPanGainsQ15(it->second.volume, it->second.pan, it->second.gainL, it->second.gainR);
}

void AudioMixer::setVoicePan(AudioVoiceId id, int32_t pan) {
    auto it = mVoices.find(id);
    if (it == mVoices.end()) return;
    it->second.pan = std::clamp(pan, kAudioPanLeft, kAudioPanRight);
    audioPanGainsQ15(it->second.volume, it->second.pan, it->second.gainL, it->second.gainR);
}

void AudioMixer::setVoiceFrequency(AudioVoiceId id, uint32_t rate) {
    auto it = mVoices.find(id);
    if (it == mVoices.end()) return;
    if (rate == 0) rate = it->second.format.rate;
    // Only the step changes; the position stays, so the pitch shifts without a jump.
    it->second.step = stepFor(std::clamp<uint32_t>(rate, 100, 200000), mRate);
}

AudioVoiceStatus AudioMixer::voiceStatus(AudioVoiceId id, uint32_t aheadFrames) const {
    AudioVoiceStatus s;
    auto it = mVoices.find(id);
    if (it == mVoices.end()) return s;
    const Voice& v = it->second;
    s.exists = true;
    s.playing = v.playing;
    s.looping = v.playing && v.loop;
    s.volume = v.volume;
    s.pan = v.pan;
    const uint32_t align = v.format.blockAlign();
    s.playPos = v.frame * align;
    uint32_t ahead = 0;
    if (v.playing) {
        // Rounded up, so a partly used source frame counts as taken: 3 device frames at half speed
        // are 1.5 source frames, reported as 2.
        const uint64_t sourceAhead = (static_cast<uint64_t>(aheadFrames) * v.step + 0xFFFF) >> 16;
        // Kept below a full lap, because a whole lap would put writePos back on playPos and look
        // as if nothing were taken.
        ahead = static_cast<uint32_t>(std::min<uint64_t>(sourceAhead, v.frames - 1));
    }
    s.writePos = ((v.frame + ahead) % v.frames) * align;
    return s;
}

void AudioMixer::sample(const Voice& v, uint32_t frame, int32_t& l, int32_t& r) {
    const uint8_t* p = v.data.data() + static_cast<size_t>(frame) * v.format.blockAlign();
    if (v.format.bits == 8) {
        // Scaled to the 16-bit range: 0 becomes -32768, 128 becomes 0 and 255 becomes 32512.
        l = (static_cast<int32_t>(p[0]) - 128) * 256;
        r = v.format.channels == 2 ? (static_cast<int32_t>(p[1]) - 128) * 256 : l;
    } else {
        // Built from single bytes, so neither the host's byte order nor the buffer's alignment
        // matters.
        l = static_cast<int16_t>(static_cast<uint16_t>(p[0] | (p[1] << 8)));
        r = v.format.channels == 2 ? static_cast<int16_t>(static_cast<uint16_t>(p[2] | (p[3] << 8))) : l;
    }
}

void AudioMixer::mixVoice(Voice& v, int32_t* acc, size_t frames) {
    for (size_t i = 0; i < frames && v.playing; ++i) {
        int32_t l0, r0, l1, r1;
        sample(v, v.frame, l0, r0);
        // The last frame blends into frame 0 when looping, which joins the seam, and into itself
        // when not.
        const uint32_t next = v.frame + 1 < v.frames ? v.frame + 1 : (v.loop ? 0 : v.frame);
        sample(v, next, l1, r1);
        // A 16-bit sample times at most 32768 fits in 32 bits. The result is added, not stored, as
        // other sources share the accumulator.
        acc[2 * i] += (lerp(l0, l1, v.frac) * v.gainL) >> 15;
        acc[2 * i + 1] += (lerp(r0, r1, v.frac) * v.gainR) >> 15;
        v.frac += v.step;
        v.frame += v.frac >> 16;
        v.frac &= 0xFFFF;
        if (v.frame >= v.frames) {
            if (v.loop) {
                // A remainder and not one subtraction, since a large step can pass a very short
                // loop more than once.
                v.frame %= v.frames;
            } else {
                v.playing = false;
                // Rewound, so the next playVoice begins at the start.
                v.frame = 0;
                v.frac = 0;
            }
        }
    }
}

// head counts frames while the queue holds two samples for each, hence the factor 2.
void AudioMixer::compact(Stream& s) {
    if (s.head == 0) return;
    s.queue.erase(s.queue.begin(), s.queue.begin() + static_cast<std::ptrdiff_t>(s.head * 2));
    s.head = 0;
}

// Tries to have need unplayed frames queued and tells whether it did. A pulled stream is asked for
// at least kChunkFrames at a time, which keeps callbacks few.
bool AudioMixer::refill(Stream& s, size_t need) {
    if (queued(s) >= need) return true;
    if (!s.pull) return false;
    compact(s);
    const size_t have = s.queue.size() / 2;
    const size_t want = std::max(need - have, kChunkFrames);
    s.queue.resize((have + want) * 2);
    // A callback that claims more than it was asked for is cut to the space given, and the unused
    // tail is dropped below.
    const size_t got = std::min(s.pull(s.queue.data() + have * 2, want), want);
    s.queue.resize((have + got) * 2);
    return queued(s) >= need;
}

void AudioMixer::mixStream(Stream& s, int32_t* acc, size_t frames) {
    for (size_t i = 0; i < frames; ++i) {
        // Two frames are wanted, the present one and the next to blend towards. The result is not
        // needed: a lone last frame is blended with itself.
        refill(s, 2);
        const size_t n = queued(s);
        if (n == 0) {
            // The rest of this pass is counted at once, and the accumulator keeps what other
            // sources put there.
            s.underruns += frames - i;
            return;
        }
        // skip passes no accumulator: the queue, position and counters still move, only the sound
        // is left out.
        if (acc) {
            const int16_t* f = s.queue.data() + s.head * 2;
            const int16_t* g = n > 1 ? f + 2 : f;
            acc[2 * i] += (lerp(f[0], g[0], s.frac) * s.gain) >> 15;
            acc[2 * i + 1] += (lerp(f[1], g[1], s.frac) * s.gain) >> 15;
        }
        s.frac += s.step;
        // A step above one frame can reach past the queue; the surplus is dropped, so played
        // counts only frames that existed.
        const size_t advance = std::min<size_t>(s.frac >> 16, n);
        s.frac &= 0xFFFF;
        s.head += advance;
        s.played += advance;
    }
    // size() counts samples, so a quarter of it is half the frames. Waiting for that avoids
    // shifting the queue on every pass.
    if (s.head > s.queue.size() / 4) compact(s);
}

void AudioMixer::advance(size_t frames, int32_t* acc) {
    std::fill(acc, acc + frames * 2, 0);
    for (auto& [id, v] : mVoices) mixVoice(v, acc, frames);
    for (auto& [id, s] : mStreams) mixStream(s, acc, frames);
}

// Works in two passes: the first finds the gain each block needs, the second ramps towards it with
// the next block already known.
void AudioMixer::limit(const int32_t* acc, int16_t* out, size_t frames) {
    const size_t blocks = (frames + kLimitBlock - 1) / kLimitBlock;
    int32_t need[kChunkFrames / kLimitBlock] = {}; // the gain that keeps each block under the ceiling
    bool loud = false;
    for (size_t b = 0; b < blocks; ++b) {
        const size_t first = b * kLimitBlock * 2, last = std::min(frames, (b + 1) * kLimitBlock) * 2;
        int32_t peak = 0;
        for (size_t i = first; i < last; ++i) peak = std::max(peak, std::abs(acc[i]));
        // A peak of 62,000 needs 31,000 / 62,000, which is 32768 or half gain.
        need[b] = peak > kLimitCeiling
                      ? static_cast<int32_t>((static_cast<int64_t>(kLimitCeiling) << 16) / peak)
                      : kUnityGain;
        loud |= peak > kLimitCeiling;
    }
    // With no loud block and the gain back at unity the sums fit in 16 bits as they are and are
    // copied unchanged.
    if (!loud && mLimitGain == kUnityGain) {
        for (size_t i = 0; i < frames * 2; ++i) out[i] = static_cast<int16_t>(acc[i]);
        return;
    }
    // A peak at the very start of a chunk was not seen ahead: the gain drops at once.
    int32_t gain = std::min(mLimitGain, need[0]);
    for (size_t b = 0; b < blocks; ++b) {
        // The next block's need counts already here, so the gain is down when its peak begins.
        // Behind the last block nothing is known yet and unity stands in.
        const int32_t ahead = std::min(need[b], b + 1 < blocks ? need[b + 1] : kUnityGain);
        // A block that needs about the present gain (within 1.5 %) holds it.
        int32_t target = std::min(gain, ahead);
        if (ahead < kUnityGain && ahead < gain + (gain >> 6)) {
            mLimitHold = kHoldBlocks;
        } else if (mLimitHold > 0) {
            --mLimitHold;
        } else {
            // The added 127 rounds the step up, so a gap of 1 still closes by 1. Without it the
            // gain would stall just short of unity and the plain copy above would never be used
            // again.
            target =
                std::min(ahead, gain + ((kUnityGain - gain + (1 << kReleaseShift) - 1) >> kReleaseShift));
        }
        // A straight ramp between two gains that both keep the block under the ceiling.
        const size_t first = b * kLimitBlock, count = std::min(frames - first, kLimitBlock);
        for (size_t i = 0; i < count; ++i) {
            // i + 1 makes the last frame land exactly on the target, from which the next block
            // starts.
            const int64_t g = gain + (static_cast<int64_t>(target - gain) * static_cast<int64_t>(i + 1)) /
                                         static_cast<int64_t>(count);
            for (size_t c = 0; c < 2; ++c) {
                const size_t at = (first + i) * 2 + c;
                out[at] =
                    static_cast<int16_t>(std::clamp<int64_t>((acc[at] * g) >> 16, INT16_MIN, INT16_MAX));
            }
        }
        gain = target;
    }
    // Carried into the next chunk, so the gain goes on from where this one ended.
    mLimitGain = gain;
}

void AudioMixer::mix(int16_t* out, size_t frames) {
    while (frames > 0) {
        // 1,200 frames are mixed as 512, 512 and 176; limit's table has no room for more than 512.
        const size_t n = std::min(frames, kChunkFrames);
        mAcc.resize(n * 2);
        advance(n, mAcc.data());
        limit(mAcc.data(), out, n);
        out += n * 2;
        frames -= n;
    }
}

void AudioMixer::skipVoice(Voice& v, size_t frames) {
    if (!v.playing) return;
    // The position in 16.16 frames moves by the step each device frame; a loop wraps it, the end
    // stops the voice, as mixVoice does frame by frame.
    const uint64_t end = static_cast<uint64_t>(v.frames) << 16;
    // Needs 64 bits, since a long buffer's frame number shifted by 16 passes 32.
    const uint64_t pos =
        (static_cast<uint64_t>(v.frame) << 16) + v.frac + static_cast<uint64_t>(frames) * v.step;
    if (pos < end || v.loop) {
        v.frame = static_cast<uint32_t>((pos >> 16) % v.frames);
        v.frac = static_cast<uint32_t>(pos & 0xFFFF);
    } else {
        v.playing = false;
        v.frame = 0;
        v.frac = 0;
    }
}

// Voices jump in one calculation, while streams step frame by frame because their queues and
// callbacks have to be drained. The limiter's gain and hold are not touched.
void AudioMixer::skip(size_t frames) {
    for (auto& [id, v] : mVoices) skipVoice(v, frames);
    if (mStreams.empty()) return;
    // Chunks as mix takes them, so a pulled stream is asked for the same blocks.
    while (frames > 0) {
        const size_t n = std::min(frames, kChunkFrames);
        for (auto& [id, s] : mStreams) mixStream(s, nullptr, n);
        frames -= n;
    }
}

AudioStreamId AudioMixer::openStream(uint32_t rate, AudioPullFn pull) {
    if (rate < 8000 || rate > 192000) return 0;
    Stream s;
    s.rate = rate;
    s.step = stepFor(rate, mRate);
    s.pull = std::move(pull);
    const AudioStreamId id = mNextId++;
    mStreams.emplace(id, std::move(s));
    return id;
}

bool AudioMixer::closeStream(AudioStreamId id) {
    return mStreams.erase(id) != 0;
}

size_t AudioMixer::pushStream(AudioStreamId id, const int16_t* frames, size_t count) {
    auto it = mStreams.find(id);
    // A stream with a pull callback takes no pushed frames.
    if (it == mStreams.end() || !frames || it->second.pull) return 0;
    Stream& s = it->second;
    compact(s);
    // The queue is bounded at one second: at 22,050 with 22,000 queued, a push of 100 takes 50.
    // The caller has to offer the rest again. The inner min keeps the subtraction from wrapping.
    const size_t taken = std::min(count, s.rate - std::min<size_t>(queued(s), s.rate));
    s.queue.insert(s.queue.end(), frames, frames + taken * 2);
    return taken;
}

AudioStreamStatus AudioMixer::streamStatus(AudioStreamId id) const {
    AudioStreamStatus st;
    auto it = mStreams.find(id);
    if (it == mStreams.end()) return st;
    st.exists = true;
    st.queued = queued(it->second);
    st.capacity = it->second.rate;
    st.played = it->second.played;
    st.underruns = it->second.underruns;
    return st;
}

void AudioMixer::setStreamVolume(AudioStreamId id, int32_t centibels) {
    if (auto it = mStreams.find(id); it != mStreams.end())
        it->second.gain = audioGainQ15(clampVolume(centibels));
}

} // namespace platform
