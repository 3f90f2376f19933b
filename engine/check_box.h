// Check boxes (type 5) and radio buttons (type 4): a square box of the control's height, blitted
// from eight frames (state, plus 4 when checked) or drawn, and a label after it. While pressed the
// box shows the value the release will give. Selecting a radio button clears the others of its
// group in the top window.
#pragma once
#include <cstdint>

#include "engine/buttons.h"
#include "engine/control_base.h"

struct xcCheckBoxRec;

class xcCheckBox : public xcActiveControl, public xcDrawnLook {
public:
    int32_t bChecked = 0;
    uint32_t b3D = 0;
    int32_t nBitmap = 0, nSourceX = 0, nSourceY = 0;
    uint32_t bTransparent = 0;

    bool xLoad(xcFile& file) override;
    void xDraw() override;
    int32_t xGetChecked() const override { return bChecked; }
    void xSetChecked(int32_t value) override;

protected:
    // The mark inside a drawn box at (x, y), side s.
    virtual void xDrawMark(int32_t x, int32_t y, int32_t s) const;
    bool xLoadFields(const xcCheckBoxRec& r, uint32_t type);
};

class xcRadioButton : public xcCheckBox {
public:
    uint16_t nGroup = 0;

    bool xLoad(xcFile& file) override;
    int32_t xGetGroup() const override { return nGroup; }
    // A nonzero value first deselects (and redraws) the group's selected buttons.
    void xSetChecked(int32_t value) override;
    void xSetSelected(int32_t value) { xSetChecked(value); }

protected:
    void xDrawMark(int32_t x, int32_t y, int32_t s) const override;
};
