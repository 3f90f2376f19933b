/*
 * Fights a battle between two ordered rows of fighters and then carries the outcome into the game.
 * simulateBattle works on fighter copies, writing alive flags and an event log; applyBattleResult
 * reads those to remove armies, count kills and hand over a city. The fighters must be reset
 * before each simulation, and the result applied after it. Outside quiet mode, poison and disease
 * change the army records during the simulation itself. Machines replay battles from a shared
 * seed, so the number and order of the rolls are part of the rules.
 */
#include "rules/battle_resolution.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "dialogs/event_log.h"
#include "dialogs/kill_counts.h"
#include "dialogs/production_screen.h"
#include "engine/dice.h"
#include "mapscreen/fog_of_war.h"
#include "rules/army_advancement.h"
#include "rules/city_owner.h"
#include "rules/neutral_production.h"
#include "rules/path_finding.h"
#include "rules/vectoring.h"
#include "rules/war_armies.h"
#include "rules/war_services.h"
#include "world/army_alloc.h"
#include "world/economy.h"
#include "world/history_file.h"
#include "world/selection.h"
#include "world/state_queries.h"

BattleLogRec gBattleLog[8];

namespace {

constexpr int16_t kPoisonSound = 19;

enum KillKind : int16_t {
    KILL_ARMY = 0,
    KILL_HERO = 1,
    KILL_ALLY = 2,
    KILL_ABOARD = 3,
    KILL_WON = 4,
    KILL_LOST = 5
};
enum QuestEvent : int16_t { QUEST_CHECK = 0, QUEST_KILLED = 2 };
constexpr int16_t kEverySidesQuest = -1; // a handler's check: every machine, every side
enum HistoryKind : int16_t { HISTORY_FIELD_BATTLE = 1, HISTORY_CITY_TAKEN = 2 };

// Event writes stop inside the log; the closing 6 or 7 always gets the last place.
class EventWriter {
public:
    explicit EventWriter(BattleLogRec& log) : log(log) { std::memset(log.byEvent, 0, sizeof log.byEvent); }
    void add(uint8_t event) {
        if (n < kBattleEvents - 1) log.byEvent[n++] = event;
    }
    void close(uint8_t event) { log.byEvent[std::min(n, kBattleEvents - 1)] = event; }

private:
    BattleLogRec& log;
    int n = 0;
};

// A roll at or below the strength hits, and medals allow one second try. Strength 5 on a ten-sided
// die hits half the time, or three times in four with medals. The second die is rolled only after
// a miss, so the number of rolls varies.
bool rollHits(const FighterRec& f, int sides) {
    if (xRollDice(1, static_cast<int16_t>(sides), 0) <= f.nStrength) return true;
    return f.nMedals && xRollDice(1, static_cast<int16_t>(sides), 0) <= f.nStrength;
}

// One side's poison or disease against the other's fighters; true when any fighter caught it.
bool infect(FighterRec* fighters, int n, int total, bool poison, bool quiet, uint16_t* count) {
    if (total <= 0) return false;
    bool any = false;
    for (int i = 0; i < n; ++i) {
        FighterRec& f = fighters[i];
        // Immune fighters are passed over without a roll.
        if (poison ? f.bImmunePoison : f.bImmuneDisease) continue;
        // The roll must stay below five times the total: a total of 2 infects on 1 to 9 of 100 and
        // spares from 10 up.
        if (xRollDice(1, 100, 0) >= 5 * total) continue;
        any = true;
        ArmyRec& a = g.Army[f.nArmy % kMaxArmies];
        if (poison) {
            // The fighter keeps at least 1 strength, and likewise at least 1 hit point below, so
            // illness alone never kills him.
            f.nStrength = static_cast<int8_t>(std::max(1, f.nStrength - 1));
            f.bPoisoned = 1;
            // Quiet runs weaken only the fighter copy: the army record and the count stay
            // untouched, which lets estimates run without changing the game.
            if (quiet) continue;
            armyStrength.set(a, static_cast<long>(armyStrength(a)) - 1);
            armyPoisoned.set(a, 1);
        } else {
            f.nHits = static_cast<int8_t>(std::max(1, f.nHits - 1));
            f.bDiseased = 1;
            if (quiet) continue;
            armyHits.set(a, static_cast<long>(armyHits(a)) - 1);
            armyDiseased.set(a, 1);
        }
        if (count) ++*count;
    }
    return any;
}

int killKind(const FighterRec& f) {
    if (f.nSlot == kHeroSlot) return KILL_HERO;
    return f.nSlot >= kFirstAllySlot && f.nSlot < kFirstSpecialSlot ? KILL_ALLY : KILL_ARMY;
}

// Kill counts of a dead fighter of `loser`, killed by `winner`.
void countKill(const FighterRec& f, int16_t winner, int16_t loser) {
    const int16_t kind = static_cast<int16_t>(killKind(f));
    addKillCount(kind, winner, loser, 1);
    addKillCount(kind, loser, loser, 1);
    if (!f.bAboard) return;
    addKillCount(KILL_ABOARD, winner, loser, 1);
    addKillCount(KILL_ABOARD, loser, loser, 1);
}

void countBattle(int16_t winner, int16_t loser) {
    addKillCount(KILL_WON, winner, loser, 1);
    // Entries pairing a side with itself collect its wins or losses against all opponents.
    addKillCount(KILL_WON, winner, winner, 1);
    addKillCount(KILL_LOST, loser, winner, 1);
    addKillCount(KILL_LOST, loser, loser, 1);
}

void addExperience(int16_t heroArmy, int16_t amount) {
    if (gWarServices.addHeroExperience) gWarServices.addHeroExperience(heroArmy, amount);
}

bool isLivingHero(const FighterRec& f) {
    return f.bAlive && f.nSlot == kHeroSlot;
}

// The city now the attacker's: level, gold, landing, owner, production, vectoring, fog.
void takeCity(BattleRec& b, const BattleLogRec& log, int landMoves) {
    const int16_t a = b.nAttackSide, d = b.nDefendSide, city = b.nCity;
    CityRec& c = g.City[city];
    // The level drops by one but not below 1: 3 becomes 2, and 1 stays 1.
    if (optCityLosesLevel(g.Options)) c.nLevel = static_cast<uint8_t>(std::max(c.nLevel - 1, 1));
    if (d < kNeutralSide) {
        // The loser pays the whole sum and the winner receives half, rounded down: 101 taken gives
        // the winner 50. Neutral cities involve no gold.
        msgAddGold(d, static_cast<int16_t>(-log.nGoldTaken));
        msgAddGold(a, static_cast<int16_t>(log.nGoldTaken / 2));
    }
    const int shipMoves = g.ArmyType[a][kExtraSlot].nMoves;
    for (int i = 0; i < b.nAttackers; ++i) {
        const FighterRec& f = b.Attacker[i];
        if (f.bAlive && armyAboard(g.Army[f.nArmy])) landArmy(g.Army[f.nArmy], landMoves, shipMoves);
    }
    // The owner changes before production and vectoring are reset, so those handlers already see
    // the new owner.
    setCityOwner(city, a);
    if (g.Side[a].nController == kControllerPerson) c.bVectorOn = 1;
    broadcastCityChanged(city);
    msgCityProduction(city, -1);
    msgCityVector(city, -1);
    // Other cities still sending armies here lose that target as well.
    for (int16_t other = 0; other < std::min<int>(g.nCity, kMaxCities); ++other)
        if (g.City[other].nVectorTo == city) msgCityVector(other, -1);
    // Fog belongs to the side viewed on this machine, so only the attacker's view opens up. The
    // radius uses the level after any loss: level 1 gives 3.
    if (a == g.nViewSide) {
        const int16_t r = static_cast<int16_t>(c.nLevel + 2);
        for (int corner = 0; corner < 4; ++corner) {
            const int16_t cx = static_cast<int16_t>(c.nX + corner % 2),
                          cy = static_cast<int16_t>(c.nY + corner / 2);
            clearFogAround(cx, cy, r);
            exploreAround(cx, cy, r, a, 1);
        }
    }
    // Armies and ownership have changed, so the occupancy is rebuilt before the cached paths are
    // dropped.
    rebuildMapOccupancy();
    resetPathCaches();
}

void attackerWon(BattleRec& b, const BattleLogRec& log, int landMoves, const char* heroName,
                 uint16_t heroId) {
    const int16_t a = b.nAttackSide, d = b.nDefendSide;
    const bool cityBattle = b.nCity >= 0;
    countBattle(a, d);
    uint16_t living[kBattleAttackers] = {};
    int16_t alive = 0;
    for (int i = 0; i < b.nAttackers; ++i) {
        const FighterRec& f = b.Attacker[i];
        if (!f.bAlive) continue;
        ArmyRec& army = g.Army[f.nArmy];
        // The survivors move onto the target cell and lose their old destination, which no longer
        // fits their position.
        army.nX = b.nX;
        army.nY = b.nY;
        army.nDestX = kNoDestination;
        army.nDestY = kNoDestination;
        if (f.nSlot == kHeroSlot) addExperience(static_cast<int16_t>(f.nArmy), cityBattle ? 2 : 1);
        living[alive++] = f.nArmy;
    }
    if (cityBattle) {
        // In a field battle, survivors stay aboard only on water without a road; a road across
        // water counts as land. For a city, takeCity does the landing.
        takeCity(b, log, landMoves);
    } else if (!(cellTerrainClass(b.nX, b.nY) == TERRAIN_WATER &&
                 cellFeature(*mapCellAt(b.nX, b.nY)) != FEATURE_ROAD)) {
        const int shipMoves = g.ArmyType[a][kExtraSlot].nMoves;
        for (int i = 0; i < alive; ++i)
            if (armyAboard(g.Army[living[i]])) landArmy(g.Army[living[i]], landMoves, shipMoves);
    }
    // Selects through the last survivor, after the armies have been moved and landed.
    if (alive > 0) msgSelectStack(a, static_cast<int16_t>(living[alive - 1]), false, false, true, true);

    const MapCell* cell = mapCellAt(b.nX, b.nY);
    const int16_t area = cell ? static_cast<int16_t>(cellArea(*cell)) : static_cast<int16_t>(kNoArea);
    // Only larger battles enter the history: a city with at least 3 defenders, or a field battle
    // with at least 4. The event log panel below receives the small ones too.
    if (cityBattle && b.nDefenders >= 3)
        recordHistoryEvent(HISTORY_CITY_TAKEN, a, static_cast<uint16_t>(b.nCity), heroName, b.nX, b.nY,
                           heroId);
    else if (b.nDefenders >= 4)
        recordHistoryEvent(HISTORY_FIELD_BATTLE, a, static_cast<uint16_t>(area), heroName, b.nX, b.nY,
                           heroId);
    if (cityBattle)
        gEventLogPanel.addEvent(HISTORY_CITY_TAKEN, a, b.nCity, heroName, b.nX, b.nY);
    else
        gEventLogPanel.addEvent(HISTORY_FIELD_BATTLE, a, area, heroName, b.nX, b.nY);
    checkArmyAdvance(static_cast<int16_t>(log.nResult), b.nDefenders, living, alive);
}

void defenderWon(BattleRec& b) {
    const int16_t a = b.nAttackSide, d = b.nDefendSide;
    countBattle(d, a);
    for (int i = 0; i < b.nDefenders; ++i)
        if (isLivingHero(b.Defender[i])) addExperience(static_cast<int16_t>(b.Defender[i].nArmy), 1);
    // A neutral city that held is given the chance to rearm.
    if (d == kNeutralSide && b.nCity >= 0) rearmNeutralCity(b.nCity);
    clearSelectedStack(a);
}

} // namespace

