// The initial army purchase and placement.
#include "setup/deployment.h"

#include <algorithm>
#include <cstring>

#include "dialogs/common_dialogs.h"
#include "dialogs/deployment_window.h"
#include "engine/state_guard.h"
#include "engine/text_table.h"
#include "mapscreen/fog_of_war.h"
#include "mapscreen/main_screen.h"
#include "rules/army_production.h"
#include "rules/message_senders.h"
#include "rules/turn_sides.h"
#include "world/army_alloc.h"
#include "world/file_record_io.h"
#include "world/map_records.h"
#include "world/state_queries.h"

// Holds one side's purchase at a time. Its counters follow the messages for nSide only; armies of
// other sides are placed without touching them.
DeploymentState gDeploy;
// Indexed by a cell's area number; 1 marks an area in which the buying side owns a city.
uint8_t gDeployAreaMask[256];

namespace {

constexpr int kStdSlots = 8;
// Bounds the last phase of automatic buying, whatever the budget and the prices.
constexpr int kExtraPlacements = 500;
constexpr uint8_t kHiddenOrFog = 0x30;
constexpr uint16_t kHotSeatText = 80;

// Caps the count at the eight standard slots, so a larger stored count cannot lead past them.
int16_t stdTypes(int16_t side) {
    return static_cast<int16_t>(std::min<int>(g.nStdTypes[side], kStdSlots));
}

bool validType(int16_t side, int16_t type) {
    return type >= 0 && type < stdTypes(side);
}

int16_t price(int16_t side, int16_t type) {
    return static_cast<int16_t>(g.ArmyType[side][type].nBuyCost);
}

// Goes below zero for a moment when msgDeployArmy has counted an army beyond the budget.
int16_t left() {
    return static_cast<int16_t>(gDeploy.nBudget - gDeploy.nSpent);
}

void resetState() {
    gDeploy = DeploymentState{};
}

uint16_t terrainClass(const MapCell& c) {
    const unsigned t = cellTerrain(c);
    // A terrain number outside the table counts as land.
    return t < kMaxTerrains ? gTerrainSet.Terrain[t].nClass : uint16_t{TERRAIN_LAND};
}

// Armies on the city's four cells.
int crowding(int16_t city) {
    const CityRec& c = g.City[city];
    int n = 0;
    for (int k = 0; k < 4; ++k)
        n += armiesAt(static_cast<int16_t>(c.nX + k % 2), static_cast<int16_t>(c.nY + k / 2), nullptr);
    return n;
}

bool ownCity(int16_t city, int16_t side) {
    return city >= 0 && city < g.nCity && g.City[city].nOwner == side;
}

// The reverse of the counting in msgDeployArmy, at the same price. Each counter stops at 0, so a
// refund for an army that was never counted cannot turn it negative.
void countRefund(int16_t side, int16_t type) {
    if (side != gDeploy.nSide) return;
    gDeploy.nPlaced = static_cast<int16_t>(std::max(0, gDeploy.nPlaced - 1));
    gDeploy.nPlacedByType[type] = static_cast<int16_t>(std::max(0, gDeploy.nPlacedByType[type] - 1));
    gDeploy.nSpent = static_cast<int16_t>(std::max(0, gDeploy.nSpent - price(side, type)));
}

// Marked done first, or the map screen would start the purchase over again.
void skipPurchase() {
    g.bDeployDone = 1;
    std::memset(gDeployAreaMask, 0, sizeof gDeployAreaMask);
    mainScreenOpen(0);
}

} // namespace

// Answers 1 or 0 and changes nothing. msgDeployArmy asks it when a request is carried out, so the
// answer reflects the map at that moment.
int16_t canDeployArmy(int16_t side, int16_t type, int16_t x, int16_t y) {
    const MapCell* c = mapCellAt(x, y);
    if (!c || side < 0 || side >= kPlayingSides || !validType(side, type)) return 0;
    // Sides not played by a person skip the ownership, terrain and exploration rules below; a
    // valid type and a cell on the map are enough.
    if (!isPersonSide(side)) return 1;
    const unsigned owner = cellOwner(*c);
    // Owners below kNoOwner are sides, so this refuses a cell held by another side and lets
    // unowned cells through.
    if (owner < kNoOwner && owner != static_cast<unsigned>(side)) return 0;
    const unsigned feature = cellFeature(*c);
    const uint16_t kind = terrainClass(*c);
    const bool flies = g.ArmyType[side][type].nMoveKind == MOVE_KIND_FLY;
    // A road lifts this ban for types that do not fly; fliers are not held by it at all.
    if (!flies && feature != FEATURE_ROAD && (kind == TERRAIN_WATER || kind == TERRAIN_COST_ZERO)) return 0;
    // This class stops fliers too, and only a road opens it.
    if (kind == TERRAIN_COST_SEVEN && feature != FEATURE_ROAD) return 0;
    // The side's own explored bits rather than this machine's view, so every machine agrees.
    if (optHiddenMap(g.Options) && !(c->bySeenBy & (1u << side))) return 0;
    // An unowned cell is allowed in general, but not when it belongs to a city.
    if (owner == kNoOwner && feature == FEATURE_CITY) return 0;
    return 1;
}

