// The SDL2 audio backend: one output device whose callback runs our mixer.
#include <SDL.h>

#include "platform/audio_device.h"
#include "platform/audio_mixer.h"

namespace platform {
namespace {

// Counted in stereo frames, so a full callback fills 1024 x 4 = 4096 bytes.
constexpr Uint16 kCallbackFrames = 1024;

class SdlAudio final : public AudioDevice {
public:
    // Closing has to start here: once this destructor has finished, a virtual call from the base
    // no longer reaches closeBackend below.
    ~SdlAudio() override { close(); }
    const char* name() const override { return "sdl"; }

protected:
    bool openBackend() override {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
        SDL_AudioSpec want{};
        want.freq = static_cast<int>(kAudioDeviceRate);
        want.format = AUDIO_S16SYS;
        want.channels = 2;
        want.samples = kCallbackFrames;
        want.callback = &SdlAudio::callback;
        want.userdata = this;
        SDL_AudioSpec have{};
        // SDL converts to whatever the hardware takes; the mixer always sees this format.
        mDevice = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
        if (mDevice == 0) {
            // SDL counts subsystem starts, so a failed open gives back its own; closeBackend will
            // not, as mDevice is still 0.
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            return false;
        }
        // SDL may settle on another buffer size than the one asked for, so the distance ahead
        // comes from its answer.
        mAhead = have.samples;
        // SDL opens a device paused; without this the callback would never run.
        SDL_PauseAudioDevice(mDevice, 0);
        return true;
    }

    void closeBackend() override {
        if (mDevice == 0) return;
        SDL_CloseAudioDevice(mDevice);
        mDevice = 0;
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    uint32_t aheadFrames() const override { return mAhead; }

private:
    // Runs on SDL's audio thread, hence the lock around the mixer. `len` is in bytes and a frame
    // takes 4.
    static void callback(void* userdata, Uint8* stream, int len) {
        auto* self = static_cast<SdlAudio*>(userdata);
        std::lock_guard lock(self->mLock);
        self->mMixer->mix(reinterpret_cast<int16_t*>(stream), static_cast<size_t>(len) / 4);
    }

    SDL_AudioDeviceID mDevice = 0;
    uint32_t mAhead = kCallbackFrames;
};

} // namespace

std::unique_ptr<AudioDevice> createSdlAudio() {
    return std::make_unique<SdlAudio>();
}

} // namespace platform
