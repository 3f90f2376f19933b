/*
 * Chooses and plays the sound of an army for an event kind. A hero takes its sounds from its
 * class, any other army from its type; both go through pick, which finds the slot, draws a variant
 * and builds the file name. The choice is then loaded into the slot's media item and played.
 */
#include "world/army_sound.h"

#include <cstdio>
#include <cstring>

#include "engine/debug_log.h"
#include "engine/digi.h"
#include "platform/clock.h"
#include "world/file_folders.h"
#include "world/file_record_io.h"
#include "world/game_state.h"
#include "world/sound_effects.h"

namespace {

constexpr int16_t kFirstSoundMedia = 30;
constexpr int16_t kArmySoundEffect = 9;

// Show-only randomness of this machine (a linear congruential generator seeded from the clock).
uint32_t showRandom(uint32_t range) {
    // Seeded once, on the first call; the set low bit keeps the seed from being zero.
    static uint32_t state = platform::msClock() | 1u;
    state = state * 1664525u + 1013904223u;
    // The high half is used because the low bits of such a generator repeat after short periods.
    // The range must not be 0.
    return (state >> 16) % range;
}

template <std::size_t Slots, std::size_t N>
bool pick(const uint8_t (&kinds)[Slots], const uint8_t (&variants)[Slots], const char (&file)[N],
          uint8_t kind, int32_t fileKind, ArmySoundChoice* out) {
    for (std::size_t k = 0; k < Slots; ++k) {
        if (kinds[k] != kind) continue;
        // The first slot of the kind decides, even if a later one has variants; leaving here also
        // keeps 0 out of showRandom.
        if (variants[k] == 0) return false;
        out->nMediaId = static_cast<int16_t>(kFirstSoundMedia + k);
        out->nFileKind = fileKind;
        out->nSlot = static_cast<int16_t>(k);
        // File "ORC", slot 1 and variant 0 give "ORC10" on media item 31.
        std::snprintf(out->szName, sizeof out->szName, "%s%d%u", FieldText(file).c_str(), int(k),
                      unsigned(showRandom(variants[k])));
        return true;
    }
    return false;
}

// The slot's media item takes the chosen file and plays it as effect 9, unless it plays already.
void playChosenSound(const ArmySoundChoice& choice) {
    xDebugLog(2, "Army sound %s (media %d, effect %d, %d)\n", choice.szName, choice.nMediaId,
              kArmySoundEffect, choice.nSlot);
    xcDigi* item = gSoundEffectSources.findItem ? gSoundEffectSources.findItem(choice.nMediaId) : nullptr;
    // A sound still playing is not cut off; the new request is dropped.
    if (!item || item->bPlaying) return;
    if (std::strcmp(item->szName, choice.szName) != 0 ||
        item->nLocation != static_cast<uint32_t>(choice.nFileKind)) {
        item->xClose(); // the next play opens the new file
        std::snprintf(item->szName, sizeof item->szName, "%s", choice.szName);
        item->nLocation = static_cast<uint32_t>(choice.nFileKind);
    }
    playGameSoundEffect(kArmySoundEffect, choice.nSlot);
}

} // namespace

bool chooseArmySound(int16_t army, uint8_t kind, ArmySoundChoice* out) {
    if (!out || army < 1 || army >= kMaxArmies || !armyInUse(g.Army[army])) return false;
    const ArmyRec& a = g.Army[army];
    const unsigned side = armySide(a);
    if (armySlot(a) != kHeroSlot) {
        if (side >= unsigned(kSides) || armySlot(a) >= unsigned(kArmyTypeSlots)) return false;
        const ArmyTypeRec& type = g.ArmyType[side][armySlot(a)];
        return pick(type.nSoundEvent, type.nSoundVariants, type.szFile, kind, FILE_KIND_ARMY, out);
    }
    // Hero classes are looked up for playing sides only, whereas army types are accepted for any
    // side below kSides.
    if (side >= unsigned(kPlayingSides) || armyHeroIndex(a) >= unsigned(kMaxHeroes)) return false;
    const HeroClassRec& cls = g.HeroClass[side][heroClass(g.Hero[armyHeroIndex(a)])];
    return pick(cls.nSoundEvent, cls.nSoundVariants, cls.szFile, kind, FILE_KIND_HERO, out);
}

void playArmySound(int16_t army, uint8_t kind) {
    ArmySoundChoice choice;
    if (chooseArmySound(army, kind, &choice)) playChosenSound(choice);
}
