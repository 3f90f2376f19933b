/*
 * Resolves a hero's search of a ruin from request to result. drawSearch rolls the fight and then
 * the prize into gRuinSearch; the computer's path posts that record, and the host's
 * acceptRuinSearchRequest checks it, draws again and puts its own record in the message.
 * msgRuinSearch then applies the record without rolling the outcome again. gRuinClaimed covers the
 * gap between the host's grant and the applied result, and gSelection must hold the searching hero
 * when a search is drawn.
 */
#include "rules/ruin_search.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "dialogs/event_log.h"
#include "dialogs/kill_counts.h"
#include "dialogs/ruin_search_window.h"
#include "dialogs/sage_window.h"
#include "engine/debug_log.h"
#include "engine/dialog_stack.h"
#include "engine/dice.h"
#include "engine/net_session.h"
#include "mapscreen/main_screen.h"
#include "mapscreen/strategic_map.h"
#include "rules/army_production.h"
#include "rules/battle_setup.h"
#include "rules/hero_ability_gain.h"
#include "rules/hero_items.h"
#include "rules/message_senders.h"
#include "rules/message_table.h"
#include "rules/quest_progress.h"
#include "rules/sage_gifts.h"
#include "rules/war_services.h"
#include "world/army_alloc.h"
#include "world/economy.h"
#include "world/file_record_io.h"
#include "world/game_state.h"
#include "world/history_file.h"
#include "world/map_records.h"
#include "world/selection.h"
#include "world/state_queries.h"
#include "world/turn_sequencer.h"

RuinSearchRec gRuinSearch{};

