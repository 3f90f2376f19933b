/*
 * Plays a text file of tagged lines as a slide show drawn straight to the screen. Each line is
 * parsed into a kind, the kind gives its place and the next one's, and a text line is drawn into
 * an off-screen strip, copied into ever darker versions and shown from darkest to full colour.
 * Waits between steps double as the input check, and a false result passes up through fadeIn and
 * play to end the show; showCredits then repaints what the credits covered.
 */
#include "dialogs/credits.h"

#include <cstddef>
#include <cstring>
#include <memory>

#include "dialogs/common_dialogs.h"
#include "engine/bitmap.h"
#include "engine/control_calls.h"
#include "engine/dialog_stack.h"
#include "engine/draw.h"
#include "engine/font.h"
#include "engine/palette.h"
#include "engine/screen.h"
#include "engine/text_file.h"
#include "engine/timer.h"

namespace {

// Strips 0 to 7 hold the fade steps, 0 at full colour; index 8 is the plain black background.
constexpr int32_t kStripW = 640, kStripH = 50, kFades = 8, kBackground = 8;
constexpr int32_t kBannerX = 170, kBannerW = 300, kBannerH = 50;
// The heading's text is dark on its gold banner; the lines under it light gold on black.
constexpr int16_t kBlack = 10, kTextColour = 144, kLineColour = 188;
constexpr int32_t kMaxLine = 255;

int32_t stripHeight(CreditKind kind) {
    return kind == CreditKind::Heading ? kStripH : 30;
}

// One drawn line into strip 0: the background strip, then the banner and text of its kind.
void drawLine(const CreditLine& line, xcBmap (&strips)[kFades + 1], xcBmap& banner) {
    const int32_t h = stripHeight(line.kind);
    strips[kBackground].xBlit(0, 0, kStripW, h, &strips[0], 0, 0);
    if (line.kind == CreditKind::Heading) {
        banner.xTransBlit(0, 0, kBannerW, kBannerH, &strips[0], kBannerX, 0);
        gFontManager.xSetStyle(2, kTextColour, 10, 0, 1);
        gFontManager.xDrawCentred(kStripW / 2, 13, line.text, &strips[0]);
    } else {
        gFontManager.xSetStyle(line.kind == CreditKind::Title ? 2 : 3, kLineColour, kLineColour, kLineColour,
                               0);
        gFontManager.xDrawCentred(kStripW / 2, 1, line.text, &strips[0]);
    }
}

// A line faded in from its darkest copy; false when the player ended the show.
bool fadeIn(const CreditLine& line, xcBmap (&strips)[kFades + 1], xcBmap& banner, const DarkenTable& table,
            int32_t x0, int32_t y) {
    const int32_t h = stripHeight(line.kind);
    drawLine(line, strips, banner);
    for (int k = 1; k < kFades; ++k) {
        strips[0].xBlit(0, 0, kStripW, h, &strips[k], 0, 0);
        // One pass leaves about three quarters of the brightness, so strip k gets k passes: strip
        // 1 about 75 per cent, strip 7 about 13.
        for (int n = 0; n < k; ++n) darkenRect(strips[k], 0, 0, kStripW, h, table);
    }
    for (int k = kFades - 1; k >= 0; --k) {
        strips[k].xBlitScrAbs(0, 0, kStripW, h, x0, y); // clipped at the screen's edges
        if (gTimer.xWaitOrInput(1, 0)) return false;
    }
    return !gTimer.xWaitOrInput(2, 0);
}

void clearScreen() {
    // The fill is relative to the current dialog's origin, so the negated origin makes it start at
    // the screen's top left corner.
    xFill(-gDialogStack.nOriginX, -gDialogStack.nOriginY, gScreen->xGetWidth(), gScreen->xGetHeight(),
          kBlack);
}

// The show itself; false when it ended early.
bool play(xcTextFile& file, const DarkenTable& table) {
    xcBmap strips[kFades + 1];
    xcBmap banner;
    for (xcBmap& s : strips)
        if (s.xCreate(kStripW, kStripH) != 0 || s.xLoad() != 0) return false;
    for (xcBmap& s : strips) {
        int32_t pitch = 0, flag = 0;
        if (uint8_t* p = s.xLock(&pitch, &flag, nullptr)) {
            // Row by row, because the pitch may be wider than the 640 pixels in use.
            for (int32_t row = 0; row < kStripH; ++row)
                std::memset(p + static_cast<ptrdiff_t>(row) * pitch, kBlack, kStripW);
            s.xUnlock();
        }
    }
    banner.xSet(0, "PICTS\\CHEADING", 0, true, 0, 0, 0);
    if (banner.xLoad() != 0) return false;

    // Centres a 640 by 480 page and starts 10 pixels down: 1024 by 768 gives x0 192 and y0 154.
    const int32_t x0 = gScreen->xGetWidth() / 2 - kStripW / 2;
    const int32_t y0 = (gScreen->xGetHeight() - 480) / 2 + 10;
    int32_t y = y0;
    clearScreen();
    if (gTimer.xWaitOrInput(1, 0)) return false;
    char text[kMaxLine + 1];
    while (file.xReadLine(text, kMaxLine) >= 0) {
        // The parsed text points into this buffer, so it is valid just until the next line is
        // read.
        const CreditLine line = parseCreditLine(text);
        const CreditStep step = creditStep(line.kind, y, y0);
        switch (line.kind) {
        case CreditKind::Heading:
        case CreditKind::Title:
        case CreditKind::SubLine:
            if (!fadeIn(line, strips, banner, table, x0, step.nDrawY)) return false;
            break;
        case CreditKind::Page:
            if (gTimer.xWaitOrInput(20, 0)) return false;
            clearScreen();
            break;
        case CreditKind::End:
            // The result is ignored: after the last pause the show is over either way.
            gTimer.xWaitOrInput(10, 0);
            return true;
        default:
            break;
        }
        y = step.nNextY;
    }
    return true;
}

} // namespace

