#pragma once
// For one search: the owner bits of the city cells of the 3 x 3 block around a cell are set to a
// side, and each cell's own bits are put back however the search ends. Cells off the map are left
// out; an inactive stamp changes nothing.

#include <cstdint>

#include "world/map_records.h"

class CityBlockStamp {
public:
    CityBlockStamp(int side, int x, int y, bool active = true) {
        if (!active) return;
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) {
                MapCell* cell = mapCellAt(x + dx, y + dy);
                if (!cell || cellFeature(*cell) != FEATURE_CITY) continue;
                saved_[count_++] = {cell, static_cast<uint16_t>(cellOwner(*cell))};
                cellOwner.set(*cell, static_cast<unsigned>(side));
            }
    }
    ~CityBlockStamp() {
        for (int i = 0; i < count_; ++i) cellOwner.set(*saved_[i].cell, saved_[i].owner);
    }
    CityBlockStamp(const CityBlockStamp&) = delete;
    CityBlockStamp& operator=(const CityBlockStamp&) = delete;

private:
    struct Saved {
        MapCell* cell;
        uint16_t owner;
    };
    Saved saved_[9] = {};
    int count_ = 0;
};
