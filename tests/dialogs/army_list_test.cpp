// Army lists: the rows of a side's types by group and strength, and the window over them.
#include "dialogs/army_list.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "dialogs/info_windows.h"
#include "engine/control_base.h"
#include "engine/dialog_stack.h"
#include "engine/event.h"
#include "engine/label.h"
#include "engine/palette.h"
#include "tests/dialogs/dialog_window_fixture.h"
#include "world/game_state.h"

namespace {

// Puts sides 0 and 1 in the game, with side 0 to move, on top of the opened engine. The sides past
// these two stay out, which the window test uses for its disabled third button. Army types are
// left for each test to fill.
class ArmyList : public DialogWindowTest {
protected:
    void SetUp() override {
        DialogWindowTest::SetUp();
        resetGameState();
        g.nCurSide = 0;
        for (int s = 0; s < 2; ++s) {
            g.Side[s].bInGame = g.Side[s].bAlive = 1;
            std::snprintf(g.Side[s].szName, sizeof g.Side[s].szName, "Side%d", s);
        }
    }
    // A type in the slot of side 0 with the strength.
    static void type(int slot, int strength) {
        ArmyTypeRec& t = g.ArmyType[0][slot];
        std::snprintf(t.szFile, sizeof t.szFile, "T%d", slot);
        std::snprintf(t.szName, sizeof t.szName, "Type%d", slot);
        t.nStrength = static_cast<uint8_t>(strength);
    }
    // Joins the rows with spaces, so one comparison covers both content and order; no rows give an
    // empty string.
    static std::string rows(int side) {
        std::string out;
        for (int16_t r : buildArmyListRows(side)) out += (out.empty() ? "" : " ") + std::to_string(r);
        return out;
    }
};

// Negative rows are group headers, the others are type slots. Within a group the weaker type comes
// first and equal strengths keep slot order: slots 3, 1, 0, 2 have strengths 1, 2, 5, 5. Likewise
// 13 (6) precedes 12 (7), and 9 (3) precedes 8 (4).
TEST_F(ArmyList, RowsGoByGroupThenStrengthWithTheExtraTypeLast) {
    for (auto [slot, strength] : {std::pair{0, 5}, {1, 2}, {2, 5}, {3, 1}, {8, 4}, {9, 3}, {12, 7}, {13, 6}})
        type(slot, strength);
    struct Case {
        int std, special, allies;
        uint8_t hireAllies;
        const char* rows;
    };
    for (const Case& c : {
             Case{4, 2, 2, 1, "-1 3 1 0 2 -2 13 12 -3 9 8 -4 15"},
             Case{4, 2, 2, 0, "-1 3 1 0 2 -3 9 8 -4 15"}, // special types not allowed
             Case{4, 0, 2, 1, "-1 3 1 0 2 -3 9 8 -4 15"}, // no special types
             Case{0, 0, 0, 1, "-4 15"},                   // the extra header even with slot 15 empty
         }) {
        // The counts decide which groups appear, not the filled slots: in the last case all types
        // still have their strengths, yet only the extra group is listed.
        g.nStdTypes[0] = static_cast<uint16_t>(c.std);
        g.nSpecialTypes[0] = static_cast<uint16_t>(c.special);
        g.nAllyTypes[0] = static_cast<uint16_t>(c.allies);
        // This flag gates the special types under -2, not the allies under -3: with 0 the second
        // case still lists slots 9 and 8.
        g.Side[0].bHireAllies = c.hireAllies;
        EXPECT_EQ(rows(0), c.rows);
    }
    // A side below 0 gives no rows at all, not even the extra header.
    EXPECT_EQ(rows(-1), "");
}

TEST_F(ArmyList, TheWindowShowsTheSideWhoseTurnItIsAndSwitchesSides) {
    for (int slot = 0; slot < 8; ++slot) type(slot, slot % 3 + 1);
    g.nStdTypes[0] = 8;
    armyListOpen();
    ASSERT_EQ(gDialogStack.xGetCurrentId(), 206u);
    auto* label = dynamic_cast<xcLabel*>(gDialogStack.xFindControl(27));
    ASSERT_NE(label, nullptr);
    EXPECT_STREQ(label->szText, "Army types of Side0");
    // The side buttons have the ids 12 plus the side, so 12, 13 and 14 stand for sides 0, 1 and 2.
    auto state = [](int32_t id) {
        return dynamic_cast<xcActiveControl*>(gDialogStack.xFindControl(id))->nState;
    };
    EXPECT_EQ(state(12), xk_STATE_DISABLED) << "the shown side";
    EXPECT_EQ(state(13), xk_STATE_NORMAL);
    EXPECT_EQ(state(14), xk_STATE_DISABLED) << "not in the game";
    gDialogStack.xDrawDirty();
    if (const char* dir = std::getenv("DV3_DIALOG_SCREENSHOTS"); dir && *dir) {
        gPalette.xLoad("DRV3.PAL");
        EXPECT_TRUE(platform::display().saveScreenshot(std::string(dir) + "/army_list.bmp"));
    }
    xcEvent ev;
    // The event goes straight to the dialog stack instead of the queue, so the label can be
    // checked on the next line.
    ev.xSet(xk_EV_ACTIVATED, 13, 0, -1, -1, 0, 0);
    gDialogStack.xSendEvent(ev);
    EXPECT_STREQ(label->szText, "Army types of Side1");
    // Side 0 is no longer the one shown, so its button can be pressed again.
    EXPECT_EQ(state(12), xk_STATE_NORMAL);
}

} // namespace
