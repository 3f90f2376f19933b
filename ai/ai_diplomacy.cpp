// The computer player's diplomacy: hatred toward every side from the map and remembered incidents,
// the enemy it chooses, and the proposals it makes.
#include <algorithm>
#include <cstdio>

#include "ai/ai_player.h"
#include "engine/dice.h"
#include "rules/message_post.h"
#include "rules/war_services.h"
#include "world/game_state.h"
#include "world/turn_sequencer.h"

namespace {

// Hatred weights; every side's row holds the same values.
enum : int {
    kBorder = 1,
    kExpired = 4,
    kWar = 10,
    kAllied = -10,
    kOffer = -5,
    kFriendAtWar = 5,
    kFriendAllied = -5,
    kTreachery = 10,
    kTreacheryOnPeace = 5,
    kTreacheryOnEnemy = 1,
    // A divisor, not a weight: this much gold given takes one point off hatred.
    kGiftDivisor = 50,
    kTookMyCity = 5,
    kTookFriendsCity = 2,
    kHoldTheirCity = 5,
    kRazerAllied = 5,
    kRazer = 20,
    kStrength = 5,
    kHumanHoldsMyCity = 20,
    kComputerHoldsPersonsCity = -10,
};

// Also the index of the extra slot in proposePeaceOrWar's city counts, where cities outside the
// playing sides are gathered.
constexpr int kNeutral = kPlayingSides;
constexpr uint16_t kLootLimit = 64000;

// Checks the range first, so any owner or claim value may be passed; isPerson and stateOf do no
// such check and need a valid index.
bool alive(int side) {
    return side >= 0 && side < kPlayingSides && g.Side[side].bAlive;
}
bool isPerson(int side) {
    return g.Side[side].nController == kControllerPerson;
}
bool liveCity(int c) {
    return g.City[c].nLevel > 0;
}
uint8_t stateOf(int side, int other) {
    return g.Diplomacy[side].nState[other];
}

// Running hatred of one side toward each playing side. Set side and trace before the first term,
// as they have no defaults. The sums may go below 0 or above 100 until aiComputeHatred clamps
// them.
struct Hatred {
    int h[kPlayingSides] = {};
    int16_t side;
    bool trace;

