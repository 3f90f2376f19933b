/*
 * Carries a stack's march from the request to the last drawn frame. executeMove posts the start
 * and pumps messages until bMoveDone is set. Meanwhile movementTick asks nextMoveStep about each
 * moving side, reserves the cells and posts one batch. msgMoveSteps applies that batch step by
 * step and then animates it as a whole. gSideMoving tells the tick which sides to ask,
 * bStepsInFlight holds back the next batch until the last one is applied and animated, and gAnim
 * gathers what the steps of one batch leave to be drawn.
 */
#include "rules/movement.h"

#include <algorithm>
#include <cstring>

#include "dialogs/text_viewers.h"
#include "engine/application.h"
#include "engine/debug_log.h"
#include "engine/net_session.h"
#include "engine/text_format.h"
#include "engine/text_table.h"
#include "engine/timer.h"
#include "mapscreen/fog_of_war.h"
#include "mapscreen/map_messages.h"
#include "mapscreen/map_render.h"
#include "mapscreen/map_view.h"
#include "mapscreen/move_undo.h"
#include "mapscreen/status_bar.h"
#include "mapscreen/strategic_map.h"
#include "rules/army_advancement.h"
#include "rules/attack_requests.h"
#include "rules/hero_quest_event.h"
#include "rules/message_senders.h"
#include "rules/path_finding.h"
#include "rules/path_grids.h"
#include "rules/peer_waits.h"
#include "rules/quest_progress.h"
#include "rules/tile_reservations.h"
#include "rules/war_armies.h"
#include "rules/war_services.h"
#include "rules/war_view.h"
#include "world/army_bar.h"
#include "world/ruin_discovery.h"
#include "world/selection.h"
#include "world/stack_movement.h"
#include "world/state_queries.h"
#include "world/turn_sequencer.h"

// Set by msgMoveStart and cleared by msgMoveStop, so a side stays in the tick's round until a step
// stops it.
uint8_t gSideMoving[8];

