// The null audio backend: mixes nothing anyone hears, but moves every voice and stream on as the
// game clock passes, so positions, ends and pulls behave as on a sound card.
#include <algorithm>

#include "platform/audio_device.h"
#include "platform/audio_mixer.h"
#include "platform/clock.h"

namespace platform {
namespace {

// The device takes 10 ms blocks: what lies that far ahead of the play position is already taken.
constexpr uint32_t kBlockFrames = kAudioDeviceRate / 100;
// A clock jump beyond this is played as this much (a stalled device), not mixed out in full.
constexpr uint64_t kMaxCatchUpFrames = uint64_t{kAudioDeviceRate} * 600;

class NullAudio final : public AudioDevice {
public:
    const char* name() const override { return "null"; }

protected:
    bool openBackend() override {
        mLastMs = msClock();
        mRemainder = 0;
        return true;
    }
    void closeBackend() override {}
    uint32_t aheadFrames() const override { return kBlockFrames; }

    void catchUp() override {
        if (!mOpen) return;
        const uint32_t now = msClock();
        const uint64_t ms = msElapsed(now, mLastMs);
        mLastMs = now;
        // Whole frames for the elapsed time; the remainder carries to the next call.
        const uint64_t scaled = ms * kAudioDeviceRate + mRemainder;
        mRemainder = scaled % 1000;
        mMixer->skip(static_cast<size_t>(std::min(scaled / 1000, kMaxCatchUpFrames)));
    }

private:
    uint32_t mLastMs = 0;
    uint64_t mRemainder = 0;
};

} // namespace

std::unique_ptr<AudioDevice> createNullAudio() {
    return std::make_unique<NullAudio>();
}

} // namespace platform
