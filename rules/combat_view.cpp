/*
 * Plays a battle already fought in a dialog. combatViewOpen fills gView, opens the dialog and,
 * after the start pause, sets the replay running; each timer event then ticks it, and playStep
 * turns a played event into sound, animation, slide and fresh panels. The fighter panels are
 * painted directly, so redraw puts them on after the dialog. Whether the view is skipped, fails to
 * open or is closed, combatViewFinish is called with the side.
 */
#include "rules/combat_view.h"

#include <algorithm>

#include "dialogs/common_dialogs.h"
#include "dialogs/dialog_conventions.h"
#include "engine/control_base.h"
#include "engine/control_calls.h"
#include "engine/dialog_stack.h"
#include "engine/draw.h"
#include "engine/event.h"
#include "engine/text_table.h"
#include "engine/timer.h"
#include "mapscreen/map_paint.h"
#include "mapscreen/map_view.h"
#include "rules/attack_requests.h"
#include "rules/combat_options.h"
#include "rules/combat_options_window.h"
#include "rules/combat_replay.h"
#include "rules/war_services.h"
#include "world/economy.h"
#include "world/game_state.h"
#include "world/map_records.h"
#include "world/options_records.h"

namespace {

enum : int32_t {
    kAttackerName = 1,
    kDefenderName = 2,
    kAttackerShield = 3,
    kDefenderShield = 4,
    kClickArea = 5,
    kAttackerPanel = 18,
    kDefenderPanel = 19,
    kResultLine = 34,
    kGoldLine = 35,
};
// Each panel is two cells, 98 pixels, wide: the attackers' covers x 150-247, the defenders'
// 392-489.
constexpr int32_t kPanelX[2] = {150, 392}; // attackers, defenders
constexpr int32_t kPanelY = 190;
constexpr int16_t kShieldPicture = 17;
constexpr int16_t kDigitPicture = 125;
constexpr int16_t kBattleSound = 0;
constexpr int16_t kCellColour = 59;       // dark earth behind the fighters
constexpr int16_t kHeroFrameColour = 186; // gold
constexpr int16_t kCellLight = 65, kCellDark = 56;

// The pointers refer to the caller's records, which must stay in place while the view is open.
struct View {
    bool bOpen = false;
    int16_t nSide = -1;
    const BattleRec* pBattle = nullptr;
    const BattleLogRec* pLog = nullptr;
    const BattleBonusRec* pAttackerBonus = nullptr;
    const BattleBonusRec* pDefenderBonus = nullptr;
    const BattleModRec* pMods = nullptr;
    CombatReplay replay;
    int16_t nHoverCode = 0; // the bonus row under the pointer
};
View gView;

struct BonusHelp {
    int16_t nCode;
    const char* szName;
    const char* szText;
};
// Looked up by code, not by position: fortify, code 6, stands before siege, code 5, as in the
// table's rows.
constexpr BonusHelp kBonusHelp[] = {
    {1, "Leadership", "Adds to the strength of every fighter of the stack."},
    {2, "Chaos", "Takes from the leadership of the stack it fights."},
    {3, "Morale", "Adds to the strength of every fighter of the stack."},
    {4, "Fear", "Takes from the morale of the stack it fights."},
    {6, "Fortify", "Adds to the strength of the stack that holds its ground; a city adds its level."},
    {5, "Siege", "Takes from the fortify of the stack it attacks."},
};
const BonusHelp* bonusHelp(int16_t code) {
    for (const BonusHelp& h : kBonusHelp)
        if (h.nCode == code) return &h;
    return nullptr;
}

bool alone() {
    return xGetNetPlayerCount() <= 1;
}
bool personPlays() {
    return g.nCurSide >= 0 && g.nCurSide < kPlayingSides &&
           g.Side[g.nCurSide].nController == kControllerPerson;
}

int16_t fighterCount(bool attackers) {
    // Reads gView.pBattle unchecked, so the view must have been filled first.
    const BattleRec& b = *gView.pBattle;
    return static_cast<int16_t>(attackers ? std::clamp<int>(b.nAttackers, 0, kBattleAttackers)
                                          : std::clamp<int>(b.nDefenders, 0, kBattleDefenders));
}

void cellOrigin(bool attackers, const CombatCell& cell, int32_t& x, int32_t& y) {
    x = kPanelX[attackers ? 0 : 1] + cell.nColumn * kFighterCellWidth;
    y = kPanelY + cell.nRow * kFighterCellHeight;
}

void drawDigit(int d, int32_t x, int32_t y) {
    // The ten digit pictures follow one another; the clamp keeps the id among them, so a value
    // above 9 shows as 9.
    xDrawPicture(kDigitPicture + std::clamp(d, 0, 9), x, y);
}

// One fighter's cell: its picture with its marks, its strength and the hits shown.
void drawCell(bool attackers, const CombatCell& cell, int32_t shift = 0) {
    const FighterRec& f = (attackers ? gView.pBattle->Attacker : gView.pBattle->Defender)[cell.nFighter];
    int32_t x, y;
    cellOrigin(attackers, cell, x, y);
    x += shift;
    xFill(x, y, kFighterCellWidth, kFighterCellHeight, kCellColour);
    xBevel(x, y, kFighterCellWidth, kFighterCellHeight, kCellLight, kCellDark);
    // The battle's record, not the army's: a fallen army's record no longer names its side.
    const uint8_t side = attackers ? gView.pBattle->nAttackSide : gView.pBattle->nDefendSide;
    const int16_t picture = armyPictureIndex(f.nSlot, f.nSlot == kHeroSlot, f.nHeroPicture, f.bAboard != 0);
    drawArmyIcon(static_cast<int16_t>(x), static_cast<int16_t>(y), picture, side, -1, 0, -1, f.nMedals != 0,
                 f.bBlessed, f.bDiseased, f.bPoisoned);
    // Only the fighter in front has its hits tracked by the replay; those waiting behind it show
    // the hits in their record.
    const bool front = cell.nFighter == (attackers ? gView.replay.nAttacker : gView.replay.nDefender);
    const int hits = front ? (attackers ? gView.replay.nAttackerHits : gView.replay.nDefenderHits) : f.nHits;
    // Two digits are drawn, so strength stops at 99.
    const int strength = std::clamp<int>(f.nStrength, 0, 99);
    // Strength at the foot's left, hits at its right, over the picture's ground shadow.
    drawDigit(strength / 10, x + 3, y + 44);
    drawDigit(strength % 10, x + 9, y + 44);
    drawDigit(std::max(hits, 0), x + kFighterCellWidth - 11, y + 44);
    // A hero is told from the troops at a glance by a gold frame.
    if (f.nSlot == kHeroSlot) {
        xRect(x + 1, y + 1, kFighterCellWidth - 2, kFighterCellHeight - 2, kHeroFrameColour);
        xRect(x + 2, y + 2, kFighterCellWidth - 4, kFighterCellHeight - 4, kHeroFrameColour);
    }
}

// `shift` pixels towards the back: the columns on their way to the front.
void paintPanel(bool attackers, int32_t shift = 0) {
    // The flag is set only once the dialog has opened, so a paint request during opening draws
    // nothing.
    if (!gView.bOpen) return;
    const int32_t x = kPanelX[attackers ? 0 : 1];
    // The whole panel is cleared first because fallen fighters get no cell, and their old pictures
    // would otherwise remain.
    xFill(x, kPanelY, 2 * kFighterCellWidth, 4 * kFighterCellHeight, kCellDark);
    const int16_t current = attackers ? gView.replay.nAttacker : gView.replay.nDefender;
    const CombatPanelPage page = combatPanelPage(current, fighterCount(attackers), attackers);
    for (int i = 0; i < page.nCells; ++i) {
        // A cell shifted beyond the panel's back edge is not drawn.
        const bool back = attackers ? page.cells[i].nColumn == 0 : page.cells[i].nColumn == 1;
        // The attackers' back is to the left and the defenders' to the right, hence the opposite
        // signs.
        if (shift == 0 || !back) drawCell(attackers, page.cells[i], attackers ? -shift : shift);
    }
}

void paintPanels() {
    paintPanel(true);
    paintPanel(false);
}

void showBonuses() {
    const CombatBonusLabels labels =
        combatBonusLabels(*gView.pAttackerBonus, *gView.pDefenderBonus, *gView.pMods);
    // The range includes 34 and 35, the result and gold lines, and clears them. This must
    // therefore run before showResult, never after it.
    for (size_t i = 0; i < labels.size(); ++i)
        xSetLabelText(kCombatFirstBonusLabel + static_cast<int32_t>(i), labels[i].c_str());
}

void showSides() {
    const BattleRec& b = *gView.pBattle;
    const int sides[2] = {b.nAttackSide, b.nDefendSide};
    for (int i = 0; i < 2; ++i) {
        const bool playing = sides[i] < kPlayingSides;
        // The name is read for any valid side, the neutral one included; only playing sides have a
        // shield.
        xSetLabelText(kAttackerName + i, sides[i] < kSides ? g.Side[sides[i]].szName : "");
        // The neutral side has no shield picture of its own.
        if (playing) {
            xSetPicture(kAttackerShield + i, kShieldPicture + sides[i]);
            xShowControl(kAttackerShield + i);
        } else {
            xHideControl(kAttackerShield + i);
        }
    }
}

void showResult() {
    const BattleRec& b = *gView.pBattle;
    const BattleLogRec& log = *gView.pLog;
    // Any result but 1 takes text 92. Result 1 takes 91 if the battle had defenders, 90 if it had
    // none.
    const uint16_t group = log.nResult != 1 ? 92 : b.nDefenders > 0 ? 91 : 90;
    xSetLabelText(kResultLine, gTextTable.xGetString(group, 0));
    if (log.nGoldTaken != 0)
        xSetLabelTextF(kGoldLine, gTextTable.xGetString(93, 0), {formatMoney(log.nGoldTaken)});
}

void redraw() {
    gDialogStack.xDrawDirty();
    // Painted last so that the dialog's own drawing does not cover them.
    paintPanels();
}

void closeView() {
    if (!gView.bOpen) return;
    const int16_t side = gView.nSide;
    // Cleared before the dialog closes, so events and paints arriving meanwhile are ignored and a
    // second call returns at once. combatViewFinish thus runs once for each opened view.
    gView.bOpen = false;
    stopSoundEffect(kBattleSound);
    // Closes the dialog only when it is the current one, so that another on top is not closed in
    // its place.
    if (gDialogStack.xGetCurrentId() == kCombatViewList) gDialogStack.xCloseDialog();
    combatViewFinish(side);
}

// Frames over a cell, each after its time, then the cell as it was.
void animate(const CombatStep& step) {
    const CombatAnimPlan plan = combatAnimPlan(step.anim, gView.replay.nDelay);
    // Delay 0 gives a hit no frames, so only the repaint in playStep shows it.
    if (step.nFighter < 0 || plan.nFrames == 0) return;
    // The fallen fighter's cell is where it stood: the page before the index moved on.
    const CombatPanelPage before =
        combatPanelPage(step.nFighter, fighterCount(step.bOnAttacker), step.bOnAttacker);
    if (before.nCells == 0) return;
    int32_t x, y;
    // The page leaves out fighters before the given one, so its first cell is that fighter's.
    cellOrigin(step.bOnAttacker, before.cells[0], x, y);
    // Centres the frame: a 48 by 48 hit lands 0 right and 3 down in the 49 by 54 cell; a death
    // frame fills it.
    const int32_t ox = x + (kFighterCellWidth - plan.nWidth) / 2,
                  oy = y + (kFighterCellHeight - plan.nHeight) / 2;
    for (int16_t k = 0; k < plan.nFrames; ++k) {
        // The timer counts in 10 ms units: a 30 ms frame waits 3.
        if (plan.nFrameMs > 0) gTimer.xSetDeadline(static_cast<int16_t>(plan.nFrameMs / 10), 2);
        // Redrawn before each frame, so that the previous frame does not show through.
        drawCell(step.bOnAttacker, before.cells[0]);
        xTransScrId(kCombatSheetBitmap, plan.frameX(k), plan.nY, plan.nWidth, plan.nHeight, ox, oy);
        if (plan.nFrameMs > 0) gTimer.xWaitDeadline(false);
    }
}

// The next group of four comes forward one cell width in 4 x delay steps of 10 ms.
void slide(bool attackers) {
    // Delay 6 gives 24 steps: k runs from 23 to 1 and the shift falls from 46 pixels to 2; the
    // repaint in playStep then draws shift 0. With delay 0 the loop does not run, so nothing is
    // divided by 0.
    const int steps = 4 * gView.replay.nDelay;
    for (int k = steps - 1; k > 0; --k) {
        gTimer.xSetDeadline(1, 2);
        paintPanel(attackers, kFighterCellWidth * k / steps);
        gTimer.xWaitDeadline(false);
    }
}

void endPause() {
    const int16_t wait = combatPauseTenths(gCombatOptions.nEndPause, false, alone(), personPlays());
    if (wait < 0) return; // finished: space, Esc or a click closes
    if (wait > 0) gTimer.xWaitOrInput(wait, 0);
    // If the player closed the view during the wait, this call does nothing.
    closeView();
}

void playStep(const CombatStep& step) {
    if (step.nSound >= 0) {
        // The result event names no fighter, so its sound is asked for with army -1.
        const FighterRec* f = step.nFighter < 0  ? nullptr
                              : step.bOnAttacker ? &gView.pBattle->Attacker[step.nFighter]
                                                 : &gView.pBattle->Defender[step.nFighter];
        playSoundEffect(step.nSound, f ? static_cast<int16_t>(f->nArmy) : -1);
    }
    // A result has nothing to animate, and endPause may close the view, so nothing may be painted
    // after it.
    if (step.bEnded) {
        showResult();
        redraw();
        endPause();
        return;
    }
    // The animation plays on the old cell, then the next group slides in, and the final paint
    // shows the new front fighter and hits.
    if (step.anim != COMBAT_ANIM_NONE) animate(step);
    if (step.bSlide) slide(step.bOnAttacker);
    paintPanels();
}

int16_t combatViewOnEvent(const xcEvent& ev) {
    // Events sent while the dialog is still opening, or after the view has closed, are dropped.
    if (!gView.bOpen) return 0;
    switch (ev.nType) {
    case xk_EV_TIMER: {
        CombatStep step;
        if (gView.replay.tick(step)) playStep(step);
        break;
    }
    case xk_EV_KEY:
        if (dialogScreenshotKey(ev)) break;
        // Esc closes at any point, even in the middle of the replay.
        if (ev.a == 27) {
            closeView();
        } else if (ev.a == ' ') {
            // Space does not jump to the result: the remaining events still play, one on each
            // timer tick, without sounds or timed frames. Pressed after the result, it closes the
            // view.
            gView.replay.nDelay = 0;
            if (gView.replay.bFinished) closeView();
        }
        break;
    case xk_EV_HELDPRESS:
    case xk_EV_ACTIVATED:
        if (ev.a != kClickArea) break;
        if (ev.b != 0) { // the right button, or a click with shift or control
            // The replay is not stopped here; the new delay is picked up when this view is
            // uncovered again.
            combatOptionsOpen();
        } else if (gView.replay.bRunning || gView.replay.bFinished) {
            closeView();
        } else {
            // The first click starts a replay that is waiting for the player; a later one closes
            // the view.
            gView.replay.bRunning = true;
        }
        break;
    default:
        break;
    }
    return 0;
}

void combatViewOnRefresh() {
    xSetControlState(kClickArea, xk_STATE_NORMAL);
}

// Over a row of the bonus table its bonus is explained, once each time the pointer comes to it.
void combatViewOnHover(int32_t x, int32_t y, int32_t) {
    setCursorType(xGetControlAt(x, y, 2) ? kCursorOverButton : kCursorPointer);
    const int16_t code = combatBonusCodeAt(x, y);
    // Code 0, outside the table, is remembered too, so leaving a row and coming back explains it
    // again.
    if (code == gView.nHoverCode) return;
    gView.nHoverCode = code;
    if (const BonusHelp* help = bonusHelp(code)) {
        int32_t sx = x, sy = y;
        // The pointer position is relative to the dialog, while the popup is given screen
        // coordinates.
        gDialogStack.xToScreen(&sx, &sy);
        textPopupOpen(help->szName, help->szText, sx, sy);
    }
}

void combatViewOnNotify(int32_t code) {
    if (code == xk_NOTIFY_OPENED) gDialogStack.xDrawShadow();
    if (code == xk_NOTIFY_CLOSING) stopSoundEffect(kBattleSound);
    if (code == xk_NOTIFY_UNCOVERED) {
        // The options window may have been on top and changed the delay, so it is read again
        // before the view is redrawn.
        gView.replay.nDelay = gCombatOptions.nEventDelay;
        gDialogStack.xRefresh();
        redraw();
    }
}

void combatViewOnPaint(int32_t a, int32_t, int32_t, int32_t) {
    // The first argument is the id of the control to paint.
    if (a == kAttackerPanel) paintPanel(true);
    if (a == kDefenderPanel) paintPanel(false);
}

} // namespace

