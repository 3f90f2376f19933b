// The digital sound's device and its table of playing channels (`gSoundChannels`), with the sound
// settings: the channel limit, the master volume and the swap-stereo switch.
#pragma once
#include <cstdint>

namespace platform {
class AudioDevice;
}
class xcDigi;

constexpr int16_t xk_SOUND_CHANNELS = 8;
constexpr int16_t xk_SOUND_NO_DEVICE = 32;

// The master volume of sounds in hundredths of a decibel, 0 = full; set by the preferences.
extern int32_t gMasterVolume;

class xcSoundChannels {
public:
    // Opens the device (0, or 32 when there is none at all); a machine without a sound device runs
    // on the silent one, with one line in the log.
    int16_t xOpen();
    // Before a video: stops every channel, closes the WAV items marked preload and lets the device
    // go. Ready stays set; no sound starts until xOpenAndStart.
    void xClose();
    // After a video: takes the device again and reopens the WAV items marked preload. 0 or 32.
    int16_t xOpenAndStart();
    // Every engine tick: services the busy channels.
    void xUpdate();
    int16_t xAddChannel(xcDigi* item); // the first free slot below the limit, or -1
    void xFreeChannel(int16_t index);

    // The WAV items that exist, for closing and reopening the preloaded ones around a video, and for
    // letting every voice go at the program's exit before the device is destroyed. The record of
    // them lives to the very end, so items deleted during the exit may still leave it.
    void xRegister(xcDigi* item);
    void xUnregister(xcDigi* item);

    platform::AudioDevice* pDevice = nullptr; // null until opened and while closed around a video
    bool bReady = false;                      // opened at least once
    int16_t nPlayingCount = 0;
    bool bBusy[xk_SOUND_CHANNELS] = {};
    xcDigi* pChannelItem[xk_SOUND_CHANNELS] = {};

    int16_t nChannelLimit = 4; // at most four sounds at once
    bool bSwapStereo = false;  // negates every pan
};

extern xcSoundChannels gSoundChannels;
