// The shapes of a window: line (type 7), filled rectangle (8), rectangle outline (9) and bevel
// frame (10), drawn with the drawing primitives whenever they are dirty and visible.
#pragma once
#include <cstddef>
#include <cstdint>

#include "engine/control_base.h"

#pragma pack(push, 1)
// Types 7, 8 and 9.
struct xcShapeRec {
    int32_t nId, x1, y1, x2, y2, nVisible, nColour;
};
// Type 10.
struct xcBevelFrameRec {
    int32_t nId, x1, y1, x2, y2, nVisible, nLight, nDark;
};
#pragma pack(pop)
static_assert(sizeof(xcShapeRec) == 28 && offsetof(xcShapeRec, nVisible) == 20 &&
              offsetof(xcShapeRec, nColour) == 24);
static_assert(sizeof(xcBevelFrameRec) == 32 && offsetof(xcBevelFrameRec, nLight) == 24 &&
              offsetof(xcBevelFrameRec, nDark) == 28);

// The common part: corners from the record (ordered for the rectangles, as given for the line),
// width and height from them, then the layout override.
class xcShape : public xcControl {
protected:
    bool xLoadCorners(int32_t type, int32_t id, int32_t ax, int32_t ay, int32_t bx, int32_t by,
                      int32_t visible, bool ordered);
};

// The shapes of one colour, from an xcShapeRec.
class xcColourShape : public xcShape {
public:
    uint16_t nColour = 10;

protected:
    bool xLoadColourShape(xcFile& file, int32_t type, bool ordered);
};

class xcLine : public xcColourShape {
public:
    bool xLoad(xcFile& file) override;
    void xDraw() override;
};

class xcFilledRect : public xcColourShape {
public:
    bool xLoad(xcFile& file) override;
    void xDraw() override;
};

class xcOutlineRect : public xcColourShape {
public:
    bool xLoad(xcFile& file) override;
    void xDraw() override;
};

class xcBevelFrame : public xcShape {
public:
    uint16_t nLight = 10, nDark = 10;
    bool xLoad(xcFile& file) override;
    void xDraw() override;
};