namespace {

enum : int16_t { kHistoryMana = 5, kHistoryGold = 6, kHistorySage = 7, kHistoryAllies = 8, kHistoryItem = 9 };
constexpr int16_t kSearchExperience = 3;

// Ruins whose search the host granted and whose result is still on its way.
bool gRuinClaimed[kMaxRuins] = {};

int upTo(int16_t n, int table) {
    // Counts held in g are limited to the table's size, so an index below the result stays inside
    // the array.
    return std::clamp<int>(n, 0, table);
}

const RuinRec* ruinOf(uint16_t ruin) {
    return ruin < upTo(g.nRuin, kMaxRuins) ? &g.Ruin[ruin] : nullptr;
}

// The hero army of a playing side, or null.
const ArmyRec* heroArmy(uint16_t army) {
    if (army == 0 || army >= kMaxArmies) return nullptr;
    const ArmyRec& a = g.Army[army];
    if (!armyInUse(a) || armySlot(a) != kHeroSlot || armyHeroIndex(a) >= kMaxHeroes ||
        armySide(a) >= kPlayingSides)
        return nullptr;
    return &a;
}

int16_t clampI16(int v) {
    return int16_t(std::clamp(v, -32768, 32767));
}

uint16_t clampU16(int v) {
    return uint16_t(std::clamp(v, 0, 65535));
}

// The machine that plays the side: a person's own, the host for the computer.
bool playedHere(int16_t side) {
    const SideRec& s = g.Side[side];
    return s.nController == kControllerPerson ? s.nPlayer == gNet.nLocalPlayer : gNet.nLocalPlayer == 0;
}

void drawPrize(const RuinRec& r, int16_t side) {
    RuinSearchRec& s = gRuinSearch;
    const bool rich = r.bHidden != 0;
    s.nPrize = r.nPrize;
    switch (r.nPrize) {
    case PRIZE_GOLD:
        // Three dice: 1003 to 4000 gold in a rich ruin, 503 to 2000 in a plain one.
        s.nAmount = rich ? uint16_t(xRollDice(3, 1000, 1000)) : uint16_t(xRollDice(3, 500, 500));
        break;
    case PRIZE_MANA:
        s.nArg = r.nPrizeArg;
        s.nAmount = rich ? uint16_t(xRollDice(1, 8, 2)) : uint16_t(xRollDice(1, 4, 0));
        break;
    case PRIZE_ITEM:
        s.nArg = r.nPrizeArg;
        break;
    case PRIZE_ALLIES: {
        // Ally slots start at 8. With three types they run from 8 to 10, so an argument of 12
        // becomes 10; with no type the prize turns into nothing, though the search still counts as
        // won.
        const int types = g.nAllyTypes[side];
        if (types < 1) {
            s.nPrize = PRIZE_NOTHING;
            break;
        }
        // The last ally slot the side has stands in for one beyond it.
        s.nArg = r.nPrizeArg >= 8 + types ? uint16_t(7 + types) : r.nPrizeArg;
        s.nAmount = rich ? uint16_t(xRollDice(1, 4, 1)) : uint16_t(xRollDice(1, 3, 1));
        break;
    }
    case PRIZE_UNUSUAL:
        std::memcpy(s.szPrize, r.szPrize, sizeof r.szPrize);
        s.Bonus = r.nPrizeData;
        break;
    case PRIZE_SAGE:
        // The host draws the Sage's gem with the result, so every machine knows what he gives.
        s.nAmount = uint16_t(xRollDice(1, 800, 700));
        break;
    default:
        break;
    }
}

void record(int16_t code, int16_t side, int value, const std::string& name, const RuinRec& r,
            const HeroRec& hero) {
    recordHistoryEvent(code, uint16_t(side), uint16_t(value), name.c_str(), uint16_t(r.nX), uint16_t(r.nY),
                       hero.nHeroId);
    gEventLogPanel.addEvent(code, side, clampI16(value), name.c_str(), r.nX, r.nY);
}

// Runs on each machine that gets the broadcast, so the amounts come from the record; rolling them
// here would let the machines drift apart.
void applyPrize(const RuinSearchRec& rec, int16_t side, const std::string& name, const RuinRec& r) {
    const int16_t army = int16_t(rec.nHeroArmy);
    HeroRec& hero = g.Hero[rec.nHero];
    SideRec& s = g.Side[side];
    switch (rec.nPrize) {
    case PRIZE_GOLD:
        msgAddGold(side, clampI16(rec.nAmount));
        record(kHistoryGold, side, rec.nAmount, name, r, hero);
        break;
    case PRIZE_MANA:
        s.nMana = clampI16(s.nMana + rec.nAmount);
        s.nManaMax = clampU16(s.nManaMax + rec.nAmount);
        s.nManaTotal = clampU16(s.nManaTotal + rec.nAmount);
        record(kHistoryMana, side, rec.nAmount, name, r, hero);
        break;
    case PRIZE_ITEM: {
        if (rec.nArg >= upTo(g.nItem, kMaxItems)) break;
        record(kHistoryItem, side, rec.nArg, name, r, hero);
        msgTakeItem(int16_t(rec.nHero), int16_t(rec.nArg));
        break;
    }
    case PRIZE_ALLIES:
        if (rec.nArg >= kHeroSlot) break;
        // No more than eight armies are placed, whatever the record holds.
        msgProdArmyXY(side, r.nX, r.nY, int16_t(rec.nArg), int16_t(std::min<uint16_t>(rec.nAmount, 8)), 0);
        if (gSelection[side].nLeader)
            msgSelectStack(side, int16_t(gSelection[side].nLeader), false, false, false, true);
        record(kHistoryAllies, side, rec.nAmount, name, r, hero);
        break;
    case PRIZE_UNUSUAL:
        // A hero who cannot gain the ability gets nothing in its place.
        if (canGainAbility(army, rec.Bonus, 0)) applyAbilityToHero(army, rec.Bonus);
        break;
    case PRIZE_SAGE:
        record(kHistorySage, side, 0, name, r, hero);
        // The gem is not paid here: the note lets the side claim it, and takeSageGem later accepts
        // exactly this amount.
        noteSageVisit(side, rec.nHeroArmy, rec.nRuin, clampI16(rec.nAmount));
        break;
    default:
        break;
    }
}

// The search of the side's selected hero into this machine's record.
void drawSearch(int16_t side, uint16_t ruin) {
    RuinSearchRec& s = gRuinSearch;
    // Cleared first, so an early return leaves no prize or loss from the previous search.
    s = RuinSearchRec{};
    s.nRuin = ruin;
    if (side < 0 || side >= kPlayingSides) return;
    s.nHeroArmy = gSelection[side].nHeroArmy;
    const ArmyRec* a = heroArmy(s.nHeroArmy);
    const RuinRec* r = ruinOf(ruin);
    if (!a || !r) return;
    s.nHero = uint16_t(armyHeroIndex(*a));
    const bool guarded = r->nGuardian >= 0 && r->nGuardian < kGuardians;
    int hero = 0, guardian = 0;
    if (guarded) {
        EffectiveStatsRec stats{};
        calcEffectiveArmyStats(int16_t(s.nHeroArmy), true, stats);
        hero = stats.nStrength;
        guardian = g.Guardian[r->nGuardian].nStrength;
    }
    const int chance =
        ruinSearchChance(hero, guardian, armiesAt(r->nX, r->nY, nullptr), gTurnSequencer.nTurn, guarded);
    // The die is rolled even for an unguarded ruin, whose chance of 100 it cannot exceed. Prize
    // dice come only after a win, so the order of rolls is fixed: fight, then prize.
    if (xRollDice(1, 100, 0) > chance) {
        s.bLost = 1;
        return;
    }
    drawPrize(*r, side);
}

} // namespace

