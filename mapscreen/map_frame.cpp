/*
 * Draws what surrounds the map: the frame pieces, side shield, status line, end-of-turn marks and
 * order strip, and also the command button highlight and the number badges. drawMapFrame composes
 * one frame into a work bitmap, laying the border first and the rest over it at offsets that
 * gScreenLayout picks from the layout table. The badges and command buttons go straight to the
 * screen instead. The status text and its custom flag, the highlighted button and two animation
 * counters are globals, so they carry over from one draw to the next.
 */
#include "mapscreen/map_frame.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <utility>

#include "engine/application.h"
#include "engine/bitmap_list.h"
#include "engine/control_calls.h"
#include "engine/dialog_stack.h"
#include "engine/font.h"
#include "engine/net_session.h"
#include "engine/palette.h"
#include "engine/result_codes.h"
#include "engine/screen_remap.h"
#include "mapscreen/command_panel.h"
#include "mapscreen/map_messages.h"
#include "mapscreen/map_sheets.h"
#include "mapscreen/map_surface.h"
#include "mapscreen/map_view.h"
#include "mapscreen/status_bar.h"
#include "mapscreen/turn_loop.h"
#include "mapscreen/turn_timer.h"
#include "rules/message_senders.h"
#include "rules/turn_sides.h"
#include "world/game_state.h"
#include "world/turn_sequencer.h"

int16_t gScreenLayout = 0;
int16_t gCommandPanelX = 531, gCommandPanelY = 173;
int16_t gHighlightedCommand = -1;
char gStatusText[32] = "";
uint8_t gStatusCustom = 0;

