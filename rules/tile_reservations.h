#pragma once
// The host's reservations of map cells: kind 1 for the cell a step was decided onto in the current
// movement tick, kind 2 for the cells of an attack target until the attack's result. A reserved
// cell makes other stacks wait and other attacks on it be refused.

#include <cstddef>
#include <cstdint>

inline constexpr int kTileReservations = 40;
inline constexpr uint16_t kReserveStep = 1;
inline constexpr uint16_t kReserveAttack = 2;

#pragma pack(push, 1)
struct TileReservationRec {
    uint16_t nKind; // 0 free
    uint16_t nX;    // 0xFFFF free
    uint16_t nY;
};
#pragma pack(pop)
static_assert(sizeof(TileReservationRec) == 6);

extern TileReservationRec gTileReservation[kTileReservations];

void clearTileReservations(); // every entry free
void clearStepReservations(); // every kind-1 entry free
// Into the first free entry; nothing when all 40 are in use.
void reserveTile(int16_t x, int16_t y, uint16_t kind);
// Nothing and false when any of the cells is reserved already; else each into a free entry, true.
bool reserveTiles(int16_t n, const int16_t* xs, const int16_t* ys, uint16_t kind);
// The kind of the first entry holding the cell, 0 none.
uint16_t getTileReservation(int16_t x, int16_t y);
void releaseTile(int16_t x, int16_t y);
void releaseTiles(int16_t n, const int16_t* xs, const int16_t* ys);
