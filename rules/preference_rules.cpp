/*
 * Puts the preferences into effect: the volumes, the map switches, the music and the speed that a
 * network game shares. applyPreferences does the local part first and stops there on a guest,
 * whose speed comes through msgSpeedSettings instead. The host goes on to shareSpeedSettings,
 * which sends nothing unless this is player 0 of a game with more than one.
 */
#include "rules/preference_rules.h"

#include <algorithm>

#include "engine/control_calls.h"
#include "engine/sound_channels.h"
#include "mapscreen/main_screen.h"
#include "mapscreen/map_render.h"
#include "rules/combat_options.h"
#include "rules/message_senders.h"
#include "rules/movement.h"
#include "world/game_messages.h"
#include "world/game_state.h"
#include "world/music.h"
#include "world/preferences.h"

uint32_t gCdVolume = 32768;
void (*gPfnVolumesChanged)() = nullptr;

void applyMapSwitches(const PrefsRec& p) {
    gEdgeScrollPref = p.bEdgeScroll ? 1 : 0;
    gWaterAnimation = p.bMapOption != 0;
}

void applyStoredPreferences() {
    applyPreferences(&gPrefs);
    // The game's own switch changes only where the game may change: here, in loading and set-up.
    g.bNoMoveAnim = 0;
}

void applyPreferences(const PrefsRec* p) {
    if (!p) return;
    applyMapSwitches(*p);
    // A stored step past the table's end takes the last entry, so the index stays below
    // kPrefVolumeSteps.
    gMasterVolume = kSoundVolumeTable[std::min<int>(p->nVolumeB, kPrefVolumeSteps - 1)];
    gCdVolume = kCdVolumeTable[std::min<int>(p->nVolumeA, kPrefVolumeSteps - 1)];
    if (gPfnVolumesChanged) gPfnVolumesChanged();
    if (gMainScreenOpen) {
        if (p->byFlags & kPrefMusic)
            playMusic(1, -1, false);
        else
            stopMusic();
    }
    if (xGetNetPlayerIndex() != 0) return;
    setMoveSpeed(prefSpeed(*p));
    shareSpeedSettings();
}

void shareSpeedSettings() {
    if (xGetNetPlayerIndex() != 0 || xGetNetPlayerCount() <= 1) return;
    SpeedSettingsMsg msg{};
    msg.nSpeed = prefSpeed(gPrefs);
    msg.byPref6 = gPrefs.bPacedAiTurns;
    gCombatOptions.toSpeedSettings(msg);
    postSpeedSettings(msg);
}

void msgSpeedSettings(const SpeedSettingsMsg& msg) {
    // The mask keeps the speed in 0 to 3 whatever number arrives: 5 becomes 1.
    const int speed = msg.nSpeed & 3;
    setPrefSpeed(gPrefs, speed);
    gPrefs.bPacedAiTurns = msg.byPref6 ? 1 : 0;
    setMoveSpeed(static_cast<int16_t>(speed));
    g.bNoMoveAnim = 0;
    gCombatOptions.fromSpeedSettings(msg);
}
