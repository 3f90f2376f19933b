// The game options (7), their view (110) and the per-side dialogs (8, 9) on the headless display
// over the built game folder and its Kaldmere scenario.
#include <gtest/gtest.h>

#include <cstring>

#include "dialogs/game_options_window.h"
#include "dialogs/side_options.h"
#include "engine/control_calls.h"
#include "engine/picture_control.h"
#include "engine/slider.h"
#include "setup/game_options.h"
#include "tests/tools/popup_screen_fixture.h"

namespace {

// Drives the options dialogs through events and checks which record each one changes. The main
// window edits a working copy that reaches g.Options only with OK, while the per-side dialogs
// write straight into the record they are given and restore it on Cancel. The view edits nothing
// and shows g.Options. The static helpers find controls in the topmost dialog, so a window must be
// open before they are used.
class GameOptionsWindows : public PopupScreen {
protected:
    void SetUp() override {
        PopupScreen::SetUp();
        // Only sides 0 and 2 take part, which leaves sides on both sides of a gap to test the
        // disabled controls.
        for (int s = 0; s < kPlayingSides; ++s) g.Side[s].bInGame = s == 0 || s == 2;
    }
    static bool onTop(int32_t list) { return gDialogStack.xGetCurrentId() == static_cast<uint32_t>(list); }
    static int16_t sliderPos(int32_t id) {
        const auto* s = dynamic_cast<const xcSlider*>(gDialogStack.xFindControl(id));
        // A control that is missing or of another kind gives -1, so a comparison fails instead of
        // crashing.
        return s ? s->nPos : -1;
    }
    static bool sliderEnabled(int32_t id) {
        const auto* s = dynamic_cast<const xcSlider*>(gDialogStack.xFindControl(id));
        return s && s->bEnabled;
    }
    static void check(int32_t id, bool on) {
        xcEvent ev;
        // Sends the message of a changed check box directly, without a click.
        ev.xSet(xk_EV_CHECKED, id, on ? 1 : 0, 0, 0, 0, 0);
        gDialogStack.xSendEvent(ev);
    }
    static void moveSlider(int32_t id, int32_t pos) {
        // The position is set first, because the handler reads it when the event arrives.
        xSetSliderPos(id, pos);
        event(xk_EV_SLIDER, id);
    }
};

TEST_F(GameOptionsWindows, EveryCheckBoxEditsItsOwnBitOfTheCopy) {
    // Each row gives the control, the byte within OptionsRec and the mask: control 3 owns bit 0x04
    // of byte 2.
    const struct {
        int32_t control;
        size_t offset;
        uint8_t bit;
    } cases[] = {{2, 2, 0x01},  {3, 2, 0x04},  {4, 2, 0x02},  {5, 7, 0x20},  {6, 2, 0x10},  {7, 2, 0x20},
                 {10, 6, 0x01}, {32, 4, 0x02}, {33, 4, 0x01}, {40, 7, 0x08}, {41, 7, 0x10}, {42, 7, 0x40},
                 {43, 7, 0x80}, {44, 8, 0x01}, {45, 8, 0x02}, {53, 3, 0x02}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.control);
        OptionsRec o{};
        setGameOptionsBit(o, c.control, true);
        OptionsRec want{};
        reinterpret_cast<uint8_t*>(&want)[c.offset] = c.bit;
        // Comparing the whole record also catches a bit set in the wrong place.
        EXPECT_EQ(std::memcmp(&o, &want, sizeof o), 0) << "one bit, this one";
        EXPECT_TRUE(gameOptionsBit(o, c.control));
        setGameOptionsBit(o, c.control, false);
        const OptionsRec none{};
        EXPECT_EQ(std::memcmp(&o, &none, sizeof o), 0);
    }
    // The die is the position plus 18: 20 is position 2 and position 4 is 22. Position 14 would be
    // 32, which five bits cannot hold, so it wraps to 0.
    EXPECT_EQ(combatDiePosition(20), 2);
    EXPECT_EQ(combatDieAt(4), 22);
    EXPECT_EQ(combatDieAt(14), 0) << "kept in five bits";
}

TEST_F(GameOptionsWindows, CancelLeavesTheOptionsAndOkSendsTheEditedCopyWithoutAPreset) {
    // A preset is chosen beforehand so that losing it on OK can be seen.
    g.Options.nPreset = 2;
    optCombatDie.set(g.Options, 20);
    const OptionsRec before = g.Options;
    gameOptionsOpen();
    ASSERT_TRUE(onTop(kGameOptionsList));
    EXPECT_EQ(sliderPos(36), 2);
    check(6, true);
    EXPECT_TRUE(optHiddenMap(gameOptionsWorkingCopy()));
    event(xk_EV_ACTIVATED, 55);
    EXPECT_EQ(std::memcmp(&g.Options, &before, sizeof before), 0) << "Cancel drops the copy";

    // Opening again starts from g.Options, so the box checked before Cancel is forgotten.
    gameOptionsOpen();
    shot("game_options.bmp");
    moveSlider(36, 4);
    EXPECT_EQ(label(35), "22");
    check(40, true);
    event(xk_EV_ACTIVATED, 54);
    EXPECT_FALSE(onTop(kGameOptionsList));
    // 255 stands for no preset, since the options were edited by hand.
    EXPECT_EQ(g.Options.nPreset, 255);
    EXPECT_EQ(optCombatDie(g.Options), 22u);
    EXPECT_TRUE(optDiplomacy(g.Options));
}

