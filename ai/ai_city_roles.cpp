// The computer side's city roles from turn to turn, and the judgements every phase shares: who is
// hostile or may be attacked, what the side has seen, which of its armies stand in a city and how
// far the nearest foreign army is. All act for gAiCurSide.
#include <algorithm>

#include "ai/ai_player.h"
#include "rules/message_senders.h"
#include "world/game_state.h"
#include "world/map_records.h"

namespace {

// Both the starting minimum and the answer when no army qualifies in aiNearestEnemyArmy, so
// callers read 10000 as "nobody near" and need no separate flag.
constexpr uint16_t kFar = 10000;
constexpr int kCityArmies = 8;
constexpr uint8_t kMaxCount = 255;

bool playingSide(int side) {
    return side >= 0 && side < kPlayingSides;
}

// Clamped so that a count outside the table's range can never carry a loop past g.City.
int cityCount() {
    return std::clamp<int>(g.nCity, 0, kMaxCities);
}

int armySlots() {
    return std::clamp<int>(g.nArmy, 0, kMaxArmies);
}

void countUp(uint8_t& n) {
    if (n < kMaxCount) ++n;
}

} // namespace

// Compares each city's stored role with its present owner, so gains and losses show up without any
// event. A gained city starts as AI_ROLE_NEW with 0 turns and ages by one on each later call with
// grow set; a call with grow 0 only brings roles into line with ownership.
void aiUpdateCityRoles(uint16_t grow) {
    if (!playingSide(gAiCurSide)) return;
    AiSideRec& rec = g.AiSide[gAiCurSide];
    for (int c = cityCount() - 1; c >= 0; --c) {
        uint8_t& role = rec.nCityRole[c];
        uint8_t& turns = rec.nRoleTurns[c];
        if (g.City[c].nOwner != gAiCurSide) {
            // The role is cleared just below, so a lost city is counted once, at the first call
            // after the loss.
            if (role != AI_ROLE_NULL) countUp(rec.nCitiesLost);
            role = AI_ROLE_NULL;
            turns = 0;
        } else if (role == AI_ROLE_NULL) {
            role = AI_ROLE_NEW;
            // aiGarrisonSize treats 0 turns as freshly gained and may ask for a larger garrison.
            turns = 0;
        } else if (grow) {
            countUp(turns); // held for ever is not freshly gained
        }
    }
}

int16_t aiIsHostile(int16_t side) {
    if (side < 0 || side >= kSides || side == gAiCurSide) return 0;
    // The last test also guards the lookup below: a current side outside the playing sides has no
    // diplomacy row to index.
    if (side == kNeutralSide || !optDiplomacy(g.Options) || !playingSide(gAiCurSide)) return 1;
    return g.Diplomacy[gAiCurSide].nState[side] == DIPLO_WAR ? 1 : 0;
}

// Not a plain query: for a side that is neither neutral nor hostile it runs aiChooseEnemy, which
// recomputes and posts hatred and rolls dice, so two calls can differ when hatreds tie.
int16_t aiIsAttackableSide(int16_t side) {
    if (side == kNeutralSide || aiIsHostile(side)) return 1;
    return side >= 0 && side == aiChooseEnemy() ? 1 : 0;
}

int16_t aiIsAttackTarget(int16_t city) {
    if (city < 0) return 1;
    if (!playingSide(gAiCurSide)) return 0;
    const AiSideRec& rec = g.AiSide[gAiCurSide];
    for (int c = 0; c < cityCount(); ++c)
        if (g.City[c].nLevel != 0 && g.City[c].nOwner == gAiCurSide && rec.nCityRole[c] == AI_ROLE_ATTACK &&
            rec.nRoleTarget[c] == city)
            return 1;
    return 0;
}

int16_t aiCellSeenBy(int16_t x, int16_t y, uint8_t side) {
    if (!optHiddenMap(g.Options)) return 1;
    const MapCell* cell = mapCellAt(x, y);
    return cell && side < kPlayingSides && ((cell->bySeenBy >> side) & 1) ? 1 : 0;
}

