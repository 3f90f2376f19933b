// The first scenario on the headless display with an empty main screen for the game's windows to
// open over, and what their tests look at: labels, radios, control states, pixels, screenshots.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/check_box.h"
#include "engine/control_base.h"
#include "engine/dialog_stack.h"
#include "engine/draw.h"
#include "engine/event.h"
#include "engine/label.h"
#include "engine/net_session.h"
#include "engine/text_table.h"
#include "rules/dispatcher.h"
#include "tests/tools/kaldmere_screen_fixture.h"

// Windows under test run a one-player session whose message handler is the game's own dispatcher,
// so what a control sends is carried out on g and can be checked there. Derived fixtures call this
// SetUp first and this TearDown last.
class PopupScreen : public KaldmereScreen {
protected:
    void SetUp() override {
        KaldmereScreen::SetUp();
        gTextTable.xLoad("VORNTEXT.TEX");
        gNet.xUseSolo();
        gNet.pfnMessageHandler = dispatchGameMessage;
        ASSERT_EQ(gDialogStack.xOpenMainScreen(2, nullptr, nullptr, nullptr, nullptr, nullptr, -1), 0);
        // A uniform background, so that whatever a window draws stands out in pixels and
        // screenshots.
        xFill(0, 0, gScreenWidth, gScreenHeight, 10);
        g.nCurSide = 0;
    }
    // Undone from the top down: the windows close while the text table and message handler are
    // still in place, and the base fixture goes last.
    void TearDown() override {
        gDialogStack.xCloseAll();
        gDialogStack.xCloseMainScreen();
        gTextTable.xFree();
        gNet.pfnMessageHandler = nullptr;
        KaldmereScreen::TearDown();
    }
    static std::string label(int32_t id) {
        const auto* l = dynamic_cast<const xcLabel*>(gDialogStack.xFindControl(id));
        return l ? l->szText : "<no label>";
    }
    static uint16_t labelColour(int32_t id) {
        const auto* l = dynamic_cast<const xcLabel*>(gDialogStack.xFindControl(id));
        return l ? l->nTextColour : 0;
    }
    // Also false when the control is missing or of another kind, as is enabled() below.
    static bool checked(int32_t id) {
        const auto* r = dynamic_cast<const xcCheckBox*>(gDialogStack.xFindControl(id));
        return r && r->bChecked;
    }
    static bool enabled(int32_t id) {
        const auto* c = dynamic_cast<const xcActiveControl*>(gDialogStack.xFindControl(id));
        return c && c->nState != xk_STATE_DISABLED;
    }
    static void event(int16_t type, int32_t a) {
        xcEvent ev;
        ev.xSet(type, a, 0, 0, 0, 0, 0);
        gDialogStack.xSendEvent(ev);
    }
    // Draws pending changes first; otherwise the picture would show the screen as it was before
    // the last events.
    static void shot(const char* name) {
        gDialogStack.xDrawDirty();
        const std::filesystem::path dir = std::filesystem::path(DV3_BINARY_DIR) / "screenshots";
        std::filesystem::create_directories(dir);
        platform::display().saveScreenshot((dir / name).string());
    }
    static uint8_t pixel(int x, int y) {
        // Rows are pitch() bytes apart, which need not equal the screen width.
        return platform::display().pixels()[y * platform::display().pitch() + x];
    }
    static int sidesInPlay() {
        int n = 0;
        for (int s = 0; s < kPlayingSides; ++s) n += g.Side[s].bInGame && g.Side[s].bAlive;
        return n;
    }
};