namespace {

constexpr int kMaxPoints = 99;
constexpr int kCellPixels = 48;
constexpr int16_t kMarchSound = 11;
constexpr int16_t kBoardSound = 12;
constexpr int16_t kBlessSound = 8;
constexpr uint8_t kTipSearching = 0x20;
constexpr uint8_t kTipFighting = 0x40;

// 1 means no wait is open. executeMove clears it; msgMoveStop for the turn side or abortMoveWait
// sets it again.
uint8_t bMoveDone = 1;
uint16_t nMoveResult = kMoveNone;
int16_t gLastStepX[8], gLastStepY[8];
// Set when movementTick posts a batch and cleared at the end of animateMoveSteps.
uint8_t bStepsInFlight = 0;
int gFrames = 1;     // animation frames per cell
int gPixelStep = 48; // pixels per frame

// The batch being applied.
struct MoveAnimation {
    bool bAnimate, bStatus, bScroll, bNothingToExplore;
    int16_t nOldX, nOldY, nNewX, nNewY;
    int16_t nOffsetX, nOffsetY;
};
MoveAnimation gAnim;

bool validSide(int side) {
    return side >= 0 && side < kPlayingSides;
}

bool isPersonsTurn(int16_t side) {
    return side == g.nCurSide && g.Side[side].nController == kControllerPerson;
}

// Null when the side's leader index is not an army; callers take that as no stack to move.
const ArmyRec* leaderOf(int16_t side) {
    const uint16_t leader = gSelection[side].nLeader;
    return isArmyIndex(leader) ? &g.Army[leader] : nullptr;
}

// The points left once path step i is taken, as nextMoveStep reads it. A negative value means the
// stack cannot get that far, and so does an index past the array.
int16_t costAfter(const SelectionRec& sel, int i) {
    return i < kMaxPathSteps ? static_cast<int16_t>(sel.nPathCost[i]) : -1;
}

// The cell's class for boarding and landing: a port or a road is land.
int boardingClass(int16_t x, int16_t y) {
    const MapCell* cell = mapCellAt(x, y);
    if (!cell) return -1;
    if (cellPort(*cell) || cellFeature(*cell) == FEATURE_ROAD) return TERRAIN_LAND;
    return cellTerrainClass(x, y);
}

// Moves members onto ships or back to foot after a step. Shore counts as water when the stack
// leaves it but not as land when it arrives, so a route water, shore, land changes nothing on the
// first step and lands the armies on the second.
void embarkOrLand(int16_t side, int16_t fromX, int16_t fromY, int16_t toX, int16_t toY) {
    SelectionRec& sel = gSelection[side];
    const bool fromWater = boardingClass(fromX, fromY) == TERRAIN_WATER || isShoreCell(fromX, fromY);
    const bool toWater = boardingClass(toX, toY) == TERRAIN_WATER;
    const bool toShore = isShoreCell(toX, toY);
    const int shipMoves = g.ArmyType[side][kExtraSlot].nMoves;
    const int landMoves = sel.nMaxMoves;
    const int members = std::min<int>(sel.nCount, kStackMembers);
    bool changed = false, boarded = false;
    if (fromWater && !toWater && !toShore) {
        for (int i = 0; i < members; ++i) {
            // The remainder keeps a bad member index inside the army array.
            ArmyRec& a = g.Army[sel.nArmy[i] % kMaxArmies];
            if (!armyAboard(a)) continue;
            landArmy(a, landMoves, shipMoves);
            changed = true;
        }
    } else if (boardingClass(fromX, fromY) != TERRAIN_WATER && toWater && !toShore &&
               sel.nMoveMode != kMoveModeFlying) {
        for (int i = 0; i < members; ++i) {
            ArmyRec& a = g.Army[sel.nArmy[i] % kMaxArmies];
            // Flyers cross water by themselves, and a member already aboard must not be boarded
            // twice.
            if (sel.bMemberFlies[i] || armyAboard(a)) continue;
            boardArmy(a, landMoves, shipMoves);
            changed = boarded = true;
        }
    }
    if (!changed) return;
    const ArmyRec* leader = leaderOf(side);
    // The members' moves have just changed, so the stack's movement is worked out again towards
    // the same destination.
    computeStackMovement(side, leader ? leader->nDestX : kNoDestination,
                         leader ? leader->nDestY : kNoDestination);
    if (isPersonsTurn(side)) {
        stopSoundEffect(kMarchSound);
        playSoundEffect(boarded ? kBoardSound : kMarchSound, static_cast<int16_t>(sel.nLeader));
    }
}

// Blesses each member that is not blessed yet. A stack that comes back to the site gets no second
// blessing, sound or message.
void applyBlessingSite(int16_t side, int16_t x, int16_t y) {
    const MapCell* cell = mapCellAt(x, y);
    if (!cell || cellFeature(*cell) != FEATURE_SITE || siteCellRazed(*cell)) return;
    if (g.SiteType[siteCellType(*cell)].Bonus.nCode != BONUS_BLESS) return;
    const SelectionRec& sel = gSelection[side];
    int blessed = 0;
    for (int i = 0; i < std::min<int>(sel.nCount, kStackMembers); ++i) {
        const uint16_t army = sel.nArmy[i];
        if (!isArmyIndex(army) || armyBlessed(g.Army[army])) continue;
        blessArmy(static_cast<int16_t>(army));
        ++blessed;
    }
    if (blessed == 0 || !isPersonsTurn(side)) return;
    playSoundEffect(kBlessSound, -1);
    char text[80];
    // String 0 is for a single army, string 1 for more: three newly blessed armies use string 1
    // with the number 3.
    xFormatText(text, sizeof text, gTextTable.xGetString(11, blessed == 1 ? 0 : 1), {blessed});
    postMapMessage(text, 40);
    gStatusBar.draw();
}

// The old cell keeps its city's owner, or takes the side of an army still standing on it.
void updateTileOccupancy(int16_t x, int16_t y) {
    MapCell* cell = mapCellAt(x, y);
    if (!cell) return;
    if (!(cellFeature(*cell) == FEATURE_CITY && !cityCellRazed(*cell))) cellOwner.set(*cell, kNoOwner);
    cellArmy.set(*cell, 0);
    // Starts at 1 because index 0 is no army. The first army found on the cell settles its side,
    // so the search can end there.
    for (int i = 1; i < std::min<int>(g.nArmy, kMaxArmies); ++i) {
        const ArmyRec& a = g.Army[i];
        if (!armyInUse(a) || a.nX != x || a.nY != y) continue;
        cellArmy.set(*cell, 1);
        cellOwner.set(*cell, armySide(a));
        return;
    }
}

void showStep(int16_t side, int16_t turnSide, int16_t x, int16_t y) {
    if (!mapScreenCurrent()) return;
    const SelectionRec& sel = gSelection[side];
    // A stack whose members are all invisible is not followed on the screen of another side, so
    // the view does not give it away.
    const bool follow = !(sel.bAllInvisible && g.nViewSide != side);
    if (side == turnSide && follow) {
        gAnim.bScroll = followMove(side, x, y, true);
        gAnim.bAnimate = gAnim.bStatus = true;
        if (getUnexploredNeighbours(x, y, 1) != 255) gAnim.bNothingToExplore = false;
        if (side == g.nCurSide) buildArmyBar(gArmyBar); // the panel lists the armies of the new cell
        gStatusBar.update(1);
        gAnim.nOffsetX = static_cast<int16_t>(std::abs(x - gAnim.nOldX) * gPixelStep);
        gAnim.nOffsetY = static_cast<int16_t>(std::abs(y - gAnim.nOldY) * gPixelStep);
        if (optFogOfWar(g.Options) && g.nViewSide == turnSide)
            clearFogAround(x, y, static_cast<int16_t>(sel.nViewRadius));
    } else if (gMapView.isTileNearView(x, y)) {
        // Another side's step needs no scrolling or status update; it is animated only if it
        // happens near the visible part of the map.
        if (getUnexploredNeighbours(x, y, 1) != 255) gAnim.bNothingToExplore = false;
        gAnim.bAnimate = true;
    }
}

void stepStack(const MoveStepRec& step, int16_t turnSide) {
    const int16_t side = step.nSide;
    SelectionRec& sel = gSelection[side];
    const ArmyRec* leader = leaderOf(side);
    if (!leader) return;
    const int16_t x = static_cast<int16_t>(step.nX), y = static_cast<int16_t>(step.nY);
    // Taken before the loop below, because leader points into g.Army and its position changes with
    // the members.
    const int16_t oldX = leader->nX, oldY = leader->nY;
    for (int i = 0; i < std::min<int>(sel.nCount, kStackMembers); ++i) {
        ArmyRec& a = g.Army[sel.nArmy[i] % kMaxArmies];
        a.nX = x;
        a.nY = y;
        // Members pay the same price but may have different points left: one with 2 left that pays
        // 3 ends at 0, not below.
        armyMovesLeft.set(a, std::clamp(static_cast<int>(armyMovesLeft(a)) - step.nSpent, 0, kMaxPoints));
    }
    sel.nMovesLeft = static_cast<int16_t>(sel.nMovesLeft - step.nSpent);
    sel.nAnimFromX = oldX;
    sel.nAnimFromY = oldY;
    sel.nFrame = 1;
    const uint8_t facing = directionTowards(oldX, oldY, x, y);
    // 255 means the two cells give no direction; the stack then faces 4.
    sel.nFacing = facing == 255 ? 4 : facing;
    gAnim.nOldX = oldX;
    gAnim.nOldY = oldY;
    gAnim.nNewX = x;
    gAnim.nNewY = y;

    // The pointer is used untested because stepValid has already refused a STEP_MOVE whose cell is
    // off the map.
    MapCell* cell = mapCellAt(x, y);
    cellArmy.set(*cell, 1);
    cellOwner.set(*cell, side);
    // Must come after the members have moved, or they would still be found on the old cell and
    // keep it occupied.
    updateTileOccupancy(oldX, oldY);
    exploreAround(x, y, static_cast<int16_t>(sel.nViewRadius), side, 1);
    forgetPathSearches(); // what the side has explored shapes its searches
    ++sel.nPathStep;
    embarkOrLand(side, oldX, oldY, x, y);
    applyBlessingSite(side, x, y);
    discoverNearbyRuin(side, x, y, static_cast<int16_t>(sel.nViewRadius));
    if (gWorldRuleServices.pickUpTileItems)
        gWorldRuleServices.pickUpTileItems(x, y, static_cast<int16_t>(sel.nHeroArmy));
    showStep(side, turnSide, x, y);
}

void attackStep(const MoveStepRec& step) {
    const int16_t side = step.nSide;
    SelectionRec& sel = gSelection[side];
    for (int i = 0; i < std::min<int>(sel.nCount, kStackMembers); ++i) {
        ArmyRec& a = g.Army[sel.nArmy[i] % kMaxArmies];
        armyMovesLeft.set(a, std::clamp(static_cast<int>(armyMovesLeft(a)) - step.nSpent, 0, kMaxPoints));
    }
    sel.nMovesLeft = static_cast<int16_t>(sel.nMovesLeft - step.nSpent);
    // The seed has to be in place before the battle is resolved. It comes with the step, so the
    // machines that apply it fight with the same one.
    setAttackSeed(side, step.wSeed);
    resolveAttack(side, static_cast<int16_t>(step.nX), static_cast<int16_t>(step.nY));
}

// A step from the wire names a side and, where it moves or fights, a cell on the map.
bool stepValid(const MoveStepRec& step) {
    // Checked first, since the side indexes the selection and moving arrays in the code that
    // follows.
    if (!validSide(step.nSide)) return false;
    // The range runs from -1 to 8, so STEP_WAIT (-2), which is not meant to be sent, is refused
    // too.
    if (step.nKind < STEP_NO_LEADER || step.nKind > STEP_ATTACK_NOTHING) return false;
    const bool needsCell = step.nKind == STEP_MOVE || step.nKind == STEP_ENEMY || step.nKind == STEP_ATTACK;
    return !needsCell || mapInBounds(static_cast<int16_t>(step.nX), static_cast<int16_t>(step.nY));
}

void advanceMoveFrames() {
    for (int side = 0; side < kPlayingSides; ++side) {
        SelectionRec& sel = gSelection[side];
        const ArmyRec* leader = leaderOf(static_cast<int16_t>(side));
        if (!leader || !gSideMoving[side] || !g.Side[side].bAlive) continue;
        // stepStack starts the frame at 1. With 4 frames per cell, three calls take it through 2
        // and 3 to 0, which ends the step.
        sel.nFrame = static_cast<uint8_t>((sel.nFrame + 1) % gFrames);
        // A stack that passed over a cell slides two cells or more, so the whole view is redrawn
        // if either end is near it.
        const bool far =
            std::abs(leader->nX - sel.nAnimFromX) >= 2 || std::abs(leader->nY - sel.nAnimFromY) >= 2;
        if (far && (gMapView.isTileNearView(leader->nX, leader->nY) ||
                    gMapView.isTileNearView(sel.nAnimFromX, sel.nAnimFromY)))
            gMapView.invalidateAll();
        if (side == gTurnSequencer.nSide && gAnim.bScroll) gMapView.invalidateAll();
        // The slide is over: its start catches up with the leader's cell, so the stack is at rest
        // until the next step.
        if (sel.nFrame == 0) {
            sel.nAnimFromX = leader->nX;
            sel.nAnimFromY = leader->nY;
        }
    }
}

void beginMoveSteps() {
    gAnim = MoveAnimation{};
    // -1 stands for no cell, until a STEP_MOVE of this batch fills in its own.
    gAnim.nOldX = gAnim.nOldY = gAnim.nNewX = gAnim.nNewY = -1;
    gAnim.bNothingToExplore = true;
}

// The frames between two cells: the view slides with the turn side's stack when it follows it,
// and each frame is drawn.
void drawMoveFrames() {
    // Draws one frame fewer than gFrames, because the last position is drawn by animateMoveSteps
    // after the loop.
    for (int frame = 1; frame < gFrames; ++frame) {
        gTimer.xSetDeadline(1, 0);
        gTimer.xWaitDeadline(true);
        if (gAnim.bScroll) {
            // The offset counts from the smaller of the two coordinates. At 12 pixels a frame,
            // going from 5 to 6 gives 12, 24, 36 from cell 5; going back from 6 to 5 gives 36, 24,
            // 12 from the same cell.
            const int px = gAnim.nNewX > gAnim.nOldX ? frame * gPixelStep : kCellPixels - frame * gPixelStep;
            const int py = gAnim.nNewY > gAnim.nOldY ? frame * gPixelStep : kCellPixels - frame * gPixelStep;
            // An axis without movement needs an explicit 0, since the formula above would take it
            // for a move towards the smaller coordinate.
            gMapView.centreOn(std::min(gAnim.nOldX, gAnim.nNewX), std::min(gAnim.nOldY, gAnim.nNewY),
                              static_cast<int16_t>(gAnim.nNewX == gAnim.nOldX ? 0 : px),
                              static_cast<int16_t>(gAnim.nNewY == gAnim.nOldY ? 0 : py));
        }
        gMapView.render();
        xDebugLog(xk_LOG_TRACE, "move frame %d of %d drawn (side=%d cell=%d,%d)\n", frame, gFrames,
                  int(gTurnSequencer.currentSide()), int(gAnim.nNewX), int(gAnim.nNewY));
        advanceMoveFrames();
    }
    // Ends exactly on the new cell, without a pixel offset.
    if (gAnim.bScroll) gMapView.centreOn(gAnim.nNewX, gAnim.nNewY, 0, 0);
}

// Frames - 1 frames of 100 ms per step while the map screen shows it. Where this machine watches
// no moves (a computer side's turn nobody follows) the frames only count on: nothing would be
// drawn, and waiting for it would only slow the turn.
void animateMoveSteps() {
    if (gAnim.bAnimate) {
        if (g.bNoMoveAnim) {
            // Without animation the view jumps to the new cell in one go.
            if (followMove(g.nCurSide, gAnim.nNewX, gAnim.nNewY, false)) gMapView.invalidateAll();
        } else if (g.nWatchMode) {
            drawMoveFrames();
        } else {
            for (int frame = 1; frame < gFrames; ++frame) advanceMoveFrames();
        }
        gStrategicMap.draw(1, -1, -1);
        if (gAnim.bStatus) gStatusBar.draw();
        gMapView.render();
    } else if (!g.bNoMoveAnim) {
        // Even a batch nobody sees has to count its frames, or the sides' frame counters and slide
        // starts would lag behind their stacks.
        for (int frame = 1; frame < gFrames; ++frame) advanceMoveFrames();
    }
    // Cleared last, after the drawing and its waits, so movementTick cannot decide new steps while
    // this batch is still on screen.
    bStepsInFlight = 0;
}

void showTutorialTips(const SelectionRec& sel, uint16_t hero) {
    if (!g.bTutorial) return;
    // Each tip has its own bit in byTipShown, set when the tip opens, so it shows once.
    if (isArmyIndex(hero) && !(g.byTipShown[0] & kTipSearching)) {
        const MapCell* cell = mapCellAt(g.Army[hero].nX, g.Army[hero].nY);
        if (cell && cellFeature(*cell) == FEATURE_RUIN && !ruinCellExplored(*cell)) {
            g.byTipShown[0] |= kTipSearching;
            tipWindowOpen("Searching", "T_SEARCH.TXT", 1, nullptr);
        }
    }
    const ArmyRec* leader = isArmyIndex(sel.nLeader) ? &g.Army[sel.nLeader] : nullptr;
    if (!leader || (g.byTipShown[0] & kTipFighting)) return;
    // Only the odd directions are looked at, four of the eight.
    for (int dir = 1; dir < 8; dir += 2) {
        const MapCell* cell = mapCellAt(leader->nX + kDirDx[dir], leader->nY + kDirDy[dir]);
        if (!cell || cellFeature(*cell) != FEATURE_CITY || int(cellOwner(*cell)) == g.nCurSide) continue;
        g.byTipShown[0] |= kTipFighting;
        tipWindowOpen(gTextTable.xGetString(250, 10), "T_FIGHT.TXT", 1, nullptr);
        return;
    }
}

} // namespace

