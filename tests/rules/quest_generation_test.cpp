// Quests drawn for a hero: who may get one, what each category makes, and how a quest is worded.

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "engine/dice.h"
#include "engine/text_table.h"
#include "engine/text_table_writer.h"
#include "rules/quest_generation.h"
#include "tests/rules/war_map_fixture.h"
#include "tests/support/temp_folder.h"
#include "world/file_folders.h"

using namespace war_test;

namespace {

// Side 0's hero stands at (10,10) on an open 64 x 64 map; every side is at war with every other.
class Quests : public ::testing::Test {
protected:
    // GoogleTest makes a fresh fixture for each test, but the game state `g` is global, so the map
    // and the war are set up again here before the hero is added.
    void SetUp() override {
        buildPlainMap(64, 64);
        prepareWar();
        defineArmyType(1, 2, {"Pikes", 2, 2, 10});
        hero = addHero(0, 10, 10, 3, 3, 10);
    }

    // The quest of `category` with every kind but `kinds` excluded, for seeds 1 to `seeds`.
    std::vector<QuestRec> drawOnly(uint16_t category, std::initializer_list<int16_t> kinds, int seeds = 60) {
        // The generator takes a list of forbidden kinds, so the allowed ones are turned round:
        // allowing one kind forbids the other eleven of 1 to 12.
        std::vector<int16_t> excluded;
        for (int16_t k = 1; k <= 12; ++k)
            if (std::find(kinds.begin(), kinds.end(), k) == kinds.end()) excluded.push_back(k);
        std::vector<QuestRec> made;
        for (int seed = 1; seed <= seeds; ++seed) {
            // Seeding before each draw ties a result to its own seed, whatever the draws before it
            // consumed. A seed that yields no quest is left out, so a result as long as `seeds`
            // means that no seed failed.
            xSetRandomSeed(static_cast<uint32_t>(seed));
            QuestRec q{};
            if (generateQuest(static_cast<uint16_t>(hero), category, &q, excluded.data(),
                              static_cast<int16_t>(excluded.size())))
                made.push_back(q);
        }
        return made;
    }

