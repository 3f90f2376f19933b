/*
 * Turns a pointer position on the map view or the mini-map into a MapAction, carries that action
 * out and picks its cursor. classifyMapClick and hitTestStrategicMap choose the action and fill
 * out, which doMapAction must then receive unchanged, because its meaning (screen pixels, map
 * cell, army index or mini-map point) depends on the action. Drags and destination moves span
 * several calls, so their progress is kept in globals that change how the next point is
 * classified. An attack on a side not at war takes a detour: the target is stored, a question is
 * opened, and declareWarAndAttack finishes the job on a yes.
 */
#include "mapscreen/map_clicks.h"

#include <algorithm>
#include <cstdlib>

#include "dialogs/advisor.h"
#include "dialogs/army_menu.h"
#include "dialogs/common_dialogs.h"
#include "dialogs/diplomacy_panel.h"
#include "dialogs/event_log_options.h"
#include "dialogs/production_screen.h"
#include "dialogs/reports.h"
#include "dialogs/ruin_search_window.h"
#include "engine/application.h"
#include "engine/text_table.h"
#include "mapscreen/map_action_targets.h"
#include "mapscreen/map_frame.h"
#include "mapscreen/map_view.h"
#include "mapscreen/move_undo.h"
#include "mapscreen/stack_panel.h"
#include "mapscreen/strategic_map.h"
#include "platform/clock.h"
#include "rules/attack_requests.h"
#include "rules/message_senders.h"
#include "rules/turn_sides.h"
#include "world/game_state.h"
#include "world/map_records.h"
#include "world/selection.h"
#include "world/stack_primitives.h"
#include "world/state_queries.h"
#include "world/turn_sequencer.h"

// Set by the first MAP_DRAG; while it is set, classifyMapClick reports a drag for every point
// outside the shield icon, whatever lies under the pointer.
uint8_t gDragScroll = 0;
int16_t gDragX = 0, gDragY = 0;
// Set when a press starts a destination move. The icons and the hidden-cell test are then skipped,
// so the pointer can cross them without ending the move.
uint8_t gMoveOnRelease = 0;
uint32_t gLastStackClickTime = 0;
// The -1 matches no map cell, so the very first click cannot count as a double click.
int16_t gLastStackClickX = -1, gLastStackClickY = -1;
// The cell to attack, kept here while the question of war is open because its callback receives
// only the answer.
int16_t gWarTargetX = -1, gWarTargetY = -1;
// Indexed by layoutIndex(), as are the diplomacy icon positions below.
const int16_t gShieldIconX[3] = {251, 275, 395}, gShieldIconY[3] = {22, 22, 22};
const int16_t gDiplomacyIconX[3] = {256, 281, 400}, gDiplomacyIconY[3] = {449, 559, 737};

namespace {

constexpr uint16_t kWarTitleText = 219, kAllyWarText = 220, kPeaceWarText = 221;
constexpr uint8_t kAdvisorOption = 0x02; // OptionsRec.byCombat

int layoutIndex() {
    return gScreenWidth >= 1024 ? 2 : gScreenWidth >= 800 ? 1 : 0;
}

// The right and bottom edges are outside: left 251 with size 28 covers 251 to 278.
bool inSquare(int x, int y, int left, int top, int size) {
    return x >= left && x < left + size && y >= top && y < top + size;
}

MapAction withPoint(int16_t out[4], int16_t x, int16_t y, MapAction action) {
    out[0] = x;
    out[1] = y;
    return action;
}

// The caller must have set gWarTargetX and gWarTargetY, which declareWarAndAttack reads when the
// answer comes.
void questionOfWar(uint16_t linesGroup) {
    const char* title = gTextTable.xGetString(kWarTitleText, 0);
    const char* l1 = gTextTable.xGetString(linesGroup, 0);
    const char* l2 = gTextTable.xGetString(linesGroup, 1);
    const char* l3 = gTextTable.xGetString(linesGroup, 2);
    confirmBoxOpen(title, l1, l2, l3, nullptr, declareWarAndAttack, 0, 0);
}

} // namespace

