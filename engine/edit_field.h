// The edit field (type 6): one line of text entry with a blinking block caret while it has the
// keyboard. Text mode takes the characters 32 to 126, numeric mode digits only and reports the
// number clamped to its bounds; a character is refused at the maximum length or when the text
// would grow wider than the field. Every change posts event 6. A masked field (passwords) shows
// one '*' per character.
#pragma once
#include <cstdint>

#include "engine/control_base.h"

// Bits of the edit field record's mode word (nNumeric).
enum : int32_t {
    xk_EDIT_NUMERIC = 1, // digits only; the change event carries the number
    xk_EDIT_MASKED = 2,  // drawn as '*', for passwords
};

class xcEditField : public xcActiveControl {
public:
    static constexpr uint16_t kMaxText = 63;
    static constexpr uint16_t kLastTabOrder = 9999; // higher orders are left out of tabbing

    uint32_t b3D = 0;
    uint16_t nLight = 0, nDark = 0, nFill = 0, nFrame = 0, nTextColour = 0, nCaretA = 0, nCaretB = 0;
    int32_t nFont = 0;
    char szText[64] = {};
    uint16_t nTabOrder = 0;
    uint16_t nMaxLength = kMaxText;
    uint32_t bNumeric = 0;
    int32_t nMinValue = 0, nMaxValue = 0;
    uint32_t bFocused = 0;
    uint16_t nCaretPhase = 0;
    uint32_t bMasked = 0;

    bool xLoad(xcFile& file) override;
    void xDraw() override;

    // Cut to the maximum length; drawn at once.
    void xSetText(const char* text);
    const char* xGetText() const { return szText; }
    // At most 63; a longer text is cut and the field drawn.
    void xSetMaxLength(int32_t length);
    void xFocus() override;
    void xUnfocus() override;
    // The next edit field of the top window by tab order, wrapping round.
    void xTabNext();
    bool xOnKey(int32_t key) override;
    void xDrawCaret(bool toggle) override;
    // What the numeric mode reports for the current text.
    int32_t xGetNumber() const;

private:
    void xDrawText();
    // The text as drawn: itself, or one '*' a character when masked.
    void xShownText(const char* text, char (&out)[64]) const;
    bool xFits(const char* text) const;
    void xPostChange() const;
};
