// The pixels of a rectangle of a drawing target: 0 the screen (an absolute rectangle, under the
// screen access rule), any other value a bitmap id of the bitmap list (loaded when needed, no
// lock). A rectangle not wholly inside, or an unknown bitmap, gives no pixels.
#pragma once
#include <cstdint>
#include <optional>

#include "engine/screen.h"

class xcBmap;

class xcDrawTarget {
public:
    xcDrawTarget(int32_t target, int32_t x, int32_t y, int32_t w, int32_t h);
    ~xcDrawTarget();
    xcDrawTarget(const xcDrawTarget&) = delete;
    xcDrawTarget& operator=(const xcDrawTarget&) = delete;

    explicit operator bool() const { return pBase != nullptr; }
    uint8_t* xRow(int32_t r) const { return pBase + static_cast<intptr_t>(r) * nPitch; }
    int32_t xPitch() const { return nPitch; }

private:
    std::optional<xcScreenAccess> screen;
    xcBmap* pBmap = nullptr;
    uint8_t* pBase = nullptr;
    int32_t nPitch = 0;
};
