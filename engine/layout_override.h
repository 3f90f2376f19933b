// The layout override: set by the game just before it opens a window, it moves (mode 0) or places
// (mode 1, a table by control id) the controls of the next control list loaded, and can replace the
// template's background bitmap and size. Used to centre screens drawn for 640 x 480 on a larger
// display, and by the map screen at every display size. Disarmed by the next load, even a failed one.
#pragma once
#include <cstdint>

// One entry of the game's layout table; visible 0 means the control is not created.
struct xcLayoutEntry {
    int32_t nId;
    uint8_t bVisible;
    int32_t x, y, nWidth, nHeight;
};

struct xcLayoutOverride {
    uint8_t bArmed = 0;
    int16_t nMode = 0; // 0 offset, 1 table
    int32_t nOffsetX = 0, nOffsetY = 0;
    int16_t nCount = 0;
    const xcLayoutEntry* pTable = nullptr;
    int32_t nTemplateBitmap = 0, nTemplateWidth = 0, nTemplateHeight = 0;
    bool bTemplateSet = false; // a replacement was given since the start
};

extern xcLayoutOverride gLayoutOverride;

void xSetLayoutOffset(int32_t dx, int32_t dy);
// The table stays the caller's; it must live until the window's controls are loaded.
void xSetLayoutTable(int16_t count, const xcLayoutEntry* table);
void xSetTemplateOverride(int32_t bitmap, int32_t width, int32_t height);
// While armed, replaces the three values by the last replacement given (none given: unchanged);
// always true.
bool xGetTemplateOverride(int32_t* bitmap, int32_t* width, int32_t* height);
void xDisarmLayoutOverride();

// Called by each control's xLoad after reading its record, in this order; false: not created.
bool xApplyLayoutPos(int32_t id, int32_t* x, int32_t* y);
bool xApplyLayoutCorner(int32_t id, int32_t* x2, int32_t* y2);
bool xApplyLayoutSize(int32_t id, int32_t* width, int32_t* height);