uint16_t executeMove(int16_t side) {
    if (!validSide(side)) return kMoveNone;
    const SelectionRec& sel = gSelection[side];
    const ArmyRec* leader = leaderOf(side);
    // A negative destination means none is set; STEP_ARRIVED puts -1 there.
    if (!leader || leader->nDestX < 0 || leader->nDestY < 0) return kMoveNone;
    if (!gVorn.pHost) return kMoveNone; // no shell to pump: the host's steps would never come
    // Copied before the wait, because a step applied during it may deselect the stack, and the
    // quest event and the tips still need the hero.
    const uint16_t hero = sel.nHeroArmy;
    saveMoveUndo();
    // Cleared before the request goes out, so a stop that arrives early is not overwritten.
    bMoveDone = 0;
    nMoveResult = kMoveNone;
    postMoveStart(side);
    const bool sound = isPersonsTurn(side);
    if (sound) playSoundEffect(kMarchSound, static_cast<int16_t>(sel.nLeader));
    PeerWait wait("the host's steps of a move");
    while (!bMoveDone && wait.going()) gVorn.xPumpOnce(false);
    if (sound) stopSoundEffect(kMarchSound);
    if (isArmyIndex(hero))
        postHeroQuestEvent(QUEST_EVENT_MOVED, static_cast<int16_t>(hero), 0, 0,
                           0); // checked on every machine
    if (g.Side[side].nController == kControllerPerson) showTutorialTips(sel, hero);
    // If the wait gave up before a stop came, bMoveDone is still 0 and the result is kMoveNone.
    return bMoveDone ? nMoveResult : kMoveNone;
}