int16_t combatDieSides() {
    // At least one side, so that a zero option cannot ask for a die without faces.
    return static_cast<int16_t>(std::max<unsigned>(optCombatDie(g.Options), 1));
}

// Infects the defenders first, then the attackers, each with poison before disease. The counts
// cover only the defenders, who are the ones an attack report describes.
void applyPoisonAndDisease(BattleRec& b, bool quiet, uint16_t* poisoned, uint16_t* diseased) {
    uint16_t nPoisoned = 0, nDiseased = 0;
    const int na = std::clamp<int>(b.nAttackers, 0, kBattleAttackers);
    const int nd = std::clamp<int>(b.nDefenders, 0, kBattleDefenders);
    bool changed = infect(b.Defender, nd, b.nAttackPoison, true, quiet, &nPoisoned);
    // The operator does not short-circuit, so later infections are rolled even after an earlier
    // one succeeded.
    changed |= infect(b.Defender, nd, b.nAttackDisease, false, quiet, &nDiseased);
    changed |= infect(b.Attacker, na, b.nDefendPoison, true, quiet, nullptr);
    changed |= infect(b.Attacker, na, b.nDefendDisease, false, quiet, nullptr);
    if (changed && !quiet && (b.nAttackSide == g.nCurSide || b.nDefendSide == g.nCurSide))
        playSoundEffect(kPoisonSound, -1);
    if (poisoned) *poisoned = nPoisoned;
    if (diseased) *diseased = nDiseased;
}

