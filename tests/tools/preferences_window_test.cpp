// The preferences window over the first scenario at 1024 x 768: switches and volumes take effect at
// once, Cancel puts back what it opened with, OK keeps the file; a guest of a network game cannot
// change what the host decides. It saves build/screenshots/preferences.bmp.
#include "tests/tools/kaldmere_screen_fixture.h"

#include <filesystem>

#include "dialogs/preferences_window.h"
#include "engine/control_base.h"
#include "engine/dialog_stack.h"
#include "engine/event.h"
#include "engine/net_session.h"
#include "engine/slider.h"
#include "engine/sound_channels.h"
#include "mapscreen/main_screen.h"
#include "mapscreen/map_render.h"
#include "rules/preference_rules.h"
#include "setup/main_menu.h"
#include "world/data_drive.h"
#include "world/preferences.h"

namespace {

// Preferences, volumes and the session are globals, so each test starts from the defaults and a
// fresh solo session, and TearDown puts them back for whatever runs next.
class PreferencesWindow : public KaldmereScreen {
protected:
    void SetUp() override {
        KaldmereScreen::SetUp();
        // A failed ASSERT in the base SetUp returns only from that function, so without this check
        // the setup would go on with no screen.
        if (HasFatalFailure()) return;
        gNet = xcNet();
        gNet.xUseSolo();
        gDataDriveReady = 1;
        gPrefs = defaultPreferences();
        // Made beforehand so that OK has a directory to write DATA/PREF.DAT into.
        std::filesystem::create_directories(folder.host("DATA"));
        ASSERT_EQ(gDialogStack.xOpenMainScreen(
                      kMainMenuScreen, [](const xcEvent&) -> int16_t { return 0; }, nullptr, nullptr, nullptr,
                      nullptr, -1),
                  0);
    }
    void TearDown() override {
        gDialogStack.xCloseAll();
        gDialogStack.xCloseMainScreen();
        gPrefs = defaultPreferences();
        gDataDriveReady = 0;
        // The guest test leaves two players and bSolo at 0; a new session object clears both.
        gNet = xcNet();
        KaldmereScreen::TearDown();
    }
    static void send(int16_t type, int32_t a = 0, int32_t b = 0) {
        xcEvent ev;
        ev.xSet(type, a, b, 0, 0, -1, -1);
        gDialogStack.xSendEvent(ev);
    }
    static bool open() { return gDialogStack.xGetCurrentId() == static_cast<uint32_t>(kPreferencesWindow); }
    // A slider keeps its state in bEnabled, not in nState, so it is tried first. A missing control
    // counts as disabled.
    static bool enabled(int32_t id) {
        if (const auto* s = dynamic_cast<const xcSlider*>(gDialogStack.xFindControl(id)))
            return s->bEnabled != 0;
        const auto* c = dynamic_cast<const xcActiveControl*>(gDialogStack.xFindControl(id));
        return c && c->nState != xk_STATE_DISABLED;
    }
};

TEST_F(PreferencesWindow, ChangesTakeEffectAtOnceAndCancelPutsThemBack) {
    preferencesOpen();
    ASSERT_TRUE(open());
    gDialogStack.xDrawDirty();
    const std::filesystem::path dir = std::filesystem::path(DV3_BINARY_DIR) / "screenshots";
    std::filesystem::create_directories(dir);
    EXPECT_TRUE(platform::display().saveScreenshot((dir / "preferences.bmp").string()));
    for (int32_t id : {3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 15, 16, 23, 25, 14, 1, 2})
        EXPECT_TRUE(enabled(id)) << id;

    send(xk_EV_SLIDER, 16, 15);
    // 15 steps of 4096 make 61440. The value Cancel restores below, 24576, is 6 such steps.
    EXPECT_EQ(gCdVolume, 61440u) << "a volume applies at once";
    // Out of range on purpose: 99 is held to the top step, 15.
    send(xk_EV_SLIDER, 15, 99);
    EXPECT_EQ(gPrefs.nVolumeB, 15);
    EXPECT_EQ(gMasterVolume, 0);
    send(xk_EV_CHECKED, 4, 0);
    send(xk_EV_CHECKED, 23, 0);
    send(xk_EV_RADIO, 13);
    // The flags start at 191, 0xBF. Clearing box 4 drops bit 3, and radio 13, the last of 10 to
    // 13, sets the top two bits to 3, giving 0xF7. Box 23 leaves this byte alone and shows up in
    // bEdgeScroll.
    EXPECT_EQ(gPrefs.byFlags, 0xC0 | 0x37);
    EXPECT_EQ(gPrefs.bEdgeScroll, 0);
    EXPECT_EQ(gEdgeScrollPref, 0) << "the map stops scrolling at its edges at once";
    send(xk_EV_CHECKED, 25, 0);
    EXPECT_FALSE(gWaterAnimation);
    send(xk_EV_ACTIVATED, 1);
    EXPECT_FALSE(open());
    EXPECT_EQ(gPrefs.byFlags, 191);
    EXPECT_EQ(gPrefs.bEdgeScroll, 1);
    EXPECT_EQ(gEdgeScrollPref, 1);
    EXPECT_TRUE(gWaterAnimation);
    EXPECT_EQ(gCdVolume, 24576u) << "Cancel restores the volume at once";
    EXPECT_EQ(gMasterVolume, -1600);
    // Changes act on the running game at once, but Cancel writes nothing to disk.
    EXPECT_FALSE(std::filesystem::exists(folder.host("DATA/PREF.DAT")));

    preferencesOpen();
    send(xk_EV_CHECKED, 9, 0);
    send(xk_EV_RADIO, 10);
    send(xk_EV_ACTIVATED, 14);
    EXPECT_FALSE(open());
    const PrefsRec chosen = gPrefs;
    // From 0xBF, clearing box 9 drops bit 0 and radio 10 sets the top two bits to 0, which leaves
    // 0x3E.
    EXPECT_EQ(chosen.byFlags, 0x3E);
    // The defaults overwrite the choices in memory, so a match after loading proves that they came
    // from the file.
    gPrefs = defaultPreferences();
    loadPreferences();
    EXPECT_EQ(std::memcmp(&gPrefs, &chosen, sizeof chosen), 0) << "OK keeps the file";
}

// Player 1 of two is a guest. The radios, boxes 3, 7, 8 and 9 and slider 16 are locked, while 4,
// 5, 6, 15, 23 and 25 stay the guest's own.
TEST_F(PreferencesWindow, AGuestCannotChangeWhatTheHostDecides) {
    gNet.bSolo = 0;
    gNet.nPlayers = 2;
    gNet.nLocalPlayer = 1;
    gDataDriveReady = 0;
    preferencesOpen();
    ASSERT_TRUE(open());
    for (int32_t id : {7, 3, 10, 11, 12, 13, 9, 8, 16}) EXPECT_FALSE(enabled(id)) << id;
    for (int32_t id : {4, 5, 6, 15, 23, 25}) EXPECT_TRUE(enabled(id)) << id;
    // The events are sent directly, without a click on the disabled controls. Radio 13 would raise
    // the top two bits of 0xBF from 2 to 3, so an unchanged 191 shows that it was ignored.
    send(xk_EV_RADIO, 13);
    send(xk_EV_CHECKED, 7, 0);
    EXPECT_EQ(gPrefs.byFlags, 191);
    send(xk_EV_ACTIVATED, 1);
}

} // namespace
