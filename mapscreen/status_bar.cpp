/*
 * Draws the bar with gold, mana and the selected stack, repainting only what has changed. update
 * collects the values into Now, and draw compares them with Drawn, the values last put on the
 * screen, before copying one over the other. A change of show mode or a call to invalidate forces
 * a full redraw. Drawing goes through a StatusBarPainter, either the one set in pPainter or the
 * screen painter, which refuses while a dialog is open.
 */
#include "mapscreen/status_bar.h"

#include <algorithm>

#include "engine/control_calls.h"
#include "engine/dialog_stack.h"
#include "mapscreen/main_screen.h"
#include "mapscreen/map_paint.h"
#include "world/army_bar.h"
#include "world/army_records.h"
#include "world/game_state.h"
#include "world/selection.h"
#include "world/turn_sequencer.h"

StatusBar gStatusBar;

namespace {

// The digit pictures follow one another from 78, so a 4 is picture 82.
constexpr int32_t kDigitZero = 78, kDigitStep = 6, kDigitHeight = 8;
constexpr int32_t kGroupBackground = 34, kMarkedBackground = 43, kBeyondStackMax = 195;
constexpr int32_t kShipMark = 60, kStackBackdrop = 930, kStrengthPlate = 100, kMovesPlate = 101;
constexpr int32_t kSlotSize = 51;
enum Align { kLeft, kCentre, kRight };

// Positions relative to the bar, narrow layout then wide.
struct Layout {
    int16_t backdrop[2], moveIcon[2], gold[2], mana[2], slots[kStatusSlots][2];
};
// The narrow bar sets its slots in two columns of four, the wide one in two rows of four;
// StatusBar::init picks between them by width.
constexpr Layout kLayouts[2] = {
    {{12, 228},
     {65, 227},
     {15, 3},
     {90, 3},
     {{1, 14}, {55, 14}, {1, 67}, {55, 67}, {1, 120}, {55, 120}, {1, 173}, {55, 173}}},
    {{64, 122},
     {117, 121},
     {54, 3},
     {154, 3},
     {{1, 14}, {53, 14}, {105, 14}, {157, 14}, {1, 67}, {53, 67}, {105, 67}, {157, 67}}},
};

class ScreenPainter : public StatusBarPainter {
public:
    bool canDraw() override {
        // Nothing is drawn while a dialog is stacked or another screen is current, so the bar does
        // not paint over them.
        return gDialogStack.nCount == 0 && gDialogStack.xGetCurrentId() == kMainScreenListId;
    }
    void repaint(int32_t x, int32_t y, int32_t w, int32_t h) override {
        gDialogStack.xRepaintArea(x, y, w, h);
    }
    void picture(int32_t id, int32_t x, int32_t y) override { xDrawPicture(id, x, y); }
    void army(uint16_t army, int32_t x, int32_t y) override {
        drawArmyIcon(static_cast<int16_t>(x), static_cast<int16_t>(y), static_cast<int16_t>(army), 0xFFFF, -1,
                     0, -1);
    }
    void refreshControls() override {
        gDialogStack.xRefresh();
        gDialogStack.xDrawDirty();
    }
};

bool validSide(int32_t side) {
    return side >= 0 && side < kPlayingSides;
}

void emptySlot(StatusBarValues& v, int i) {
    v.nArmy[i] = 0;
    // Moves of -1 keep an empty slot distinct from an army that has 0 moves left.
    v.nMoves[i] = -1;
    v.nStrength[i] = 0;
    v.nGroup[i] = kStatusEmptyGroup;
    v.bMarked[i] = 0;
    v.nSlotValue[i] = 0;
    v.bFlag3[i] = 0;
}

// The fields are 16 bits wide, so a treasury of 70000 shows as 65535 and a debt as 0 instead of
// wrapping round.
uint16_t clampedAmount(int32_t value) {
    return static_cast<uint16_t>(std::clamp<int32_t>(value, 0, 65535));
}

} // namespace

StatusBarPainter& screenStatusBarPainter() {
    static ScreenPainter painter;
    return painter;
}

int32_t statusGroupPicture(uint16_t group) {
    // Groups above kStatusEmptyGroup share its picture, which keeps the number within the run of
    // backgrounds.
    return kGroupBackground + std::min<uint16_t>(group, kStatusEmptyGroup);
}

int32_t statusNumberWidth(int32_t value) {
    int digits = 1;
    for (int32_t v = std::max(value, 0); v >= 10; v /= 10) ++digits;
    // Every digit takes 6 pixels but the gap after the last is not counted: 407 is 17 wide.
    return kDigitStep * digits - 1;
}

void StatusBar::init(int16_t x, int16_t y, int16_t w, int16_t h) {
    nX = x;
    nY = y;
    nW = w;
    nH = h;
    nShowMode = 0;
    nDrawnShowMode = 0;
    bWide = w >= 150 ? 1 : 0;
}