void msgMoveStart(int16_t side) {
    if (validSide(side)) gSideMoving[side] = 1;
}

void msgMoveStop(int16_t side, uint16_t result) {
    if (!validSide(side)) return;
    gSideMoving[side] = 0;
    // Any side's stop clears its moving flag, but only the stop of the side whose turn it is may
    // end the wait in executeMove.
    if (side != static_cast<int16_t>(gTurnSequencer.currentSide())) return;
    bMoveDone = 1;
    nMoveResult = result;
}

void abortMoveWait(int16_t flag) {
    // Only flag 0 ends the wait, and only an open one, so the result of a finished move stays as
    // it is.
    if (flag != 0 || bMoveDone) return;
    bMoveDone = 1;
    nMoveResult = kMoveNone;
    if (validSide(g.nCurSide)) gSideMoving[g.nCurSide] = 0;
}

bool isSideMoving(int16_t side) {
    return validSide(side) && gSideMoving[side];
}

void getLastStepPosition(int16_t side, int16_t* x, int16_t* y) {
    // For an invalid side x and y are left untouched, so the caller should set them beforehand.
    if (!validSide(side)) return;
    if (x) *x = gLastStepX[side];
    if (y) *y = gLastStepY[side];
}

void startMovementTimer() {
    std::memset(gSideMoving, 0, sizeof gSideMoving);
    // Only player 0 installs the tick; the other machines decide no steps and just apply those
    // they receive.
    if (gNet.nLocalPlayer != 0) return;
    gTimer.xSetPeriodic(0, movementTick, 2);
    clearPendingAttacks();
}

