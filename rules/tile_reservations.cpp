/*
 * Keeps reservations in a fixed table that is scanned from the start each time. A nonzero kind
 * marks an entry as used; reserving fills the first free entry, and releasing goes by cell,
 * whatever the kind.
 */
#include "rules/tile_reservations.h"

TileReservationRec gTileReservation[kTileReservations];

namespace {

constexpr uint16_t kFree = 0xFFFF;

void freeEntry(TileReservationRec& r) {
    r = {0, kFree, kFree};
}

// The kind is tested too because a coordinate of -1 casts to 0xFFFF, the value free entries hold.
bool holds(const TileReservationRec& r, int16_t x, int16_t y) {
    return r.nKind != 0 && r.nX == static_cast<uint16_t>(x) && r.nY == static_cast<uint16_t>(y);
}

} // namespace

void clearTileReservations() {
    for (TileReservationRec& r : gTileReservation) freeEntry(r);
}

void clearStepReservations() {
    for (TileReservationRec& r : gTileReservation)
        if (r.nKind == kReserveStep) freeEntry(r);
}

void reserveTile(int16_t x, int16_t y, uint16_t kind) {
    for (TileReservationRec& r : gTileReservation)
        if (r.nKind == 0) {
            r = {kind, static_cast<uint16_t>(x), static_cast<uint16_t>(y)};
            return;
        }
}

bool reserveTiles(int16_t n, const int16_t* xs, const int16_t* ys, uint16_t kind) {
    // All cells are checked before the first is taken, so a refusal leaves the table as it was.
    for (int i = 0; i < n; ++i)
        if (getTileReservation(xs[i], ys[i])) return false;
    for (int i = 0; i < n; ++i) reserveTile(xs[i], ys[i], kind);
    return true;
}

uint16_t getTileReservation(int16_t x, int16_t y) {
    for (const TileReservationRec& r : gTileReservation)
        if (holds(r, x, y)) return r.nKind;
    return 0;
}

void releaseTile(int16_t x, int16_t y) {
    // No stop at the first match: reserveTile does not look for duplicates, so a cell can hold
    // several entries.
    for (TileReservationRec& r : gTileReservation)
        if (holds(r, x, y)) freeEntry(r);
}

void releaseTiles(int16_t n, const int16_t* xs, const int16_t* ys) {
    for (int i = 0; i < n; ++i) releaseTile(xs[i], ys[i]);
}
