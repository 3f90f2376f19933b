/*
 * Adds the fighting and exploring commands to the script's table and logs what the war messages
 * did. The cell command stores a square per side that select, move and attack then use, so a
 * script has to choose a cell and select a stack before it can move or attack. A command that
 * cannot run logs the reason and still returns Done, so the side goes on with its next command.
 * reportWarMessage takes messages one at a time, reads the game state for their outcome and keeps
 * track of Sage visits across them in gSage.
 */
#include "tools/sim/war_commands.h"

#include <cstdio>

#include "dialogs/ruin_search_window.h"
#include "engine/debug_log.h"
#include "rules/attack_requests.h"
#include "rules/battle_resolution.h"
#include "rules/city_capture.h"
#include "rules/message_senders.h"
#include "rules/movement.h"
#include "rules/ruin_search.h"
#include "rules/sage_gifts.h"
#include "world/game_messages.h"
#include "world/game_state.h"
#include "world/map_records.h"
#include "world/selection.h"
#include "world/stack_primitives.h"
#include "world/state_queries.h"

namespace dv3sim {

namespace {

// The default of -1,-1 lies off the map, so chosenCell can tell that a side has not chosen yet.
struct Cell {
    int16_t x = -1, y = -1;
};
Cell gChosenCell[kPlayingSides];
uint32_t gSeedSeries[kPlayingSides] = {};
// A Sage's visit as this machine sees it: the gift comes after the search result, or within it on
// the machine that chose it.
struct SageWatch {
    bool bVisiting = false; // the result came, the gift not yet
    char szLast[48] = {};   // the side's last message that may be a gift: "gem N", "ruin R", ...
    // The amount of the last gold message noted, set back to -1 by the other kinds of gift.
    // noteSageResult compares it with the search's amount so that unrelated gold is not taken for
    // the gem.
    int32_t nLastGold = -1;
};
SageWatch gSage[kPlayingSides];

// The side's chosen cell, or false with a line saying why.
bool chosenCell(int16_t side, const char* command, Cell& out) {
    out = gChosenCell[side];
    if (mapInBounds(out.x, out.y)) return true;
    xDebugLog(0, "dv3-sim: %s for side %d: no cell chosen\n", command, side);
    return false;
}

bool hasStack(int16_t side, const char* command) {
    if (gSelection[side].nLeader) return true;
    xDebugLog(0, "dv3-sim: %s for side %d: no stack selected\n", command, side);
    return false;
}

CommandResult chooseCell(int16_t side, long n) {
    // One number carries both coordinates, x in the thousands: 45012 gives x 45 and y 12. The
    // bounds are checked when a later command uses the cell, and the cell stays chosen until the
    // next cell command.
    gChosenCell[side] = Cell{static_cast<int16_t>(n / 1000), static_cast<int16_t>(n % 1000)};
    return CommandResult::Done;
}

CommandResult selectAt(int16_t side, long) {
    Cell c;
    if (!chosenCell(side, "select", c)) return CommandResult::Done;
    int16_t count = 0;
    const uint16_t leader = stackLeaderAt(c.x, c.y, &count);
    if (leader && static_cast<int16_t>(armySide(g.Army[leader])) == side)
        postSelectStack(side, static_cast<int16_t>(leader));
    else
        xDebugLog(0, "dv3-sim: select for side %d: no stack of the side at %d,%d\n", side, c.x, c.y);
    return CommandResult::Done;
}

CommandResult moveTo(int16_t side, long) {
    Cell c;
    if (!chosenCell(side, "move", c) || !hasStack(side, "move")) return CommandResult::Done;
    postSetDestination(side, c.x, c.y);
    // The leader is noted before the move, so the log can name where that army ended up even if
    // the selection changes during executeMove.
    const uint16_t leader = gSelection[side].nLeader;
    const uint16_t result = executeMove(side);
    xDebugLog(0, "dv3-sim: side %d moved to %d,%d (result %u)\n", side, g.Army[leader].nX, g.Army[leader].nY,
              unsigned(result));
    return CommandResult::Done;
}

CommandResult attackAt(int16_t side, long) {
    Cell c;
    if (!chosenCell(side, "attack", c) || !hasStack(side, "attack")) return CommandResult::Done;
    const int16_t result = executeAttack(side, c.x, c.y);
    xDebugLog(0, "dv3-sim: side %d attacked %d,%d (%s)\n", side, c.x, c.y,
              result == 1 ? "won" : (result == 0 ? "lost" : "no battle"));
    return CommandResult::Done;
}

CommandResult chooseCapture(int16_t, long choice) {
    // A number outside the range from CAPTURE_OCCUPY to CAPTURE_RAZE falls back to
    // CAPTURE_AS_ENTER and does not stop the script.
    setNextCaptureChoice(choice >= CAPTURE_OCCUPY && choice <= CAPTURE_RAZE ? static_cast<int16_t>(choice)
                                                                            : int16_t{CAPTURE_AS_ENTER});
    return CommandResult::Done;
}

CommandResult searchRuin(int16_t side, long) {
    if (!hasStack(side, "search")) return CommandResult::Done;
    const SelectionRec& sel = gSelection[side];
    const ArmyRec& leader = g.Army[sel.nLeader];
    const int16_t ruin = ruinAt(leader.nX, leader.nY);
    // searchRuinAtStack takes no side, hence the test that this side is the one to move. The test
    // for a negative ruin has to stand before the lookup in g.Ruin.
    if (side != g.nCurSide || ruin < 0 || g.Ruin[ruin].bExplored || !sel.nHeroArmy || sel.nMovesLeft <= 0) {
        xDebugLog(0, "dv3-sim: search for side %d: no hero able to search a ruin at %d,%d\n", side, leader.nX,
                  leader.nY);
        return CommandResult::Done;
    }
    searchRuinAtStack();
    return CommandResult::Done;
}

void reportCity(int16_t side, const char* what, int16_t city) {
    // Callers cast unsigned message fields to int16_t, so a value above 32767 arrives negative and
    // is dropped here, before it can index an array.
    if (side < 0 || side >= kPlayingSides || city < 0 || city >= g.nCity || city >= kMaxCities) return;
    const CityRec& c = g.City[city];
    xDebugLog(0, "dv3-sim: side %d %s city %d: owner %d level %d gold %d\n", side, what, city, c.nOwner,
              c.nLevel, int(g.Side[side].nGold));
}

void printSageGift(uint16_t side, const char* gift) {
    xDebugLog(0, "dv3-sim: side %u took the Sage's gift: %s\n", side, gift);
}

// A message that may be a visit's gift (gold, a ruin made known, a region uncovered): printed when
// it ends the visit, else kept for a search result still being applied.
void noteSageGift(const MsgIn& in) {
    const uint16_t side = in.as<SideMsg>().nSide;
    if (side >= kPlayingSides) return;
    SageWatch& w = gSage[side];
    w.nLastGold = -1;
    switch (in.nId) {
    case MSG_ADD_GOLD:
        w.nLastGold = in.as<AddGoldMsg>().nAmount;
        std::snprintf(w.szLast, sizeof w.szLast, "gem %d", w.nLastGold);
        break;
    case MSG_RUIN_KNOWN: {
        const RuinKnownMsg p = in.as<RuinKnownMsg>();
        if (p.nMode != 1) return;
        std::snprintf(w.szLast, sizeof w.szLast, "ruin %u", p.nRuin);
        break;
    }
    default: {
        const RevealRectMsg p = in.as<RevealRectMsg>();
        std::snprintf(w.szLast, sizeof w.szLast, "region %d,%d %dx%d", p.nX, p.nY, p.nWidth, p.nHeight);
        break;
    }
    }
    // A visit is over only when sageGemOf gives 0 for the side. Outside a visit the text just
    // stays in szLast, where noteSageResult may pick it up.
    if (!w.bVisiting || sageGemOf(static_cast<int16_t>(side)) != 0) return; // gold refused: it goes on
    w.bVisiting = false;
    printSageGift(side, w.szLast);
}

void noteSageResult(const RuinSearchRec& r) {
    if (r.bLost || r.nPrize != PRIZE_SAGE || r.nHeroArmy >= kMaxArmies) return;
    const unsigned side = armySide(g.Army[r.nHeroArmy]);
    if (side >= kPlayingSides) return;
    SageWatch& w = gSage[side];
    // A gem still on offer means the gift is yet to come, so noteSageGift will print it. Otherwise
    // the gift message has already passed and its text is waiting in szLast.
    if (sageGemOf(static_cast<int16_t>(side)) != 0) {
        w.bVisiting = true;
        return;
    }
    // Chosen on this machine: the gift was applied as it was posted, within the result (a gem is
    // the result's amount).
    if (w.szLast[0] && (w.nLastGold < 0 || w.nLastGold == static_cast<int32_t>(r.nAmount)))
        printSageGift(static_cast<uint16_t>(side), w.szLast);
    // Emptied even when nothing was printed, so that the next search does not report the same
    // message again.
    w.szLast[0] = 0;
}

} // namespace

void reportWarMessage(const MsgIn& in) {
    switch (in.nId) {
    case MSG_ATTACK_RESULT: {
        const int16_t side = static_cast<int16_t>(in.as<SideMsg>().nSide);
        if (side < 0 || side >= kPlayingSides) return;
        const BattleLogRec& log = gBattleLog[side];
        // A won battle alone is not enough: the log must name a city and the side must own it by
        // now, so this relies on the capture being applied before the report.
        if (log.nResult == 1 && log.nCity >= 0 && g.City[log.nCity % kMaxCities].nOwner == side)
            reportCity(side, "took", log.nCity);
        return;
    }
    case MSG_RUIN_SEARCH: {
        const RuinSearchRec r = in.as<RuinSearchRec>();
        xDebugLog(0, "dv3-sim: hero army %u searched ruin %u: %s, prize %u amount %u\n", r.nHeroArmy, r.nRuin,
                  r.bLost ? "slain" : "won", r.nPrize, r.nAmount);
        noteSageResult(r);
        return;
    }
    case MSG_ADD_GOLD:
    case MSG_RUIN_KNOWN:
    case MSG_REVEAL_RECT:
        noteSageGift(in);
        return;
    case MSG_END_TURN: // a visit's gift comes before its turn ends, or never
        if (const uint16_t side = in.as<SideMsg>().nSide; side < kPlayingSides) gSage[side].bVisiting = false;
        return;
    case MSG_CLEAR_QUEST: {
        const SideValueMsg p = in.as<SideValueMsg>();
        if (p.nValue == 1) xDebugLog(0, "dv3-sim: side %u finished its quest\n", p.nSide);
        return;
    }
    case MSG_PILLAGE_CITY:
    case MSG_SACK_CITY:
    case MSG_RAZE_CITY: {
        const PlaceSideMsg p = in.as<PlaceSideMsg>();
        const char* what =
            in.nId == MSG_PILLAGE_CITY ? "pillaged" : (in.nId == MSG_SACK_CITY ? "sacked" : "razed");
        reportCity(static_cast<int16_t>(p.nSide), what, static_cast<int16_t>(p.nIndex));
        return;
    }
    case MSG_RAZE_SITE:
    case MSG_REBUILD_SITE: {
        xDebugLog(0, "dv3-sim: site %u %s\n", in.as<PlaceSideMsg>().nIndex,
                  in.nId == MSG_RAZE_SITE ? "razed" : "rebuilt");
        return;
    }
    case MSG_UPGRADE_CITY: {
        const UpgradeCityMsg p = in.as<UpgradeCityMsg>();
        xDebugLog(0, "dv3-sim: city %u raised to level %u\n", p.nCity, p.nLevel & 0xFF);
        return;
    }
    default:
        return;
    }
}

// Gives each side its own series, starting 7919 apart, so one side's battles do not shift the
// seeds another side draws. Each draw advances the series in wrapping 32-bit arithmetic and
// returns its upper 16 bits. With seed 1, side 0 goes from 1 to 1103527590 and returns 16838,
// while side 1 starts from 7920. Calling it again restarts all the series.
void useScriptedBattleSeeds(uint32_t seed) {
    for (int side = 0; side < kPlayingSides; ++side) gSeedSeries[side] = seed + 7919u * uint32_t(side);
    setBattleSeedSource([](int16_t side) -> uint16_t {
        uint32_t& series = gSeedSeries[side % kPlayingSides];
        series = series * 1103515245u + 12345u;
        return static_cast<uint16_t>(series >> 16);
    });
}

std::vector<CommandKind> withWarCommands(std::vector<CommandKind> kinds) {
    kinds.push_back({"cell", true, chooseCell});
    kinds.push_back({"select", false, selectAt});
    kinds.push_back({"move", false, moveTo});
    kinds.push_back({"attack", false, attackAt});
    kinds.push_back({"capture", true, chooseCapture});
    kinds.push_back({"search", false, searchRuin});
    return kinds;
}

} // namespace dv3sim