// Fog is cleared in the marked areas and set elsewhere, so gDeployAreaMask must be filled
// beforehand.
void markDeploymentArea() {
    for (int y = 0; y < gMapHeader.nHeight; ++y)
        for (int x = 0; x < gMapHeader.nWidth; ++x)
            if (MapCell* c = mapCellAt(x, y)) cellFog.set(*c, gDeployAreaMask[cellArea(*c)] ? 0 : 1);
}

// Buys in three phases: one cheapest army at home, one in each other own city while the money
// lasts, then the dearest affordable type again and again. With 100 to spend, prices 10 and 30 and
// three cities including home, the first two phases cost 30 and the third buys at 30, 30 and 10.
// gDeploy must already hold the side's budget, as left() reads it.
void autoDeploySide(int16_t side) {
    if (side < 0 || side >= kPlayingSides || stdTypes(side) == 0) return;
    int remaining = left();
    int16_t cheapest = 0;
    for (int16_t k = 1; k < stdTypes(side); ++k)
        if (price(side, k) < price(side, cheapest)) cheapest = k;
    const int cheap = price(side, cheapest);
    if (remaining < cheap) return;
    // The home city counts only while the side still owns it; otherwise it is treated like any
    // other city.
    const int16_t home = ownCity(g.Side[side].nHomeCity, side) ? g.Side[side].nHomeCity : int16_t{-1};
    // Placements are requests applied later: count the planned ones here.
    int planned[kMaxCities] = {};
    // Takes the price off the local remainder at once, because gDeploy.nSpent does not move until
    // the request is carried out.
    auto place = [&](int16_t city, int16_t type) {
        postDeployArmyRequest(side, type, g.City[city].nX, g.City[city].nY);
        remaining -= price(side, type);
        ++planned[city];
    };
    // Needs no price test: the return above has made sure that one cheapest army can be paid.
    if (home >= 0) place(home, cheapest);
    for (int16_t c = 0; c < g.nCity && remaining >= cheap; ++c)
        if (c != home && ownCity(c, side)) place(c, cheapest);
    for (int n = 0; n < kExtraPlacements && remaining > 0; ++n) {
        int16_t dearest = -1;
        // Among equal prices the lowest type number wins, since only a higher price replaces the
        // choice.
        for (int16_t k = 0; k < stdTypes(side); ++k)
            if (price(side, k) <= remaining && (dearest < 0 || price(side, k) > price(side, dearest)))
                dearest = k;
        // A free type would never lower the remainder, so buying stops here instead of using up
        // all 500 rounds.
        if (dearest < 0 || price(side, dearest) < 1) return;
        int16_t target = -1;
        int least = 0;
        for (int16_t c = 0; c < g.nCity; ++c) {
            if (c == home || !ownCity(c, side)) continue;
            // Armies already standing there plus those requested in this run; without the second
            // part each round would pick the same city.
            const int crowd = crowding(c) + planned[c];
            if (target < 0 || crowd < least) target = c, least = crowd;
        }
        // The large figure stands in when there is no home, so that another city is chosen as long
        // as its crowd is smaller.
        const int homeCrowd = home >= 0 ? crowding(home) + planned[home] : 10000;
        // Home wins a tie, and also takes the army when the side owns no other city.
        if (target < 0 || least >= homeCrowd) target = home;
        if (target < 0) return;
        place(target, dearest);
    }
}

void deployAutomatically(int16_t side) {
    if (side < 0 || side >= kPlayingSides) return;
    // Reset first, so that the amount left starts from the full budget and not from another side's
    // spending.
    resetState();
    gDeploy.nSide = side;
    gDeploy.nBudget = static_cast<int16_t>(g.Options.nBuyBudget[side]);
    autoDeploySide(side);
}

void autoDeployComputerSides() {
    // One machine posts the requests for these sides; if each did, the armies would be bought
    // several times over.
    if (gNet.nLocalPlayer != 0) return;
    // In a play-by-email game the persons' sides are bought for automatically as well, and
    // deploymentStart passes over them.
    const bool everySide = optPlayByEmail(g.Options);
    for (int16_t s = 0; s < kPlayingSides; ++s)
        if (isLiveSide(s) && (!isPersonSide(s) || everySide)) deployAutomatically(s);
    // Drops the last side's figures, so they are not taken for the purchase that follows.
    resetState();
}

