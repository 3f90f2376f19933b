#pragma once
// This machine's own settings, kept in DATA\PREF.DAT (14 bytes, the record as it stands): sound
// groups, music, videos, game speed, two volumes, the mini-map and event-log filters and a few
// display switches.

#include <cstddef>
#include <cstdint>

#pragma pack(push, 1)
struct PrefsRec {
    uint8_t byFlags; // bits 0-5 the switches below, bits 6-7 the game speed 0-3
    uint8_t byReserved;
    uint16_t nVolumeA;      // music (CD audio) volume index 0-15
    uint16_t nVolumeB;      // sound-effect volume index 0-15
    uint8_t bPacedAiTurns;  // computer turns of a network game move at a steady pace
    uint8_t bEdgeScroll;    // the map scrolls at the screen's edges
    uint8_t byMapFilter[3]; // the mini-map's display switches
    uint8_t byLogFilter[2]; // the event log's filters
    uint8_t bMapOption;     // the map view's drawing switch
};
#pragma pack(pop)
static_assert(sizeof(PrefsRec) == 14);
static_assert(offsetof(PrefsRec, nVolumeA) == 2 && offsetof(PrefsRec, nVolumeB) == 4);
static_assert(offsetof(PrefsRec, bPacedAiTurns) == 6 && offsetof(PrefsRec, byMapFilter) == 8);
static_assert(offsetof(PrefsRec, byLogFilter) == 11 && offsetof(PrefsRec, bMapOption) == 13);

enum : uint8_t {
    kPrefSecondMusic = 0x01,
    kPrefMusic = 0x02,
    kPrefVideos = 0x04,
    kPrefSoundA = 0x08,
    kPrefMoveSounds = 0x10,
    kPrefSoundB = 0x20,
};
inline constexpr int kPrefVolumeSteps = 16;

inline uint8_t prefSpeed(const PrefsRec& p) {
    return static_cast<uint8_t>(p.byFlags >> 6);
}
inline void setPrefSpeed(PrefsRec& p, int speed) {
    p.byFlags = static_cast<uint8_t>((p.byFlags & 0x3F) | ((speed & 3) << 6));
}

extern PrefsRec gPrefs;
extern PrefsRec gPrefsBackup; // what the preferences window opened with

// Switches 0-5 on, speed 2 (byte 0 is 191), volumes 6 and 9, every other byte 1.
PrefsRec defaultPreferences();

// The volume tables by index: the CD-audio volume (0-65535) and the sound master volume in
// hundredths of a decibel.
extern const uint16_t kCdVolumeTable[kPrefVolumeSteps];
extern const int16_t kSoundVolumeTable[kPrefVolumeSteps];

// DATA\PREF.DAT, then the apply service of the scenario loader. A missing or short file gives the
// defaults; volume indexes of a damaged file are clamped to 0-15.
void loadPreferences();
// False when the file cannot be written (the old one is kept).
bool savePreferences();
