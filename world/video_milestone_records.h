#pragma once
// Narrator video milestones: per side, what it had at its previous check (saved inside g).

#include <cstddef>
#include <cstdint>

#pragma pack(push, 1)
struct VideoMilestoneRec {
    uint8_t bCityShare[7]; // entry k-1: the side has owned k/16 of the standing cities
    uint8_t byReserved7;
    uint16_t nCities;
    uint16_t nHeroes;
    int32_t nGold;
    uint16_t nEnemies;
    uint8_t byReserved18[2];
};
#pragma pack(pop)

static_assert(sizeof(VideoMilestoneRec) == 20);
static_assert(offsetof(VideoMilestoneRec, nCities) == 8);
static_assert(offsetof(VideoMilestoneRec, nGold) == 12);
static_assert(offsetof(VideoMilestoneRec, nEnemies) == 16);