namespace {

constexpr int32_t kEndTurnMarks = 7, kCommandPanel = 59, kBadgeSheet = 78, kShieldSheet = 135,
                  kNoticeIcon = 136, kSmallFrame = 107, kLargeFrame = 126;
constexpr int kShieldSize = 27, kNoticeSize = 17;
constexpr int32_t kShieldWidthForText = kShieldSize - 6;
constexpr int16_t kStatusFont = 1, kSmallFont = 4, kStatusColour = 10;
constexpr int16_t kStatusPlateColour = 199; // the parchment of the status plates
// Below this contrast with the plate a side's name is drawn with a ring.
constexpr double kReadableContrast = 4.5;
constexpr int32_t kStatusNameWidth = 90; // the name ends before the clock at x + 95
constexpr int16_t kSmallFontDrop = 1;    // the small letters sit on the same line
constexpr int32_t kMiniMapControl = 2, kMapControl = 1;

struct FramePiece {
    int32_t bitmap;
    int16_t x, y, w, h;
};
// Positions are offsets from the frame's top left corner. The pieces meet without overlap: in
// layout 0 the sides start at 84, under the top piece, and end at 84 + 356 = 440, where the bottom
// one begins.
struct FrameLayout {
    FramePiece piece[4]; // top, left, right, bottom
    int16_t shieldX, shieldY, noticeX, noticeY, marksX, marksY;
    int16_t stripX, stripY, lineX, lineY;
};
constexpr FrameLayout kFrames[3] = {
    {{{90, 0, 0, 528, 84}, {91, 0, 84, 16, 356}, {92, 512, 84, 16, 356}, {93, 0, 440, 528, 40}},
     251,
     22,
     256,
     449,
     45,
     466,
     49,
     18,
     350,
     18},
    {{{148, 0, 0, 576, 84}, {150, 0, 84, 16, 452}, {151, 560, 84, 16, 452}, {149, 0, 536, 576, 40}},
     275,
     22,
     281,
     559,
     45,
     562,
     59,
     17,
     386,
     17},
    {{{152, 0, 0, 816, 84}, {154, 0, 84, 16, 644}, {155, 800, 84, 16, 644}, {153, 0, 728, 816, 40}},
     395,
     22,
     400,
     737,
     45,
     754,
     110,
     16,
     532,
     16},
};
// The centre of the on-map message lines and the place of the chat lines, by layout.
constexpr int16_t kMessageCentre[3][2] = {{264, 290}, {288, 350}, {408, 420}};
constexpr int16_t kChatX = 20, kChatY = 85;
constexpr uint16_t kShieldTextColour[8] = {10, 10, 10, 15, 10, 15, 10, 15};

int16_t gShieldFrame = 0;
int16_t gNoticeIconFrame = 0;

// Must hold before gScreenLayout indexes kFrames or kMessageCentre, which have three entries each.
bool layoutKnown() {
    return gScreenLayout >= 0 && gScreenLayout <= 2;
}

// Target 0 is the screen, another value a bitmap id. A keyed copy leaves out the source's
// transparent pixels.
void blit(int32_t source, int32_t sx, int32_t sy, int32_t w, int32_t h, int32_t target, int32_t x, int32_t y,
          bool keyed) {
    if (target == 0) {
        if (keyed)
            xTransScrId(source, sx, sy, w, h, x, y);
        else
            xBlitScrId(source, sx, sy, w, h, x, y);
    } else if (keyed) {
        xTransBlitId(source, sx, sy, w, h, target, x, y);
    } else {
        xBlitId(source, sx, sy, w, h, target, x, y);
    }
}

// A frame piece onto the map's work bitmap, drawn every frame and mostly open: copied by its
// opaque runs. As any copy between bitmaps, one not wholly inside copies nothing.
void drawFramePiece(int piece, xcBmap* to, int32_t x, int32_t y) {
    static MapKeyedPicture pictures[3][4];
    const FramePiece& p = kFrames[gScreenLayout].piece[piece];
    xcBmap* from = gBmapList.xFind(p.bitmap);
    if (!from || !to || from->xLoad(0) != xk_OK || to->xLoad(0) != xk_OK || !from->xIsLoaded()) return;
    const MapSurface src = mapSurfaceOf(from), dst = mapSurfaceOf(to);
    if (p.w > src.w || p.h > src.h || x < 0 || y < 0 || x + p.w > dst.w || y + p.h > dst.h) return;
    // The kept picture is copied as a whole, so it serves only when the piece fills its bitmap
    // exactly; a piece cut from a larger bitmap takes the general keyed copy.
    if (p.w == src.w && p.h == src.h)
        pictures[gScreenLayout][piece].copy(src, dst, x, y);
    else
        mapCopy(src, 0, 0, p.w, p.h, dst, x, y, {0, 0, dst.w, dst.h}, MapCopy::Keyed);
}

// With a ring: the text drawn first in black one pixel off on each side, for colours that would
// vanish in the plate under them.
void drawText(int32_t target, int32_t x, int32_t y, const char* text, int16_t colour, int16_t outline,
              bool centred, int16_t font = kStatusFont, bool ringed = false) {
    // A null dest stands for the screen, so an id that finds no bitmap has to stop here or its
    // text would land on the screen.
    xcBmap* dest = target ? gBmapList.xFind(target) : nullptr;
    if (target && !dest) return;
    const auto draw = [&](int32_t tx, int32_t ty) {
        if (centred)
            gFontManager.xDrawCentred(tx, ty, text, dest);
        else
            gFontManager.xDrawLeft(tx, ty, text, dest);
    };
    if (ringed) {
        gFontManager.xSetStyle(font, kStatusColour, kStatusColour, kStatusColour, xk_STYLE_PLAIN);
        for (const auto& [dx, dy] : {std::pair{-1, 0}, std::pair{1, 0}, std::pair{0, -1}, std::pair{0, 1}})
            draw(x + dx, y + dy);
    }
    gFontManager.xSetStyle(font, colour, outline, outline, xk_STYLE_PLAIN);
    draw(x, y);
}

// The status font when the text fits the width, else the small one.
int16_t fittingFont(const char* text, int32_t width) {
    return gFontManager.xTextWidth(text, kStatusFont) <= width ? kStatusFont : kSmallFont;
}

// A button whose menu the data lack is drawn dimmed and never lit.
void drawCommandButton(int16_t b, bool lit) {
    if (b < 0 || b > 5) return;
    const int32_t col = b % 3, row = b / 3;
    // Buttons lie three to a row. Button 4 is column 1, row 1: source x 104 + 33 = 137, source y
    // 64, or 96 when lit, drawn at the panel's corner plus (36, 35).
    const int32_t sx = 104 + col * 33, x = gCommandPanelX + col * 36, y = gCommandPanelY + row * 35;
    if (commandMenuAvailable(b))
        blit(kCommandPanel, sx, row * 64 + (lit ? 32 : 0), 33, 32, 0, x, y, false);
    else
        xDimBlitScr(kCommandPanel, sx, row * 64, 33, 32, x, y);
}

} // namespace