    // One trace line of the eight values and the term's name.
    void log(const int* values, const char* name) {
        if (!trace) return;
        char line[80];
        std::snprintf(line, sizeof line, "%2d * %2d * %2d * %2d * %2d * %2d * %2d * %2d : %s", values[0],
                      values[1], values[2], values[3], values[4], values[5], values[6], values[7], name);
        aiLog(static_cast<int16_t>(traceLine++), line);
    }
    // Runs one term into its own values, adds them and traces them.
    template <class Term>
    void term(const char* name, Term&& fn) {
        // Each term starts from zeroes, so its trace line shows that term's share alone and not
        // the running total.
        int part[kPlayingSides] = {};
        fn(part);
        for (int o = 0; o < kPlayingSides; ++o) h[o] += part[o];
        log(part, name);
    }
    int traceLine = 0;
};

// A side other than s that lives.
bool otherSide(int o, int s) {
    return o != s && alive(o);
}

void cityTerms(Hatred& t) {
    const int s = t.side;
    t.term("Cities", [&](int* part) {
        for (int c = 0; c < g.nCity && c < kMaxCities; ++c) {
            if (!liveCity(c) || g.City[c].nOwner != s) continue;
            // Counts links, not cities: two of the side's cities linked to the same seen foreign
            // city add 2 points against its owner.
            for (const CityLinkRec& link : gCityLink[c]) {
                if (link.nCity >= g.nCity || link.nCity >= kMaxCities) continue;
                const int o = g.City[link.nCity].nOwner;
                if (o == kNeutral || o == s || o >= kPlayingSides) continue;
                if (aiCityAreaSeenBy(link.nCity, static_cast<uint8_t>(s))) part[o] += kBorder;
            }
        }
    });
    t.term("expired", [&](int* part) {
        for (int c = 0; c < g.nCity && c < kMaxCities; ++c) {
            if (!liveCity(c)) continue;
            const int claim = gCityClaim[c], o = g.City[c].nOwner;
            // Only cities claimed by a playing side that is no longer alive count here, at 4
            // points against whoever else holds them.
            if (claim >= kPlayingSides || alive(claim)) continue;
            if (o == s || o >= kPlayingSides) continue;
            if (aiCityAreaSeenBy(static_cast<int16_t>(c), static_cast<uint8_t>(s))) part[o] += kExpired;
        }
    });
}

// Judges the other sides by their own rows and records, not by what this side has declared toward
// them.
void diplomaticTerms(Hatred& t) {
    const int s = t.side;
    t.term("Diplomatic linked", [&](int* part) {
        for (int o = 0; o < kPlayingSides; ++o) {
            if (!otherSide(o, s)) continue;
            // The attitude is read from o's row toward s. If o is at war with s and also with one
            // ally of s, the term gives 10 + 5 = 15.
            if (stateOf(o, s) == DIPLO_ALLIED) part[o] += kAllied;
            if (stateOf(o, s) == DIPLO_WAR) part[o] += kWar;
            if (g.Diplomacy[o].nProposal[s] == DIPLO_ALLIED) part[o] += kOffer;
            for (int third = 0; third < kPlayingSides; ++third) {
                if (third == o || !otherSide(third, s) || stateOf(s, third) != DIPLO_ALLIED) continue;
                if (stateOf(o, third) == DIPLO_ALLIED) part[o] += kFriendAllied;
                if (stateOf(o, third) == DIPLO_WAR) part[o] += kFriendAtWar;
            }
        }
    });
    t.term("Treachery", [&](int* part) {
        for (int o = 0; o < kPlayingSides; ++o) {
            if (!otherSide(o, s)) continue;
            const AiSideRec& rec = g.AiSide[o];
            part[o] += kTreachery * rec.nTreachery[s];
            for (int third = 0; third < kPlayingSides; ++third) {
                if (third == o || !otherSide(third, s)) continue;
                const int wars = rec.nTreachery[third];
                // Treachery toward others weighs by how s stands with the victim. One act against
                // s, two against an ally of s and one against a side at peace with s give 10 + 20
                // + 5 = 35.
                switch (stateOf(s, third)) {
                case DIPLO_ALLIED:
                    part[o] += kTreachery * wars;
                    break;
                case DIPLO_PEACE:
                    part[o] += kTreacheryOnPeace * wars;
                    break;
                default:
                    part[o] += kTreacheryOnEnemy * wars;
                    break;
                }
            }
        }
    });
    t.term("Loot", [&](int* part) {
        // A side of the lowest level is bought off four times as cheaply.
        const int divisor = g.Side[s].nController == 0 ? kGiftDivisor / 4 + 1 : kGiftDivisor;
        for (int o = 0; o < kPlayingSides; ++o)
            if (otherSide(o, s)) part[o] -= g.AiSide[o].nLoot[s] / divisor;
    });
}

void holdingTerms(Hatred& t) {
    const int s = t.side;
    t.term("Owned Cities", [&](int* part) {
        for (int c = 0; c < g.nCity && c < kMaxCities; ++c) {
            if (!liveCity(c)) continue;
            const int w = g.City[c].nOwner, k = gCityClaim[c];
            // Holding a city that k claims raises this side's own hatred of k, just as k's holding
            // one of this side's would.
            if (w == s) {
                if (k < kPlayingSides && k != s) part[k] += kHoldTheirCity;
                continue;
            }
            if (w >= kPlayingSides || k >= kPlayingSides) continue;
            if (k == s)
                part[w] += kTookMyCity;
            else if (stateOf(s, k) == DIPLO_ALLIED)
                part[w] += kTookFriendsCity; // the ally's own city too
        }
    });
    // Counts every city a side has razed, whoever owned it: three cost 60 points, or 15 if s
    // counts that side as an ally.
    t.term("Razed hatred", [&](int* part) {
        for (int o = 0; o < kPlayingSides; ++o) {
            if (!otherSide(o, s)) continue;
            const int razed = g.AiSide[o].nRazedCount;
            part[o] += razed * (stateOf(s, o) == DIPLO_ALLIED ? kRazerAllied : kRazer);
        }
    });
    t.term("Heros / Armies", [&](int* part) {
        int heroes[kPlayingSides] = {}, armies[kPlayingSides] = {};
        for (int a = 1; a < g.nArmy && a < kMaxArmies; ++a) {
            const ArmyRec& army = g.Army[a];
            // The side test keeps the index inside the two count arrays.
            if (!armyInUse(army) || armySide(army) >= kPlayingSides) continue;
            ++(armySlot(army) == kHeroSlot ? heroes : armies)[armySide(army)];
        }
        for (int o = 0; o < kPlayingSides; ++o) {
            if (!otherSide(o, s)) continue;
            // Being stronger raises hatred, which steers the side toward weaker opponents; being
            // weaker changes nothing.
            if (heroes[s] > heroes[o]) part[o] += kStrength * (heroes[s] - heroes[o]);
            // Divided before multiplying, so only full fives count: 14 more armies give 2 * 5 = 10
            // points.
            if (armies[s] > armies[o]) part[o] += kStrength * ((armies[s] - armies[o]) / 5);
        }
    });
    // Leaves before the last term unless the rule bit is set; a term added below this line would
    // depend on that bit too.
    if (!(g.Options.byRules & 1)) return;
    t.term("I am the Greatest", [&](int* part) {
        for (int c = 0; c < g.nCity && c < kMaxCities; ++c) {
            if (!liveCity(c)) continue;
            const int w = g.City[c].nOwner, k = gCityClaim[c];
            if (w >= kPlayingSides || k >= kPlayingSides) continue;
            // Comes on top of the 5 points from "Owned Cities", so a computer side gains 25 per
            // claimed city that a person holds. The other branch applies whichever side is
            // computing its hatred.
            if (isPerson(w) && k == s && !isPerson(s))
                part[w] += kHumanHoldsMyCity;
            else if (!isPerson(w) && alive(k) && isPerson(k))
                part[w] += kComputerHoldsPersonsCity;
        }
    });
}

// Runs several passes in a fixed order, and a later pass may send the same side a different
// proposal: one offered peace first can be offered an alliance by the bias pass.
void proposePeaceOrWar(int s, int enemy) {
    bool war[kPlayingSides] = {};
    // Keeps a running war with the chosen enemy from being answered with a peace proposal below.
    // Being chosen does not start a war by itself; enemy is -1 when no other side lives.
    if (enemy >= 0 && stateOf(s, enemy) == DIPLO_WAR) war[enemy] = true;
    int cities[kPlayingSides + 1] = {};
    for (int c = 0; c < g.nCity && c < kMaxCities; ++c)
        if (liveCity(c)) ++cities[std::min<int>(g.City[c].nOwner, kNeutral)];
    // Through turn 2 only the bias pass at the end runs.
    if (gTurnSequencer.turnNumber() > 2) {
        const AiSideRec& rec = g.AiSide[s];
        for (int c = 0; c < g.nCity && c < kMaxCities; ++c) {
            if (!liveCity(c) || g.City[c].nOwner != s || !aiIsAttackRole(rec.nCityRole[c])) continue;
            const int target = rec.nRoleTarget[c];
            if (target >= g.nCity || target >= kMaxCities || !liveCity(target)) continue;
            // War follows the attack plans: the owner of any standing city targeted by an attack
            // role is marked. The side's own index may be marked too, but otherSide skips it.
            if (g.City[target].nOwner < kPlayingSides) war[g.City[target].nOwner] = true;
        }
        // Every living side not marked for war is offered peace unless already an ally, so wars
        // without a target or chosen enemy are wound down.
        for (int o = kPlayingSides - 1; o >= 0; --o) {
            if (!otherSide(o, s)) continue;
            if (war[o])
                aiSetDiplomacyState(static_cast<int16_t>(o), DIPLO_WAR);
            else if (stateOf(s, o) != DIPLO_ALLIED)
                aiSetDiplomacyState(static_cast<int16_t>(o), DIPLO_PEACE);
        }
        // The map is nearly divided: fall on the weak.
        if (cities[kNeutral] < 3 && cities[s] > 7)
            for (int o = 0; o < kPlayingSides; ++o)
                if (otherSide(o, s) && stateOf(s, o) != DIPLO_ALLIED && cities[o] < 3)
                    aiSetDiplomacyState(static_cast<int16_t>(o), DIPLO_WAR);
    }
    for (int o = kPlayingSides - 1; o >= 0; --o) {
        if (!otherSide(o, s)) continue;
        const int bias = g.Diplomacy[s].nBias[o], hatred = g.Diplomacy[s].nHatred[o];
        // Bias acts twice, as it is already part of hatred. A bias of -10 against 8 points from
        // other terms sums to -2, is clamped to 0 and so brings an alliance offer; war needs a
        // positive bias and at least 30.
        if (bias < 0 && hatred == 0)
            aiSetDiplomacyState(static_cast<int16_t>(o), DIPLO_ALLIED);
        else if (bias > 0 && hatred > 29)
            aiSetDiplomacyState(static_cast<int16_t>(o), DIPLO_WAR);
    }
}

} // namespace