bool simulateBattle(BattleRec& b, BattleLogRec& log, bool quiet) {
    EventWriter events(log);
    log.nResult = 1;
    log.nCity = b.nCity;
    log.nGoldTaken = 0;
    applyPoisonAndDisease(b, quiet, &log.nPoisoned, &log.nDiseased);
    // The result is unused, but the roll advances the dice; without it the same seed would give a
    // different battle.
    xRollDice(1, 10, 0);

    const int sides = combatDieSides();
    const int na = std::clamp<int>(b.nAttackers, 0, kBattleAttackers);
    const int nd = std::clamp<int>(b.nDefenders, 0, kBattleDefenders);
    int attLeft = na, defLeft = nd;
    int ai = 0, di = 0;
    bool attIn = false, defIn = false;
    int attHp = 0, defHp = 0;
    for (int round = 0;; ++round) {
        // Reaching the round limit counts as a successful defence, even with attackers still
        // alive. Rounds that end early through continue count towards the limit too.
        if (attLeft == 0 || round >= kMaxBattleRounds) {
            log.nResult = 0;
            events.close(BATTLE_DEFENDER_WINS);
            break;
        }
        if (defLeft == 0) {
            log.nResult = 1;
            events.close(BATTLE_ATTACKER_WINS);
            break;
        }
        FighterRec& att = b.Attacker[ai];
        FighterRec& def = b.Defender[di];
        if (!attIn) {
            // Hit points are counted down in locals, so nHits keeps the value the fighter entered
            // with, which the missile tests below rely on.
            attHp = att.nHits;
            attIn = true;
            events.add(BATTLE_ATTACKER_ENTERS);
        }
        if (!defIn) {
            defHp = def.nHits;
            defIn = true;
            events.add(BATTLE_DEFENDER_ENTERS);
        }
        // Both sides roll in each round, attacker first, even if an assassin or missile then
        // decides it.
        const bool attHit = rollHits(att, sides);
        const bool defHit = rollHits(def, sides);

        int attAssassin = 0, defAssassin = 0;
        // An assassin's chance is ten percent per point and is used up in the fighter's first
        // round, whether it works or not.
        if (att.nAssassin) {
            attAssassin = 10 * att.nAssassin;
            att.nAssassin = 0;
        }
        if (def.nAssassin) {
            defAssassin = 10 * def.nAssassin;
            def.nAssassin = 0;
        }
        // The chances are set off against each other: 30 against 10 leaves the attacker 20 and the
        // defender nothing, and equal chances leave neither.
        if (defAssassin < attAssassin) {
            attAssassin -= defAssassin;
            defAssassin = 0;
        } else {
            defAssassin -= attAssassin;
            attAssassin = 0;
        }
        bool attMissile = false, defMissile = false;
        // One missile is spent per round while any are left, even if it has no effect.
        if (att.nMissiles) {
            --att.nMissiles;
            attMissile = true;
        }
        if (def.nMissiles) {
            --def.nMissiles;
            defMissile = true;
        }
        // This also skips the assassination test, whose points were already cleared above, so that
        // chance is lost.
        if (attMissile && defMissile) continue; // they cancel

        bool ordinary = false;
        if (attAssassin) {
            // A failed attempt ends the round without ordinary blows.
            if (xRollDice(1, 100, 0) > attAssassin) continue;
            defHp = 0;
            events.add(BATTLE_ATTACKER_ASSASSINATES);
        } else if (defAssassin) {
            if (xRollDice(1, 100, 0) > defAssassin) continue;
            attHp = 0;
            events.add(BATTLE_DEFENDER_ASSASSINATES);
        } else if (attMissile) {
            // A missile kills outright, but only if its thrower hits, the other misses and the
            // target entered with fewer than 4 hit points. Otherwise the round passes without
            // damage.
            if (!(attHit && !defHit && def.nHits < 4)) continue;
            defHp = 0;
            events.add(BATTLE_ATTACKER_MISSILE_KILLS);
        } else if (defMissile) {
            if (!(defHit && !attHit && att.nHits < 4)) continue;
            attHp = 0;
            events.add(BATTLE_DEFENDER_MISSILE_KILLS);
        } else {
            ordinary = true;
            // When both hit or both miss, nobody loses a point.
            if (attHit && !defHit) {
                events.add(BATTLE_ATTACKER_HITS);
                --defHp;
            } else if (defHit && !attHit) {
                events.add(BATTLE_DEFENDER_HITS);
                --attHp;
            }
        }
        if (attHp <= 0) {
            // Assassinations and missile kills have already logged their own fatal event; a second
            // one would make the report count the death twice.
            if (ordinary) events.add(BATTLE_ATTACKER_DIES);
            att.bAlive = 0;
            --attLeft;
            ++ai;
            // Makes the next fighter enter in the following round. The opponent stays in with the
            // hit points he has left.
            attIn = false;
        }
        if (defHp <= 0) {
            if (ordinary) events.add(BATTLE_DEFENDER_DIES);
            def.bAlive = 0;
            --defLeft;
            ++di;
            defIn = false;
        }
    }
    if (log.nResult == 1 && b.nCity >= 0 && b.nDefendSide < kNeutralSide) {
        // Refreshes the city numbers used next, while the fallen city still belongs to the loser.
        // The share is the gold divided by the cities, with a divisor of at least 2: 900 gold
        // gives 300 with three cities and 450 with one.
        countCitiesPerSide();
        // A side in debt has nothing to take: the winner never pays for a city.
        const int32_t taken = g.Side[b.nDefendSide].nGold / std::max<int>(gSideCities[b.nDefendSide], 2);
        log.nGoldTaken = static_cast<int16_t>(std::clamp<int32_t>(taken, 0, INT16_MAX));
    }
    return log.nResult == 1;
}

