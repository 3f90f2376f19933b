// The host relays a request only when the game's state earned it, whoever sends it.
#include "rules/host_requests.h"

#include <string>

#include "engine/timer.h"
#include "rules/war_services.h"
#include "tests/rules/message_fixture.h"
#include "world/hero_offer_record.h"
#include "world/scenario_load_services.h"

namespace {

// The host of two players: side 1 is the guest's, side 2 the computer's.
class HostRequests : public MessageTest {
protected:
    void SetUp() override {
        MessageTest::SetUp();
        playAs(0, 2);
        personSide(0, 0);
        personSide(1, 1);
        computerSide(2);
        g.nCity = 2;
        g.City[1].nOwner = 1;
        g.City[1].nLevel = 1;
        gTurnSequencer.nTurn = 3;
    }
};

TEST_F(HostRequests, EachSideProducesOncePerTurn) {
    EXPECT_EQ(receive(MSG_SIDE_PRODUCTION_REQUEST, 1, bytesOf(SideMsg{1})), MsgVerdict::Apply);
    EXPECT_EQ(receive(MSG_SIDE_PRODUCTION_REQUEST, 1, bytesOf(SideMsg{1})), MsgVerdict::Reject);
    EXPECT_NE(log.xText().find("production twice in a turn"), std::string::npos) << log.xText();
    EXPECT_EQ(receive(MSG_SIDE_PRODUCTION_REQUEST, 0, bytesOf(SideMsg{2})), MsgVerdict::Apply)
        << "the computer's side is counted apart";
    EXPECT_EQ(appliedCount(MSG_SIDE_PRODUCTION), 2);
    ++gTurnSequencer.nTurn;
    EXPECT_EQ(receive(MSG_SIDE_PRODUCTION_REQUEST, 1, bytesOf(SideMsg{1})), MsgVerdict::Apply);
    EXPECT_EQ(appliedCount(MSG_SIDE_PRODUCTION), 3);
}

// The main screen's set-up for a new or a loaded game starts the host's record afresh: a loaded
// turn produces again.
TEST_F(HostRequests, ANewOrLoadedGameForgetsWhatWasGranted) {
    installWarRuleServices();
    EXPECT_EQ(receive(MSG_SIDE_PRODUCTION_REQUEST, 1, bytesOf(SideMsg{1})), MsgVerdict::Apply);
    gScenarioLoadServices.startMovement();
    gTimer.xSetPeriodic(0, nullptr, 0);
    EXPECT_EQ(receive(MSG_SIDE_PRODUCTION_REQUEST, 1, bytesOf(SideMsg{1})), MsgVerdict::Apply);
}

// What a guest may ask for in its own name, and still gets nothing the host did not offer.
TEST_F(HostRequests, AGuestGetsNoArmiesOrHeroNobodyOffered) {
    HeroOfferRec hero{};
    hero.nSide = 1;
    hero.nCity = 1;
    hero.nLevel = 15;
    hero.nExp = 255;
    hero.Bonus[0] = BonusRec{BONUS_ASSASSIN, 255, 0, {}};
    EXPECT_EQ(receive(MSG_HERO_JOINS_REQUEST, 1, bytesOf(hero)), MsgVerdict::Reject);
    EXPECT_EQ(receive(MSG_PROD_ARMY_REQUEST, 1, bytesOf(ProdArmyMsg{1, 15, 8, 0})), MsgVerdict::Reject);
    EXPECT_EQ(appliedCount(MSG_HERO_JOINS) + appliedCount(MSG_PROD_ARMY), 0);
    for (const char* why : {"a hero nobody offered", "armies nobody offered"})
        EXPECT_NE(log.xText().find(why), std::string::npos) << why;

    // An offer of the host's to side 0 is not side 1's.
    hero.nSide = 0;
    hero.nCity = 0;
    noteHeroOffer(hero);
    hero.nSide = 1;
    hero.nCity = 1;
    EXPECT_EQ(receive(MSG_HERO_JOINS_REQUEST, 1, bytesOf(hero)), MsgVerdict::Reject);
}

} // namespace