// Looks along the path from nPathStep for the first cell the stack can enter. Cells it may not
// stop on are passed over, as long as the points reach a cell beyond them. x, y and spent are
// written only for the results that use them: the cell for STEP_MOVE and STEP_ENEMY, the cost for
// STEP_MOVE alone.
int16_t nextMoveStep(int16_t side, int16_t* x, int16_t* y, int16_t* spent) {
    if (!validSide(side)) return STEP_NO_LEADER;
    const SelectionRec& sel = gSelection[side];
    const ArmyRec* leader = leaderOf(side);
    if (!leader) return STEP_NO_LEADER;
    if (leader->nX == leader->nDestX && leader->nY == leader->nDestY) return STEP_ARRIVED;
    const int p = sel.nPathStep, n = std::min<int>(sel.nPathLen, kMaxPathSteps);
    // No step left short of the destination: the stack stops instead of waiting for ever.
    if (p >= n || costAfter(sel, p) < 0) return STEP_NO_MOVES;
    int16_t result = STEP_WAIT;
    for (int i = 0; p + i < n && costAfter(sel, p + i) >= 0; ++i) {
        const int16_t cx = sel.nPath[p + i][0], cy = sel.nPath[p + i][1];
        const MapCell* cell = mapCellAt(cx, cy);
        if (!cell) return STEP_NO_MOVES;
        const int owner = static_cast<int>(cellOwner(*cell));
        // The cost is counted from the present cell, so it includes cells passed over. With 20
        // points left and path costs 17 and 14, entering the first cell costs 3, and passing over
        // it to the second costs 6.
        const int16_t cost = static_cast<int16_t>(sel.nMovesLeft - costAfter(sel, p + i));
        // Stops in front of the city instead of passing over it. The stack's own cities and razed
        // ones are entered like other cells.
        if (cellFeature(*cell) == FEATURE_CITY && owner != side && !cityCellRazed(*cell))
            return STEP_FOREIGN_CITY;
        if (cellArmy(*cell) && owner != side) {
            // The owner may be a value that is no side, so it is checked before it indexes the
            // diplomacy row.
            if (owner < kSides && g.Diplomacy[side].nState[owner] == DIPLO_WAR) {
                if (x) *x = cx;
                if (y) *y = cy;
                return STEP_ENEMY;
            }
            result = STEP_NOT_AT_WAR; // passes over a stack it is not at war with
            continue;
        }
        // With a limit of 8, a stack of 3 cannot join 6 armies, as that makes 9, but it can join
        // 5.
        if (cellArmy(*cell) && sel.nCount + armiesAt(cx, cy, nullptr) > g.Side[side].nStackMax) {
            result = STEP_OWN_STACK_FULL; // passes over its own full stack
            continue;
        }
        // Either cell being reserved only delays the stack: STEP_WAIT keeps the side moving, and
        // the next tick asks again.
        if (getTileReservation(cx, cy) || getTileReservation(leader->nX, leader->nY)) return STEP_WAIT;
        if (x) *x = cx;
        if (y) *y = cy;
        if (spent) *spent = cost;
        return STEP_MOVE;
    }
    // The test before the loop ensures it ran at least once, so this is the reason the last cell
    // looked at could not be entered, not STEP_WAIT.
    return result;
}