// The order of the tests is the priority of the actions. MAP_DRAG returns screen pixels in out,
// MAP_SELECT and a double click the army index, most others the map cell. With bQueryOnly nothing
// is scrolled and neither the click memory nor gMoveOnRelease changes, so a query may be repeated
// freely.
MapAction classifyMapClick(int16_t x, int16_t y, int16_t button, int16_t out[4], bool bQueryOnly,
                           int16_t modifiers, bool bPress) {
    const int16_t side = static_cast<int16_t>(gTurnSequencer.currentSide());
    const bool human = isPersonSide(side);
    const int li = layoutIndex();
    const bool shift = (modifiers & kModShift) != 0, control = (modifiers & kModControl) != 0;
    for (int i = 0; i < 4; ++i) out[i] = 0;

    if (!gMoveOnRelease && human && inSquare(x, y, gShieldIconX[li], gShieldIconY[li], 28))
        return MAP_SIDE_SHIELD;
    // While waiting, button 0 can only drag the map, but button 1 goes on to the popups below.
    if ((gTurnSequencer.isWaiting() && button == 0) || gDragScroll) return withPoint(out, x, y, MAP_DRAG);
    if (!gMoveOnRelease && human && optDiplomacy(g.Options) &&
        inSquare(x, y, gDiplomacyIconX[li], gDiplomacyIconY[li], 18))
        return MAP_DIPLOMACY_ICON;

    // A cell the player cannot see, under the frame over the view's edges or not yet explored, is
    // no target: the press drags the map.
    int16_t cx = 0, cy = 0;
    gMapView.screenToTile(x, y, &cx, &cy);
    const MapCell* cell = mapCellAt(cx, cy);
    // During a destination move cell may still be null here; that is harmless only because the
    // gMoveOnRelease branch returns before cell is dereferenced.
    if (!gMoveOnRelease && (!cell || mapFrameCovers(x, y) || !isCellShown(cx, cy)))
        return withPoint(out, x, y, MAP_DRAG);

    const SelectionRec* sel = side >= 0 && side < kPlayingSides ? &gSelection[side] : nullptr;
    // Index 0 stands for no leader, and an index out of range is treated the same way.
    const uint16_t leaderIndex = sel && sel->nLeader < kMaxArmies ? sel->nLeader : 0;
    const ArmyRec* leader = leaderIndex ? &g.Army[leaderIndex] : nullptr;

    if (gMoveOnRelease) {
        if (!leader) return MAP_NOTHING;
        int16_t dx = 0, dy = 0;
        // The cell was worked out before this scroll, so the destination is the one that was under
        // the pointer before the view moved.
        if (!bQueryOnly && getEdgeZone(x, y, &dx, &dy)) {
            gMapView.scrollBy(dx, dy, 0, 0);
            gStrategicMap.draw(1, -1, -1);
        }
        // A pointer beyond the map picks the nearest edge cell: on a map 100 wide, 104 becomes 99.
        // The inner max keeps the upper bound from falling below 0, which std::clamp does not
        // allow.
        cx = static_cast<int16_t>(std::clamp<int>(cx, 0, std::max(0, gMapHeader.nWidth - 1)));
        cy = static_cast<int16_t>(std::clamp<int>(cy, 0, std::max(0, gMapHeader.nHeight - 1)));
        // Staying within the same cell gives a separate action, so the destination is not posted
        // again.
        if (cx == leader->nDestX && cy == leader->nDestY) return MAP_DESTINATION_AGAIN;
        return withPoint(out, cx, cy, MAP_SET_DESTINATION);
    }

    const bool armies = cellArmy(*cell) != 0;
    const int owner = static_cast<int>(cellOwner(*cell));
    const bool own = owner == side;
    const int16_t city = cellFeature(*cell) == FEATURE_CITY ? cityAt(cx, cy) : -1;
    const int level = city >= 0 ? g.City[city].nLevel : 0;
    int16_t ruin = cellFeature(*cell) == FEATURE_RUIN ? ruinAt(cx, cy) : -1;
    // One bit per side: side 2 tests the bit of value 4. A ruin the side does not know is handled
    // as plain ground, so the click does not give it away.
    if (ruin >= 0 && !(side >= 0 && side < 8 && (g.Ruin[ruin].byKnownBy >> side) & 1)) ruin = -1;
    const int16_t site = cellFeature(*cell) == FEATURE_SITE ? siteAt(cx, cy) : -1;
    const bool leaderHere = leader && leader->nX == cx && leader->nY == cy;
    const int distX = leader ? std::abs(cx - leader->nX) : 99,
              distY = leader ? std::abs(cy - leader->nY) : 99;
    const bool playing = !g.bGameEnded;

    if (button == 1) {
        if (armies && own && leaderHere) return MAP_ARMY_MENU;
        return withPoint(out, cx, cy, armies ? MAP_STACK_POPUP : MAP_INFO_POPUP);
    }

    // Tested ahead of the armies, so Shift reaches the city even when a stack stands in it.
    if (own && city >= 0 && level > 0 && shift && playing) return withPoint(out, cx, cy, MAP_OWN_CITY);
    if (armies && own) {
        if (ruin >= 0 && !g.Ruin[ruin].bExplored && sel && sel->nHeroArmy && leaderHere && playing)
            return MAP_SEARCH_RUIN;
        // With a leader elsewhere, a plain click on an own stack falls through and becomes a
        // destination; Control selects that stack instead.
        if ((!leader || leaderHere || control) && playing) {
            out[0] = static_cast<int16_t>(stackLeaderAt(cx, cy, nullptr));
            if (bQueryOnly) return leaderHere ? MAP_DOUBLE_CLICK : MAP_SELECT;
            // The cell clicked is where the leader stands after the click (the click selects its
            // stack): a second click that finds the leader still there is a double click, also on
            // a stack the first click selected.
            const uint32_t now = platform::msClock();
            // The unsigned subtraction stays right when the clock wraps: now 5 and last 0xFFFFFFFB
            // give 10.
            const bool twice = leaderHere && now - gLastStackClickTime < kDoubleClickMs &&
                               cx == gLastStackClickX && cy == gLastStackClickY;
            gLastStackClickTime = now;
            gLastStackClickX = cx;
            gLastStackClickY = cy;
            return twice ? MAP_DOUBLE_CLICK : MAP_SELECT;
        }
    }
    if (leader) {
        // Own cells and cells with neither armies nor a city above level 0 are places to march to.
        // Only a press starts the move.
        if (own || (!armies && level == 0)) {
            if (!bPress) return MAP_NOTHING;
            if (bQueryOnly) return MAP_SET_DESTINATION;
            gMoveOnRelease = 1;
            return withPoint(out, cx, cy, MAP_SET_DESTINATION);
        }
        // Neighbouring cells count, diagonals included: from (10, 10) the leader reaches (11, 9)
        // but not (12, 10). A non-null leader also guarantees that side is a valid index for the
        // diplomacy lookup.
        if (distX <= 1 && distY <= 1 && (city >= 0 || armies) && playing && owner < 9) {
            withPoint(out, cx, cy, MAP_NOTHING);
            if (shift && (g.Options.byCombat & kAdvisorOption)) return MAP_ADVISOR;
            const uint8_t state = g.Diplomacy[side].nState[owner];
            return state == DIPLO_WAR     ? MAP_ATTACK_WAR
                   : state == DIPLO_PEACE ? MAP_ATTACK_PEACE
                                          : MAP_ATTACK_ALLY;
        }
    }
    if (city < 0) {
        if (ruin >= 0) return withPoint(out, cx, cy, MAP_KNOWN_RUIN);
        if (site < 0) return withPoint(out, x, y, MAP_DRAG);
        return withPoint(out, cx, cy, MAP_SITE);
    }
    return withPoint(out, cx, cy, own && playing ? MAP_OWN_CITY : MAP_OTHER_CITY);
}

