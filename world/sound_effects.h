#pragma once
// The game's 21 sound effects: the media item each one plays, its volume offset and pan, and the
// preference switch that lets it; and the movement sound of a stack.

#include <cstdint>

class xcDigi;

// Media id of the movement sound playing, 0 none.
extern int32_t gMoveSound;

// Where the effects find their switches and their sounds; tests put their own here.
struct SoundEffectSources {
    uint8_t (*preferenceFlags)();         // PrefsRec.byFlags: bits 3, 4, 5 gate the effects
    xcDigi* (*findItem)(int32_t mediaId); // the WAV media item of an id, or null
};
extern SoundEffectSources gSoundEffectSources;
// Back to the defaults: this machine's preference switches and findSoundItem.
void resetSoundEffectSources();

// Plays effect `id` (0-20; others nothing) with its argument: effect 9 the army sound slot 0-3,
// effect 11 the army that moves.
void playGameSoundEffect(int16_t id, int16_t arg);
// Stops effect 0, 10 or 11 when it plays; other ids nothing.
void stopGameSoundEffect(int16_t id);

// The movement-sound kind of an army (0 none, 1-9): 5 aboard; a hero's class kind, 9 when its
// side's selected stack flies or 5 when a member of it is aboard; else its army type's kind.
int16_t movementSoundKind(int16_t army);
