#pragma once
// The search of a ruin by a hero: the guardian's fight and the prize are drawn into the search
// record, which goes to the host; the host draws the result itself (the searching machine's draw
// is only what it asks for) and broadcasts it, and every machine applies it.

#include <cstddef>
#include <cstdint>

#include "world/bonus_record.h"

struct MsgIn;

#pragma pack(push, 1)
struct RuinSearchRec { // the payload of the search request and of its broadcast
    uint16_t nRuin;
    uint16_t nHeroArmy;
    uint16_t nHero;
    uint8_t bLost;
    uint8_t byReserved;
    uint16_t nPrize;
    uint16_t nArg;    // item (prize 3), ally type slot (4), the ruin's prize argument (2)
    uint16_t nAmount; // gold (1), mana (2), armies (4), the Sage's gem (6)
    char szPrize[10]; // prize 5: the unusual prize's name
    BonusRec Bonus;   // prize 5: its ability
};
#pragma pack(pop)
static_assert(sizeof(RuinSearchRec) == 40);
static_assert(offsetof(RuinSearchRec, bLost) == 6 && offsetof(RuinSearchRec, nPrize) == 8);
static_assert(offsetof(RuinSearchRec, szPrize) == 14 && offsetof(RuinSearchRec, Bonus) == 24);

extern RuinSearchRec gRuinSearch; // this machine's last draw

// The chance in 100 to beat the guardian: 100 without one, else (hero - guardian + armies) x 5 plus
// 100 before turn 5 and 85 from then on.
int ruinSearchChance(int heroStrength, int guardianStrength, int armiesOnCell, int turn, bool guarded);

// Draws the current side's search of the ruin with its selected stack's hero; always true.
bool rollRuinSearch(uint16_t ruin);
// The computer player's search with the side's selected stack.
void aiSearchRuin(uint16_t ruin);

// The host's check of a search request: the sender's hero stands on the unexplored ruin with moves
// left; the host then draws the result and rewrites the request with it. Null when accepted.
const char* acceptRuinSearchRequest(MsgIn& in);
void forgetRuinSearchClaims();

// Handler of the broadcast on every machine: the hero dies, or the ruin is explored and the prize
// given; the story is told where the search window shows this ruin.
void msgRuinSearch(const RuinSearchRec& rec);