// Starts the purchase for the first suitable side from fromSide upwards, or ends it when there is
// none. Calls for later sides arrive through msgDeployNextSide.
void deploymentStart(int16_t fromSide) {
    // Done runs this on its own machine, outside any message: it is the game's set-up.
    const xcSharedStateWriter setup("the purchase's set-up");
    // Each person at one machine places where the others could see: he is named first.
    const bool hotSeatNotice =
        countLivePersonSides() > 1 && !isNetworkGame() && (g.Options.byView & kHiddenOrFog) != 0;
    resetState();
    // Only the call from side 0 buys for the computer sides, so going on to the next person does
    // not buy for them again.
    if (fromSide == 0) autoDeployComputerSides();
    int16_t s = std::max<int16_t>(fromSide, 0);
    while (s < kPlayingSides && !(isLiveSide(s) && isOwnSide(s) && !optPlayByEmail(g.Options))) ++s;
    // Nobody is left to buy. Exploration is set up again only if the purchase window was showing.
    if (s >= kPlayingSides) {
        if (deploymentWindowOnTop()) {
            deploymentWindowClose();
            initExploration();
        }
        skipPurchase();
        return;
    }
    g.nViewMode = 0;
    g.nWatchMode = 2;
    // Both are set together, so the map is seen through the eyes of the side that is buying.
    g.nCurSide = g.nViewSide = s;
    gDeploy.nSide = s;
    gDeploy.nBudget = static_cast<int16_t>(g.Options.nBuyBudget[s]);
    // A negative budget ends the purchase as a whole, since skipPurchase marks it done; a budget
    // of 0 still opens the window.
    if (gDeploy.nBudget < 0) {
        skipPurchase();
        return;
    }
    if (hotSeatNotice) {
        deploymentWindowClose();
        messageBoxOpen(FieldText(g.Side[s].szName).c_str(), gTextTable.xGetString(kHotSeatText, 0));
    }
    // Built afresh for each side, otherwise the areas of the previous buyer would stay open.
    std::memset(gDeployAreaMask, 0, sizeof gDeployAreaMask);
    for (int16_t c = 0; c < g.nCity; ++c)
        if (ownCity(c, s))
            if (const MapCell* cell = mapCellAt(g.City[c].nX, g.City[c].nY))
                gDeployAreaMask[cellArea(*cell)] = 1;
    // Reads the mask just built, so it has to follow the loop.
    markDeploymentArea();
    applyExplorationView(s, 1);
    // No window (no screen to show it on, or it failed to open): the purchase is skipped.
    if (!deploymentWindowShow()) skipPurchase();
}

void msgDeployArmy(int16_t side, int16_t type, int16_t x, int16_t y) {
    // Outside input: nothing outside the tables or the map is read.
    if (side < 0 || side >= kPlayingSides || !validType(side, type) || !mapInBounds(x, y)) return;
    // Checked when the message arrives, since the map may have changed after the request was
    // posted. A refusal asks for the side's bought armies on that cell to be taken back.
    if (!canDeployArmy(side, type, x, y)) {
        postUndeployArmiesRequest(side, x, y);
        return;
    }
    msgProdArmyXY(side, x, y, type, 1, 1);
    // Another side's army is placed and shown, but must not count against the budget of the side
    // in gDeploy.
    if (side != gDeploy.nSide) {
        deploymentWindowChanged(x, y);
        return;
    }
    ++gDeploy.nPlaced;
    ++gDeploy.nPlacedByType[type];
    gDeploy.nSpent = static_cast<int16_t>(gDeploy.nSpent + price(side, type));
    // Drops the selection once another of that type cannot be paid: with a budget of 100, 80 spent
    // and a price of 30, only 20 is left.
    if (gDeploy.nSelType == type && left() < price(side, type)) gDeploy.nSelType = -1;
    deploymentWindowChanged(x, y);
    // Requests already posted can overrun the budget: with 50 to spend, a second army at 30 brings
    // the total to 60. The undeploy request then clears the side's bought armies from this cell,
    // including any placed there earlier, and refunds them.
    if (gDeploy.nSpent > gDeploy.nBudget) postUndeployArmiesRequest(side, x, y);
}

// Takes back every standard army of the side on the cell, not just the latest one, and refunds
// each separately.
void msgUndeployArmies(int16_t side, int16_t x, int16_t y) {
    if (side < 0 || side >= kPlayingSides || !mapInBounds(x, y)) return;
    // Only bought standard types are taken back and refunded; a starting hero stays.
    for (int16_t i = 1; i < g.nArmy && i < kMaxArmies; ++i) {
        const ArmyRec& a = g.Army[i];
        if (!armyInUse(a) || a.nX != x || a.nY != y || armySide(a) != static_cast<unsigned>(side)) continue;
        // Copied before the removal, because a refers to the record that msgRemoveArmy is about to
        // take away and the refund still needs the type.
        const auto type = static_cast<int16_t>(armySlot(a));
        // Slots from 8 upwards are not standard types and have no entry among the purchase
        // counters.
        if (type >= kStdSlots) continue;
        msgRemoveArmy(i, false);
        countRefund(side, type);
    }
    // The owner and army mark come back from what still stands there and the city.
    restampCell(x, y);
    deploymentWindowChanged(x, y);
}

// side is where the search starts, not necessarily the side that buys next; dead sides and those
// of other machines are passed over.
void msgDeployNextSide(int16_t side) {
    deploymentStart(side);
}
