#include "world/campaign_rules.h"

#include <gtest/gtest.h>

#include "tests/support/scenario_fixture.h"
#include "tests/support/temp_folder.h"
#include "world/side_type_files.h"
#include "world/terrain_files.h"

TEST(CampaignRules, LinesGiveDeltasAndTheRevealFlag) {
    const struct {
        const char* line;
        CampaignRuleRec rule;
    } cases[] = {
        {"SIDE=55550", {0, 0, 0, 0, 0}},    {"x=00000", {-5, -5, -5, -5, 0}},
        {"=99997", {4, 4, 4, 4, 7}},        {"a=12340 b=55551", {0, 0, 0, 0, 1}}, // a later "=" wins
        {"a=55551 b=123", {0, 0, 0, 0, 1}}, // fewer than five characters after "=": passed over
        {"=5555", {0, 0, 0, 0, 0}},         {"", {0, 0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        CampaignRuleRec rule{};
        parseCampaignRuleLine(c.line, rule);
        EXPECT_EQ(rule.nStrength, c.rule.nStrength) << c.line;
        EXPECT_EQ(rule.nHits, c.rule.nHits) << c.line;
        EXPECT_EQ(rule.nMoves, c.rule.nMoves) << c.line;
        EXPECT_EQ(rule.nTurns, c.rule.nTurns) << c.line;
        EXPECT_EQ(rule.nReveal, c.rule.nReveal) << c.line;
    }
}

// A negative delta must not wrap a u8 stat round to the top of its range.
TEST(CampaignRules, DeltasClampInsteadOfWrapping) {
    EXPECT_EQ(applyRuleDelta(3, -5, 1, 9), 1);
    EXPECT_EQ(applyRuleDelta(8, 4, 1, 9), 9);
    EXPECT_EQ(applyRuleDelta(10, -5, 8, 50), 8);
    EXPECT_EQ(applyRuleDelta(2, 0, 1, 4), 2);
}

TEST(CampaignRules, FileAppliesToSidesInPlay) {
    TempGameFolder folder;
    ScenarioFixture fx;
    prepareScenario(fx);
    ASSERT_EQ(loadTerrainSet(false), 1);
    ASSERT_EQ(loadSideTypes(), 1); // outside a campaign: no rules
    EXPECT_EQ(g.ArmyType[0][0].nStrength, 2);

    std::strcpy(gCampaign, "SAGA");
    g.nCampaignScenario = 2;
    // Side 0 gains 4 strength; its line is longer than 79 characters, and what lies past them
    // neither counts nor becomes side 1's line. Side 1 loses 5 of everything and sees the whole map; side 2
    // is not in play.
    const std::string text = "s0=95550" + std::string(90, 'x') + "=99999\r\ns1=00009\r\ns2=99991\r\n";
    folder.write("CAMPAIGN/SAGA/RULES2.INI", text);
    ASSERT_EQ(loadSideTypes(), 1);
    EXPECT_EQ(g.ArmyType[0][0].nStrength, 6);
    EXPECT_EQ(g.ArmyType[0][0].nMoves, 12);
    EXPECT_EQ(g.ArmyType[1][1].nStrength, 1);
    EXPECT_EQ(g.ArmyType[1][1].nMoves, 8);
    EXPECT_EQ(g.ArmyType[1][1].nTurns, 1);
    EXPECT_EQ(g.ArmyType[kNeutralSide][0].nStrength, 2);
    EXPECT_EQ(g.Side[0].bMapRevealed, 0);
    EXPECT_EQ(g.Side[1].bMapRevealed, 1);
    gCampaign[0] = '\0';
    resetGameState();
}
