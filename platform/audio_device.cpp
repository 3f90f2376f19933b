/*
 * Puts one mutex in front of the mixer and holds the device the program plays through. Calls that
 * change or time a sound go through locked, which lets the backend bring the mixer up to the
 * present before the call acts. Opening and closing run the backend outside the mutex, since its
 * callback may need it. The current device sits in a function-local static that begins with the
 * null backend.
 */
#include "platform/audio_device.h"

#include <algorithm>

#include "platform/audio_mixer.h"

namespace platform {

AudioDevice::AudioDevice() : mMixer(std::make_unique<AudioMixer>()) {}
AudioDevice::~AudioDevice() = default;

// Runs a mixer call under the lock, with the mixer brought up to now first.
template <typename Call>
auto AudioDevice::locked(Call&& call) {
    std::lock_guard lock(mLock);
    // Must come before the call, so that time already passed is played with the old settings and
    // the change counts from now.
    catchUp();
    return call(*mMixer);
}

bool AudioDevice::open() {
    // isOpen takes the mutex itself and lets it go again; std::mutex is not recursive, so it
    // cannot be called with the lock held.
    if (isOpen()) return true;
    // Without the lock: starting SDL's device takes SDL's own lock, under which the callback takes ours.
    const bool opened = openBackend();
    std::lock_guard lock(mLock);
    mOpen = opened;
    return mOpen;
}

void AudioDevice::close() {
    {
        std::lock_guard lock(mLock);
        if (!mOpen) return;
        // Dropped before the backend stops, so createVoice and openStream refuse from here on and
        // nothing new appears before the mixer is cleared.
        mOpen = false;
    }
    // The SDL callback takes the lock: the backend stops without it held.
    closeBackend();
    std::lock_guard lock(mLock);
    mMixer->clear();
}

bool AudioDevice::isOpen() const {
    std::lock_guard lock(mLock);
    return mOpen;
}

AudioVoiceId AudioDevice::createVoice(const AudioFormat& format, uint32_t bytes) {
    // mOpen is read under the same lock as the creation, so a close cannot slip in between.
    return locked([&](AudioMixer& m) { return mOpen ? m.createVoice(format, bytes) : 0; });
}

void AudioDevice::destroyVoice(AudioVoiceId id) {
    locked([&](AudioMixer& m) { m.destroyVoice(id); });
}

uint32_t AudioDevice::writeVoice(AudioVoiceId id, uint32_t offset, const void* data, uint32_t count) {
    return locked([&](AudioMixer& m) { return m.writeVoice(id, offset, data, count); });
}

uint32_t AudioDevice::readVoice(AudioVoiceId id, uint32_t offset, void* data, uint32_t count) {
    // No catch-up is needed: playing moves positions but never changes the buffer's bytes.
    std::lock_guard lock(mLock);
    return mMixer->readVoice(id, offset, data, count);
}

bool AudioDevice::playVoice(AudioVoiceId id, bool loop) {
    return locked([&](AudioMixer& m) { return m.playVoice(id, loop); });
}

void AudioDevice::stopVoice(AudioVoiceId id) {
    locked([&](AudioMixer& m) { m.stopVoice(id); });
}

void AudioDevice::setVoicePosition(AudioVoiceId id, uint32_t byteOffset) {
    locked([&](AudioMixer& m) { m.setVoicePosition(id, byteOffset); });
}

void AudioDevice::setVoiceVolume(AudioVoiceId id, int32_t centibels) {
    locked([&](AudioMixer& m) { m.setVoiceVolume(id, centibels); });
}

void AudioDevice::setVoicePan(AudioVoiceId id, int32_t pan) {
    locked([&](AudioMixer& m) { m.setVoicePan(id, pan); });
}

void AudioDevice::setVoiceFrequency(AudioVoiceId id, uint32_t rate) {
    locked([&](AudioMixer& m) { m.setVoiceFrequency(id, rate); });
}

AudioVoiceStatus AudioDevice::voiceStatus(AudioVoiceId id) {
    // aheadFrames is asked under the same lock, so both reported positions belong to one moment.
    return locked([&](AudioMixer& m) { return m.voiceStatus(id, aheadFrames()); });
}

AudioStreamId AudioDevice::openStream(uint32_t rate, AudioPullFn pull) {
    return locked([&](AudioMixer& m) { return mOpen ? m.openStream(rate, std::move(pull)) : 0; });
}

void AudioDevice::closeStream(AudioStreamId id) {
    locked([&](AudioMixer& m) { m.closeStream(id); });
}

size_t AudioDevice::pushStream(AudioStreamId id, const int16_t* frames, size_t count) {
    return locked([&](AudioMixer& m) { return m.pushStream(id, frames, count); });
}

void AudioDevice::setStreamVolume(AudioStreamId id, int32_t centibels) {
    locked([&](AudioMixer& m) { m.setStreamVolume(id, centibels); });
}

AudioStreamStatus AudioDevice::streamStatus(AudioStreamId id) {
    return locked([&](AudioMixer& m) { return m.streamStatus(id); });
}

namespace {

struct Current {
    AudioBackend backend = AudioBackend::Null;
    std::unique_ptr<AudioDevice> device;
};

// Built on first use, so audio() has a device before any backend is selected.
Current& current() {
    static Current c{AudioBackend::Null, createNullAudio()};
    return c;
}

} // namespace

AudioDevice& audio() {
    return *current().device;
}

AudioBackend currentAudioBackend() {
    return current().backend;
}

// Replacing the device destroys the old one, so references from audio() and ids taken earlier must
// not be used afterwards. It is closed first because closeBackend is virtual and out of reach once
// the base destructor runs.
void selectAudioBackend(AudioBackend backend) {
    Current& c = current();
    c.device->close();
    c.device = backend == AudioBackend::Sdl ? createSdlAudio() : createNullAudio();
    c.backend = backend;
}

bool openAudioOrSilence() {
    if (audio().open()) return true;
    selectAudioBackend(AudioBackend::Null);
    audio().open();
    return false;
}

} // namespace platform