void StatusBar::update(int16_t mode) {
    const uint16_t side = gTurnSequencer.currentSide();
    // The stack is shown only when the current side is a playing one, has a leader selected and is
    // the side being viewed; otherwise the bar drops to mode 0.
    if (mode == 1 && (!validSide(side) || !gSelection[side].nLeader || g.nViewSide != g.nCurSide)) mode = 0;
    nShowMode = mode;
    if (validSide(g.nViewSide)) {
        Now.nGold = clampedAmount(g.Side[g.nViewSide].nGold);
        Now.nMana = clampedAmount(g.Side[g.nViewSide].nMana);
    }
    int16_t count = 0;
    if (mode == 1) {
        count = std::clamp<int16_t>(gArmyBar.nCount, 0, kStatusSlots);
        for (int i = 0; i < count; ++i) {
            // Starting from an empty slot leaves defined values behind when the army number turns
            // out to be invalid and the loop moves on.
            emptySlot(Now, i);
            Now.nArmy[i] = gArmyBar.nArmy[i];
            Now.bMarked[i] = gArmyBar.bSelected[i];
            Now.nSlotValue[i] = static_cast<uint16_t>(gArmyBar.nGroupMark[i]);
            if (!Now.nArmy[i] || Now.nArmy[i] >= kMaxArmies) continue;
            const ArmyRec& a = g.Army[Now.nArmy[i]];
            Now.nGroup[i] =
                static_cast<uint16_t>(std::clamp<int16_t>(gArmyBar.nGroupNo[i], 0, kStatusEmptyGroup));
            Now.nMoves[i] = static_cast<int16_t>(armyMovesLeft(a));
            Now.nStrength[i] = static_cast<uint16_t>(armyStrength(a));
            Now.bFlag3[i] = static_cast<uint8_t>(armyAboard(a));
        }
    }
    Now.nCount = count;
    // The slots past the stack are emptied too, or armies of a larger stack shown earlier would
    // remain in Now.
    for (int i = count; i < kStatusSlots; ++i) emptySlot(Now, i);
    Now.bOneGroup = 1;
    // The comparison covers empty slots as well, so the flag survives only if every slot carries
    // the same group number.
    for (int i = 1; i < kStatusSlots; ++i)
        if (Now.nGroup[i] != Now.nGroup[i - 1]) Now.bOneGroup = 0;
    if (mode == 1) {
        const SelectionRec& sel = gSelection[side];
        const int16_t movesLeft = sel.nMovesLeft; // a packed field: copied, not bound
        Now.nGroupMove = static_cast<uint16_t>(std::max<int16_t>(movesLeft, 0));
        Now.byMoveFlags = static_cast<uint8_t>(sel.wMoveFlags & 0xFF);
        Now.nMoveMode = static_cast<uint8_t>(sel.nMoveMode);
        // One army aboard is enough to set the whole stack's move mode to 0, for which draw shows
        // icon 59.
        for (int i = 0; i < count; ++i)
            if (Now.bFlag3[i]) Now.nMoveMode = 0;
    }
    draw();
}

void StatusBar::invalidate() {
    // Takes effect at the next draw that the painter allows; a refused draw leaves it set.
    bForceRedraw = 1;
}

void StatusBar::redrawAll() {
    StatusBarPainter& p = pPainter ? *pPainter : screenStatusBarPainter();
    p.repaint(nX, nY, nW, nH);
}

void StatusBar::drawNumber(int32_t value, int32_t x, int32_t y, int align) {
    StatusBarPainter& p = pPainter ? *pPainter : screenStatusBarPainter();
    value = std::max(value, 0);
    const int32_t width = statusNumberWidth(value);
    if (align == kCentre) x -= width / 2;
    if (align == kRight) x -= width;
    char digits[12];
    int n = 0;
    // The digits come out units first, 407 as 7, 0, 4, and are drawn from the end of the array at
    // x, x + 6 and x + 12. The test stands at the bottom so that 0 still yields one digit.
    do {
        digits[n++] = static_cast<char>(value % 10);
        value /= 10;
    } while (value > 0);
    for (int i = 0; i < n; ++i) p.picture(kDigitZero + digits[n - 1 - i], x + kDigitStep * i, y);
}