// For a person the shield animates while the side's EventFilter count is nonzero; for another side
// it fills from the bottom with gAiProgress and carries the percentage. Each call that gets past
// the side check advances the animation one step, so its speed follows how often this is called.
void drawSideShield(int32_t target, int16_t x, int16_t y) {
    const int16_t side = g.nCurSide;
    if (side < 0 || side >= 8) return;
    const int32_t row = side * kShieldSize;
    if (isPersonSide(side)) {
        const bool reports = g.EventFilter[side].nCount != 0;
        blit(kShieldSheet, reports ? gShieldFrame * kShieldSize : 0, row, kShieldSize, kShieldSize, target, x,
             y, true);
    } else {
        // At 50 percent h is 50 * 27 / 100 = 13: the upper 14 rows come from the column at 108 and
        // the lower 13 from the one at 0.
        int h = gAiProgress * kShieldSize / 100;
        // Progress outside 0 to 100 would otherwise read outside the side's row in the sheet.
        h = h < 0 ? 0 : h > kShieldSize ? kShieldSize : h;
        if (kShieldSize - h > 0)
            blit(kShieldSheet, 108, row, kShieldSize, kShieldSize - h, target, x, y, true);
        if (h > 0)
            blit(kShieldSheet, 0, row + kShieldSize - h, kShieldSize, h, target, x, y + kShieldSize - h,
                 true);
        char figure[8];
        std::snprintf(figure, sizeof figure, "%d%%", int(gAiProgress));
        // Inside the shield's top, where it is widest: in the small letters when the figure is wide,
        // without its sign when even they are too wide ("100").
        const int16_t font = fittingFont(figure, kShieldWidthForText);
        if (gFontManager.xTextWidth(figure, font) > kShieldWidthForText) figure[std::strlen(figure) - 1] = 0;
        drawText(target, x + 14, y + 6 + (font == kStatusFont ? 0 : kSmallFontDrop), figure,
                 int16_t(kShieldTextColour[side]), 0, true, font);
    }
    gShieldFrame = int16_t((gShieldFrame + 1) % 4);
}

bool mapFrameCovers(int16_t x, int16_t y) {
    const MapView& v = gMapView;
    const int dx = x - int(v.nScreenX), dy = y - int(v.nScreenY);
    if (!v.bSetUp || dx < 0 || dy < 0 || dx >= v.nWidth || dy >= v.nHeight) return false;
    return dy < mapsheet::kFrameTopCover || dy >= v.nHeight - mapsheet::kFrameBottomCover ||
           dx < mapsheet::kFrameSideCover || dx >= v.nWidth - mapsheet::kFrameSideCover;
}

// A text switches the line to custom, a colour of 0 or more without text goes back to the clock,
// and a negative colour leaves the choice alone. The colour has no other effect, as the text is
// drawn in kStatusColour.
void drawStatusLine(int16_t colour, const char* text, int32_t target, int16_t x, int16_t y) {
    if (text) {
        std::snprintf(gStatusText, sizeof gStatusText, "%s", text);
        gStatusCustom = 1;
    } else if (colour >= 0) {
        gStatusCustom = 0;
    }
    // The clock text is fetched anew on each draw, which keeps it current without a separate
    // update.
    if (!gStatusCustom) std::snprintf(gStatusText, sizeof gStatusText, "%s", turnClockText());
    const int16_t side = g.nCurSide;
    if (g.Options.byTurn > 7 && (side < 0 || !isPersonSide(side))) gStatusText[0] = 0;
    if (!layoutKnown()) return;
    const FrameLayout& f = kFrames[gScreenLayout];
    if (x == -1) x = f.lineX;
    if (y == -1) y = f.lineY;
    // On the screen the previous text is still there, so the plate is restored first. The top
    // piece starts at (0, 0), so the same x and y serve as source and destination. In a bitmap,
    // drawMapFrame has just laid the border.
    if (target == 0) blit(f.piece[0].bitmap, x, y, 140, 16, 0, x, y, false);
    drawText(target, x + 95, y + 1, gStatusText, kStatusColour, 0, false);
    if (side >= 0 && side < kPlayingSides) {
        const char* raw = g.Side[side].szName;
        // The name may fill its field without a terminator, so its length is bounded by the field.
        const std::string whole(raw, strnlen(raw, sizeof g.Side[side].szName));
        const StatusName name = fitStatusName(whole.c_str(), kStatusNameWidth);
        const auto colour = int16_t(g.Side[side].nColour);
        drawText(target, x + 2, y + 1 + (name.nFont == kStatusFont ? 0 : kSmallFontDrop), name.szText, colour,
                 int16_t(g.Side[side].nColour2), false, name.nFont,
                 gPalette.xContrast(colour, kStatusPlateColour) < kReadableContrast);
    }
}