int ruinSearchChance(int heroStrength, int guardianStrength, int armiesOnCell, int turn, bool guarded) {
    if (!guarded) return 100;
    // Left unclamped, since it is only compared with a roll of 1 to 100. Strength 6 against 9 with
    // 2 armies gives -5 + 100 = 95 on turn 3 and -5 + 85 = 80 on turn 7.
    return (heroStrength - guardianStrength + armiesOnCell) * 5 + (turn < 5 ? 100 : 85);
}

bool rollRuinSearch(uint16_t ruin) {
    drawSearch(g.nCurSide, ruin);
    return true;
}

void aiSearchRuin(uint16_t ruin) {
    rollRuinSearch(ruin);
    RuinSearchMsg m{};
    // The whole draw travels along, but the host uses only the ruin and hero it names.
    std::memcpy(m.abResult, &gRuinSearch, sizeof m.abResult);
    postRuinSearchRequest(m);
}

const char* acceptRuinSearchRequest(MsgIn& in) {
    const RuinSearchRec asked = in.as<RuinSearchRec>();
    const ArmyRec* a = heroArmy(asked.nHeroArmy);
    if (!a) return "names no hero";
    // Sides of a network game play their turns at once: the side is the hero's, not this machine's.
    const int16_t side = int16_t(armySide(*a));
    if (!g.Side[side].bInGame || !g.Side[side].bAlive) return "searches for a side out of the game";
    const SelectionRec& sel = gSelection[side];
    // The draw below takes the hero from the side's selection, so the request must name that same
    // hero, or the search would be drawn for another.
    if (sel.nLeader == 0 || sel.nHeroArmy != asked.nHeroArmy || asked.nHero != armyHeroIndex(*a))
        return "searches with another hero than the side's stack has";
    if (sel.nMovesLeft <= 0) return "searches with no movement left";
    const RuinRec* r = ruinOf(asked.nRuin);
    if (!r || r->nX != a->nX || r->nY != a->nY) return "searches a ruin the hero does not stand on";
    if (r->bExplored || gRuinClaimed[asked.nRuin]) return "searches a ruin already searched";
    // What the searcher drew is only a request: the host draws the result.
    drawSearch(side, asked.nRuin);
    // Written over the request itself, so the message carries the host's fight and prize onward.
    std::memcpy(in.abPayload, &gRuinSearch, sizeof gRuinSearch);
    // bExplored is set only when the result is applied; until then this mark refuses a second
    // search of the same ruin.
    gRuinClaimed[asked.nRuin] = true;
    return nullptr;
}

// A claim is otherwise released only by its result, so one whose result never came would keep that
// ruin refused.
void forgetRuinSearchClaims() {
    std::fill(std::begin(gRuinClaimed), std::end(gRuinClaimed), false);
}

void msgRuinSearch(const RuinSearchRec& rec) {
    const ArmyRec* a = heroArmy(rec.nHeroArmy);
    const RuinRec* found = ruinOf(rec.nRuin);
    if (!a || !found || rec.nHero != armyHeroIndex(*a)) {
        xDebugLog(0, "ruin search result refused: no hero %u or ruin %u\n", rec.nHeroArmy, rec.nRuin);
        return;
    }
    // Released for both outcomes: after a loss the ruin is still unexplored and may be searched
    // again.
    gRuinClaimed[rec.nRuin] = false;
    RuinRec& r = g.Ruin[rec.nRuin];
    const int16_t side = int16_t(armySide(*a));
    // Copied before the hero's army can be removed, because the story told below still needs the
    // name.
    const std::string name = FieldText(g.Hero[rec.nHero].szName).c_str();
    const bool shown = ruinSearchShows(rec.nRuin);
    if (rec.bLost) {
        // The army goes first, so that the occupancy rebuilt below is worked out without it.
        msgRemoveArmy(int16_t(rec.nHeroArmy), false);
        addKillCount(1, side, side, 1);
        rebuildMapOccupancy();
    } else {
        r.bExplored = 1;
        if (MapCell* cell = mapCellAt(r.nX, r.nY)) ruinCellExplored.set(*cell, 1);
        // The service may be unset; the hero then gains no experience from the search.
        if (gWarServices.addHeroExperience)
            gWarServices.addHeroExperience(int16_t(rec.nHeroArmy), kSearchExperience);
        checkQuestProgress(QUEST_EVENT_RUIN_SEARCHED, int16_t(rec.nHeroArmy), r.nX, r.nY, int16_t(rec.nRuin));
        applyPrize(rec, side, name, r);
    }
    if (shown) {
        ruinSearchTell(rec, name.c_str());
    } else if (!rec.bLost && rec.nPrize == PRIZE_SAGE && playedHere(side)) {
        // Untold (a computer side, or no window to tell it in): the visit still runs, once.
        sageVisitOpen(rec.nHeroArmy, rec.nRuin);
    }
    if (!rec.bLost && gDialogStack.xGetCurrentId() == kMainScreenListId) gStrategicMap.draw(1, -1, -1);
    if (shown) ruinSearchDone();
}
