// The stack dialog's regrouping, city production and the hero menu's action rules against a small
// map: the rows as the dialog changes them, the messages as every machine applies them, and the
// messages a player posts for a side he does not play, refused on receipt.
#include <gtest/gtest.h>

#include "dialogs/army_facts.h"
#include "dialogs/army_info.h"
#include "dialogs/hero_menu.h"
#include "dialogs/production_screen.h"
#include "dialogs/stack_dialog.h"
#include "rules/ability_texts.h"
#include "rules/hero_levels.h"
#include "rules/message_senders.h"
#include "rules/side_production.h"
#include "tests/rules/message_fixture.h"
#include "tests/rules/war_map_fixture.h"
#include "world/army_bar.h"

using namespace war_test;

namespace {

// The selected stack's leader stands in the city.
void moveTo(int16_t city) {
    // The army is found through selection 0, so a stack must be selected before this is called.
    // Only the coordinates change.
    ArmyRec& a = g.Army[gSelection[0].nLeader];
    a.nX = g.City[city].nX;
    a.nY = g.City[city].nY;
}

// Copies the leading bytes of the bar as they stand, so the message must have the same layout as
// the start of ArmyBarRec and be no longer than it.
RegroupStackMsg asMessage(const ArmyBarRec& b) {
    RegroupStackMsg m;
    std::memcpy(&m, &b, sizeof m);
    return m;
}

// Holds what the stack, city and hero menu tests share: a plain map with side 0 on turn, and
// bar(), which makes the rows the dialog functions work on. Those functions change just the bar;
// the armies' own groups follow once the bar is posted as a message. Tests that depend on who
// sends a message call playAs and personSide themselves.
class StackAndProduction : public MessageTest {
protected:
    void SetUp() override {
        MessageTest::SetUp();
        buildPlainMap(12, 12);
        g.nCurSide = 0;
        // The side on turn is held by the game record and by the turn sequencer, and the two must
        // agree.
        gTurnSequencer.nSide = 0;
    }
    // A bar of `n` armies of side 0 on (3, 3): row i army i's, group 0, row 0 selected.
    ArmyBarRec bar(int n) {
        ArmyBarRec b{};
        for (int i = 0; i < n; ++i) {
            b.nArmy[i] = static_cast<uint16_t>(addArmy(0, 0, 3, 3, 0));
            b.bSelected[i] = i == 0;
        }
        b.nCount = static_cast<int16_t>(n);
        // Marks are worked out from the finished rows, so the count, the armies and the selection
        // have to be in place first.
        stackDialogMarkRows(b);
        return b;
    }
    static int selected(const ArmyBarRec& b) {
        int n = 0;
        for (int i = 0; i < b.nCount; ++i) n += b.bSelected[i] != 0;
        return n;
    }
};

TEST_F(StackAndProduction, ToggleJoinsAndTakesOutButNeverTheLastRow) {
    ArmyBarRec b = bar(3);
    stackDialogToggleRow(b, 0); // the only selected row stays
    EXPECT_EQ(selected(b), 1);

    stackDialogToggleRow(b, 2); // joins: both get a new group, selected rows sort first
    EXPECT_EQ(selected(b), 2);
    // 2 is the lowest id handed out, and here nothing uses it yet.
    EXPECT_EQ(b.nGroupNo[0], 2);
    EXPECT_EQ(b.nGroupNo[1], 2);
    EXPECT_TRUE(b.bSelected[0] && b.bSelected[1]);
    // The marks show where a group lies in the list: 1 on its first row, -1 on its last, 0 on a
    // row outside it.
    EXPECT_EQ(b.nGroupMark[0], 1);
    EXPECT_EQ(b.nGroupMark[1], -1);
    EXPECT_EQ(b.nGroupMark[2], 0);

    // Toggling sorts the rows again, so the army is remembered by its index and looked up
    // afterwards instead of trusting its old row.
    const uint16_t out = b.nArmy[1];
    stackDialogToggleRow(b, 1);
    EXPECT_EQ(selected(b), 1);
    for (int i = 0; i < 3; ++i) {
        if (b.nArmy[i] == out) {
            EXPECT_EQ(b.nGroupNo[i], 0);
        }
    }
}

TEST_F(StackAndProduction, SelectGroupGroupAllAndSplitAll) {
    ArmyBarRec b = bar(4);
    b.nGroupNo[2] = b.nGroupNo[3] = 7;
    // Sorting comes before marking, because the marks describe neighbouring rows in their final
    // order.
    stackDialogSortRows(b);
    stackDialogMarkRows(b);
    ASSERT_EQ(b.nGroupNo[0], 7); // the larger group first

    stackDialogSelectGroup(b, 1); // row 1 is group 7: exactly its rows
    EXPECT_EQ(selected(b), 2);
    EXPECT_TRUE(b.bSelected[0] && b.bSelected[1]);
    // Group 0 means no group, so the other row with number 0 is not selected along with this one.
    stackDialogSelectGroup(b, 3); // group 0: that row alone
    EXPECT_EQ(selected(b), 1);
    EXPECT_TRUE(b.bSelected[3]);

    stackDialogGroupAll(b);
    EXPECT_EQ(selected(b), 4);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(b.nGroupNo[i], b.nGroupNo[0]);
    EXPECT_GE(b.nGroupNo[0], 2);
    // The same command works both ways: with some rows unselected it joins them all, and with all
    // selected it breaks the group up and clears the numbers.
    stackDialogGroupAll(b); // all selected: split, row 0 stays
    EXPECT_EQ(selected(b), 1);
    EXPECT_TRUE(b.bSelected[0]);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(b.nGroupNo[i], 0);
}

TEST_F(StackAndProduction, NewGroupIdSkipsUsedIdsAndRunsOut) {
    ArmyBarRec b = bar(2);
    addArmy(0, 0, 8, 8, 2);
    addArmy(1, 0, 9, 9, 3); // another side's group does not count
    b.nGroupNo[1] = 4;
    // Id 2 is taken by an army of side 0 elsewhere on the map and 4 by a row of the bar that no
    // army record has yet. Id 3 belongs to side 1 alone, so it is free. The search has to look at
    // both the armies and the bar.
    EXPECT_EQ(newGroupId(b), 3);

    // Takes every id that can be handed out, 2 to 254. The answer is then 0, which is also the
    // number for no group, so callers can store it as it is.
    for (int id = 2; id <= 254; ++id) addArmy(0, 0, id % 12, 11, static_cast<uint8_t>(id));
    EXPECT_EQ(newGroupId(b), 0);
    stackDialogToggleRow(b, 1); // joining with no id left leaves both rows in no group
    EXPECT_EQ(selected(b), 2);
    EXPECT_EQ(b.nGroupNo[0], 0);
    EXPECT_EQ(b.nGroupNo[1], 0);
}

TEST_F(StackAndProduction, RowPictureIsTheGroupsRunningOrdinal) {
    ArmyBarRec b = bar(4);
    // A selected row shows the selected picture whatever its group, so row 0 is unselected to let
    // its group picture show.
    b.bSelected[0] = 0;
    b.nGroupNo[0] = b.nGroupNo[1] = 200; // a real id far beyond the eight pictures
    b.nGroupNo[2] = 0;
    b.nGroupNo[3] = 0;
    b.bSelected[3] = 1;
    EXPECT_EQ(stackDialogRowPicture(b, 0), kStackDialogGroupPicture);
    EXPECT_EQ(stackDialogRowPicture(b, 1), kStackDialogGroupPicture);
    // Pictures count groups down the list, not ids: both rows of group 200 take the first picture,
    // and the lone row after them takes the next. Row 4 is past the count and shows as empty.
    EXPECT_EQ(stackDialogRowPicture(b, 2), kStackDialogGroupPicture + 1);
    EXPECT_EQ(stackDialogRowPicture(b, 3), kStackDialogSelectedPicture);
    EXPECT_EQ(stackDialogRowPicture(b, 4), kStackDialogEmptyPicture);
}

TEST_F(StackAndProduction, RegroupAppliesAndReselectsEvenUnchanged) {
    ArmyBarRec b = bar(3);
    stackDialogGroupAll(b);
    postRegroupStack(asMessage(b));
    // The post takes effect at once here, so the armies' own group numbers can be compared
    // straight away.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(g.Army[b.nArmy[i]].nGroup, b.nGroupNo[0]);
    EXPECT_EQ(gSelection[0].nCount, 3);

    // The selection is wiped to show that the second post sets it again, though no group number
    // differs any more.
    gSelection[0] = SelectionRec{};
    postRegroupStack(asMessage(b)); // nothing changed: still re-selects
    EXPECT_EQ(gSelection[0].nCount, 3);
}

TEST_F(StackAndProduction, ForgedOrMalformedRegroupIsRefused) {
    playAs(0, 2);
    personSide(0, 0);
    personSide(1, 1);
    ArmyBarRec own = bar(2);
    // The bad records start as copies of the good one, which is itself refused from player 1 and
    // applied from player 0.
    ArmyBarRec mixed = own;
    mixed.nArmy[1] = static_cast<uint16_t>(addArmy(1, 0, 3, 4, 0));
    mixed.nCount = 2;
    ArmyBarRec tooMany = own;
    tooMany.nCount = 9;
    ArmyBarRec dead = own;
    dead.nArmy[1] = 999;
    struct Case {
        const ArmyBarRec* record;
        int16_t sender;
        MsgVerdict verdict;
    } cases[] = {
        {&own, 1, MsgVerdict::Reject},     // player 1 regroups side 0's armies
        {&mixed, 0, MsgVerdict::Reject},   // armies of two sides
        {&tooMany, 0, MsgVerdict::Reject}, // a count beyond the record
        {&dead, 0, MsgVerdict::Reject},    // an army not in use
        {&own, 0, MsgVerdict::Apply},
    };
    for (const Case& c : cases)
        EXPECT_EQ(receive(MSG_REGROUP_STACK, c.sender, bytesOf(*c.record)), c.verdict)
            << "sender " << c.sender << " count " << c.record->nCount;
}

TEST_F(StackAndProduction, ProductionTakesTheCitysTypesAndStopZeroes) {
    const int16_t city = placeCity(5, 5, 0);
    CityRec& c = g.City[city];
    c.nSlots = 2;
    c.nSlotType[0] = 3;
    c.nSlotType[1] = 5;
    g.ArmyType[0][5].nTurns = 4;

    msgCityProduction(city, 5);
    // nCurSlot holds the army type, not a position in the city's list: the city has two entries,
    // yet the value is 5.
    EXPECT_EQ(c.nCurSlot, 5);
    EXPECT_EQ(c.nTurnsLeft, 4);
    msgCityProduction(city, 0); // not one of the city's types
    EXPECT_EQ(c.nCurSlot, 5);
    // -1 stops production and clears both fields. An unknown type, as just before, leaves the
    // current work alone.
    msgCityProduction(city, -1);
    EXPECT_EQ(c.nCurSlot, 0);
    EXPECT_EQ(c.nTurnsLeft, 0);

    playAs(0, 2);
    personSide(0, 0);
    personSide(1, 1);
    // This message asks for type 5, so applying it starts a build of 4 turns. The turns are 0 from
    // the stop above, which makes a wrongly applied message visible after the refusal.
    const std::vector<uint8_t> stop = bytesOf(CityValueMsg{static_cast<uint16_t>(city), 5});
    EXPECT_EQ(receive(MSG_CITY_PRODUCTION, 1, stop), MsgVerdict::Reject); // not player 1's city
    EXPECT_EQ(c.nTurnsLeft, 0);
    EXPECT_EQ(receive(MSG_CITY_PRODUCTION, 0, stop), MsgVerdict::Apply);
    EXPECT_EQ(c.nTurnsLeft, 4);
}

TEST_F(StackAndProduction, TheNextTurnBuildsWhatWasChosen) {
    const int16_t city = placeCity(5, 5, 0);
    CityRec& c = g.City[city];
    c.nSlots = 2;
    c.nSlotType[0] = 0;
    c.nSlotType[1] = 5;
    // Type 5 starts as a copy of type 0 and is cut to one turn, so a single side production
    // finishes it.
    g.ArmyType[0][5] = g.ArmyType[0][0];
    g.ArmyType[0][5].nTurns = 1;
    postCityProduction(city, 0);
    postCityProduction(city, 5); // the player changes his mind
    ASSERT_EQ(c.nTurnsLeft, 1);

    msgSideProduction(0);
    uint16_t found[kStackMembers * 4];
    const int16_t n = armiesAt(c.nX, c.nY, found);
    // Must hold before found[0] is read, as the array is filled only for the armies that were
    // found.
    ASSERT_EQ(n, 1);
    EXPECT_EQ(armySlot(g.Army[found[0]]), 5u);
    EXPECT_EQ(c.nCurSlot, 5); // and goes on building it
}

TEST_F(StackAndProduction, HeroLevelStaysWithinTheClassTables) {
    const int16_t army = addHero(0, 3, 3, 5, 2, 10);
    // Levels past the class tables are refused, whatever the experience.
    g.Hero[0].nExp = 1024;
    // addHero returned an army index, which the message takes, while the level is read from the
    // hero record. An upper limit alone would let -3 through, so the lower end is tried too.
    msgHeroLevelUp(army, 14, 0);
    EXPECT_EQ(heroLevel(g.Hero[0]), 0u);
    msgHeroLevelUp(army, -3, 0);
    EXPECT_EQ(heroLevel(g.Hero[0]), 0u);
}

TEST_F(StackAndProduction, EachProductionTipShowsOnce) {
    g.bTutorial = 1;
    placeCity(5, 5, 0);
    productionShowTips();
    // Each tip has its own bit across the byTipShown bytes: the first is bit 1 of byte 0, the
    // second bit 0 of byte 1.
    EXPECT_EQ(g.byTipShown[0] & 0x02, 0x02);
    EXPECT_EQ(g.byTipShown[1] & 0x01, 0); // one city: the second tip waits
    placeCity(8, 8, 0);
    productionShowTips();
    EXPECT_EQ(g.byTipShown[1] & 0x01, 0x01);
    EXPECT_FALSE(productionOpen(5, 5, 1)); // no screen to open on: the turn start goes on
}

TEST_F(StackAndProduction, HeroMenuFlags) {
    const int16_t hero = addHero(0, 3, 3, 5, 2, 10);
    const int16_t ruin = 0;
    g.nRuin = 1;
    g.Ruin[ruin].nX = 3;
    g.Ruin[ruin].nY = 3;
    cellFeature.set(cell(3, 3), FEATURE_RUIN);
    const int16_t town = placeCity(6, 6, 0);
    selectStack(0, hero);
    // Each case names one change to the state and the one flag it should affect. The changes are
    // plain function pointers, which lambdas with captures cannot become, so the town is passed in
    // as an argument.
    struct Case {
        const char* what;
        void (*setUp)(int16_t town);
        HeroMenuFlag flag;
        bool expected;
    } cases[] = {
        {"unknown ruin", [](int16_t) {}, HERO_SEARCH, false},
        {"known ruin", [](int16_t) { g.Ruin[0].byKnownBy = 1; }, HERO_SEARCH, true},
        {"explored ruin",
         [](int16_t) {
             g.Ruin[0].byKnownBy = 1;
             g.Ruin[0].bExplored = 1;
         },
         HERO_SEARCH, false},
        {"deeds always", [](int16_t) {}, HERO_DEEDS, true},
        {"no spells rule", [](int16_t) {}, HERO_VIEW_SPELLS, false},
        {"spells rule", [](int16_t) { optSpells.set(g.Options, 1); }, HERO_VIEW_SPELLS, true},
        {"no points", [](int16_t) {}, HERO_ABILITY_POINTS, false},
        {"points", [](int16_t) { g.Hero[0].nPoints = 1; }, HERO_ABILITY_POINTS, true},
        {"sell off", [](int16_t) {}, HERO_SELL_ITEMS, false},
        {"sell on", [](int16_t) { g.Side[0].bHeroCommand = 1; }, HERO_SELL_ITEMS, true},
        {"quest in a city",
         [](int16_t t) {
             optQuests.set(g.Options, 1);
             moveTo(t);
         },
         HERO_GET_QUEST, true},
        {"quest in a razed city",
         [](int16_t t) {
             optQuests.set(g.Options, 1);
             // Level 0 is what makes a city razed here. The hero still stands in it, so the level
             // alone refuses the quest.
             g.City[t].nLevel = 0;
             moveTo(t);
         },
         HERO_GET_QUEST, false},
        {"quest while one is active",
         [](int16_t t) {
             optQuests.set(g.Options, 1);
             g.Quest[0].bActive = 1;
             moveTo(t);
         },
         HERO_GET_QUEST, false},
        {"items while waiting", [](int16_t) { gTurnSequencer.bWaiting = 1; }, HERO_GET_ITEMS, false},
        {"items", [](int16_t) {}, HERO_GET_ITEMS, true},
    };
    const ArmyRec heroArmy = g.Army[hero];
    for (const Case& c : cases) {
        static GameRec saved;
        // The whole game record is saved before a case and put back after it, so cases do not
        // build on one another. The copy is static to keep it off the stack.
        saved = g;
        c.setUp(town);
        bool flags[kHeroMenuFlags];
        getHeroMenuFlags(flags);
        EXPECT_EQ(flags[c.flag], c.expected) << c.what;
        g = saved;
        g.Army[hero] = heroArmy;
        // The turn sequencer lies outside the game record, so restoring g does not undo the
        // waiting case.
        gTurnSequencer.bWaiting = 0;
    }
}

} // namespace

