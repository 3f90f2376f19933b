// The hold area (type 3): a picture that takes presses, holds and drags (the input dispatch posts
// its press, repeat, drag and release events). It has no label, hotkey or default flag.
#pragma once
#include <cstdint>

#include "engine/control_base.h"

class xcHoldArea : public xcActiveControl {
public:
    int32_t nPicture = 0;

    bool xLoad(xcFile& file) override;
    void xDraw() override;
};