void movementTick() {
    // The last batch has not been applied yet, so the stacks' positions and points are not yet
    // those the next decision needs.
    if (bStepsInFlight) return;
    // Step reservations last for one batch only; without this the cells of the previous one would
    // stay blocked.
    clearStepReservations();
    MoveStepRec batch[kPlayingSides];
    int n = 0;
    for (int16_t side = 0; side < kPlayingSides; ++side) {
        // Zeroed, so a kind that needs no cell or seed sends zeros in those fields.
        MoveStepRec step{};
        step.nSide = static_cast<int8_t>(side);
        if (gSideMoving[side]) {
            int16_t x = 0, y = 0, spent = 0;
            step.nKind = nextMoveStep(side, &x, &y, &spent);
            if (step.nKind == STEP_WAIT) continue;
            // Reserved at once, so a side later in this same loop cannot be given the same cell.
            // The lower side number therefore goes first.
            if (step.nKind == STEP_MOVE) reserveTile(x, y, kReserveStep);
            if (step.nKind == STEP_MOVE || step.nKind == STEP_ENEMY) {
                step.nX = static_cast<uint16_t>(x);
                step.nY = static_cast<uint16_t>(y);
            }
            // The wire record holds the cost in one signed byte.
            step.nSpent = static_cast<int8_t>(std::clamp<int>(spent, -128, 127));
            batch[n++] = step;
        } else if (takePendingAttackStep(side, step)) {
            batch[n++] = step;
        }
    }
    // Returns before the flag is set: with nothing posted, no handler would clear it and movement
    // would stand still.
    if (n == 0) return;
    // Set before posting, so that a handler run from within the post can clear it without the flag
    // being raised again afterwards.
    bStepsInFlight = 1;
    uint8_t wire[kPlayingSides][kMoveStepSize];
    // Records can be copied as raw bytes because the struct is packed and its size is asserted to
    // be kMoveStepSize.
    std::memcpy(wire, batch, static_cast<size_t>(n) * kMoveStepSize);
    postMoveSteps(static_cast<int16_t>(n), wire);
}

