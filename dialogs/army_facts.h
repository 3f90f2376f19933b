#pragma once
// What the army windows show of an army beside its numbers: the move kind and its picture or name,
// the terrain bonus and the first special ability, from the army's type or, for a hero, its class
// and its own entries.

#include <cstddef>
#include <cstdint>

#include "world/bonus_record.h"

struct ArmyRec;
struct HeroRec;

inline constexpr int16_t kNoMoveKindPicture = 0;
inline constexpr int16_t kFirstMoveKindPicture = 55; // kinds 1-4: pictures 55-58

// The picture of a move kind 1-4; 0 for kind 0 or any other value.
int16_t moveKindPicture(int kind);
// Kind 0 text group 7, 1-3 the terrain set's names, 4 text group 8; "" for another value.
const char* moveKindName(int kind);
// A hero's kind: 4 when it flies, else its class's, raised to 3 from 0-2 when `withMoveBonus` and the
// hero has the move bonus.
uint8_t heroMoveKind(const HeroRec& hero, uint8_t classKind, bool withMoveBonus);

// The army's kind as the stack dialog shows it (no move bonus) or the popups (with it).
uint8_t armyMoveKind(const ArmyRec& army, bool withMoveBonus);
// The type's ability, or a hero's first own entry.
BonusRec armyFirstAbility(const ArmyRec& army);
// The terrain bonus of the army's type or hero class, worded.
void armyTerrainBonusText(const ArmyRec& army, char* text, size_t size);
// A bounded copy of a fixed-size name field that may lack its terminator.
void copyName(char* out, size_t size, const char* field, size_t fieldSize);
