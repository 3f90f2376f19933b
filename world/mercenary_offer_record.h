// A side's mercenary offer of a turn: the band, the city it comes to and its price.
#pragma once
#include <cstddef>
#include <cstdint>

#pragma pack(push, 1)
struct MercenaryOfferRec {
    uint16_t nSide;
    uint16_t nCity;
    uint16_t nType;  // special slot 12-14
    uint16_t nCount; // 1-8
    uint16_t nPrice; // 0 free
};
#pragma pack(pop)
static_assert(sizeof(MercenaryOfferRec) == 10);
static_assert(offsetof(MercenaryOfferRec, nPrice) == 8);