StatusName fitStatusName(const char* name, int32_t width) {
    StatusName out;
    std::snprintf(out.szText, sizeof out.szText, "%s", name ? name : "");
    // When neither font fits, the loop leaves nFont at the small one, which is the font the
    // shortened text is measured in.
    for (const int16_t font : {kStatusFont, kSmallFont}) {
        out.nFont = font;
        if (gFontManager.xTextWidth(out.szText, font) <= width) return out;
    }
    // Too long even in the small letters: cut at a word with an ellipsis.
    const std::string cut = gFontManager.xFitText(out.szText, width, kSmallFont);
    std::snprintf(out.szText, sizeof out.szText, "%s", cut.c_str());
    return out;
}

void drawEndTurnMarks(int32_t target, int16_t x, int16_t y) {
    if (gNet.nPlayers < 2) return;
    int16_t px = x;
    for (int16_t side = 0; side < kPlayingSides; ++side) {
        if (!isLiveSide(side) || !isPersonSide(side)) continue;
        // The cells lie three to a row, 53 by 37 apart: side 4 gives x 1 * 53 + 33 = 86 and y 1 *
        // 37 + 1 = 38.
        const int32_t sx = side % 3 * 53 + 33, sy = side / 3 * 37 + 1;
        const uint16_t player = g.Side[side].nPlayer;
        const bool ended = player < kTurnPlayers && gPlayerEndedTurn[player];
        if (ended && target)
            xShadowBlit(kEndTurnMarks, sx, sy, 11, 14, target, px, y);
        else if (ended)
            xShadowBlitScr(kEndTurnMarks, sx, sy, 11, 14, px, y);
        else
            blit(kEndTurnMarks, sx, sy, 11, 14, target, px, y, true);
        // Moves on for drawn marks only, so skipped sides leave no gaps.
        px = int16_t(px + 12);
    }
}

void drawMapFrame(int16_t bitmap, int16_t px, int16_t py) {
    if (!layoutKnown()) return;
    const FrameLayout& f = kFrames[gScreenLayout];
    xcBmap* work = gBmapList.xFind(bitmap);
    for (int k = 0; k < 4; ++k) drawFramePiece(k, work, px + f.piece[k].x, py + f.piece[k].y);
    const int16_t side = g.nCurSide;
    if (side >= 0 && side < kPlayingSides && isPersonSide(side) && !g.bGameEnded &&
        g.Diplomacy[side].bChanged)
        blit(kNoticeIcon, gNoticeIconFrame * kNoticeSize, 0, kNoticeSize, kNoticeSize, bitmap, px + f.noticeX,
             py + f.noticeY, false);
    drawSideShield(bitmap, int16_t(px + f.shieldX), int16_t(py + f.shieldY));
    drawMapMessages(bitmap, px, py, kMessageCentre[gScreenLayout][0], kMessageCentre[gScreenLayout][1]);
    drawChatLines(bitmap, px, py, kChatX, kChatY);
    if (gTurnSequencer.bValid) // no order before the game's sequencer is set up
        gTurnSequencer.drawOrderStrip(int16_t(px + f.stripX), int16_t(py + f.stripY), bitmap);
    drawStatusLine(-1, nullptr, bitmap, int16_t(px + f.lineX), int16_t(py + f.lineY));
    drawEndTurnMarks(bitmap, int16_t(px + f.marksX), int16_t(py + f.marksY));
    gNoticeIconFrame = int16_t((gNoticeIconFrame + 1) % 4);
}