void applyMoveStep(const MoveStepRec& step) {
    if (!stepValid(step)) return;
    const int16_t turnSide = static_cast<int16_t>(gTurnSequencer.currentSide());
    const int16_t side = step.nSide;
    switch (step.nKind) {
    case STEP_NO_LEADER:
        // A side that has lost its leader is stopped as if it had arrived, so a waiting
        // executeMove returns.
        msgMoveStop(side, kMoveArrived);
        break;
    case STEP_MOVE:
        stepStack(step, turnSide);
        break;
    case STEP_ARRIVED:
        msgSetDestination(side, -1, -1);
        msgMoveStop(side, kMoveArrived);
        break;
    case STEP_ENEMY:
        // Stored before the stop, so the cell is ready when executeMove returns kMoveEnemy and its
        // caller asks for it.
        gLastStepX[side] = static_cast<int16_t>(step.nX);
        gLastStepY[side] = static_cast<int16_t>(step.nY);
        msgMoveStop(side, kMoveEnemy);
        break;
    case STEP_FOREIGN_CITY:
    case STEP_OWN_STACK_FULL:
    case STEP_NOT_AT_WAR:
        msgMoveStop(side, kMoveBlocked);
        break;
    case STEP_NO_MOVES:
        msgMoveStop(side, kMoveBlocked);
        // Out of points, the stack is also marked as skipped and deselected, unlike one blocked by
        // what stands in its way.
        markStackSkipped(side);
        msgDeselectStack(side);
        break;
    case STEP_ATTACK:
        attackStep(step);
        break;
    case STEP_ATTACK_NOTHING:
        // -1, -1 stands for an attack without a target cell.
        resolveAttack(side, -1, -1);
        break;
    default:
        break;
    }
}