// Seeing any single cell of the block is enough to make the city seen. An invalid city also gives
// 0.
int16_t aiIsCityUnseen(int16_t city) {
    if (!optHiddenMap(g.Options)) return 0;
    if (city < 0 || city >= cityCount() || !playingSide(gAiCurSide)) return 0;
    const int x = g.City[city].nX, y = g.City[city].nY;
    // Covers the 2x2 city and a ring of one cell: a city at (10, 10) checks 9 to 12 on both axes.
    for (int dy = -1; dy <= 2; ++dy)
        for (int dx = -1; dx <= 2; ++dx) {
            const MapCell* cell = mapCellAt(x + dx, y + dy);
            if (cell && ((cell->bySeenBy >> gAiCurSide) & 1)) return 0;
        }
    return 1;
}

// Returns the distance to the nearest hostile army and puts that of the nearest other foreign army
// in *other, which may be null. With a hostile army 12 away and an ally's 7 away, it returns 12
// and stores 7.
uint16_t aiNearestEnemyArmy(int16_t x, int16_t y, uint16_t* other) {
    uint16_t hostile = kFar, foreign = kFar;
    if (armySlots() >= 2) {
        for (int a = 1; a < armySlots(); ++a) {
            const ArmyRec& army = g.Army[a];
            if (!armyInUse(army)) continue;
            const int side = static_cast<int>(armySide(army));
            // Neutrals must be dropped here, because aiIsHostile would count them as hostile.
            if (side == gAiCurSide || side == kNeutralSide || army.nX < 0 || army.nY < 0) continue;
            if (!aiCellSeenBy(army.nX, army.nY, static_cast<uint8_t>(side))) continue;
            const auto d = static_cast<uint16_t>(std::max<int>(0, tileDistance(x, y, army.nX, army.nY)));
            uint16_t& best = aiIsHostile(static_cast<int16_t>(side)) ? hostile : foreign;
            best = std::min(best, d);
        }
    }
    if (other) *other = foreign;
    return hostile;
}

// Looks only at the city's top-left cell, where the main group stands. A non-null list needs room
// for eight entries, as all eight are zeroed even for an invalid city; null just asks for the
// count.
int16_t aiArmiesInCity(int16_t city, uint16_t armies[8]) {
    if (armies) std::fill(armies, armies + kCityArmies, uint16_t{0});
    if (city < 0 || city >= cityCount()) return 0;
    const int x = g.City[city].nX, y = g.City[city].nY;
    int n = 0;
    // Never more than the list holds, whatever stands on the cell.
    for (int a = armySlots() - 1; a >= 0 && n < kCityArmies; --a) {
        const ArmyRec& army = g.Army[a];
        if (!armyInUse(army) || static_cast<int>(armySide(army)) != gAiCurSide || army.nX != x ||
            army.nY != y)
            continue;
        if (armies) armies[n] = static_cast<uint16_t>(a);
        ++n;
    }
    return static_cast<int16_t>(n);
}

void aiDeclareWarOn(int16_t side) {
    if (!playingSide(side) || !playingSide(gAiCurSide) || side == gAiCurSide) return;
    if (g.Diplomacy[gAiCurSide].nState[side] == DIPLO_WAR) return;
    postDeclareWar(gAiCurSide, side);
    postDiplomacyState(gAiCurSide, side, DIPLO_WAR, 1);
    postDiplomacyState(side, gAiCurSide, DIPLO_WAR, 0);
}

// Posts a proposal and writes no state itself; nothing is sent when the side's own row already
// holds that state.
void aiSetDiplomacyState(int16_t side, uint16_t state) {
    if (!playingSide(side) || !playingSide(gAiCurSide) || side == gAiCurSide) return;
    if (g.Diplomacy[gAiCurSide].nState[side] == state) return;
    postDiplomacyProposal(gAiCurSide, side, static_cast<int16_t>(state));
}

// Kind 2 adds to the giver's nLoot[receiver], which the "Loot" term later takes off the receiver's
// hatred of the giver.
void aiRecordGoldGift(int16_t giver, int16_t receiver, int16_t amount) {
    aiRecordIncident(2, giver, receiver, amount);
}