// Returns the wins out of ten quiet trials, so 7 stands for about 70 percent. Zero can also mean
// that no battle could be set up.
int16_t estimateWinChance(int16_t side, int16_t x, int16_t y) {
    // Scratch records: a combat view may be replaying the side's own battle.
    BattleRec battle;
    BattleBonusRec bonus[2];
    BattleModRec mods;
    BattleLogRec log;
    if (!setupBattle(side, x, y, battle, bonus, mods)) return 0;
    int16_t wins = 0;
    for (int trial = 0; trial < 10; ++trial) {
        // Needed for each trial, because the previous one left fighters dead, weakened or out of
        // missiles.
        resetFighters(battle);
        if (simulateBattle(battle, log, true)) ++wins;
    }
    return wins;
}

void applyBattleResult(BattleRec& b, BattleLogRec& log) {
    const int16_t a = b.nAttackSide, d = b.nDefendSide;
    // The attacker must be a playing side, while the defender may also be neutral.
    if (a >= kPlayingSides || d >= kSides) return;
    b.nAttackers = static_cast<int8_t>(std::clamp<int>(b.nAttackers, 0, kBattleAttackers));
    b.nDefenders = static_cast<int8_t>(std::clamp<int>(b.nDefenders, 0, kBattleDefenders));
    // Comes before the removals, because the report reads hero names from the army records.
    if (gWarServices.addAttackReport) gWarServices.addAttackReport(b, log);
    if (b.nCity >= 0) {
        const CityRec& c = g.City[b.nCity];
        for (int corner = 0; corner < 4; ++corner)
            broadcastTileChanged(static_cast<int16_t>(c.nX + corner % 2),
                                 static_cast<int16_t>(c.nY + corner / 2));
    } else {
        broadcastTileChanged(b.nX, b.nY);
    }

    const SelectionRec& sel = gSelection[a];
    // Zero stands for no hero here and in the tests below. Name and id are copied now, since his
    // army may be removed before the history is written.
    const int16_t hero = isArmyIndex(sel.nHeroArmy) ? static_cast<int16_t>(sel.nHeroArmy) : 0;
    char heroName[17] = {};
    uint16_t heroId = 0xFFFF;
    if (hero) {
        std::memcpy(heroName, heroOfArmy(g.Army[hero]).szName, 16);
        heroId = heroOfArmy(g.Army[hero]).nHeroId;
    }
    const int landMoves = sel.nMaxMoves; // removals below may deselect the stack
    uint16_t defenderHeroes[kBattleDefenders];
    int nDefenderHeroes = 0;
    bool defenderSelected = false;
    // The defenders' living heroes and their selected stack are noted before the removals can
    // change either.
    for (int i = 0; i < b.nDefenders; ++i) {
        const FighterRec& f = b.Defender[i];
        if (isLivingHero(f)) defenderHeroes[nDefenderHeroes++] = f.nArmy;
        if (d < kPlayingSides && isStackMember(d, static_cast<int16_t>(f.nArmy))) defenderSelected = true;
    }

    for (int i = 0; i < b.nAttackers; ++i) {
        const FighterRec& f = b.Attacker[i];
        if (f.bAlive) {
            // Having fought, the survivors are no longer invisible.
            armyInvisible.set(g.Army[f.nArmy], 0);
            continue;
        }
        countKill(f, d, a);
        // Each surviving defending hero is credited while the victim's army record still exists,
        // so the quest check must stay ahead of the removal.
        for (int h = 0; h < nDefenderHeroes; ++h)
            checkQuest(QUEST_KILLED, static_cast<int16_t>(defenderHeroes[h]), 0, 0,
                       static_cast<int16_t>(f.nArmy));
        msgRemoveArmy(static_cast<int16_t>(f.nArmy), false);
        if (hero) checkQuest(QUEST_CHECK, kEverySidesQuest, 0, 0, 0);
    }
    for (int i = 0; i < b.nDefenders; ++i) {
        const FighterRec& f = b.Defender[i];
        if (f.bAlive) {
            armyInvisible.set(g.Army[f.nArmy], 0);
            continue;
        }
        countKill(f, a, d);
        if (hero) checkQuest(QUEST_KILLED, hero, 0, 0, static_cast<int16_t>(f.nArmy));
        msgRemoveArmy(static_cast<int16_t>(f.nArmy), false);
    }

    // Runs after the dead are gone, so only survivors are moved, selected or rewarded.
    if (log.nResult == 1)
        attackerWon(b, log, landMoves, heroName, heroId);
    else
        defenderWon(b);
    if (defenderSelected) {
        // The defender's selection may name removed armies, so it is dropped and the stack dialog
        // told.
        clearSelectedStack(d);
        if (gWarServices.stackDialogOnStackChanged) gWarServices.stackDialogOnStackChanged();
    }
    // Needed in either outcome, since armies have vanished or moved since the last rebuild.
    rebuildMapOccupancy();
}
