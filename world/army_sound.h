#pragma once
// The sound an army makes when its stack is selected.

#include <cstddef>
#include <cstdint>

struct ArmySoundChoice {
    int16_t nMediaId;  // 30 + the sound slot
    int32_t nFileKind; // army folder (2) or hero folder (4)
    int16_t nSlot;
    char szName[24]; // "%s%d%d": the type's or class's file, the slot, the variant
};

// Which sound the army has for the event kind: false when none of its slots has the kind or the
// slot has no variants. The variant is picked with the local generator kept for show, never the
// shared dice: a selection happens on one machine only.
bool chooseArmySound(int16_t army, uint8_t kind, ArmySoundChoice* out);
// Plays the chosen sound, when there is one.
void playArmySound(int16_t army, uint8_t kind);