namespace {

TEST_F(StackAndProduction, ArmyPopupCommandsFollowTheLeaderAndTheBar) {
    bool flags[kArmyCommands];
    gArmyBar = bar(2);
    getArmyCommandFlags(1, flags); // no leader: every command off
    for (bool f : flags) EXPECT_FALSE(f);
    selectStack(0, gArmyBar.nArmy[0]);
    // bar() adds two new armies on each call, so the leader selected above is not among these
    // rows. Row 0 is selected and both rows have group 0.
    gArmyBar = bar(2);
    getArmyCommandFlags(1, flags); // an unselected slot, both rows apart in group 0
    EXPECT_TRUE(flags[0] && flags[2] && flags[3]);
    EXPECT_FALSE(flags[1]);
    EXPECT_FALSE(flags[4]) << "every row already has row 0's group";
    EXPECT_TRUE(flags[5]) << "neighbours share a group number";
    // Flags 0 and 1 change places with the slot's state: the unselected slot 1 offered the first,
    // the selected slot 0 offers the second.
    getArmyCommandFlags(0, flags); // the selected slot of two
    EXPECT_TRUE(flags[1]);
    EXPECT_FALSE(flags[0]);
}

TEST_F(StackAndProduction, HeroPopupFacts) {
    HeroRec h{};
    struct Kind {
        bool flies, bonus;
        uint8_t classKind, expected;
    } kinds[] = {{false, false, 1, 1}, {false, true, 0, 3}, {false, true, 2, 3},
                 {false, true, 3, 3},  {true, false, 1, 4}, {true, true, 0, 4}};
    // Flight comes before everything and gives 4, then a move bonus gives 3 whatever the class;
    // with neither, the class's own kind is returned.
    for (const Kind& k : kinds) {
        heroFlies.set(h, k.flies);
        heroMoveBonus.set(h, k.bonus);
        EXPECT_EQ(heroMoveKind(h, k.classKind, true), k.expected) << int{k.classKind};
    }
    // Only flight is cleared. The move bonus is still set from the last case, so the 0 below shows
    // that it is ignored when the last argument is false.
    heroFlies.set(h, 0);
    EXPECT_EQ(heroMoveKind(h, 0, false), 0) << "the stack dialog shows no move bonus";
    // Goes through every code, so an ability listed by mistake fails just as a missing one does.
    for (int16_t code = 0; code < kBonusCodes; ++code) {
        const bool listed = code == 2 || code == 4 || code == 5 || code == 6 || code == 11 || code == 12 ||
                            code == 15 || code == 16 || code == 28 || code == 30 || code == 20;
        EXPECT_EQ(heroInfoListsAbility(code), listed) << code;
    }
    // Levels are shown up to 9, so 15 appears as 9 and 4 stays as it is.
    EXPECT_EQ(shownHeroLevel(15), 9);
    EXPECT_EQ(shownHeroLevel(4), 4);
    char text[kAbilityText];
    formatAbility(BonusRec{BONUS_REVEAL_MAP, 3, 4, {}}, true, text);
    EXPECT_STREQ(text, "Reveal Map (3 x 4)");
    // The ten letters have no zero after them, so the formatter must stop at the end of the field
    // and not look for a terminator.
    formatAbility(BonusRec{BONUS_SUMMON, 0, 0, {'G', 'O', 'L', 'E', 'M', 'S', 'T', 'O', 'N', 'E'}}, false,
                  text);
    EXPECT_STREQ(text, "sum 'GOLEMSTONE'") << "an unterminated name stays within its field";
    // A code without a text must empty the buffer, which still holds the summoning text from the
    // call before.
    formatAbility(BonusRec{40, 1, 0, {}}, true, text);
    EXPECT_STREQ(text, "");
}

} // namespace
