// Window templates and control lists as the resource container stores them.
#pragma once
#include <cstddef>
#include <cstdint>

// One window template: chunk 5 (main screens) or 6 (dialogs), id 0; the record index is the window id.
#pragma pack(push, 1)
struct xcTemplateRec {
    uint32_t dwWord0; // kept in the window record, not used by the engine
    int32_t nBitmap;  // background bitmap id; 0: the window is filled with colour 10
    int32_t nListId;  // control list used when the opener names none
    int32_t nWidth;
    int32_t nHeight;
    int32_t nX;            // dialogs: below 1 means centred
    int32_t nY;            // dialogs: below 1 means centred
    uint32_t bColourKeyed; // dialogs: the background is drawn with colour 11 transparent
};
#pragma pack(pop)
static_assert(sizeof(xcTemplateRec) == 32);
static_assert(offsetof(xcTemplateRec, nListId) == 8);
static_assert(offsetof(xcTemplateRec, nX) == 20);
static_assert(offsetof(xcTemplateRec, bColourKeyed) == 28);

// Control types of a control list. 1-6 and 21 are the active controls the input dispatch hit-tests;
// 15 and 16 are placeholders with no record.
enum : uint32_t {
    xk_CTL_BITMAPBUTTON = 1,
    xk_CTL_TEXTBUTTON = 2,
    xk_CTL_HOLDAREA = 3,
    xk_CTL_RADIO = 4,
    xk_CTL_CHECKBOX = 5,
    xk_CTL_EDITFIELD = 6,
    xk_CTL_LINE = 7,
    xk_CTL_FILLEDRECT = 8,
    xk_CTL_OUTLINERECT = 9,
    xk_CTL_BEVELFRAME = 10,
    xk_CTL_HSLIDER = 11,
    xk_CTL_VSLIDER = 12,
    xk_CTL_TEXTLIST = 13,
    xk_CTL_OWNERLIST = 14,
    xk_CTL_PLACEHOLDER1 = 15,
    xk_CTL_PLACEHOLDER2 = 16,
    xk_CTL_PICTURE = 17,
    xk_CTL_LABEL = 18,
    xk_CTL_DYNLABEL = 19,
    xk_CTL_TEXTBOX = 20,
    xk_CTL_LABELBUTTON = 21,
    xk_CTL_LASTTYPE = 21,
};

// Bytes of a type's record after its type word: 0 for the placeholders, -1 for a type outside 1-21.
int32_t xControlRecordSize(uint32_t type);
// Types 1 to 6 and 21.
bool xIsActiveControlType(uint32_t type);