    // Index of the hero's record in `g.Army`, not in `g.Hero`.
    int16_t hero = 0;
};

// The rows break one condition each, so a refusal can be put down to that condition. The call
// after them, with none broken, shows that the same hero is otherwise accepted.
TEST_F(Quests, OnlyAHeroOfTheCurrentSideWithoutAQuestGetsOne) {
    const int16_t other = addHero(1, 20, 20, 3, 3, 10);
    const int16_t pikes = addArmy(0, 2, 10, 11);
    struct Case {
        const char* what;
        int16_t army;
        uint16_t category;
        bool busy;
    } cases[] = {{"another side's hero", other, 0, false},
                 {"not a hero", pikes, 0, false},
                 {"the side has a quest", hero, 0, true},
                 {"category out of range", hero, 6, false},
                 {"a free record", 999, 0, false}};
    for (const auto& c : cases) {
        // Set from the row on each pass, so the busy row does not leak into those after it.
        g.Quest[0].bActive = c.busy;
        QuestRec q{};
        // 77 lies outside the kinds 1 to 12, so finding it afterwards shows that a refused call
        // wrote no kind into the caller's record.
        q.nKind = 77;
        EXPECT_FALSE(generateQuest(static_cast<uint16_t>(c.army), c.category, &q, nullptr, 0)) << c.what;
        EXPECT_EQ(q.nKind, 77) << c.what << ": the record is left untouched";
    }
    g.Quest[0].bActive = 0;
    QuestRec q{};
    ASSERT_TRUE(generateQuest(static_cast<uint16_t>(hero), 0, &q, nullptr, 0));
    EXPECT_EQ(q.bActive, 1);
    EXPECT_EQ(q.nArmy, hero);
    EXPECT_EQ(q.nCategory, 0);
    // The new quest goes into the caller's record alone; making it the side's quest is a separate
    // step.
    EXPECT_EQ(g.Quest[0].bActive, 0) << "nothing in the game changes";
}

// Every kind excluded: each of the 100 tries ends after its sub-kind roll.
TEST_F(Quests, EveryKindExcludedSpendsAHundredTries) {
    const int16_t all[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    xSetRandomSeed(99);
    // A null record is accepted here, since no quest comes out to be stored.
    EXPECT_FALSE(generateQuest(static_cast<uint16_t>(hero), 0, nullptr, all, 12));
    const uint32_t after = xGetRandomSeed();
    xSetRandomSeed(99);
    // Equal seeds at the end mean equal use of the generator. If a refused kind went on to roll a
    // goal or a target, or the number of tries changed, the two would part.
    for (int i = 0; i < 100; ++i) xRollDice(1, 8, 65535);
    EXPECT_EQ(after, xGetRandomSeed());
}

TEST_F(Quests, GoldQuestsAskForTheirCategorysRange) {
    for (auto [category, low, high] : {std::tuple{0, 201, 600}, std::tuple{1, 601, 1200}}) {
        // With one kind allowed, 200 seeds must give 200 quests: a gold quest needs no target on
        // the map, so no seed may come back empty.
        const auto made = drawOnly(static_cast<uint16_t>(category), {QUEST_GATHER_GOLD}, 200);
        ASSERT_EQ(made.size(), 200u);
        int lowest = 9999, highest = 0;
        for (const QuestRec& q : made) {
            EXPECT_EQ(q.nKind, QUEST_GATHER_GOLD);
            // The OR of the three fields is zero only when each of them is zero.
            EXPECT_EQ(q.nTarget | q.nTargetSide | q.nProgress, 0);
            lowest = std::min<int>(lowest, q.nGoal);
            highest = std::max<int>(highest, q.nGoal);
        }
        EXPECT_GE(lowest, low);
        EXPECT_LE(highest, high);
        // Staying inside the limits would not show a range that is too narrow. For category 0 the
        // smallest goal must be below 241 and the largest above 560.
        EXPECT_LT(lowest, low + 40) << "the range is used from its bottom";
        EXPECT_GT(highest, high - 40) << "to its top";
    }
}

// Category 3 sends the hero to one of its side's cities 8 to 42 cells away, never the one it stands
// in; each candidate in table order takes the pick roll's index.
TEST_F(Quests, VisitQuestsPickAmongTheCitiesInReach) {
    // The distance is the larger of the two axis differences: (18,4) is 8 across and 6 up from the
    // hero, which counts as 8, and (52,30) is 42 across and 20 down, which counts as 42. The order
    // of these calls matters too, because it fixes the candidates' order in the city table.
    placeCity(10, 10, 0);                     // under the hero
    const int16_t near = placeCity(18, 4, 0); // distance 8
    placeCity(53, 10, 0);                     // 43: too far
    const int16_t far = placeCity(52, 30, 0); // 42
    placeCity(14, 14, 0);                     // 4: too near
    placeCity(30, 30, 1);                     // another side's
    std::set<int> seen;
    for (int seed = 1; seed <= 40; ++seed) {
        xSetRandomSeed(static_cast<uint32_t>(seed));
        // The pick is foretold by making the same two-way roll from the same seed: 0 means the
        // first candidate, anything else the second. This holds only while the generator makes no
        // other roll before its pick.
        const int expected = xRollDice(1, 2, 65535) == 0 ? near : far;
        xSetRandomSeed(static_cast<uint32_t>(seed));
        QuestRec q{};
        ASSERT_TRUE(generateQuest(static_cast<uint16_t>(hero), 3, &q, nullptr, 0));
        EXPECT_EQ(q.nKind, QUEST_VISIT_CITY);
        EXPECT_EQ(q.nTarget, expected) << seed;
        seen.insert(q.nTarget);
    }
    // Forty seeds must reach both candidates, so a pick stuck on one of them is noticed.
    EXPECT_EQ(seen.size(), 2u);

    // The war is built anew with the city under the hero as the side's only one. That leaves no
    // candidate, and the quest must be refused. The hero is added again and its index stored
    // afresh.
    buildPlainMap(64, 64);
    prepareWar();
    hero = addHero(0, 10, 10, 3, 3, 10);
    placeCity(10, 10, 0);
    EXPECT_FALSE(generateQuest(static_cast<uint16_t>(hero), 3, nullptr, nullptr, 0));
}

// A kill quest of category 1 is made only against a side with as many armies on the map as the
// rolled goal (11 to 20).
TEST_F(Quests, KillQuestsNeedEnoughArmiesOnTheMap) {
    // Ten armies fall one short of the lowest goal, 11. The eleventh is in transit: were it
    // counted, a seed that rolls 11 would yield a quest and the list would not be empty.
    for (int i = 0; i < 10; ++i) addArmy(1, 2, 20 + i, 20);
    const int16_t away = addArmy(1, 2, 21, 21);
    g.Army[away].nX = kArmyInTransit;
    EXPECT_TRUE(drawOnly(1, {QUEST_KILL_ARMIES}).empty()) << "ten on the map and one on its way";
    // Ten more make twenty on the map, which covers even the highest goal, so all 60 seeds must
    // succeed.
    for (int i = 0; i < 10; ++i) addArmy(1, 2, 20 + i, 22);
    const auto made = drawOnly(1, {QUEST_KILL_ARMIES});
    ASSERT_EQ(made.size(), 60u);
    for (const QuestRec& q : made) {
        EXPECT_EQ(q.nTargetSide, 1);
        EXPECT_GE(q.nGoal, 11);
        EXPECT_LE(q.nGoal, 20);
    }
}

TEST_F(Quests, RazingQuestsOnlyWhenRazingIsAllowed) {
    placeCity(30, 10, 1); // distance 20 with no armies: category 1 roll 0's candidate
    g.nSite = 1;
    g.Site[0].nX = 40;
    g.Site[0].nY = 40;
    // City and site stay as they are while this option changes, so the switch from no quest to
    // both kinds comes from the rule alone.
    g.Options.byRules = 0;
    EXPECT_TRUE(drawOnly(1, {QUEST_RAZE_CITY, QUEST_RAZE_SITE}).empty());
    g.Options.byRules = 2;
    std::set<int> kinds;
    for (const QuestRec& q : drawOnly(1, {QUEST_RAZE_CITY, QUEST_RAZE_SITE})) kinds.insert(q.nKind);
    EXPECT_EQ(kinds, (std::set<int>{QUEST_RAZE_CITY, QUEST_RAZE_SITE}));
    // The site is now the one allowed target and it is razed, so the loop body must never run; a
    // quest that does appear is reported with its kind.
    g.Site[0].bRazed = 1;
    for (const QuestRec& q : drawOnly(1, {QUEST_RAZE_SITE}))
        ADD_FAILURE() << "a razed site: kind " << q.nKind;
}

// The army scans pass over the neutral side; a neutral city counts when the side is at war with it.
TEST_F(Quests, NeutralCitiesCountButNeutralArmiesDoNot) {
    // The neutral side gets a real type and an army two cells from the hero. The empty result
    // therefore comes from skipping that side, not from a lack of targets.
    defineArmyType(kNeutralSide, 2, {"Pikes", 2, 2, 10});
    addArmy(kNeutralSide, 2, 12, 12);
    EXPECT_TRUE(drawOnly(0, {QUEST_KILL_TYPE}).empty());
    const int16_t town = placeCity(14, 14, kNeutralSide);
    const auto made = drawOnly(0, {QUEST_OCCUPY_CITY});
    ASSERT_FALSE(made.empty());
    EXPECT_EQ(made[0].nTarget, town);
    // The state is set to peace first and stays so when the proposal is added below, so the last
    // check rests on the proposal alone.
    g.Diplomacy[0].nState[kNeutralSide] = DIPLO_PEACE;
    EXPECT_TRUE(drawOnly(0, {QUEST_OCCUPY_CITY}).empty());
    g.Diplomacy[0].nProposal[kNeutralSide] = DIPLO_WAR;
    EXPECT_FALSE(drawOnly(0, {QUEST_OCCUPY_CITY}).empty()) << "a proposal of war makes a side hostile";
}

TEST_F(Quests, GreatDeedsFindItemsOfFarEnemyHeroesAndTroopsAnywhere) {
    const int16_t enemy = addHero(1, 40, 40, 3, 3, 10, "Morr");
    const int16_t ownHero = addHero(0, 50, 50, 3, 3, 10, "Lisk");
    g.nItem = 2;
    for (int i = 0; i < 2; ++i) itemState.set(g.Item[i], ITEM_CARRIED);
    // An item's holder is a hero index, not an army index, hence the conversion. Both items are
    // carried, so what sets them apart is the side of their holder: item 0 is with a fellow hero
    // and must never be the target.
    g.Item[0].nHolder = static_cast<int16_t>(armyHeroIndex(g.Army[ownHero]));
    g.Item[1].nHolder = static_cast<int16_t>(armyHeroIndex(g.Army[enemy]));
    const auto items = drawOnly(2, {QUEST_FIND_ITEM});
    ASSERT_FALSE(items.empty());
    for (const QuestRec& q : items) EXPECT_EQ(q.nTarget, 1);

    // One army of slot 2 is added, 50 cells away, yet the goals start at 2. Unlike the kill quests
    // of category 1, these do not need as many armies on the map as the goal asks for.
    addArmy(1, 2, 60, 60);
    const auto troops = drawOnly(2, {QUEST_KILL_TYPE});
    ASSERT_FALSE(troops.empty());
    for (const QuestRec& q : troops) {
        EXPECT_EQ(q.nTarget, 2) << "the type slot";
        EXPECT_EQ(q.nTargetSide, 1);
        EXPECT_GE(q.nGoal, 2);
        EXPECT_LE(q.nGoal, 8);
    }
}

TEST(QuestWording, NamesAndNumbersFilledInAndCut) {
    TempGameFolder folder;
    // The groups run from 0 to 48. Those used here get short patterns that show which group and
    // variant was chosen; the rest stay empty.
    std::vector<std::vector<std::string>> groups(49);
    groups[25] = {"gold 0", "gold 1", "gold 2"};
    groups[37] = {"%s: %s", "", ""};
    groups[39] = {"", "", "%s %d of %s"};
    groups[45] = {"%s hunts %s"};
    groups[46] = {"%s %d %s of %s"};
    // Groups 47 and 48 hold the progress suffix, the first for a plain count and the second for an
    // amount already worded as money.
    groups[47] = {" (%d)"};
    groups[48] = {" (%s)"};
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(xBuildTextTable(groups, bytes));
    folder.write("VORNTEXT.TEX", std::string(bytes.begin(), bytes.end()));
    installFileFolders();
    // The table has to be written and loaded before any wording is asked for, as the describing
    // functions take their patterns from it.
    ASSERT_TRUE(gTextTable.xLoad("VORNTEXT.TEX"));

    buildPlainMap(8, 8);
    prepareWar();
    const int16_t hero = addHero(0, 1, 1, 3, 3, 10, "Avel");
    const int16_t prey = addHero(1, 5, 5, 3, 3, 10, "Morr");
    std::strcpy(g.Side[1].szName, "Borun");
    std::strcpy(g.ArmyType[1][2].szName, "Pikes");
    std::snprintf(g.szMoneySuffix, sizeof g.szMoneySuffix, " gp");

    // Progress is 3 in each record, so the expected texts also show which kinds report it: gold as
    // "(3 gp)", counted kills as "(3)", and the hunt for a single hero not at all.
    const auto full = [&](uint16_t kind, uint16_t category, uint16_t target, uint16_t side, uint16_t goal) {
        QuestRec q{};
        q.nArmy = static_cast<uint16_t>(hero);
        q.nKind = kind;
        q.nCategory = category;
        q.nTarget = target;
        q.nTargetSide = side;
        q.nGoal = goal;
        q.nProgress = 3;
        char text[80];
        describeQuestFull(&q, text, sizeof text);
        return std::string(text);
    };
    EXPECT_EQ(full(QUEST_GATHER_GOLD, 3, 0, 0, 400), "Avel: 400 gp (3 gp)") << "category 3 words as 0";
    EXPECT_EQ(full(QUEST_KILL_ARMIES, 5, 0, 1, 12), "Avel 12 of Borun (3)") << "category 5 words as 2";
    EXPECT_EQ(full(QUEST_KILL_HERO, 0, static_cast<uint16_t>(prey), 1, 1), "Avel hunts Morr");
    EXPECT_EQ(full(QUEST_KILL_TYPE, 0, 2, 1, 2), "Avel 2 Pikes of Borun (3)");
    EXPECT_EQ(full(QUEST_KILL_TYPE, 0, 40, 12, 2), "Avel 2  of  (3)")
        << "indexes out of their tables name nothing";
    // 13 is one past the last kind and gives an empty text.
    EXPECT_EQ(full(13, 0, 0, 0, 0), "");

    QuestRec q{};
    q.nKind = QUEST_GATHER_GOLD;
    q.nCategory = 4;
    // Five bytes hold four characters and the terminating null, so a six-character title such as
    // "gold 0" loses its last two.
    char title[5];
    describeQuest(&q, title, sizeof title);
    EXPECT_STREQ(title, "gold") << "variant 2 of group 25, cut to the buffer";
    // The text table is global and would otherwise stay loaded for the tests that follow.
    gTextTable.xFree();
}

} // namespace
