#pragma once
// Report entries kept in g: the vectored arrivals of a turn and the attack reports.

#include <cstddef>
#include <cstdint>

inline constexpr int kMaxArrivals = 100;
inline constexpr int kMaxEvents = 80;

enum ArrivalKind : uint8_t { ARRIVAL_PRODUCED = 0, ARRIVAL_VECTORED_IN = 1, ARRIVAL_VECTORED_OUT = 2 };

#pragma pack(push, 1)
struct ArrivalRec {
    uint8_t nCity; // where the army arrived or was produced
    uint8_t nKind; // ArrivalKind
    uint8_t nSlot; // army type slot
    int8_t nOther; // kind 1: origin city; kind 2: target city; kind 0: 0
};

struct EventRec {
    uint8_t bUsed;
    uint8_t bResult;       // 1 the attack failed
    uint8_t bHeroLost;     // a defending hero fell
    uint8_t bHero;         // the attacking stack held a hero
    uint8_t nOther;        // attacking side
    uint8_t nSide;         // defending side, the report's owner
    uint16_t nArmyType[8]; // slot, or 16 + picture for a hero; 0xFFFF none
    int16_t nX;
    int16_t nY;
    uint16_t nArmiesLost;
    uint16_t nHeroesLost;
    uint16_t nCountC;
    uint16_t nCountD;
    char szName[16];
};

struct EventFilterRec {
    uint8_t byFilter; // bit 0 failed attacks, 1 won attacks, 2 attacks with heroes; default 7
    uint8_t bNew;
    uint16_t nCount;
    uint16_t nCurrent;
};
#pragma pack(pop)

static_assert(sizeof(ArrivalRec) == 4);
static_assert(sizeof(EventRec) == 50);
static_assert(offsetof(EventRec, nSide) == 5);
static_assert(offsetof(EventRec, nArmyType) == 6);
static_assert(offsetof(EventRec, nX) == 22);
static_assert(offsetof(EventRec, nY) == 24);
static_assert(offsetof(EventRec, nArmiesLost) == 26);
static_assert(offsetof(EventRec, nHeroesLost) == 28);
static_assert(offsetof(EventRec, nCountC) == 30);
static_assert(offsetof(EventRec, nCountD) == 32);
static_assert(offsetof(EventRec, szName) == 34);
static_assert(sizeof(EventFilterRec) == 6);
static_assert(offsetof(EventFilterRec, nCount) == 2);
static_assert(offsetof(EventFilterRec, nCurrent) == 4);
