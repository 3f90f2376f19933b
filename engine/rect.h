// A rectangle by its edges, as the engine's records and calls pass it. Whether right and bottom
// are inclusive is said by each call that takes one.
#pragma once
#include <cstdint>

struct xcRect {
    int32_t left = 0, top = 0, right = 0, bottom = 0;
};
