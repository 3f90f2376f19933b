// Fighters and their bonuses before a battle: terrain bonuses, clamps, the city's fortification
// against siege, ships, the battle order and the terrain bonus texts.

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "engine/text_table.h"
#include "engine/text_table_writer.h"
#include "rules/battle_setup.h"
#include "tests/rules/war_map_fixture.h"
#include "tests/support/temp_folder.h"
#include "world/file_folders.h"

using namespace war_test;

namespace {

// Checks how armies become fighters and how the bonuses of both sides combine before a battle. The
// battle tests share one pattern: build a map, call prepareWar, fill army types and armies in the
// global game state, then read the records that the rules return. Attackers come from the selected
// stack, so a stack is selected before setupBattle, which takes just the side and the target cell.
// The last test leaves the map aside and checks the bonus wording against a text table and terrain
// files in a temporary folder.
struct TerrainBonusCase {
    const char* name;
    int open, water, city, overlay; // the bonus on each cell
};

class TerrainBonus : public ::testing::TestWithParam<TerrainBonusCase> {};

TEST_P(TerrainBonus, AppliesWhereItsNameSays) {
    const TerrainBonusCase& c = GetParam();
    buildMap({".~..", "....", "...."});
    prepareWar();
    // The alias belongs to the land terrain itself, so DUNES also counts under the city and under
    // the overlay, where OPEN gives nothing.
    std::strcpy(gTerrainSet.Terrain[T_LAND].szAlias1, "DUNES");
    gTerrainSet.nOverlay = 1;
    std::strcpy(gTerrainSet.Overlay[0].szAlias2, "SCRUB");
    cellHasOverlay.set(cell(0, 1), 1);
    // A city covers two by two cells from its top-left corner, here (2, 0) to (3, 1), which leaves
    // (0, 0) open and the overlay at (0, 1) untouched.
    placeCity(2, 0, 0);
    defineArmyType(0, 0, {"Rangers", 3, 2, 12});
    std::strcpy(g.ArmyType[0][0].szBonusTerrain, c.name);
    g.ArmyType[0][0].nTerrainBonus = 2;
    const int16_t army = addArmy(0, 0, 0, 2);
    const int cells[4][2] = {{0, 0}, {1, 0}, {2, 0}, {0, 1}};
    const int expected[4] = {c.open, c.water, c.city, c.overlay};
    for (int i = 0; i < 4; ++i) {
        FighterRec f;
        // The army stays at (0, 2) throughout; the bonus must follow the cell passed in, not the
        // cell it stands on.
        calcFighterStats(army, static_cast<int16_t>(cells[i][0]), static_cast<int16_t>(cells[i][1]), f);
        EXPECT_EQ(+f.nStrength, 3 + expected[i]) << c.name << " on cell " << i;
    }
}

// Field counts as OPEN and Woods as FOREST, whatever the letter case. The empty name needs the
// replacement None because googletest accepts no empty test name.
INSTANTIATE_TEST_SUITE_P(
    Names, TerrainBonus,
    ::testing::Values(TerrainBonusCase{"OPEN", 2, 0, 0, 0}, TerrainBonusCase{"field", 2, 0, 0, 0},
                      TerrainBonusCase{"CITY", 0, 0, 2, 0}, TerrainBonusCase{"Woods", 0, 0, 0, 2},
                      TerrainBonusCase{"FOREST", 0, 0, 0, 2}, TerrainBonusCase{"DUNES", 2, 0, 2, 2},
                      TerrainBonusCase{"SCRUB", 0, 0, 0, 2}, TerrainBonusCase{"", 0, 0, 0, 0}),
    [](const auto& info) { return std::string(info.param.name[0] ? info.param.name : "None"); });

TEST(BattleBonuses, FightersAndBonusesStayInTheirRanges) {
    buildPlainMap(6, 4);
    prepareWar();
    g.nBonusCap = 3;
    // Leadership 5 exceeds the cap of 3 set above, and strength 9 with a terrain bonus of 9 would
    // make 18, past the 15 that a fighter may reach.
    defineArmyType(0, 0, {"Giants", 9, 4, 12, BONUS_LEADERSHIP, 5});
    std::strcpy(g.ArmyType[0][0].szBonusTerrain, "OPEN");
    g.ArmyType[0][0].nTerrainBonus = 9;
    defineArmyType(1, 0, {"Rabble", 1, 1, 12});
    // setupBattle is given no attacking army, so the selection must be made first.
    selectStack(0, addArmy(0, 0, 1, 1));
    addArmy(1, 0, 2, 1);
    BattleRec b;
    BattleBonusRec bonus[2];
    BattleModRec mods;
    ASSERT_TRUE(setupBattle(0, 2, 1, b, bonus, mods));
    EXPECT_EQ(+bonus[0].nLeadership, 3) << "capped";
    EXPECT_EQ(+mods.nAttackStrength, 3);
    EXPECT_EQ(+mods.nDefendStrength, 0) << "leadership is no counter";
    EXPECT_EQ(+b.Attacker[0].nStrength, 15);
    EXPECT_EQ(+b.Attacker[0].nHits, 4);
    EXPECT_EQ(+b.Defender[0].nStrength, 1);

    // Three fives on one side still give a modifier of 5, not 15.
    BattleBonusRec strong{5, 0, 5, 0, 5, 0, 0}, weak{};
    combineBattleBonuses(strong, weak, mods);
    EXPECT_EQ(+mods.nAttackStrength, 5);
    // With the fives in the opposing fields the attacker drops to -3 and no further, so the two
    // limits are not symmetric.
    BattleBonusRec counters{0, 5, 0, 5, 0, 5, 1};
    combineBattleBonuses(weak, counters, mods);
    EXPECT_EQ(+mods.nAttackStrength, -3);
    EXPECT_EQ(+mods.nDefendMedals, 1);
}

TEST(BattleBonuses, SiegeCancelsTheCitysFortification) {
    // Everything is rebuilt on each pass, so the second battle inherits no army or selection.
    // Siege 0 leaves the full 3 of fortification; siege 2 leaves 3 - 2 = 1.
    for (int siege : {0, 2}) {
        buildPlainMap(8, 6);
        prepareWar();
        defineArmyType(0, 0, {"Rams", 4, 2, 12, BONUS_SIEGE, static_cast<int16_t>(siege)});
        defineArmyType(1, 0, {"Watch", 4, 2, 12});
        placeCity(3, 2, 1, 3);
        selectStack(0, addArmy(0, 0, 2, 2));
        // The attack goes to (3, 2), the city's top-left cell, so this defender is found only if
        // the whole city is searched.
        addArmy(1, 0, 4, 3); // on the city's bottom-right cell
        BattleRec b;
        BattleBonusRec bonus[2];
        BattleModRec mods;
        ASSERT_TRUE(setupBattle(0, 3, 2, b, bonus, mods));
        EXPECT_EQ(+b.nDefenders, 1) << "all four city cells defend";
        EXPECT_EQ(+bonus[1].nFortify, 3) << "the city's level";
        EXPECT_EQ(+mods.nDefendStrength, 3 - siege);
    }
}

TEST(BattleBonuses, StackAboardFightsAsItsShips) {
    buildPlainMap(6, 4, '~');
    prepareWar();
    defineArmyType(0, 0, {"Knights", 8, 3, 12});
    defineArmyType(0, kExtraSlot, {"Galley", 2, 1, 20});
    const int16_t army = addArmy(0, 0, 1, 1);
    // Once this flag is set, the type in kExtraSlot supplies the stats: strength 2 and one hit
    // instead of the Knights' 8 and 3.
    armyAboard.set(g.Army[army], 1);
    FighterRec f;
    calcFighterStats(army, 2, 1, f);
    EXPECT_EQ(+f.nStrength, 2);
    EXPECT_EQ(+f.nHits, 1);
    EXPECT_TRUE(f.bImmuneDisease) << "one hit cannot be lost to disease";
    EXPECT_FALSE(f.bImmunePoison);
}

TEST(BattleOrder, ByRankThenMedalsKeepingTies) {
    buildPlainMap(6, 4);
    prepareWar();
    // All four types have equal stats, so the slot and the medals alone can decide the order.
    for (int slot = 0; slot < 4; ++slot) defineArmyType(0, slot, {"T", 3, 2, 12});
    uint16_t list[5] = {
        static_cast<uint16_t>(addArmy(0, 3, 1, 1, 2, 1)), static_cast<uint16_t>(addArmy(0, 1, 1, 1)),
        static_cast<uint16_t>(addArmy(0, 3, 1, 1)), static_cast<uint16_t>(addArmy(0, 0, 1, 1)),
        static_cast<uint16_t>(addArmy(0, 1, 1, 1))};
    // The slots in the list are 3, 1, 3, 0, 1. Slot 0 comes first, the two of slot 1 keep their
    // input order, and of the two in slot 3 the decorated one goes last.
    const uint16_t expected[5] = {list[3], list[1], list[4], list[2], list[0]};
    sortBattleOrder(5, list);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(list[i], expected[i]) << i;
}

TEST(BattleOrder, CarrierFightsAfterTheHeroItCarriesOverWater) {
    for (char terrain : {'.', '~'}) {
        buildPlainMap(6, 4, terrain);
        prepareWar();
        defineArmyType(0, 2, {"Rocs", 5, 2, 20});
        g.ArmyType[0][2].nMoveKind = MOVE_KIND_FLY;
        const uint16_t roc = static_cast<uint16_t>(addArmy(0, 2, 1, 1));
        const uint16_t hero = static_cast<uint16_t>(addHero(0, 1, 1, 5, 2, 16));
        // The list starts with the hero in front, so on land the sort has to swap the pair, while
        // over water it must leave it alone.
        uint16_t list[2] = {hero, roc};
        sortBattleOrder(2, list);
        if (terrain == '~') {
            EXPECT_EQ(list[0], hero);
            EXPECT_EQ(list[1], roc);
        } else {
            EXPECT_EQ(list[0], roc) << "by rank on land";
        }
    }
}

// The running best of the heroes' group hits is added once per hero of the stack.
TEST(BattleBonuses, GroupHitsCountOncePerHero) {
    buildPlainMap(6, 4);
    prepareWar();
    defineArmyType(0, 0, {"Pikes", 4, 1, 12});
    const int16_t pikes = addArmy(0, 0, 1, 1);
    addHero(0, 1, 1, 5, 2, 16);
    const int16_t caster = addHero(0, 1, 1, 5, 2, 16, "Bren"); // first of the stack's heroes
    g.Spell[0].bActive = 1;
    g.Spell[0].nCaster = caster;
    // The caster is first of the stack, so the running best is 1 at both heroes and adds 1 + 1 to
    // the base hit. Were he second, the first hero would add 0 and the total would be 2, which is
    // why his place is asserted below.
    g.Spell[0].Effect[0] = BonusRec{BONUS_GROUP_HITS, 1, 0, {}};
    selectStack(0, pikes);
    ASSERT_EQ(+gSelection[0].nCount, 3);
    ASSERT_EQ(+gSelection[0].nArmy[0], caster);
    FighterRec f;
    calcFighterStats(pikes, 2, 1, f);
    EXPECT_EQ(+f.nHits, 1 + 2);
}

TEST(BattleBonuses, EffectiveStatsAddTheStackBonuses) {
    buildPlainMap(6, 4);
    prepareWar();
    defineArmyType(0, 0, {"Banner", 4, 2, 12, BONUS_LEADERSHIP, 2});
    defineArmyType(0, 1, {"Pikes", 4, 2, 12});
    const int16_t banner = addArmy(0, 0, 1, 1);
    const int16_t pikes = addArmy(0, 1, 1, 1);
    addArmy(0, 1, 3, 3);
    EffectiveStatsRec out;
    // With false the bonuses come from the stack the army stands in: 4 + 2 from the banner. With
    // true they come from the selected stack, even when the army is not part of it.
    calcEffectiveArmyStats(pikes, false, out);
    EXPECT_EQ(+out.nStrength, 6);
    EXPECT_EQ(+out.nView, 1);
    selectStack(0, static_cast<int16_t>(g.nArmy - 1)); // the lone army elsewhere
    calcEffectiveArmyStats(pikes, true, out);
    EXPECT_EQ(+out.nStrength, 4) << "the selected stack has no banner";
    (void)banner;
}

TEST(TerrainBonusText, WordsFromTheTableAndTheSubtypeFile) {
    TempGameFolder folder;
    std::vector<std::vector<std::string>> groups(202);
    groups[194] = {"no bonus"};
    groups[196] = {"+%d in cities"};
    groups[200] = {"+%d in %s"};
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(xBuildTextTable(groups, bytes));
    folder.write("VORNTEXT.TEX", std::string(bytes.begin(), bytes.end()));
    // The name starts at byte 9 and the display text at byte 25; the zero fill ends both strings.
    std::string stt(41, '\0');
    std::memcpy(&stt[9], "Mire", 4);
    std::memcpy(&stt[25], "the Mirelands", 13);
    folder.write("TERRAIN/SUBTYPE/MIRE.STT", stt);
    folder.write("TERRAIN/SUBTYPE/SHORT.STT", std::string(20, '\0'));
    installFileFolders();
    xcTextTable table("VORNTEXT.TEX");
    ASSERT_TRUE(gTextTable.xLoad("VORNTEXT.TEX"));

    char text[kTerrainBonusText];
    formatTerrainBonus("CITY", 2, text, true);
    EXPECT_STREQ(text, "+2 in cities");
    formatTerrainBonus("MIRE", 3, text, true);
    EXPECT_STREQ(text, "+3 in the Mirelands");
    // Each name fails for its own reason: a file too short, no terrain file, a path instead of a
    // name, a bonus of zero, and no name. MIRE has a good file, so there only the zero can decide.
    for (const char* name : {"SHORT", "NONE", "..\\MIRE", "MIRE", ""}) {
        formatTerrainBonus(name, name == std::string("MIRE") ? 0 : 1, text, true);
        EXPECT_STREQ(text, "no bonus") << name;
    }
    // The table is global and would otherwise outlive this test.
    gTextTable.xFree();
}

} // namespace
