#include "platform/audio_device.h"

#include <algorithm>

#include "platform/audio_mixer.h"

namespace platform {

AudioDevice::AudioDevice() : mMixer(std::make_unique<AudioMixer>()) {}
AudioDevice::~AudioDevice() = default;

bool AudioDevice::open() {
    std::lock_guard lock(mLock);
    if (!mOpen) mOpen = openBackend();
    return mOpen;
}

void AudioDevice::close() {
    {
        std::lock_guard lock(mLock);
        if (!mOpen) return;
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
    std::lock_guard lock(mLock);
    if (!mOpen) return 0;
    catchUp();
    return mMixer->createVoice(format, bytes);
}

void AudioDevice::destroyVoice(AudioVoiceId id) {
    std::lock_guard lock(mLock);
    catchUp();
    mMixer->destroyVoice(id);
}

uint32_t AudioDevice::writeVoice(AudioVoiceId id, uint32_t offset, const void* data, uint32_t count) {
    std::lock_guard lock(mLock);
    catchUp();
    return mMixer->writeVoice(id, offset, data, count);
}

uint32_t AudioDevice::readVoice(AudioVoiceId id, uint32_t offset, void* data, uint32_t count) {
    std::lock_guard lock(mLock);
    return mMixer->readVoice(id, offset, data, count);
}

bool AudioDevice::playVoice(AudioVoiceId id, bool loop) {
    std::lock_guard lock(mLock);
    catchUp();
    return mMixer->playVoice(id, loop);
}

void AudioDevice::stopVoice(AudioVoiceId id) {
    std::lock_guard lock(mLock);
    catchUp();
    mMixer->stopVoice(id);
}

void AudioDevice::setVoicePosition(AudioVoiceId id, uint32_t byteOffset) {
    std::lock_guard lock(mLock);
    catchUp();
    mMixer->setVoicePosition(id, byteOffset);
}

void AudioDevice::setVoiceVolume(AudioVoiceId id, int32_t centibels) {
    std::lock_guard lock(mLock);
    catchUp();
    mMixer->setVoiceVolume(id, centibels);
}

void AudioDevice::setVoicePan(AudioVoiceId id, int32_t pan) {
    std::lock_guard lock(mLock);
    catchUp();
    mMixer->setVoicePan(id, pan);
}

void AudioDevice::setVoiceFrequency(AudioVoiceId id, uint32_t rate) {
    std::lock_guard lock(mLock);
    catchUp();
    mMixer->setVoiceFrequency(id, rate);
}

AudioVoiceStatus AudioDevice::voiceStatus(AudioVoiceId id) {
    std::lock_guard lock(mLock);
    catchUp();
    return mMixer->voiceStatus(id, aheadFrames());
}

AudioStreamId AudioDevice::openStream(uint32_t rate, AudioPullFn pull) {
    std::lock_guard lock(mLock);
    if (!mOpen) return 0;
    catchUp();
    return mMixer->openStream(rate, std::move(pull));
}

void AudioDevice::closeStream(AudioStreamId id) {
    std::lock_guard lock(mLock);
    catchUp();
    mMixer->closeStream(id);
}

size_t AudioDevice::pushStream(AudioStreamId id, const int16_t* frames, size_t count) {
    std::lock_guard lock(mLock);
    catchUp();
    return mMixer->pushStream(id, frames, count);
}

void AudioDevice::setStreamVolume(AudioStreamId id, int32_t centibels) {
    std::lock_guard lock(mLock);
    catchUp();
    mMixer->setStreamVolume(id, centibels);
}

AudioStreamStatus AudioDevice::streamStatus(AudioStreamId id) {
    std::lock_guard lock(mLock);
    catchUp();
    return mMixer->streamStatus(id);
}

namespace {

struct Current {
    AudioBackend backend = AudioBackend::Null;
    std::unique_ptr<AudioDevice> device;
};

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
