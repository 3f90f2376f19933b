#pragma once
// Diplomacy between the playing sides: proposals, the state of each pair (changed both ways
// together), declarations of war, and the diplomacy turn at each side's start of turn that makes the
// proposals take effect.

#include <cstdint>

inline constexpr int kDiplomacyRows = 7; // the other sides of eight
inline constexpr int kHatredLevels = 9;

#pragma pack(push, 1)
struct DiplomacyRowRec {
    uint16_t nSide;
    uint16_t nHatred;
    uint16_t nLevel;  // 0-8, the variant of the hatred texts
    uint16_t nColour; // the level's text colour
};
struct DiplomacyRowsRec {
    uint16_t nSide;
    uint16_t nCount;
    DiplomacyRowRec Row[kDiplomacyRows];
};
#pragma pack(pop)
static_assert(sizeof(DiplomacyRowsRec) == 4 + 8 * kDiplomacyRows);

// The hatred level (0-8) of a hatred value and the colour it is shown in.
uint16_t hatredLevel(uint16_t hatred);
uint16_t hatredColour(uint16_t level);

// The other sides in play, in side order, sorted by hatred, least first (equal hatred keeps side
// order). Direction 1 takes how much each hates `side`, any other how much `side` hates each.
DiplomacyRowsRec buildDiplomacyRows(uint16_t side, uint16_t direction);

void msgDiplomacyProposal(int16_t from, int16_t to, uint8_t state);
void msgDiplomacyState(uint16_t from, uint16_t to, uint16_t state, uint16_t announce);
void msgDeclareWar(uint16_t side, uint16_t other);

// War at once: the declaration and the state both ways, announced once.
void declareWar(int16_t side, int16_t other);

// The side's proposals that take effect at its start of turn: a worse one alone, a better one when
// the other side proposes an improvement too (then the less friendly of the two).
void diplomacyTurnStart(int16_t side);

// Whether a received change of state may act for its sender: the announcing row is its maker's own,
// the other row comes with it from the other side of the pair, and a better state must be one both
// sides proposed. Null when it may; else why not.
const char* diplomacyStateFault(uint16_t from, uint16_t to, uint16_t state, uint16_t announce, bool playsFrom,
                                bool playsTo);
