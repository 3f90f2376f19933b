#include "engine/sound_channels.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "engine/debug_log.h"
#include "engine/digi.h"
#include "platform/audio_device.h"

int32_t gMasterVolume = 0;
xcSoundChannels gSoundChannels;

namespace {

// Never destroyed: the media list deletes its WAV items after the other statics have gone.
std::vector<xcDigi*>& registered() {
    static auto* items = new std::vector<xcDigi*>();
    return *items;
}

// At exit, before the device it was taken from is destroyed: every sound stops and lets its voice
// go, and the channels forget the device.
void releaseAtExit() {
    for (xcDigi* item : registered()) item->xClose();
    gSoundChannels.pDevice = nullptr;
    gSoundChannels.bReady = false;
}

// The output device, or the silent one when this machine has none.
platform::AudioDevice* takeDevice() {
    if (!platform::audio().isOpen() && !platform::openAudioOrSilence())
        xDebugLog(0, "No sound device: the game runs silent\n");
    // Registered after the device's first use, so it runs before the device's own end.
    static const bool releasing = std::atexit(releaseAtExit) == 0;
    (void)releasing;
    return platform::audio().isOpen() ? &platform::audio() : nullptr;
}

} // namespace

int16_t xcSoundChannels::xOpen() {
    if (!pDevice) pDevice = takeDevice();
    if (!pDevice) return xk_SOUND_NO_DEVICE;
    bReady = true;
    return 0;
}

void xcSoundChannels::xClose() {
    if (!bReady) return;
    for (int16_t i = 0; i < xk_SOUND_CHANNELS; ++i)
        if (bBusy[i] && pChannelItem[i]) pChannelItem[i]->xStop();
    for (xcDigi* item : registered())
        if (item->bPreload) item->xClose();
    pDevice = nullptr;
}

int16_t xcSoundChannels::xOpenAndStart() {
    pDevice = takeDevice();
    if (!pDevice) return xk_SOUND_NO_DEVICE;
    bReady = true;
    for (xcDigi* item : registered())
        if (item->bPreload) item->xOpen();
    return 0;
}

void xcSoundChannels::xUpdate() {
    if (nPlayingCount <= 0) return;
    const int16_t limit = std::min(nChannelLimit, xk_SOUND_CHANNELS);
    for (int16_t i = 0; i < limit; ++i)
        if (bBusy[i] && pChannelItem[i]) pChannelItem[i]->xService();
}

int16_t xcSoundChannels::xAddChannel(xcDigi* item) {
    const int16_t limit = std::min(nChannelLimit, xk_SOUND_CHANNELS);
    for (int16_t i = 0; i < limit; ++i) {
        if (bBusy[i]) continue;
        bBusy[i] = true;
        pChannelItem[i] = item;
        return i;
    }
    return -1;
}

void xcSoundChannels::xFreeChannel(int16_t index) {
    if (index < 0 || index >= xk_SOUND_CHANNELS) return;
    bBusy[index] = false;
    pChannelItem[index] = nullptr;
}

void xcSoundChannels::xRegister(xcDigi* item) {
    std::vector<xcDigi*>& items = registered();
    if (std::find(items.begin(), items.end(), item) == items.end()) items.push_back(item);
}

void xcSoundChannels::xUnregister(xcDigi* item) {
    std::vector<xcDigi*>& items = registered();
    items.erase(std::remove(items.begin(), items.end(), item), items.end());
}