void drawStrategicMapFrame(int16_t bitmap, int16_t dx, int16_t dy, int16_t x, int16_t y, int16_t w,
                           int16_t h) {
    const bool small = gScreenLayout == 0;
    if (x < 0) {
        x = 0;
        y = 0;
        w = small ? 100 : 200;
        h = small ? 125 : 250;
    }
    const int32_t source = small ? kSmallFrame : kLargeFrame;
    // The large frame starts at (4, 20) in its bitmap. A part at (10, 30) is thus read from (14,
    // 50) and lands at (dx + 10, dy + 30).
    const int32_t sx = small ? x : x + 4, sy = small ? y : y + 20;
    blit(source, sx, sy, w, h, bitmap, dx + x, dy + y, true);
}

void redrawStatusPanel(int16_t) {
    gStatusBar.draw();
    xMarkControlDirty(kMapControl);
    xMarkControlDirty(kMiniMapControl);
    if (layoutKnown() && gTurnSequencer.bValid) {
        const FrameLayout& f = kFrames[gScreenLayout];
        gTurnSequencer.drawOrderStrip(f.stripX, f.stripY, 0);
    }
    // The controls are only marked dirty above; the redraw is asked for here, provided a dialog is
    // open.
    if (gDialogStack.xGetCurrentId() != 0) gDialogStack.xDrawDirty();
}

void highlightCommandButton(int16_t n) {
    if (n == gHighlightedCommand) return;
    if (n == -2) {
        for (int16_t b = 0; b < 6; ++b) drawCommandButton(b, false);
        return;
    }
    // The old button goes back to normal before the new one is lit. Either may be -1, for which
    // drawCommandButton draws nothing.
    drawCommandButton(gHighlightedCommand, false);
    gHighlightedCommand = n;
    drawCommandButton(n, true);
}

// Glyphs come out left to right: 42 unsigned gives 4, 2 and -7 signed gives 11, 7. A signed value
// has room for one digit and an unsigned one for two; beyond that the result is 0. An unsigned
// negative value loses its sign, so -5 gives just 5.
int numberBadgeGlyphs(int32_t value, bool bSigned, int glyphs[3]) {
    if (value > 99 || value < -99) return 0;
    if (bSigned && (value > 9 || value < -9)) return 0;
    int n = 0;
    if (bSigned) glyphs[n++] = value >= 0 ? 10 : 11;
    const int32_t magnitude = value < 0 ? -value : value;
    if (magnitude >= 10) glyphs[n++] = int(magnitude / 10);
    glyphs[n++] = int(magnitude % 10);
    return n;
}

// Centres the glyphs on the badge's middle, 16 pixels in. For 42 the widths are 11 + 10 = 21, half
// of that rounded up is 11, so the first glyph starts at x + 5.
int16_t numberBadgeStartX(int16_t x, const int* glyphs, int count) {
    int w = 0;
    for (int i = 0; i < count; ++i) w += kDigitWidth[glyphs[i]];
    return int16_t(x + 16 - (w + 1) / 2);
}

void drawNumberBadge(int16_t x, int16_t y, int32_t value, bool bHighlight, bool bSigned, bool bNumber) {
    // The row selects the plain or highlighted version of background and digits alike, since both
    // lie side by side in the sheet.
    const int32_t row = bHighlight ? 153 : 136;
    blit(kBadgeSheet, 0, row, 32, 17, 0, x, y, false);
    if (!bNumber) return;
    int glyphs[3] = {};
    const int count = numberBadgeGlyphs(value, bSigned, glyphs);
    int32_t gx = numberBadgeStartX(x, glyphs, count);
    for (int i = 0; i < count; ++i) {
        blit(kBadgeSheet, kDigitX[glyphs[i]], row, kDigitWidth[glyphs[i]], 11, 0, gx, y + 3, true);
        gx += kDigitWidth[glyphs[i]];
    }
}
