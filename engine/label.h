// Labels: a fixed text (type 18) and a text the game sets at run time (type 19, the dynamic label,
// which repaints the background under its old text before it draws the new one). The text stands
// to its anchor as the alignment says; the rect follows from the text's extent.
#pragma once
#include <cstddef>
#include <cstdint>

#include "engine/control_base.h"

#pragma pack(push, 1)
// Type 18; type 19 is the same record without the text (40 bytes).
struct xcLabelRec {
    int32_t nId, x, y, nVisible, nTextColour, nOutline1, nOutline2, nFont, nAlign, nStyleCode;
    char szText[64];
};
#pragma pack(pop)
static_assert(sizeof(xcLabelRec) == 104 && offsetof(xcLabelRec, nFont) == 28 &&
              offsetof(xcLabelRec, nStyleCode) == 36 && offsetof(xcLabelRec, szText) == 40);
inline constexpr uint32_t kDynLabelRecSize = offsetof(xcLabelRec, szText);

class xcLabel : public xcControl {
public:
    int32_t nAnchorX = 0, nAnchorY = 0;
    uint16_t nAlign = 0; // 0 left, 1 centred, 2 right of the anchor
    uint16_t nStyle = 0;
    char szText[64] = {};
    uint16_t nTextColour = 10, nOutline1 = 10, nOutline2 = 10;
    int32_t nFont = 0;

    bool xLoad(xcFile& file) override;
    void xDraw() override;

    // A different text is copied (at most 63 characters) and the label marked dirty.
    void xSetText(const char* text);
    // A negative outline colour keeps the current one; nothing changes when all already match.
    void xSetColours(int16_t text, int16_t outline1, int16_t outline2);

protected:
    // Reads the record's first `size` bytes: fields, position override on the anchor.
    bool xLoadRecord(xcFile& file, uint32_t size, xcLabelRec& rec);
    // The rect of the current text around the anchor.
    void xFitRect();
    void xDrawText() const;
};

class xcDynLabel : public xcLabel {
public:
    bool xLoad(xcFile& file) override;
    void xDraw() override;
};