void aiInitDiplomacy() {}

// Adds up all terms, clamps, then posts the result as one record for the side. With trace nonzero,
// each term and the total are logged.
void aiComputeHatred(int16_t side, uint16_t trace) {
    if (side < 0 || side >= kPlayingSides) return;
    Hatred t;
    t.side = side;
    t.trace = trace != 0;
    cityTerms(t);
    diplomaticTerms(t);
    holdingTerms(t);
    t.term("Permanent Bias", [&](int* part) {
        for (int o = 0; o < kPlayingSides; ++o) part[o] += g.Diplomacy[side].nBias[o];
    });
    AiHatredMsg hatred{side, {}};
    for (int o = 0; o < kPlayingSides; ++o) {
        // Clamped only after every term is in, so that negative terms can offset large positive
        // ones: 130 - 40 gives 90, not 60.
        t.h[o] = std::clamp(t.h[o], 0, 100);
        hatred.nHatred[o] = static_cast<uint16_t>(t.h[o]);
    }
    postRecord(MSG_AI_HATRED, hatred);
    t.log(t.h, "TOTAL");
}

// Picks the living side with the highest hatred, breaking ties by dice. It reads the values back
// from g.Diplomacy, so aiComputeHatred must have run first. Returns -1 only for an invalid current
// side or when no other side lives.
int16_t aiChooseEnemy() {
    const int s = gAiCurSide;
    if (s < 0 || s >= kPlayingSides) return -1;
    aiComputeHatred(static_cast<int16_t>(s), 0);
    int16_t best = -1;
    // Starting the roll at -1 lets a side with hatred 0 be chosen, so peaceful relations still
    // yield an enemy.
    int bestHatred = 0, bestRoll = -1;
    for (int o = kPlayingSides - 1; o >= 0; --o) {
        if (!otherSide(o, s)) continue;
        // Rolled for each living side, tied or not, so the number of rolls does not depend on the
        // hatreds. With hatreds of 30 and 30 and rolls of 40 and 75, the second side wins.
        const int roll = xRollDice(1, 100, 0);
        const int hatred = g.Diplomacy[s].nHatred[o];
        if (hatred > bestHatred || (hatred == bestHatred && roll > bestRoll)) {
            best = static_cast<int16_t>(o);
            bestHatred = hatred;
            bestRoll = roll;
        }
    }
    return best;
}

