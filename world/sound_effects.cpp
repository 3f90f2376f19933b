/*
 * Plays and stops sound effects from a fixed table: an id picks a row, the row's bit is tested
 * against the preference flags, and the media item found is played with the row's volume and pan.
 * Both lookups go through gSoundEffectSources, so swapping its pointers redirects them. The march
 * effect instead derives its media from the moving army and remembers it in gMoveSound, which the
 * matching stop call reads.
 */
#include "world/sound_effects.h"

#include <algorithm>

#include "engine/digi.h"
#include "world/game_state.h"
#include "world/preferences.h"
#include "world/selection.h"
#include "world/sound_items.h"

int32_t gMoveSound = 0;

namespace {

// This machine's preferences (byte 191, every sound group on, until they are read).
uint8_t defaultPreferenceFlags() {
    return gPrefs.byFlags;
}

// These are bit positions for the shift in allowed(), not masks.
constexpr uint8_t kGroupA = 3, kMovement = 4, kGroupB = 5;
constexpr int16_t kArmySoundEffect = 9, kMarchEffect = 11, kBoardEffect = 12;
constexpr int32_t kArmySoundMedia = 30, kMoveSoundMedia = 34, kBoardMedia = 39;
constexpr int16_t kKindAboard = 5, kKindFlying = 9, kLastKind = 9;

struct EffectRow {
    uint8_t bit;
    int32_t media;
    int32_t volume;
    int32_t pan;
};

// The row index is the effect id. Row 9's media is replaced by the army slot's, and row 11's is
// not read because the march effect returns earlier.
constexpr EffectRow kEffects[21] = {
    {kGroupA, 23, -800, 0}, {kGroupA, 3, 0, 4000},   {kGroupA, 2, 0, -4000},  {kGroupA, 4, 0, -4000},
    {kGroupA, 5, 0, 4000},  {kGroupB, 26, 0, 0},     {kGroupB, 27, 0, 0},     {kGroupB, 28, 0, 0},
    {kGroupB, 29, 0, 0},    {kGroupB, 30, 0, 0},     {kGroupB, 34, 0, 0},     {kMovement, 0, 0, 0},
    {kMovement, 39, 0, 0},  {kGroupB, 24, 0, 0},     {kGroupB, 45, 0, 0},     {kGroupA, 46, 0, 4000},
    {kGroupA, 47, 0, 4000}, {kGroupA, 46, 0, -4000}, {kGroupA, 47, 0, -4000}, {kGroupB, 48, 0, 0},
    {kGroupB, 49, -800, 0},
};

// With no flag source everything is off. Flags of 8 have only bit 3 set, so they allow kGroupA
// alone.
bool allowed(uint8_t bit) {
    const uint8_t flags = gSoundEffectSources.preferenceFlags ? gSoundEffectSources.preferenceFlags() : 0;
    return (flags >> bit) & 1;
}

xcDigi* item(int32_t media) {
    return gSoundEffectSources.findItem ? gSoundEffectSources.findItem(media) : nullptr;
}

void stopIfPlaying(int32_t media) {
    if (xcDigi* d = item(media); d && d->bPlaying) d->xStop();
}

bool stackMemberAboard(const SelectionRec& sel) {
    const int count = std::min<int>(sel.nCount, kStackMembers);
    for (int i = 0; i < count; ++i) {
        const uint16_t a = sel.nArmy[i];
        if (a > 0 && a < kMaxArmies && armyAboard(g.Army[a])) return true;
    }
    return false;
}

} // namespace

SoundEffectSources gSoundEffectSources = {defaultPreferenceFlags, findSoundItem};

void resetSoundEffectSources() {
    gSoundEffectSources = {defaultPreferenceFlags, findSoundItem};
}

int16_t movementSoundKind(int16_t army) {
    if (army < 1 || army >= kMaxArmies || !armyInUse(g.Army[army])) return 0;
    const ArmyRec& a = g.Army[army];
    if (armyAboard(a)) return kKindAboard;
    const unsigned side = armySide(a);
    int kind = 0;
    if (armySlot(a) == kHeroSlot) {
        if (side >= unsigned(kPlayingSides) || armyHeroIndex(a) >= unsigned(kMaxHeroes)) return 0;
        kind = g.HeroClass[side][heroClass(g.Hero[armyHeroIndex(a)])].nMoveSound;
        const SelectionRec& sel = gSelection[side];
        // Flying mode is tested first, so a flying stack with a member aboard still gives 9. The
        // class's own kind stands only when neither test holds.
        if (sel.nMoveMode == 2)
            kind = kKindFlying;
        else if (stackMemberAboard(sel))
            kind = kKindAboard;
    } else {
        if (side >= unsigned(kSides) || armySlot(a) >= unsigned(kArmyTypeSlots)) return 0;
        kind = g.ArmyType[side][armySlot(a)].nMoveSound;
    }
    // A kind from an army or hero file beyond the nine movement sounds would play another effect.
    return static_cast<int16_t>(kind <= kLastKind ? kind : 0);
}

void playGameSoundEffect(int16_t id, int16_t arg) {
    if (id < 0 || id > 20) return;
    const EffectRow& row = kEffects[id];
    if (id == kMarchEffect) {
        // Cleared before any early return, so a march that makes no sound does not leave the
        // previous media id behind.
        gMoveSound = 0;
        if (!allowed(kMovement)) return;
        const int16_t kind = movementSoundKind(arg);
        if (kind <= 0) return;
        // Kind 5 gives 34 + 5 = 39, the same media as the boarding effect.
        if (xcDigi* d = item(kMoveSoundMedia + kind)) {
            d->xPlayPanned(0, 0);
            gMoveSound = kMoveSoundMedia + kind;
        }
        return;
    }
    if (!allowed(row.bit)) return;
    int32_t media = row.media;
    // The army sound slots are 0-3: media 34-39 belong to other sounds.
    if (id == kArmySoundEffect) media = kArmySoundMedia + std::clamp<int16_t>(arg, 0, 3);
    // Recorded as a movement sound, so stopping effect 11 also stops the boarding sound.
    if (id == kBoardEffect) gMoveSound = kBoardMedia;
    if (xcDigi* d = item(media)) d->xPlayPanned(row.volume, row.pan);
}

void stopGameSoundEffect(int16_t id) {
    if (id == 0 && allowed(kGroupA)) stopIfPlaying(kEffects[0].media);
    if (id == 10 && allowed(kGroupB)) stopIfPlaying(kEffects[10].media);
    if (id == kMarchEffect && allowed(kMovement)) {
        // The id must be used before it is cleared, as nothing else tells which movement sound was
        // started.
        stopIfPlaying(gMoveSound);
        gMoveSound = 0;
    }
}
