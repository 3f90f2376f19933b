// The main screen's strip of side shields in turn order.
#include "world/turn_sequencer.h"

#include "engine/application.h"
#include "engine/bitmap_list.h"
#include "engine/dialog_stack.h"
#include "engine/draw.h"
#include "engine/font.h"

#include <cstdio>

namespace {

constexpr uint32_t kMainScreenList = 10;
constexpr int32_t kShieldSheet = 7;
constexpr int32_t kSlotWidth = 13, kSlotHeight = 16;
constexpr int32_t kShieldWidth = 11, kShieldHeight = 14;
constexpr int16_t kFrameColour = 15;
constexpr int32_t kTurnFont = 1, kSmallTurnFont = 4;
constexpr int32_t kTurnLeft = 8 * kSlotWidth + 2, kTurnRight = 150; // the turn's field on the plate
constexpr int16_t kTurnColour = 10;

int32_t stripBackground() {
    return gScreenWidth >= 1024 ? 152 : gScreenWidth >= 800 ? 148 : 90;
}

} // namespace

void TurnSequencer::drawOrderStrip(int16_t x, int16_t y, int16_t target) const {
    if (gDialogStack.xGetCurrentId() != kMainScreenList) return;
    xcBmap* dest = target ? gBmapList.xFind(target) : nullptr;
    if (target && !dest) return;
    xcBmap* shields = gBmapList.xFind(kShieldSheet);
    xcBmap* back = target ? nullptr : gBmapList.xFind(stripBackground());
    for (int i = 0; i < 8; ++i) {
        const int32_t px = x + kSlotWidth * i;
        if (back) back->xBlitScr(px, y, kSlotWidth, kSlotHeight, px, y);
        const int16_t side = nOrder[i];
        if (side < 0 || side >= 8) continue;
        if (shields) {
            // The pennants are shaped: their corners are the key colour.
            const int32_t sx = side % 3 * 53 + 33, sy = side / 3 * 37 + 1;
            if (dest)
                shields->xTransBlit(sx, sy, kShieldWidth, kShieldHeight, dest, px + 1, y + 1);
            else
                shields->xTransScr(sx, sy, kShieldWidth, kShieldHeight, px + 1, y + 1);
        }
        if (side == nSide) xRectOn(target, px, y, kSlotWidth, kSlotHeight, kFrameColour);
    }
    // The turn right-aligned on the plate after the shields: up to four figures in the status font,
    // more in the small one.
    char turn[12];
    std::snprintf(turn, sizeof turn, "%d", nTurn);
    if (back) back->xBlitScr(x + kTurnLeft, y, kTurnRight - kTurnLeft, kSlotHeight, x + kTurnLeft, y);
    const int32_t font =
        gFontManager.xTextWidth(turn, kTurnFont) <= kTurnRight - kTurnLeft - 2 ? kTurnFont : kSmallTurnFont;
    gFontManager.xSetStyle(font, kTurnColour, 0, 0, xk_STYLE_PLAIN);
    gFontManager.xDrawRight(x + kTurnRight - 2, y + (font == kTurnFont ? 1 : 2), turn, dest);
}