MapAction hitTestStrategicMap(int16_t x, int16_t y, int16_t button, int16_t out[4], bool, int16_t) {
    for (int i = 0; i < 4; ++i) out[i] = 0;
    if (button == 1) return withPoint(out, x, y, MAP_MINIMAP_OPTIONS);
    // The held mini-map keeps reporting a drag that leaves it: such a point goes to its edge.
    const StrategicMap& m = gStrategicMap;
    // Without a loaded map of positive size the clamp bounds would be reversed, hence the test.
    // With nX 10 and nW 100, x 150 becomes 109.
    if (m.bLoaded && m.nW > 0 && m.nH > 0) {
        x = std::clamp<int16_t>(x, m.nX, static_cast<int16_t>(m.nX + m.nW - 1));
        y = std::clamp<int16_t>(y, m.nY, static_cast<int16_t>(m.nY + m.nH - 1));
    }
    if (!m.screenToMap(x, y, &out[0], &out[1], &out[2], &out[3])) return MAP_NOTHING;
    return MAP_MINIMAP_POINT;
}

void doMapAction(MapAction action, int16_t x, int16_t y, const int16_t out[4]) {
    const int16_t side = static_cast<int16_t>(gTurnSequencer.currentSide());
    // These actions leave the last move open to undo; the others discard it before they run.
    const bool keepsUndo = action == MAP_ADVISOR || action == MAP_ARMY_MENU || action == MAP_STACK_POPUP ||
                           action == MAP_INFO_POPUP || action == MAP_MINIMAP_OPTIONS ||
                           action == MAP_OTHER_CITY || action == MAP_MINIMAP_POINT || action == MAP_DRAG ||
                           action == MAP_DESTINATION_AGAIN;
    if (!keepsUndo) discardMoveUndo();
    switch (action) {
    case MAP_MINIMAP_POINT:
        gMapView.centreOn(out[0], out[1], out[2], out[3]);
        gStrategicMap.draw(1, -1, -1);
        break;
    case MAP_SELECT:
        postSelectStack(side, out[0]);
        break;
    case MAP_DRAG:
        if (gDragScroll) {
            // Old minus new position makes the map follow the pointer. Division and remainder
            // share their sign, so the parts add up: were a tile 40 pixels, -50 would give -1 tile
            // and -10 pixels.
            const int dx = gDragX - x, dy = gDragY - y;
            gMapView.scrollBy(static_cast<int16_t>(dx / kMapTile), static_cast<int16_t>(dy / kMapTile),
                              static_cast<int16_t>(dx % kMapTile), static_cast<int16_t>(dy % kMapTile));
            gStrategicMap.draw(1, -1, -1);
        } else {
            // The first drag point only sets the starting position; scrolling begins with the next
            // one.
            gDragScroll = 1;
        }
        gDragX = x;
        gDragY = y;
        break;
    case MAP_DOUBLE_CLICK:
        groupStackArmies(1, 0);
        break;
    case MAP_SET_DESTINATION:
        postSetDestination(side, out[0], out[1]);
        break;
    case MAP_ATTACK_WAR:
        executeAttack(g.nCurSide, out[0], out[1]);
        break;
    case MAP_ATTACK_PEACE:
    case MAP_ATTACK_ALLY:
        // Stored before the question opens, so the callback finds the target.
        gWarTargetX = out[0];
        gWarTargetY = out[1];
        questionOfWar(action == MAP_ATTACK_ALLY ? kAllyWarText : kPeaceWarText);
        break;
    case MAP_ADVISOR:
        advisorOpen(out[0], out[1]);
        break;
    case MAP_OWN_CITY:
        productionOpen(out[0], out[1], 0);
        break;
    case MAP_SEARCH_RUIN:
        searchRuinAtStack();
        break;
    case MAP_ARMY_MENU:
        armyMenuOpen(x, y);
        break;
    case MAP_STACK_POPUP:
    case MAP_INFO_POPUP:
        stackPopupOpen(x, y, out[0], out[1]);
        break;
    case MAP_KNOWN_RUIN:
        ruinReportOpen(out[0], out[1]);
        break;
    case MAP_SITE:
        sitesReportOpen(out[0], out[1]);
        break;
    case MAP_DIPLOMACY_ICON:
        if (isLiveSide(side) && !gTurnSequencer.isWaiting())
            diplomacyOpen(); // while the side still plays its turn
        else
            diplomacyOverviewOpen();
        break;
    case MAP_SIDE_SHIELD:
        attackReportsOpen();
        break;
    case MAP_MINIMAP_OPTIONS:
        mapDisplayOptionsOpen(x, y);
        break;
    default:
        break;
    }
}

