// The spells report: the current side's five lowest spells, Done ending exactly the rows cleared,
// the nearest caster, and a spell's effects in words.
#include "dialogs/spell_list.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "dialogs/reports.h"
#include "dialogs/status_popups.h"
#include "engine/control_base.h"
#include "engine/dialog_stack.h"
#include "engine/event.h"
#include "engine/label.h"
#include "engine/net_session.h"
#include "engine/palette.h"
#include "engine/picture_control.h"
#include "tests/dialogs/dialog_window_fixture.h"
#include "tests/rules/war_map_fixture.h"
#include "world/economy.h"
#include "world/game_messages.h"
#include "world/game_state.h"
#include "world/turn_sequencer.h"

namespace {

// The message handler is a plain function that cannot capture the fixture, so the slots it records
// go into this shared list; SetUp and each Done case clear it before use.
std::vector<uint16_t>& endedSlots() {
    static std::vector<uint16_t> slots;
    return slots;
}
// Lets other messages pass unrecorded. The slot is the first two bytes of the payload, copied out
// with memcpy so that the read needs no particular alignment.
void recordEndSpell(const GameMsgRec* msg, uint16_t) {
    if (msg->nId != MSG_END_SPELL) return;
    uint16_t slot = 0;
    std::memcpy(&slot, msg->abPayload, sizeof slot);
    endedSlots().push_back(slot);
}

class SpellsReport : public DialogWindowTest {
protected:
    // The base fixture comes first, then the map that addArmy places casters on, then a fresh
    // sequencer with side 0 to move, since the reports are gathered for the current side.
    void SetUp() override {
        DialogWindowTest::SetUp();
        war_test::buildPlainMap(24, 24);
        gTurnSequencer = TurnSequencer{};
        gTurnSequencer.nSide = 0;
        endedSlots().clear();
        gNet.pfnMessageHandler = recordEndSpell;
        // Side 0 casts from slots 1, 3, 4, 6, 7, 9 (six spells); side 1 from slot 2.
        for (int slot : {1, 2, 3, 4, 6, 7, 9}) {
            // Slot 2 sits among side 0's slots on purpose: a gatherer that ignored the caster's
            // side would list 1 2 3 4 6 instead of 1 3 4 6 7.
            const int side = slot == 2 ? 1 : 0;
            SpellRec& s = g.Spell[slot];
            s.bActive = 1;
            // The x position is twice the slot, all on row 5, so a caster's place tells its slot:
            // slot 3 stands at x 6.
            s.nCaster = war_test::addArmy(side, 0, slot * 2, 5);
            // Upkeep equals the slot number, which lets a test recognise a row by its cost.
            s.nUpkeep = static_cast<uint16_t>(slot);
            std::snprintf(s.szName, sizeof s.szName, "Spell%d", slot);
        }
    }
    void TearDown() override {
        // The recorder is unhooked before the base teardown, so messages sent from there on no
        // longer reach it.
        gNet.pfnMessageHandler = nullptr;
        DialogWindowTest::TearDown();
    }
    static void send(int16_t type, int32_t a) {
        xcEvent ev;
        ev.xSet(type, a, 0, -1, -1, 0, 0);
        gDialogStack.xSendEvent(ev);
    }
};

TEST_F(SpellsReport, GathersTheFiveLowestSlotsOfTheSide) {
    gatherSideSpells();
    ASSERT_EQ(gSpellList.nCount, 5);
    std::string slots;
    // Joined into one string so that a failure prints the whole order at once.
    for (int r = 0; r < 5; ++r) slots += std::to_string(gSpellList.Entry[r].nSlot) + " ";
    EXPECT_EQ(slots, "1 3 4 6 7 ");
    EXPECT_STREQ(gSpellList.Entry[1].szSpell, "Spell3");
    EXPECT_EQ(gSpellList.Entry[1].nCost, 3);
    // Casters at x 2, 6, 8, 12, 14: x 4 lies between the first two, the first listed wins.
    EXPECT_EQ(nearestSpellRow(4, 5), 0);
    // Another tie: rows 3 and 4 stand at x 12 and 14, each one column and four rows away from (13,
    // 9), and the lower row is taken.
    EXPECT_EQ(nearestSpellRow(13, 9), 3);
}

TEST_F(SpellsReport, DoneEndsExactlyTheRowsClearedAndCancelNothing) {
    // Toggles are the ids of the check boxes pressed in turn, button is the control that ends the
    // dialog, and ended lists the slots expected in the messages, in order.
    struct Case {
        std::vector<int32_t> toggles;
        int32_t button;
        std::vector<uint16_t> ended;
    };
    // Check box 31 + row belongs to that row, so 31 is row 0 (slot 1) and 34 is row 3 (slot 6).
    // The last case clears row 3 first and still expects 1 before 6, because Done walks the rows
    // and not the order of the clicks.
    const std::vector<Case> cases = {
        {{}, 2, {}},           // Done untouched
        {{32, 32}, 2, {}},     // toggled twice: kept
        {{31, 34}, 47, {}},    // Cancel
        {{34, 31}, 2, {1, 6}}, // in row order
    };
    for (const Case& c : cases) {
        endedSlots().clear();
        spellsReportOpen();
        ASSERT_EQ(gDialogStack.xGetCurrentId(), 158u);
        for (int32_t t : c.toggles) send(xk_EV_CHECKED, t);
        // Of the four cases only the last one passes this test. The picture is taken after the
        // toggles and before Done, while the window is still there with its two cleared rows.
        if (c.toggles.size() == 2 && c.button == 2 && !c.ended.empty())
            if (const char* dir = std::getenv("DV3_DIALOG_SCREENSHOTS"); dir && *dir) {
                gDialogStack.xDrawDirty();
                gPalette.xLoad("DRV3.PAL");
                EXPECT_TRUE(platform::display().saveScreenshot(std::string(dir) + "/spells_report.bmp"));
            }
        // The event is handled before send returns, so the closed window and the recorded slots
        // can be checked straight after.
        send(xk_EV_ACTIVATED, c.button);
        EXPECT_NE(gDialogStack.xGetCurrentId(), 158u);
        EXPECT_EQ(endedSlots(), c.ended) << c.toggles.size() << " toggles, button " << c.button;
    }
}

TEST_F(SpellsReport, EffectsAreWordedOrTheNoEffectsText) {
    gatherSideSpells();
    EXPECT_EQ(describeSpellEffects(0), "No special abilities");
    // Effects go into places 0 and 2 with place 1 left empty, so the wording has to step over a
    // gap and still put its separator between the two.
    gSpellList.Entry[0].Effect[0] = BonusRec{1, 1, 0, {}};
    gSpellList.Entry[0].Effect[2] = BonusRec{2, 1, 0, {}};
    const std::string text = describeSpellEffects(0);
    EXPECT_EQ(text.rfind("Effects: ", 0), 0u) << text;
    EXPECT_NE(text.find(",  "), std::string::npos) << text;
    // Five rows are listed, 0 to 4, so row 5 does not exist and gives an empty string, not the
    // no-effects text.
    EXPECT_EQ(describeSpellEffects(5), "");
}

// The mana report counts the mana of standing cities with a kind of mana, every spell in force and
// the side's own, and shows a shield and a kind of mana for each side in the game.
TEST_F(SpellsReport, TheManaReportCountsCitiesAndSpells) {
    g.nCity = 3;
    // City 0 stands and has a kind, city 1 stands without a kind, city 2 has a kind but level 0.
    // Only the first counts, giving 4 where a plain sum would give 20.
    const uint8_t level[3] = {1, 1, 0}, kind[3] = {1, 0, 2}, mana[3] = {4, 9, 7};
    for (int c = 0; c < 3; ++c) {
        g.City[c].nLevel = level[c];
        g.City[c].nManaKind = kind[c];
        g.City[c].nMana = mana[c];
    }
    g.Side[0].bInGame = g.Side[1].bInGame = 1;
    g.Side[0].bAlive = g.Side[1].bAlive = 1;
    g.Side[0].nManaKind = 3;
    g.Side[0].nManaTotal = 1;
    manaReportOpen();
    ASSERT_EQ(gDialogStack.xGetCurrentId(), 160u);
    const auto text = [](int32_t id) {
        return std::string(dynamic_cast<xcLabel*>(gDialogStack.xFindControl(id))->szText);
    };
    const auto picture = [](int32_t id) {
        return dynamic_cast<xcPictureControl*>(gDialogStack.xFindControl(id))->nPicture;
    };
    EXPECT_EQ(text(15), "Mana of the cities: 4") << "razed and kindless cities give none";
    // Six spells of side 0 and one of side 1 make 7 in all; the next label counts side 0 alone.
    EXPECT_EQ(text(16), "7 spells in force in all");
    EXPECT_EQ(text(17), "6 spells in force");
    EXPECT_EQ(text(60), "1 mana gained in the game");
    // Control 7 + side holds the shield and 51 + side the kind of mana. Side 2 is not in the game,
    // so control 9 shows picture 159 and control 53 shows none.
    EXPECT_EQ(picture(7), 17);
    EXPECT_EQ(picture(8), 18);
    EXPECT_EQ(picture(9), 159) << "not in the game";
    EXPECT_EQ(picture(51), 160) << "black mana";
    EXPECT_EQ(picture(53), 0);
    if (const char* dir = std::getenv("DV3_DIALOG_SCREENSHOTS"); dir && *dir) {
        gDialogStack.xDrawDirty();
        gPalette.xLoad("DRV3.PAL");
        EXPECT_TRUE(platform::display().saveScreenshot(std::string(dir) + "/mana_report.bmp"));
    }
    // Control 42 swaps one report for the other, so the current id moves from 160 to 158 without a
    // return to the map in between.
    send(xk_EV_ACTIVATED, 42);
    EXPECT_EQ(gDialogStack.xGetCurrentId(), 158u) << "the spells report takes its place";
}

// The status bar's popups word the current side's gold and mana; the mana gained keeps the
// template's text until there is some.
TEST_F(SpellsReport, TheGoldAndManaPopupsTellTheSidesFigures) {
    const auto text = [](int32_t id) {
        return std::string(dynamic_cast<xcLabel*>(gDialogStack.xFindControl(id))->szText);
    };
    g.Side[0].nGold = 1250;
    goldPopupOpen(300, 200);
    ASSERT_EQ(gDialogStack.xGetCurrentId(), 597u);
    // The expected amount goes through formatMoney as well, so the test holds whatever way money
    // is written.
    EXPECT_EQ(text(4), std::string("Treasury: ") + formatMoney(1250));
    send(xk_EV_KEY, 0);
    EXPECT_NE(gDialogStack.xGetCurrentId(), 597u) << "a key closes it";
    g.Side[0].nManaKind = 2;
    g.Side[0].nMana = 7;
    g.Side[0].nManaMax = 40;
    for (uint16_t total : {0, 1, 5}) {
        // The total is set before the popup opens, since the label is read right after opening
        // with no further event.
        g.Side[0].nManaTotal = total;
        manaPopupOpen(300, 200);
        ASSERT_EQ(gDialogStack.xGetCurrentId(), 598u);
        EXPECT_EQ(text(1), "Grey Mana");
        EXPECT_EQ(text(4), "Mana: 7 of 40");
        EXPECT_EQ(text(5), total == 0   ? "No mana gained yet"
                           : total == 1 ? "1 mana gained so far"
                                        : "5 mana gained so far");
        // Closed at the end of each pass so that the next total is read from a newly opened popup.
        gDialogStack.xCloseDialog();
    }
}

} // namespace
