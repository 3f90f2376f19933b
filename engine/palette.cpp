/*
 * Keeps the game's colours in two places: a 6-bit copy in byColours and the display's 8-bit
 * palette. Loading, restoring and blacking out all go through xSetEntries, which clamps the
 * values, stores them and shows them in one step. It does nothing until xCreate has stored a
 * screen, so xCreate must come before xLoad. xNearest and xContrast work from the copy, while
 * xGetEntries reads the display.
 */
#include "engine/palette.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "engine/file.h"
#include "engine/palette_file.h"
#include "engine/result_codes.h"
#include "engine/screen.h"
#include "platform/display.h"

xcPalette gPalette;

// The display's fixed colours: entries 0-9, then 246-255.
const uint8_t kSystemColours[20][3] = {
    {0, 0, 0},       {128, 0, 0},     {0, 128, 0},     {128, 128, 0},   {0, 0, 128},
    {128, 0, 128},   {0, 128, 128},   {192, 192, 192}, {192, 220, 192}, {166, 202, 240},
    {255, 251, 240}, {160, 160, 164}, {128, 128, 128}, {255, 0, 0},     {0, 255, 0},
    {255, 255, 0},   {0, 0, 255},     {255, 0, 255},   {0, 255, 255},   {255, 255, 255},
};

namespace {
// Null for the game's entries 10-245. The upper block follows the lower without a gap: 246 is row
// 10 and 255 is row 19.
const uint8_t* systemColour(int i) {
    if (i < 10) return kSystemColours[i];
    if (i >= 246) return kSystemColours[i - 236];
    return nullptr;
}
} // namespace

xcPalette::xcPalette() {
    xReset();
}

// Changes the copy only, not what the display shows. The shift drops two bits: 192 becomes 48 and
// 255 becomes 63.
void xcPalette::xReset() {
    std::memset(byColours, 0, sizeof byColours);
    for (int i = 0; i < 256; ++i)
        if (const uint8_t* c = systemColour(i))
            for (int k = 0; k < 3; ++k) byColours[i][k] = c[k] >> 2;
    byColours[xk_TRANSPARENT][0] = 63;
    byColours[xk_TRANSPARENT][1] = 0;
    byColours[xk_TRANSPARENT][2] = 63;
    std::fill(std::begin(byShadow), std::end(byShadow), uint8_t{10});
    std::fill(std::begin(byDim), std::end(byDim), uint8_t{15});
    pScreen = nullptr;
}

int16_t xcPalette::xCreate(xcScreen* screen) {
    if (!screen || !screen->xIsValid()) return xk_ERROR_PALETTECREATE;
    pScreen = screen;
    platform::Rgb colours[256];
    // System colours come from the 8-bit table, because 255 kept as 63 would come back as 252.
    for (int i = 0; i < 256; ++i) {
        if (const uint8_t* c = systemColour(i))
            colours[i] = {c[0], c[1], c[2]};
        else
            colours[i] = {static_cast<uint8_t>(byColours[i][0] * 4),
                          static_cast<uint8_t>(byColours[i][1] * 4),
                          static_cast<uint8_t>(byColours[i][2] * 4)};
    }
    colours[xk_TRANSPARENT] = {255, 0, 255};
    platform::display().setPalette(0, 256, colours);
    return xk_OK;
}

int16_t xcPalette::xLoad(const char* name, int32_t kind) {
    xcFile file;
    if (!file.xOpen(name, xcFile::kRead, kind)) return xk_ERROR_PALETTEFILE;
    // Bytes past both tables are not read.
    std::vector<uint8_t> bytes(kPaletteFileSize);
    uint32_t got = 0;
    // A read may return fewer bytes than asked, so it repeats until the buffer is full or nothing
    // comes. The parser decides whether a shorter total is acceptable.
    while (got < bytes.size()) {
        uint32_t n = file.xRead(bytes.data() + got, static_cast<uint32_t>(bytes.size()) - got);
        if (n == 0) break;
        got += n;
    }
    file.xClose();
    // Parsed whole before anything changes: a bad file leaves the palette as it was.
    xcPaletteFile parsed;
    if (!xParsePaletteFile(bytes.data(), got, parsed)) return xk_ERROR_PALETTEFILE;
    std::memcpy(byShadow, parsed.byShadow, sizeof byShadow);
    std::memcpy(byDim, parsed.byDim, sizeof byDim);
    // The file's values for the fixed entries 0-9 and 246-255 are skipped.
    xSetEntries(10, 236, &parsed.byColours[10][0]);
    return xk_OK;
}

