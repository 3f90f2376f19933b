// The initial army purchase and placement: where a side may place, the budget, removal, the
// automatic placement, and what the handlers refuse.

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <vector>

#include "rules/message_senders.h"
#include "setup/deployment.h"
#include "tests/rules/economy_fixture.h"

using namespace econ_test;
using war_test::cell;
using war_test::placeCity;

namespace {

// Messages are kept by value with their sizes, so they can be inspected and dispatched after the
// sender has returned.
std::vector<std::pair<GameMsgRec, uint16_t>> gQueued;
void queueMessage(const GameMsgRec* msg, uint16_t size) {
    gQueued.emplace_back(*msg, size);
}

class Deployment : public EconomyTest {
protected:
    // Runs the base reset first and then lays the purchase over it. Both sides get a walking type
    // 0 for 25 and a flying type 1 for 60, and side 0 has 100 to spend from one home city. The
    // amounts in the tests follow from these: one dear army leaves 40.
    void resetGame() override {
        EconomyTest::resetGame();
        for (int s = 0; s < 2; ++s) {
            g.ArmyType[s][0].nBuyCost = 25;
            g.ArmyType[s][1].nBuyCost = 60;
            g.ArmyType[s][1].nMoveKind = MOVE_KIND_FLY;
        }
        home = placeCity(2, 2, 0);
        g.Side[0].nHomeCity = home;
        gDeploy = DeploymentState{};
        gDeploy.nSide = 0;
        gDeploy.nBudget = 100;
    }
    // Goes through the request, as a player's click would, so the host's checks and the budget
    // apply as well as the placement itself.
    static void deploy(int type, int x, int y) {
        postDeployArmyRequest(0, static_cast<int16_t>(type), static_cast<int16_t>(x),
                              static_cast<int16_t>(y));
    }
    static int onCell(int x, int y) {
        return armiesAt(static_cast<int16_t>(x), static_cast<int16_t>(y), nullptr);
    }
    // Builds a message as if it came from the given player and returns the verdict. The size is
    // that of the payload alone, and the payload must fit into abPayload because the copy is not
    // checked.
    static MsgVerdict receive(int16_t id, int16_t sender, const void* payload, uint16_t size) {
        GameMsgRec rec{};
        rec.nId = id;
        rec.nPlayer = static_cast<uint16_t>(sender);
        std::memcpy(rec.abPayload, payload, size);
        return dispatchMessage(&rec, size);
    }
    int16_t home = -1;
};

TEST_F(Deployment, WhereASideMayPlace) {
    placeCity(8, 8, kNoOwner);
    // Two water cells side by side, the second with a road: that road makes it a bridge, which is
    // the one difference between the refused (5,5) and the allowed (6,5) on foot.
    cellTerrain.set(cell(5, 5), war_test::T_WATER);
    cellTerrain.set(cell(6, 5), war_test::T_WATER);
    cellFeature.set(cell(6, 5), FEATURE_ROAD);
    cellTerrain.set(cell(7, 5), war_test::T_MOUNTAINS);
    cellTerrain.set(cell(8, 5), war_test::T_PEAKS);
    cellOwner.set(cell(9, 5), 1);
    struct Case {
        const char* name;
        int side, type, x, y, expected;
    } cases[] = {
        {"own land", 0, 0, 4, 4, 1},
        {"own city", 0, 0, 2, 2, 1},
        {"another side's cell", 0, 0, 9, 5, 0},
        {"water on foot", 0, 0, 5, 5, 0},
        {"water flying", 0, 1, 5, 5, 1},
        {"bridge on foot", 0, 0, 6, 5, 1},
        {"crags on foot", 0, 0, 7, 5, 0},
        {"peaks even flying", 0, 1, 8, 5, 0},
        {"a city not held", 0, 0, 8, 8, 0},
        {"off the map", 0, 0, 16, 4, 0},
        {"no such type", 0, 2, 4, 4, 0},
        {"no such side", 9, 0, 4, 4, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(canDeployArmy(static_cast<int16_t>(c.side), static_cast<int16_t>(c.type),
                                static_cast<int16_t>(c.x), static_cast<int16_t>(c.y)),
                  c.expected)
            << c.name;
    // A computer side may place on water; an unexplored cell is refused under the hidden map.
    g.Side[1].nController = 1;
    // The same walking type on the same water cell was refused to side 0 above, so the controller
    // alone makes the difference.
    EXPECT_EQ(canDeployArmy(1, 0, 5, 5), 1);
    optHiddenMap.set(g.Options, 1);
    // 0xFE has bit 0 clear, so side 0 has not seen this cell. Its neighbour (4,3) is left as it
    // was and stays open.
    cell(4, 4).bySeenBy = 0xFE;
    EXPECT_EQ(canDeployArmy(0, 0, 4, 4), 0);
    EXPECT_EQ(canDeployArmy(0, 0, 4, 3), 1);
}

TEST_F(Deployment, BuyingSpendsAndDeselectsTheLastAffordable) {
    // The type must be selected beforehand, or its deselection after the purchase could not be
    // seen.
    gDeploy.nSelType = 1;
    deploy(1, 2, 2);
    EXPECT_EQ(onCell(2, 2), 1);
    EXPECT_EQ(gDeploy.nSpent, 60);
    EXPECT_EQ(gDeploy.nPlaced, 1);
    EXPECT_EQ(gDeploy.nPlacedByType[1], 1);
    EXPECT_EQ(gDeploy.nSelType, -1); // 40 left, below 60
    // Past the budget the placement is undone and refunded.
    deploy(1, 3, 3);
    EXPECT_EQ(onCell(3, 3), 0);
    EXPECT_EQ(gDeploy.nSpent, 60);
    EXPECT_EQ(gDeploy.nPlaced, 1);
}

TEST_F(Deployment, RemovalRefundsBoughtArmiesAndKeepsTheCityCellOpen) {
    deploy(0, 2, 2);
    deploy(1, 2, 2);
    // The hero is placed directly and not bought, so it costs nothing and the removal further down
    // must leave it standing.
    const int16_t hero = placeArmy(0, 16, 3, 2);
    // This purchase is turned down: 25 and 60 are already spent, and the 15 left do not pay for
    // another 25. The assertion on 85 holds that down before the refunds are checked.
    deploy(0, 3, 2);
    ASSERT_EQ(gDeploy.nSpent, 85);
    postUndeployArmiesRequest(0, 2, 2);
    EXPECT_EQ(onCell(2, 2), 0);
    // Both armies on the cell are refunded together: 85 - 25 - 60 = 0.
    EXPECT_EQ(gDeploy.nSpent, 0);
    EXPECT_EQ(gDeploy.nPlaced, 0);
    EXPECT_EQ(cellOwner(cell(2, 2)), 0u); // the own city's owner, not nobody
    deploy(0, 2, 2);
    EXPECT_EQ(onCell(2, 2), 1);
    // A starting hero is neither taken away nor refunded.
    postUndeployArmiesRequest(0, 3, 2);
    EXPECT_TRUE(armyInUse(g.Army[hero]));
    EXPECT_EQ(gDeploy.nSpent, 25);
}

TEST_F(Deployment, HandlersIgnoreValuesOutsideTheirTables) {
    const int before = countArmies(0);
    struct Case {
        uint16_t side, type;
        int16_t x, y;
    } cases[] = {{9, 0, 4, 4}, {0xFFFF, 0, 4, 4}, {0, 8, 4, 4},  {0, 16, 4, 4},
                 {0, 2, 4, 4}, {0, 0, -1, 4},     {0, 0, 4, 16}, {0, 0, 32000, -32000}};
    // Each row is sent as a placement and as a removal, straight to the handlers without the
    // request's checks. A removal carries no type, so the rows with a bad type remove from the
    // empty cell (4,4), which changes nothing.
    for (const Case& c : cases) {
        const DeployArmyMsg p{c.side, c.type, c.x, c.y};
        receive(MSG_DEPLOY_ARMY, 0, &p, sizeof p);
        const UndeployArmiesMsg u{c.side, c.x, c.y};
        receive(MSG_UNDEPLOY_ARMIES, 0, &u, sizeof u);
    }
    EXPECT_EQ(countArmies(0), before);
}

TEST_F(Deployment, TheHostRefusesAPlacementForAnotherPlayersSide) {
    // Player 1 holds side 1 but names side 0 in the messages. The cell is side 0's own city, so
    // the sender is what gets them refused.
    gNet.nPlayers = 2;
    g.Side[1].nPlayer = 1;
    const DeployArmyMsg forged{0, 0, 2, 2};
    EXPECT_EQ(receive(MSG_DEPLOY_ARMY_REQUEST, 1, &forged, sizeof forged), MsgVerdict::Reject);
    const UndeployArmiesMsg undo{0, 2, 2};
    EXPECT_EQ(receive(MSG_UNDEPLOY_ARMIES_REQUEST, 1, &undo, sizeof undo), MsgVerdict::Reject);
    EXPECT_EQ(onCell(2, 2), 0);
}

// The requests are applied later: the extra armies still spread over the cities.
TEST_F(Deployment, AutomaticPlacementSpreadsItsQueuedRequests) {
    const int16_t east = placeCity(10, 2, 0);
    const int16_t south = placeCity(2, 10, 0);
    // The budget comes out exactly: each of three cities is to get one army for 25 and two for 60,
    // and 3 * 25 + 6 * 60 = 435.
    gDeploy.nBudget = 3 * 25 + 6 * 60;
    // While this handler is in place the requests are stored and not applied, so the placement
    // cannot tell from the armies on the map what it has already asked for.
    gNet.pfnMessageHandler = queueMessage;
    gQueued.clear();
    autoDeploySide(0);
    // The real handler must be back before the stored messages are dispatched. Otherwise a message
    // sent while handling one would be added to gQueued during the loop over it.
    gNet.pfnMessageHandler = dispatchGameMessage;
    std::map<int, std::pair<int, int>> perCity; // city: cheap, dear
    for (const auto& [rec, size] : gQueued) {
        ASSERT_EQ(rec.nId, MSG_DEPLOY_ARMY_REQUEST);
        DeployArmyMsg p;
        std::memcpy(&p, rec.abPayload, sizeof p);
        // Counting by city and not by cell lets the armies stand anywhere within a city.
        const int city = cityAt(p.nX, p.nY);
        (p.nType == 0 ? perCity[city].first : perCity[city].second)++;
    }
    EXPECT_EQ(perCity[home], std::make_pair(1, 2));
    EXPECT_EQ(perCity[east], std::make_pair(1, 2));
    EXPECT_EQ(perCity[south], std::make_pair(1, 2));
    for (const auto& [rec, size] : gQueued) dispatchGameMessage(&rec, size);
    EXPECT_EQ(gDeploy.nSpent, gDeploy.nBudget);
    EXPECT_EQ(countArmies(0), 9);
}

TEST_F(Deployment, NoCityOrNoMoneyPlacesNothing) {
    // One less than the cheapest type costs, so nothing can be bought although there is a city.
    gDeploy.nBudget = 24;
    autoDeploySide(0);
    EXPECT_EQ(countArmies(0), 0);
    gDeploy.nBudget = 500;
    // Now there is money enough, but the only city belongs to side 1.
    g.City[home].nOwner = 1;
    autoDeploySide(0);
    EXPECT_EQ(countArmies(0), 0);
}

// Without a window to show (no screen) the person's purchase is skipped, once: the map screen
// that follows must not start it over. The computer side has bought and placed its armies.
TEST_F(Deployment, AStartWithoutAWindowPlacesTheComputerSideAndEndsThePurchase) {
    g.Side[1].nController = 1;
    placeCity(10, 10, 1);
    optStartMode.set(g.Options, START_BUY_ARMIES);
    g.Options.nBuyBudget[0] = g.Options.nBuyBudget[1] = 100;
    // Cleared so that the purchase runs at all; the check for 1 afterwards then shows that
    // deploymentStart set it.
    g.bDeployDone = 0;
    deploymentStart(0);
    EXPECT_EQ(g.bDeployDone, 1);
    EXPECT_EQ(countArmies(0), 0);
    EXPECT_GT(countArmies(1), 0);
    EXPECT_EQ(gDeploy.nSide, 0);
}

} // namespace
