// The hero levels (20) and the hero deeds (70) on the headless display over the built game folder
// and its Kaldmere scenario.
#include <gtest/gtest.h>

#include "dialogs/hero_classes_window.h"
#include "dialogs/hero_windows.h"
#include "dialogs/info_windows.h"
#include "engine/control_calls.h"
#include "engine/list_control.h"
#include "engine/slider.h"
#include "tests/rules/war_map_fixture.h"
#include "tests/tools/popup_screen_fixture.h"
#include "world/file_record_io.h"

namespace {

// Opens three hero windows, sends them radio, slider and button events, and reads back labels,
// colours and control states. The tests write straight into the global game state that the windows
// draw on, so heroes and summaries are in place before the open call or the event that shows them.
// Labels are checked against the same records or row builder instead of fixed text.
class HeroListWindows : public PopupScreen {
protected:
    static bool onTop(int32_t list) { return gDialogStack.xGetCurrentId() == static_cast<uint32_t>(list); }
    // Null when the id is missing or is another kind of control, so a test asserts on it before
    // reading a field.
    static const xcSlider* slider(int32_t id) {
        return dynamic_cast<const xcSlider*>(gDialogStack.xFindControl(id));
    }
    // Counts heroes of every side, as the window's all-heroes mode does. Index 0 stands for no
    // army and is skipped.
    static int heroes() {
        int n = 0;
        for (int16_t i = 1; i < g.nArmy; ++i) n += armyInUse(g.Army[i]) && armySlot(g.Army[i]) == kHeroSlot;
        return n;
    }
    static void radio(int32_t id) { event(xk_EV_RADIO, id); }
};

TEST_F(HeroListWindows, TheLevelsListOwnOrAllHeroesAndTheSliderHasItsRangeAtSixRows) {
    while (heroes() < 6) war_test::addHero(1, 20, 20, 3, 2, 20, "Wend");
    // The loop above only adds, so a scenario that starts with more than six heroes stops here.
    ASSERT_EQ(heroes(), 6) << "exactly six: the slider is offered and needs its range";
    heroLevelsOpen();
    ASSERT_TRUE(onTop(kHeroLevelsList));
    shot("hero_levels.bmp");
    radio(13);
    ASSERT_NE(slider(39), nullptr);
    EXPECT_TRUE(slider(39)->bEnabled);
    // Labels 14 to 19 hold six rows, so six heroes leave 6 - 6 = 0 to scroll, raised to 1.
    EXPECT_EQ(slider(39)->nMax, 1) << "the rows' range (the least a slider takes), not the template's 42";
    EXPECT_FALSE(label(14 + 5).empty()) << "six rows shown";
    war_test::addHero(1, 21, 20, 3, 2, 20, "Orr");
    radio(12);
    radio(13);
    // Seven heroes over six rows give a true range of 7 - 6 = 1.
    EXPECT_EQ(slider(39)->nMax, 1);
    // Moving the slider and telling the window are separate steps; position 1 puts row 1 in the
    // top label.
    xSetSliderPos(39, 1);
    event(xk_EV_SLIDER, 39);
    EXPECT_EQ(label(14), buildHeroLevelRows(true)[1].szName) << "scrolled by one";
    radio(12);
    EXPECT_FALSE(slider(39)->bEnabled) << "own mode has no slider";
}

TEST_F(HeroListWindows, TheDeedsPageThroughTheHeroesAndWrapAround) {
    int summaries = 0;
    for (const HeroSummaryRec& h : g.HeroSummary[0]) summaries += h.bUsed;
    // Wrapping can't be told from standing still with fewer than two heroes.
    if (summaries < 2) {
        for (int i = 0; i < 2; ++i) {
            HeroSummaryRec& h = g.HeroSummary[0][i];
            h.bUsed = 1;
            std::snprintf(h.szName, sizeof h.szName, "Hero%d", i);
            h.nHeroId = static_cast<uint16_t>(500 + i);
            h.nX = g.City[0].nX;
            h.nY = g.City[0].nY;
        }
        summaries = 2;
    }
    heroDeedsOpen();
    ASSERT_TRUE(onTop(kHeroDeedsList));
    EXPECT_EQ(label(5), "Hero 1 of " + std::to_string(summaries));
    shot("hero_deeds.bmp");
    event(xk_EV_ACTIVATED, 6);
    EXPECT_EQ(label(5), "Hero " + std::to_string(summaries) + " of " + std::to_string(summaries))
        << "back from the first: the last";
    event(xk_EV_ACTIVATED, 7);
    EXPECT_EQ(label(5), "Hero 1 of " + std::to_string(summaries));
}

TEST_F(HeroListWindows, TheClassesShowAnySideInTheGameWithItsLevelTable) {
    const HeroClassRec& c = g.HeroClass[0][0];
    // Levels count from 1 and the tables from 0, so level 10 reads entry 9.
    const struct {
        int level;
        uint16_t exp, points;
    } rows[] = {{1, c.nLevelExp[0], c.nLevelPoints[0]},
                {2, c.nLevelExp[1], c.nLevelPoints[1]},
                {10, c.nLevelExp[9], c.nLevelPoints[9]}};
    for (const auto& r : rows) {
        EXPECT_EQ(heroTableExp(c, r.level), r.exp) << r.level;
        EXPECT_EQ(heroTablePoints(c, r.level), r.points) << r.level;
    }
    heroListOpen();
    ASSERT_TRUE(onTop(kHeroClassesList));
    EXPECT_EQ(label(7), FieldText(g.HeroClass[0][0].szName).c_str());
    EXPECT_EQ(labelColour(7), 15) << "the shown class";
    EXPECT_EQ(labelColour(8), 86);
    EXPECT_FALSE(enabled(19)) << "the shown side's own tab";
    // Side 0 is already shown, so the search starts at 1; a side's tab is control 19 plus its
    // number.
    int other = 1;
    while (other < kPlayingSides && !g.Side[other].bInGame) ++other;
    ASSERT_LT(other, kPlayingSides);
    EXPECT_TRUE(enabled(19 + other));
    event(xk_EV_ACTIVATED, 28);
    EXPECT_EQ(labelColour(8), 15);
    shot("hero_classes.bmp");
    event(xk_EV_ACTIVATED, 19 + other);
    EXPECT_EQ(label(7), FieldText(g.HeroClass[other][0].szName).c_str());
    EXPECT_TRUE(enabled(19));
}

} // namespace