void xcPalette::xSetEntries(int32_t first, int32_t count, const uint8_t* colours) {
    if (!pScreen || first < 0 || count <= 0 || first >= 256) return;
    // Comparing with 256 - first avoids overflowing first + count; first 250 with count 10 leaves
    // 6.
    count = std::min(count, 256 - first);
    std::vector<platform::Rgb> shown(static_cast<size_t>(count));
    for (int32_t i = 0; i < count; ++i) {
        int32_t e = first + i;
        // The input's three bytes for this entry are passed over, so later entries stay aligned.
        if (e == xk_TRANSPARENT) {
            byColours[e][0] = 63, byColours[e][1] = 0, byColours[e][2] = 63;
            shown[i] = {255, 0, 255};
            continue;
        }
        // Without the clamp, 64 * 4 would wrap to 0 in a byte; 63 gives 252.
        for (int k = 0; k < 3; ++k) byColours[e][k] = std::min<uint8_t>(colours[3 * i + k], 63);
        shown[i] = {static_cast<uint8_t>(byColours[e][0] * 4), static_cast<uint8_t>(byColours[e][1] * 4),
                    static_cast<uint8_t>(byColours[e][2] * 4)};
    }
    platform::display().setPalette(first, count, shown.data());
}

void xcPalette::xGetEntries(int32_t first, int32_t count, uint8_t* out) const {
    if (first < 0 || count <= 0 || first >= 256) return;
    count = std::min(count, 256 - first);
    if (!pScreen) {
        std::memset(out, 0, static_cast<size_t>(count) * 3);
        return;
    }
    // Undoes the scaling by 4: 252 gives 63, and so does a system colour's 255.
    const auto& shown = platform::display().palette();
    for (int32_t i = 0; i < count; ++i) {
        uint8_t* o = out + 3 * static_cast<size_t>(i);
        o[0] = shown[first + i].r >> 2;
        o[1] = shown[first + i].g >> 2;
        o[2] = shown[first + i].b >> 2;
    }
}

void xcPalette::xGetEntry(int32_t index, uint8_t* red, uint8_t* green, uint8_t* blue) const {
    // Wraps round: 256 reads entry 0, -1 reads entry 255.
    index &= 0xFF;
    *red = byColours[index][0];
    *green = byColours[index][1];
    *blue = byColours[index][2];
}

double xcPalette::xContrast(int32_t a, int32_t b) const {
    const auto luminance = [this](int32_t index) {
        double sum = 0;
        constexpr double kWeights[3] = {0.2126, 0.7152, 0.0722};
        for (int k = 0; k < 3; ++k) {
            const double c = byColours[index & 0xFF][k] / 63.0;
            // Undoes the sRGB curve first, since the weights apply to linear light.
            sum += kWeights[k] * (c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4));
        }
        return sum;
    };
    const double la = luminance(a), lb = luminance(b);
    // The order of the arguments does not matter. White on black gives 1.05 / 0.05 = 21, equal
    // colours give 1.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

void xcPalette::xRestore() {
    uint8_t copy[236 * 3];
    std::memcpy(copy, &byColours[10][0], sizeof copy);
    xSetEntries(10, 236, copy);
}

// The colours are lost from the copy, so xRestore shows black until new ones are set.
void xcPalette::xBlackOut() {
    uint8_t black[236 * 3] = {};
    xSetEntries(10, 236, black);
    // Black-out changes the copy too, even before the display exists.
    std::memset(&byColours[10][0], 0, sizeof black);
    byColours[xk_TRANSPARENT][0] = 63;
    byColours[xk_TRANSPARENT][2] = 63;
}

int16_t xcPalette::xNearest(int32_t red, int32_t green, int32_t blue, int32_t bias) const {
    if (red >= 255 && green == 0 && blue == 255) return xk_TRANSPARENT;
    const int32_t own = xColourDistance(red, green, blue);
    int16_t best = 1;
    // If no entry is closer than this, the result stays 1.
    int32_t bestDistance = 10000;
    for (int32_t i = 1; i < 256; ++i) {
        const uint8_t* c = byColours[i];
        int32_t d = xColourDistance(c[0] - red, c[1] - green, c[2] - blue);
        if (d >= bestDistance) continue;
        // Distance from black serves as brightness. With bias < 0 and (20, 20, 20) wanted, own is
        // 3600; entry (30, 30, 30) has 8100, so it is skipped. Gains of 100 or less are taken
        // whatever the brightness.
        if (bestDistance - d > 100 && bias != 0) {
            int32_t bright = xColourDistance(c[0], c[1], c[2]);
            if (bias < 0 ? bright > own : bright < own) continue;
        }
        best = static_cast<int16_t>(i);
        bestDistance = d;
    }
    return best;
}