void StatusBar::drawSlot(int i, bool full) {
    StatusBarPainter& p = pPainter ? *pPainter : screenStatusBarPainter();
    const Layout& l = kLayouts[bWide ? 1 : 0];
    const int32_t x = nX + l.slots[i][0], y = nY + l.slots[i][1];
    const uint16_t side = gTurnSequencer.currentSide();
    const bool same = Now.nArmy[i] == Drawn.nArmy[i] && Now.bMarked[i] == Drawn.bMarked[i] &&
                      Now.nSlotValue[i] == Drawn.nSlotValue[i] && Now.bFlag3[i] == Drawn.bFlag3[i];
    // A changed army, mark, slot value or aboard flag repaints the whole slot. The order of
    // drawing matters: background, ship mark, army icon, then the two plates on top.
    const bool redrawn = full || !same;
    if (redrawn) {
        p.repaint(x, y, kSlotSize, kSlotSize);
        // Without a playing side the limit is the slot count, so no slot is drawn as lying beyond
        // the stack's maximum.
        const int32_t stackMax = validSide(side) ? g.Side[side].nStackMax : kStatusSlots;
        if (Now.bMarked[i] && validSide(side))
            p.picture(kMarkedBackground + side, x, y);
        else if (i < stackMax)
            p.picture(statusGroupPicture(Now.nGroup[i]), x, y);
        else
            p.picture(kBeyondStackMax, x, y);
        if (Now.bFlag3[i]) p.picture(kShipMark, x, y + 24);
        if (Now.nArmy[i]) p.army(Now.nArmy[i], x + 1, y + 1);
    }
    if (!Now.nArmy[i]) return;
    // Repainting the slot wipes both plates, so they must follow it. If only the moves fell from
    // 12 to 9, the plate and its number are replaced and the icon stays untouched.
    if (redrawn || Now.nMoves[i] != Drawn.nMoves[i]) {
        p.picture(kMovesPlate, x + 31, y + 40);
        drawNumber(Now.nMoves[i], x + 41, y + 42, kCentre);
    }
    if (redrawn || Now.nStrength[i] != Drawn.nStrength[i]) {
        p.picture(kStrengthPlate, x - 2, y + 40);
        drawNumber(Now.nStrength[i], x + 5, y + 42, kCentre);
    }
}

void StatusBar::draw() {
    StatusBarPainter& p = pPainter ? *pPainter : screenStatusBarPainter();
    // Leaving here keeps Drawn and the force flag as they were, so the pending changes are drawn
    // once the painter allows it.
    if (!p.canDraw()) return;
    const bool full = nShowMode != nDrawnShowMode || bForceRedraw;
    bForceRedraw = 0;
    if (full) redrawAll();
    if (validSide(g.nViewSide)) {
        // Read again here, so a draw that does not come from update still shows the current
        // amounts.
        Now.nGold = clampedAmount(g.Side[g.nViewSide].nGold);
        Now.nMana = clampedAmount(g.Side[g.nViewSide].nMana);
    }
    const Layout& l = kLayouts[bWide ? 1 : 0];
    if (full || Now.nGold != Drawn.nGold) {
        p.repaint(nX + l.gold[0], nY + l.gold[1], 30, kDigitHeight);
        drawNumber(Now.nGold, nX + l.gold[0], nY + l.gold[1], kLeft);
    }
    if (full || Now.nMana != Drawn.nMana) {
        // Mana is right-aligned, so the area to clear lies left of its anchor. Its 30 pixels hold
        // the widest amount, five digits at 29.
        p.repaint(nX + l.mana[0] - 30, nY + l.mana[1], 30, kDigitHeight);
        drawNumber(Now.nMana, nX + l.mana[0], nY + l.mana[1], kRight);
    }
    if (nShowMode == 1) {
        const int32_t bx = nX + l.backdrop[0], by = nY + l.backdrop[1];
        if (full) p.picture(kStackBackdrop, bx, by);
        for (int i = 0; i < kStatusSlots; ++i) drawSlot(i, full);
        if (full || Now.byMoveFlags != Drawn.byMoveFlags || Now.nMoveMode != Drawn.nMoveMode) {
            const int32_t mx = nX + l.moveIcon[0], my = nY + l.moveIcon[1];
            p.repaint(mx, my, 32, 10);
            // Modes 0 and 2 choose their icon whatever the flags say. In other modes the two low
            // bits decide: 3 gives icon 57, 2 gives 55, 1 gives 56, and 0 leaves the freshly
            // cleared area blank.
            const uint8_t f = Now.byMoveFlags & 3;
            const int32_t icon = Now.nMoveMode == 0   ? 59
                                 : Now.nMoveMode == 2 ? 58
                                 : f == 3             ? 57
                                 : f == 2             ? 55
                                 : f == 1             ? 56
                                                      : 0;
            if (icon) p.picture(icon, mx, my);
        }
        if (full || Now.nGroupMove != Drawn.nGroupMove) {
            p.repaint(bx + 16, by, 20, 11);
            drawNumber(Now.nGroupMove, bx + 16, by, kLeft);
        }
    }
    // In mode 0 the slot values are copied without being drawn; nothing is lost, because the later
    // switch to mode 1 forces a full redraw.
    Drawn = Now;
    nDrawnShowMode = nShowMode;
    // A full redraw has painted over the controls in the bar, so they are refreshed last.
    if (full && nShowMode == 1) p.refreshControls();
}