void msgMoveSteps(int16_t count, const MoveStepRec* steps) {
    beginMoveSteps();
    // A null list or a negative count applies nothing, but the animation still runs, because it is
    // what clears bStepsInFlight.
    const int n = steps ? std::clamp<int>(count, 0, kMaxMoveSteps) : 0;
    // The whole batch is applied before a frame is drawn, so the sides' stacks slide together and
    // not one after the other.
    for (int i = 0; i < n; ++i) applyMoveStep(steps[i]);
    animateMoveSteps();
}

void setMoveSpeed(int16_t speed) {
    const int s = std::clamp<int>(speed, 0, 3);
    // Frames times pixels is always one cell of 48: speed 0 gives 1 frame of 48 pixels, speed 2
    // gives 4 of 12, speed 3 gives 8 of 6.
    setMovePace({1 << s, kCellPixels >> s});
}

MovePace movePace() {
    return {gFrames, gPixelStep};
}

void setMovePace(const MovePace& pace) {
    gFrames = std::max(pace.nFrames, 1); // the frame counter runs modulo this
    // Taken as given, so the caller has to choose it to match the frames: together they should
    // cover one cell.
    gPixelStep = pace.nPixelStep;
    gMoveAnimStep = static_cast<int16_t>(gPixelStep); // the renderer slides the stack as far a frame
}
