// The engine's one palette: a copy of the 256 colours in 6-bit units (0-63), the colours on the
// display, and the shadow and dim remap tables. Entries 10-245 are the game's (from the palette
// file), 0-9 and 246-255 the fixed system colours, and 11 is always magenta: the transparent
// colour of every sprite.
#pragma once
#include <cstdint>

class xcScreen;

enum : uint8_t { xk_TRANSPARENT = 11 };

// The weighted colour distance of the nearest-colour search: 3 dR^2 + 4 dG^2 + 2 dB^2.
inline int32_t xColourDistance(int32_t dr, int32_t dg, int32_t db) {
    return 3 * dr * dr + 4 * dg * dg + 2 * db * db;
}

class xcPalette {
public:
    xcPalette();

    // Puts the system colours and the copy on the display: 0, or 5 without a display.
    int16_t xCreate(xcScreen* screen);
    // Loads a palette file (0, or 19: missing or short; the palette is then unchanged).
    int16_t xLoad(const char* name, int32_t kind = 0);

    // Entries first .. first + count - 1 from count x 3 bytes of 6-bit colour; entry 11 stays
    // magenta whatever the input says. Nothing before xCreate.
    void xSetEntries(int32_t first, int32_t count, const uint8_t* colours);
    // The display's colours in 6-bit units; zeros before xCreate.
    void xGetEntries(int32_t first, int32_t count, uint8_t* out) const;
    void xGetEntry(int32_t index, uint8_t* red, uint8_t* green, uint8_t* blue) const;
    // The contrast ratio (1 to 21) of two entries by relative luminance: 4.5 or more reads at a glance.
    double xContrast(int32_t a, int32_t b) const;
    // The copy's entries 10-245 back on the display (after a video).
    void xRestore();
    // Entries 10-245 black, on the display and in the copy.
    void xBlackOut();
    // The index 1-255 nearest to a 6-bit colour; a nonzero bias prefers darker (< 0) or lighter
    // (> 0) entries for large improvements. Never 0.
    int16_t xNearest(int32_t red, int32_t green, int32_t blue, int32_t bias) const;

    const uint8_t* xShadowTable() const { return byShadow; }
    const uint8_t* xDimTable() const { return byDim; }
    const uint8_t (*xColours() const)[3] { return byColours; }
    bool xIsCreated() const { return pScreen != nullptr; }

    // Back to the state after construction (tests).
    void xReset();

private:
    uint8_t byColours[256][3];
    uint8_t byShadow[256];
    uint8_t byDim[256];
    xcScreen* pScreen = nullptr;
};

extern xcPalette gPalette;

// The 20 fixed system colours in 8-bit units: entries 0-9, then 246-255.
extern const uint8_t kSystemColours[20][3];