bool combatViewWanted(const BattleRec& b) {
    if (!gCombatOptions.shouldShow(b.nAttackSide, b.nDefendSide)) return false;
    const MapCell* cell = mapCellAt(b.nX, b.nY);
    // A battle off the map is not shown.
    if (!cell) return false;
    const int viewer = g.nViewSide;
    // On a hidden map the viewing side must have seen the cell: side 3 tests bit value 8. A viewer
    // that is no playing side sees no battle there.
    if (optHiddenMap(g.Options) &&
        (viewer < 0 || viewer >= kPlayingSides || !(cell->bySeenBy & (1u << viewer))))
        return false;
    // With fog of war on, a cell under fog hides its battle as well.
    return !(optFogOfWar(g.Options) && cellFog(*cell));
}

void combatViewOpen(int16_t side, const BattleRec& battle, const BattleLogRec& log,
                    const BattleBonusRec& attackerBonus, const BattleBonusRec& defenderBonus,
                    const BattleModRec& mods) {
    // Clears everything left from the previous battle, including the hovered row and replay
    // position.
    gView = View{};
    gView.nSide = side;
    gView.pBattle = &battle;
    gView.pLog = &log;
    gView.pAttackerBonus = &attackerBonus;
    gView.pDefenderBonus = &defenderBonus;
    gView.pMods = &mods;
    gView.replay.start(&battle, &log, gCombatOptions.nEventDelay);
    // Without a window the turn must still go on, so the battle is finished at once.
    if (!combatViewWanted(battle) || !canOpenDialog()) {
        combatViewFinish(side);
        return;
    }
    if (gMapView.bSetUp) gMapView.centreOn(battle.nX, battle.nY, 0, 0);
    // Starts before the dialog opens, so the failure path below has to stop it.
    playSoundEffect(kBattleSound, -1);
    if (gDialogStack.xOpenDialog(kCombatViewDialog, combatViewOnEvent, combatViewOnRefresh, combatViewOnHover,
                                 combatViewOnNotify, combatViewOnPaint, -1, -1, -1, false) != 0) {
        stopSoundEffect(kBattleSound);
        combatViewFinish(side);
        return;
    }
    // Set before the first redraw, since paintPanel draws nothing while it is false.
    gView.bOpen = true;
    showSides();
    showBonuses();
    gDialogStack.xRefresh();
    redraw();
    const int16_t wait = combatPauseTenths(gCombatOptions.nStartPause, true, alone(), personPlays());
    // bRunning stays false, so timer ticks play nothing until the click.
    if (wait < 0) return; // waits for the player's click
    if (wait > 0) gTimer.xWaitOrInput(wait, 0);
    // Input during the wait may have closed the view, so the replay starts only if it is still
    // open.
    if (gView.bOpen) gView.replay.bRunning = true;
}

const CombatReplay* combatViewReplay() {
    // The pointer leads into gView, whose replay is reset by the next combatViewOpen, so it should
    // not be kept.
    return gView.bOpen ? &gView.replay : nullptr;
}