CreditLine parseCreditLine(const char* line) {
    static constexpr struct {
        char tag;
        CreditKind kind;
    } kTags[] = {{'H', CreditKind::Heading}, {'T', CreditKind::Title}, {'S', CreditKind::SubLine},
                 {'B', CreditKind::Blank},   {'P', CreditKind::Page},  {'E', CreditKind::End}};
    // Tested left to right, so an empty or one-character line stops at its terminator and nothing
    // past it is read.
    if (!line || line[0] != '#' || !line[1] || line[2] != ':') return {CreditKind::Other, ""};
    for (const auto& t : kTags)
        if (line[1] == t.tag) return {t.kind, line + 3};
    return {CreditKind::Other, ""};
}

CreditStep creditStep(CreditKind kind, int32_t y, int32_t y0) {
    switch (kind) {
    case CreditKind::Heading: {
        // A heading below the top gets 10 pixels of space above it: at y 70 it is drawn at 80 and
        // the next line goes to 140, while at y 10 it stays.
        const int32_t at = y > 10 ? y + 10 : y;
        return {at, at + 60};
    }
    case CreditKind::Title:
        return {y, y + 30};
    case CreditKind::SubLine:
        return {y, y + 20};
    case CreditKind::Blank:
        return {y, y + 30};
    case CreditKind::Page:
        return {y0, y0};
    default:
        return {y, y};
    }
}

DarkenTable darkenTableFor(const uint8_t* rgb6) {
    DarkenTable table{};
    for (size_t i = 0; i < 256; ++i) {
        const uint8_t* c = rgb6 + i * 3;
        // A full 6-bit 63 becomes 189 / 4 = 47.
        const int tr = 3 * c[0] / 4, tg = 3 * c[1] / 4, tb = 3 * c[2] / 4;
        int best = 30000;
        for (size_t j = 10; j <= 245; ++j) {
            const uint8_t* e = rgb6 + j * 3;
            const int dr = e[0] - tr, dg = e[1] - tg, db = e[2] - tb;
            const int d = 3 * dr * dr + 4 * dg * dg + 2 * db * db;
            // Strictly less, so of equally near colours the lowest index wins.
            if (d < best) {
                best = d;
                table[i] = static_cast<uint8_t>(j);
            }
        }
    }
    return table;
}

DarkenTable buildDarkenTable() {
    uint8_t rgb[256 * 3] = {};
    gPalette.xGetEntries(0, 256, rgb);
    return darkenTableFor(rgb);
}

void darkenRect(xcBmap& bitmap, int32_t x, int32_t y, int32_t w, int32_t h, const DarkenTable& table) {
    const xcRect rect{x, y, x + w, y + h};
    int32_t pitch = 0, flag = 0;
    uint8_t* p = bitmap.xLock(&pitch, &flag, &rect);
    if (!p) return;
    // The lock was taken with the rectangle, so p is its top left pixel and both counters start at
    // 0.
    for (int32_t row = 0; row < h; ++row)
        for (int32_t col = 0; col < w; ++col) p[row * pitch + col] = table[p[row * pitch + col]];
    bitmap.xUnlock();
}

void showCredits() {
    const DarkenTable table = buildDarkenTable();
    if (xGetNetPlayerCount() > 1) {
        messageBoxOpen("Credits", "Not available in Multiplayer Mode");
        return;
    }
    xcTextFile file;
    // A missing file ends quietly, before anything is drawn.
    if (!file.xOpen("DATA\\CREDITS.TXT", xcFile::kRead, 0)) return;
    play(file, table);
    gDialogStack.xRepaintBackground(nullptr);
    gDialogStack.xInvalidate(nullptr);
}