TEST_F(GameOptionsWindows, MixedBudgetsShowAsSuchAndTheSliderSetsAllEight) {
    // The budget slider is enabled only in this start mode.
    optStartMode.set(g.Options, START_BUY_ARMIES);
    for (uint16_t& b : g.Options.nBuyBudget) b = 500;
    // Sides 0 and 2 now differ, 500 against 300, which is enough to count as mixed; the slider
    // then rests at 0.
    g.Options.nBuyBudget[2] = 300;
    g.Options.nBuyBudget[5] = 900; // not in the game: no say
    gameOptionsOpen();
    EXPECT_EQ(label(29), gTextTable.xGetString(271, 2));
    EXPECT_EQ(sliderPos(30), 0);
    moveSlider(30, 433);
    // Budgets go in steps of 10, rounded down, so 433 becomes 430. Sides outside the game get it
    // too.
    for (uint16_t b : gameOptionsWorkingCopy().nBuyBudget) EXPECT_EQ(b, 430);
    EXPECT_NE(label(29).find("430"), std::string::npos);
    EXPECT_TRUE(enabled(57));
    EXPECT_TRUE(sliderEnabled(30));
    EXPECT_FALSE(sliderEnabled(21));
    EXPECT_FALSE(enabled(56)) << "the per-side cities need the capitals by count";
}

TEST_F(GameOptionsWindows, AGameOfSeveralMachinesCannotChangeTheHotSeatViewOrTurnOrder) {
    for (const int16_t players : {1, 2}) {
        SCOPED_TRACE(players);
        // Set before opening, as the number of players decides which controls are enabled.
        gNet.nPlayers = players;
        gameOptionsOpen();
        EXPECT_EQ(enabled(2), players == 1);
        EXPECT_EQ(enabled(53), players == 1);
        EXPECT_TRUE(sliderEnabled(36));
        // Clears the stack so that the next round opens its own window.
        gDialogStack.xCloseAll();
    }
    // The session is global, so later tests need the single player back.
    gNet.nPlayers = 1;
}

TEST_F(GameOptionsWindows, PerSideDialogsEditTheRecordAndCancelPutsAllOfItBack) {
    // A local record: the dialogs keep a pointer to it, so it must outlive them, and g.Options
    // plays no part.
    OptionsRec record{};
    for (uint16_t& b : record.nBuyBudget) b = 100;
    for (uint8_t& a : record.nSideA) a = 3;
    const OptionsRec before = record;
    sideBudgetOpen(&record);
    ASSERT_TRUE(onTop(kSideBudgetList));
    // Slider 18 + s belongs to side s.
    EXPECT_FALSE(sliderEnabled(18 + 1)) << "side 1 does not take part";
    EXPECT_TRUE(sliderEnabled(18 + 2));
    moveSlider(18 + 2, 257);
    EXPECT_EQ(record.nBuyBudget[2], 255) << "rounded down to 5";
    EXPECT_EQ(record.nBuyBudget[0], 100);
    shot("side_budgets.bmp");
    event(xk_EV_ACTIVATED, 27);
    EXPECT_EQ(std::memcmp(&record, &before, sizeof record), 0);

    sideSettingsOpen(&record);
    ASSERT_TRUE(onTop(kSideSettingsList));
    moveSlider(18, 5);
    check(26 + 2, true);
    // The setting is stored as the position plus one, so position 5 gives 6, and position 1
    // further down gives 2.
    EXPECT_EQ(record.nSideA[0], 6);
    EXPECT_EQ(record.bSideB[2], 1);
    EXPECT_FALSE(enabled(26 + 3)) << "side 3 does not take part";
    shot("side_settings.bmp");
    event(xk_EV_ACTIVATED, 35);
    EXPECT_EQ(std::memcmp(&record, &before, sizeof record), 0) << "Cancel restores the whole record";

    sideSettingsOpen(&record);
    moveSlider(18, 1);
    event(xk_EV_ACTIVATED, 34);
    EXPECT_EQ(record.nSideA[0], 2) << "OK keeps the edits";
}

TEST_F(GameOptionsWindows, TheViewShowsTheOptionsInForceAndFollowsAChangeAtOnce) {
    optRazing.set(g.Options, 1);
    optNeutralProduce.set(g.Options, 1);
    optNeutralStrength.set(g.Options, 1);
    gameOptionsViewOpen();
    ASSERT_TRUE(onTop(kGameOptionsViewList));
    EXPECT_EQ(label(8), "On Capture");
    EXPECT_EQ(label(6), "Active, Strong");
    const auto picture = [](int32_t id) {
        const auto* p = dynamic_cast<const xcPictureControl*>(gDialogStack.xFindControl(id));
        // As with the sliders, -1 stands for a control that is not a picture.
        return p ? p->nPicture : -1;
    };
    EXPECT_EQ(picture(30), 29) << "no diplomacy";
    // The change is made in a copy and sent as a message, so the open window has to follow the
    // message by itself.
    OptionsRec changed = g.Options;
    optDiplomacy.set(changed, 1);
    optRazing.set(changed, 2);
    msgGameOptions(changed);
    EXPECT_EQ(picture(30), 28);
    EXPECT_EQ(label(8), "Any Time");
    shot("game_options_view.bmp");
}

} // namespace
