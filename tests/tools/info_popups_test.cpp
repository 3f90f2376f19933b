// The item, quest, city armies and stack bonus popups on the headless display.
#include <gtest/gtest.h>

#include <cstring>

#include "dialogs/city_armies.h"
#include "dialogs/info_popups.h"
#include "dialogs/stack_bonus.h"
#include "rules/quest_generation.h"
#include "rules/war_window_kit.h"
#include "tests/tools/popup_screen_fixture.h"
#include "world/selection.h"
#include "world/state_queries.h"

namespace {

// Puts items, quests, armies and selections straight into the global game state, then opens the
// popup that shows them and checks its labels, the current dialog id or single screen pixels.
// Layout and counting functions behind the popups are also called directly, since their numbers
// say more than a picture. Whether a window opened is judged by comparing the dialog id with the
// one noted before the call. The army tests share one helper that claims free army records.
class InfoPopups : public PopupScreen {
protected:
    // A free army record of side 0's type slot 0 at a cell, in use; 0 when none is free.
    static int16_t plainArmy(int16_t x, int16_t y) {
        // The search starts at 1 because 0 is the answer for no free record, and runs to
        // kMaxArmies so that it can go past the records in use so far.
        for (int16_t i = 1; i < kMaxArmies; ++i) {
            if (armyInUse(g.Army[i])) continue;
            ArmyRec& a = g.Army[i];
            // Wiping the record first keeps a former army's destination or other fields from
            // leaking into the new one.
            a = ArmyRec{};
            armySlot.set(a, 0);
            armySide.set(a, 0);
            armyInUse.set(a, 1);
            a.nX = x;
            a.nY = y;
            // nArmy is one past the highest record in use, and loops over armies stop there.
            // Taking record 5 while nArmy is 5 raises it to 6; without that the new army would be
            // passed over.
            if (i >= g.nArmy) g.nArmy = static_cast<int16_t>(i + 1);
            return i;
        }
        return 0;
    }
};

TEST_F(InfoPopups, AnItemShowsOneEffectLineOrTwo) {
    ItemRec& item = g.Item[0];
    std::strcpy(item.szName, "Test Blade");
    std::strcpy(item.szDesc, "A blade for tests.");
    item.Bonus[0] = BonusRec{BONUS_LEADERSHIP, 2, 0, {}};
    // With the second bonus empty the single effect goes to label 6; two effects leave that one
    // blank and use labels 3 and 4.
    item.Bonus[1] = BonusRec{};
    itemInfoOpen(0, 400, 300);
    EXPECT_EQ(label(1), "Test Blade");
    EXPECT_FALSE(label(6).empty());
    EXPECT_TRUE(label(3).empty() && label(4).empty());
    shot("item_info.bmp");
    event(xk_EV_KEY, 32);
    item.Bonus[1] = BonusRec{BONUS_MORALE, 1, 0, {}};
    itemInfoOpen(0, -1, -1);
    EXPECT_TRUE(label(6).empty());
    EXPECT_FALSE(label(3).empty());
    EXPECT_FALSE(label(4).empty());
    EXPECT_NE(label(3), label(4));
}

TEST_F(InfoPopups, ShowQuestOpensOnlyForAnActiveQuest) {
    const uint32_t before = gDialogStack.xGetCurrentId();
    g.Quest[0] = QuestRec{};
    questInfoOpen();
    EXPECT_EQ(gDialogStack.xGetCurrentId(), before) << "no quest, no window";
    g.Quest[0] = QuestRec{1, 0, 1, QUEST_GATHER_GOLD, 0, 0, 500, 0, 1};
    questInfoOpen();
    EXPECT_NE(gDialogStack.xGetCurrentId(), before);
    EXPECT_EQ(label(4), gTextTable.xGetString(22, 1));
    shot("quest_info.bmp");
}

// The quest's map marks where the hero must go: a frame on the target city or ruin, a line from
// the hero to it; a quest to kill a side's armies dots them.
TEST_F(InfoPopups, TheQuestMapMarksTheTarget) {
    int16_t hero = 0;
    for (int16_t i = 1; i < g.nArmy && !hero; ++i)
        if (armyInUse(g.Army[i]) && armySide(g.Army[i]) == 0 && armySlot(g.Army[i]) == kHeroSlot) hero = i;
    ASSERT_GT(hero, 0);
    // Looks for a city that side 0 doesn't own, passing over those of level 0.
    int16_t foeCity = 0;
    while (foeCity < g.nCity && (g.City[foeCity].nOwner == 0 || g.City[foeCity].nLevel == 0)) ++foeCity;
    ASSERT_LT(foeCity, g.nCity);
    ASSERT_GT(g.nRuin, 0);
    constexpr int32_t kW = 200, kH = 250;
    constexpr uint8_t kFrame = 190; // the marked frame's colour
    // Samples six pixels left of the target's point, where the frame's edge runs, because the
    // point itself lies inside the frame.
    const auto at = [](int16_t cx, int16_t cy) {
        int32_t px = 0, py = 0;
        EXPECT_TRUE(miniMapPoint(cx, cy, kW, kH, &px, &py));
        return pixel(px - 6, py);
    };
    const struct {
        uint16_t kind, target;
        int16_t x, y; // the target's cell
    } cases[] = {
        {QUEST_OCCUPY_CITY, static_cast<uint16_t>(foeCity), g.City[foeCity].nX, g.City[foeCity].nY},
        {QUEST_EXPLORE_RUIN, 0, g.Ruin[0].nX, g.Ruin[0].nY},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        g.Quest[0] = QuestRec{1, 0, static_cast<uint16_t>(hero), c.kind, c.target, 0, 0, 0, 0};
        // The plain city map is drawn first to show that the pixel doesn't have the frame's colour
        // anyway; the match after the second drawing then comes from the quest marks.
        drawDialogMiniMap(0, 0, kW, kH, kMiniMapCities, -1);
        EXPECT_NE(at(c.x, c.y), kFrame);
        drawDialogMiniMap(0, 0, kW, kH, kMiniMapQuest, -1);
        EXPECT_EQ(at(c.x, c.y), kFrame);
    }
    // Kill the armies of side 1: each of them is dotted in its colour, one out in the field too.
    int16_t foe = 0;
    for (int16_t i = 1; i < g.nArmy && !foe; ++i)
        if (armyInUse(g.Army[i]) && armySide(g.Army[i]) == 1 && g.Army[i].nX >= 0) foe = i;
    ASSERT_GT(foe, 0);
    // Moves the army six cells east of the first ruin, and the check below makes sure no city
    // stands there, so that a city's mark can't be taken for the army's dot.
    g.Army[foe].nX = static_cast<int16_t>(g.Ruin[0].nX + 6);
    g.Army[foe].nY = g.Ruin[0].nY;
    ASSERT_LT(cityAt(g.Army[foe].nX, g.Army[foe].nY), 0);
    g.Quest[0] = QuestRec{1, 0, static_cast<uint16_t>(hero), QUEST_KILL_ARMIES, 0, 1, 3, 0, 0};
    int32_t px = 0, py = 0;
    ASSERT_TRUE(miniMapPoint(g.Army[foe].nX, g.Army[foe].nY, kW, kH, &px, &py));
    drawDialogMiniMap(0, 0, kW, kH, kMiniMapCities, -1);
    // Only a change against this pixel is tested, not a particular colour.
    const uint8_t plain = pixel(px, py);
    drawDialogMiniMap(0, 0, kW, kH, kMiniMapQuest, -1);
    EXPECT_NE(pixel(px, py), plain);
    g.Quest[0] = QuestRec{
        1, 0, static_cast<uint16_t>(hero), QUEST_OCCUPY_CITY, static_cast<uint16_t>(foeCity), 0, 0, 0, 0};
    questInfoOpen();
    shot("quest_info_map.bmp");
}

TEST_F(InfoPopups, ArmiesBoundForACityAreCentredUpToSixAndSpreadBeyond) {
    // Up to six armies stand 48 apart around offset 126: six start at 126 - 5 * 24 = 6 and end at
    // 6 + 5 * 48 = 246. Beyond six the row starts at 1 and the step shrinks: 42 for seven, so the
    // last is at 1 + 6 * 42 = 253, and 10 for twenty-four, so the last is at 1 + 23 * 10 = 231.
    const struct {
        int count, index, offset;
    } cases[] = {{1, 0, 126}, {6, 0, 6}, {6, 5, 246}, {7, 0, 1}, {7, 1, 43}, {7, 6, 253}, {24, 23, 231}};
    for (const auto& c : cases)
        EXPECT_EQ(cityArmyOffset(c.index, c.count), c.offset) << c.count << " armies, " << c.index;

    int16_t city = 0;
    while (city < g.nCity && g.City[city].nOwner != 0) ++city;
    ASSERT_LT(city, g.nCity);
    for (int i = 0; i < 9; ++i) {
        // Seven armies are in transit and two have x = -1, which counts as waiting; all nine are
        // bound for the same city.
        const int16_t a = plainArmy(i < 7 ? kArmyInTransit : -1, 0);
        ASSERT_NE(a, 0);
        g.Army[a].nToCity = static_cast<int8_t>(city);
    }
    const int16_t other = plainArmy(kArmyInTransit, 0);
    // An eighth army in transit to the city belongs to side 1, so the count on the way must stay
    // at 7.
    armySide.set(g.Army[other], 1);
    g.Army[other].nToCity = static_cast<int8_t>(city);
    EXPECT_EQ(cityArmyRow(city, kCityArmiesOnTheWay).nCount, 7) << "only the owner's";
    EXPECT_EQ(cityArmyRow(city, kCityArmiesWaiting).nCount, 2);
    cityArmiesOpen(city);
    shot("city_armies.bmp");
}

TEST_F(InfoPopups, APlainStackHasSixEmptyBadgesAndNoLeaderOpensNothing) {
    gSelection[0] = SelectionRec{};
    const uint32_t before = gDialogStack.xGetCurrentId();
    stackBonusOpen(300, 300);
    EXPECT_EQ(gDialogStack.xGetCurrentId(), before) << "nothing selected";
    // plainArmy uses type slot 0 of side 0, so clearing this type's ability leaves the army no
    // bonus of its own.
    g.ArmyType[0][0].Ability = BonusRec{};
    const int16_t army = plainArmy(1, 1);
    ASSERT_NE(army, 0);
    gSelection[0].nLeader = static_cast<uint16_t>(army);
    // The leader is also listed as a member, and the count includes him.
    gSelection[0].nArmy[0] = static_cast<uint16_t>(army);
    gSelection[0].nCount = 1;
    const StackBonusValues v = stackBonusValues(0);
    ASSERT_TRUE(v.bLeader);
    for (int8_t value : v.nValue) EXPECT_LT(value, 1);
    // Changing the type is enough: the values are worked out afresh on each call, so the army
    // already selected shows the new ability.
    g.ArmyType[0][0].Ability = BonusRec{BONUS_FEAR, 2, 0, {}};
    EXPECT_EQ(stackBonusValues(0).nValue[4], 2) << "Fear is the fifth badge";
    stackBonusOpen(300, 300);
    EXPECT_NE(gDialogStack.xGetCurrentId(), before);
    shot("stack_bonus.bmp");
}

} // namespace