int16_t mapActionCursor(MapAction action) {
    switch (action) {
    case MAP_MINIMAP_POINT:
        return 8;
    case MAP_SELECT:
    case MAP_DOUBLE_CLICK:
        return 11;
    case MAP_DRAG:
        return 13;
    case MAP_SET_DESTINATION:
    case MAP_DESTINATION_AGAIN: {
        const int16_t side = static_cast<int16_t>(gTurnSequencer.currentSide());
        // The range test must come first, since side indexes gSelection.
        const bool flies = side >= 0 && side < kPlayingSides && gSelection[side].nMoveMode == kMoveModeFlying;
        return flies ? 16 : 5;
    }
    case MAP_ATTACK_WAR:
        return 6;
    case MAP_ATTACK_PEACE:
        return 14;
    case MAP_ADVISOR:
    case MAP_SIDE_SHIELD:
        return 7;
    case MAP_OWN_CITY:
        return 9;
    case MAP_SEARCH_RUIN:
        return 4;
    case MAP_KNOWN_RUIN:
    case MAP_SITE:
        return 10;
    case MAP_DIPLOMACY_ICON:
        return 12;
    case MAP_ATTACK_ALLY:
        return 15;
    default:
        return 1;
    }
}

// Answer callback of the question of war. The target cell is looked up afresh, and nothing happens
// if it has no valid owner or holds neither an army nor a city.
void declareWarAndAttack(int16_t bYes) {
    if (!bYes) return;
    const MapCell* cell = mapCellAt(gWarTargetX, gWarTargetY);
    if (!cell) return;
    const int16_t owner = static_cast<int16_t>(cellOwner(*cell));
    if (owner >= 9 || !(cellArmy(*cell) || cellFeature(*cell) == FEATURE_CITY)) return;
    postDeclareWar(g.nCurSide, owner);
    // War is posted in both directions, and ahead of the attack that depends on it.
    postDiplomacyState(g.nCurSide, owner, DIPLO_WAR, 1);
    postDiplomacyState(owner, g.nCurSide, DIPLO_WAR, 0);
    executeAttack(g.nCurSide, gWarTargetX, gWarTargetY);
}
