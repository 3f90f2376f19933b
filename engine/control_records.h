// The records of the controls that take clicks and keys, as control lists store them after each
// control's type word. Every field is a 32-bit little-endian integer unless it is a text.
#pragma once
#include <cstddef>
#include <cstdint>

#pragma pack(push, 1)
// Type 1, bitmap button; type 21, label button, extends it.
struct xcBitmapButtonRec {
    int32_t nId, x, y, nVisible, nTransparent, nBitmap, nSourceX, nSourceY, nWidth, nHeight, nDefault;
    char szHelpTitle[16];
    char szHelpText[64];
    int32_t nHotkey; // low 16 bits used
};
struct xcLabelButtonRec {
    xcBitmapButtonRec base;
    int32_t nColourA, nColourB, nColourC, nColourD, nColourE, nFont, nShadow;
    char szLabel[16];
};
// Type 2, text button.
struct xcTextButtonRec {
    int32_t nId, x, y, nVisible, nWidth, nHeight, nDefault;
    char szHelpTitle[16];
    char szHelpText[64];
    int32_t nHotkey, nLight, nDark, nFill, nText, nActiveText, nFont, nShadow;
    char szLabel[16];
};
// Type 3, hold area.
struct xcHoldAreaRec {
    int32_t nId, x, y, nVisible, nPicture, nWidth, nHeight;
    char szHelpTitle[16];
    char szHelpText[64];
};
// Type 5, check box; type 4, radio button, adds the group after the source point.
struct xcCheckBoxRec {
    int32_t nId, x, y, nVisible, nWidth, nHeight;
    char szHelpTitle[16];
    char szHelpText[64];
    int32_t nHotkey, nTransparent, nBitmap, nSourceX, nSourceY;
    int32_t nLight, nDark, nFill, nText, nActiveText, nFont, n3D;
    char szLabel[16];
};
struct xcRadioButtonRec {
    int32_t nId, x, y, nVisible, nWidth, nHeight;
    char szHelpTitle[16];
    char szHelpText[64];
    int32_t nHotkey, nTransparent, nBitmap, nSourceX, nSourceY, nGroup;
    int32_t nLight, nDark, nFill, nText, nActiveText, nFont, n3D;
    char szLabel[16];
};
// Type 6, edit field.
struct xcEditFieldRec {
    int32_t nId, x, y, nVisible, nWidth, nHeight, nTabOrder;
    char szHelpTitle[16];
    char szHelpText[64];
    int32_t n3D, nLight, nDark, nFill, nFrame, nText, nCaretA, nCaretB, nFont, nMaxLength, nNumeric, nMin,
        nMax;
};
#pragma pack(pop)

static_assert(sizeof(xcBitmapButtonRec) == 128 && offsetof(xcBitmapButtonRec, nDefault) == 40 &&
              offsetof(xcBitmapButtonRec, szHelpText) == 60 && offsetof(xcBitmapButtonRec, nHotkey) == 124);
static_assert(sizeof(xcLabelButtonRec) == 172 && offsetof(xcLabelButtonRec, nColourA) == 128 &&
              offsetof(xcLabelButtonRec, nFont) == 148 && offsetof(xcLabelButtonRec, szLabel) == 156);
static_assert(sizeof(xcTextButtonRec) == 156 && offsetof(xcTextButtonRec, nHotkey) == 108 &&
              offsetof(xcTextButtonRec, nFont) == 132 && offsetof(xcTextButtonRec, szLabel) == 140);
static_assert(sizeof(xcHoldAreaRec) == 108 && offsetof(xcHoldAreaRec, nPicture) == 16 &&
              offsetof(xcHoldAreaRec, szHelpText) == 44);
static_assert(sizeof(xcCheckBoxRec) == 168 && offsetof(xcCheckBoxRec, nHotkey) == 104 &&
              offsetof(xcCheckBoxRec, nLight) == 124 && offsetof(xcCheckBoxRec, szLabel) == 152);
static_assert(sizeof(xcRadioButtonRec) == 172 && offsetof(xcRadioButtonRec, nGroup) == 124 &&
              offsetof(xcRadioButtonRec, nLight) == 128 && offsetof(xcRadioButtonRec, szLabel) == 156);
static_assert(sizeof(xcEditFieldRec) == 160 && offsetof(xcEditFieldRec, n3D) == 108 &&
              offsetof(xcEditFieldRec, nFont) == 140 && offsetof(xcEditFieldRec, nMax) == 156);
