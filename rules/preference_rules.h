#pragma once
// What the preferences change: the volumes, the music, the movement animation, and, from the host
// of a network game, the game speed and combat display options every machine takes.

#include <cstdint>

struct PrefsRec;
struct SpeedSettingsMsg;

// The CD-audio volume the preferences set (0-65535; the sounds' master volume is gMasterVolume of
// the sound channels). The players read them; the hook, when set, hands them on at once.
extern uint32_t gCdVolume;
extern void (*gPfnVolumesChanged)();

// The volumes from the tables and the map switches; with the main screen open the music starts or stops by
// its switch; on the host or a single machine the movement animation follows the game speed, which is shared.
void applyPreferences(const PrefsRec* p);
// The map's edge scrolling and drawing switch follow the preferences.
void applyMapSwitches(const PrefsRec& p);
// At start-up and after a scenario or a saved game loads: the stored preferences, and the movement
// animation switched on.
void applyStoredPreferences();
// The host of a network game sends its speed, paced flag and combat display options to all.
void shareSpeedSettings();
// MSG_SPEED_SETTINGS, from the host only: the speed (0-3) and the paced flag into this machine's
// preferences, the movement animation switched on at that speed, and the combat display options.
void msgSpeedSettings(const SpeedSettingsMsg& msg);