void aiUpdateDiplomacy() {
    const int s = gAiCurSide;
    if (s < 0 || s >= kPlayingSides) return;
    // Must come before the proposals, whose bias pass reads the hatred this call refreshes.
    const int16_t enemy = aiChooseEnemy(); // hatred is kept up even without diplomacy
    if (!optDiplomacy(g.Options)) return;
    proposePeaceOrWar(s, enemy);
}

// Stores the incident on the record of the side that acted; the hatred terms of the others read it
// from there. Kind 3 uses neither other nor amount, and unknown kinds do nothing.
void aiRecordIncident(int16_t kind, int16_t side, int16_t other, int16_t amount) {
    if (side < 0 || side >= kPlayingSides) return;
    AiSideRec& rec = g.AiSide[side];
    switch (kind) {
    case 1:
        // Stops at 255, since wrapping to 0 would wipe out the remembered treachery.
        if (other >= 0 && other < kPlayingSides && rec.nTreachery[other] < 255) ++rec.nTreachery[other];
        break;
    // With 63000 on record, a gift of 5000 stores 65535 rather than 68000; after that the total is
    // above the limit and further gifts change nothing.
    case 2:
        // Counted while the total is at most 64000; the sum saturates instead of wrapping.
        if (other >= 0 && other < kPlayingSides && amount > 0 && rec.nLoot[other] <= kLootLimit)
            rec.nLoot[other] = static_cast<uint16_t>(std::min<int>(rec.nLoot[other] + amount, 0xFFFF));
        break;
    case 3:
        if (rec.nRazedCount < 255) ++rec.nRazedCount;
        break;
    default:
        break;
    }
}

// Lets users of gWarServices report incidents through a pointer; aiRecordGoldGift calls the
// function directly and does not need this hook.
void installAiIncidentCounts() {
    gWarServices.aiRecordIncident = aiRecordIncident;
}
