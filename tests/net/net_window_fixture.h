// The network and end-of-play windows on the headless screen: the engine opened at 640 x 480 on the
// resources of the working folder the test chose, the main menu's screen under the windows.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/application.h"
#include "engine/control_base.h"
#include "engine/dialog_stack.h"
#include "engine/event.h"
#include "engine/label.h"
#include "engine/palette.h"
#include "engine/res_file.h"
#include "engine/screen.h"
#include "engine/text_table.h"
#include "platform/display.h"

// Opens the engine on a headless screen and gives window tests short ways to send events, read
// controls and save pictures. A derived SetUp calls openEngine, then openMainMenuScreen, and its
// TearDown calls closeEngine; the resource folder has to be in place before the first of these.
// The helpers look controls up by id through gDialogStack.
class NetWindowTest : public ::testing::Test {
protected:
    // Call with ASSERT_NO_FATAL_FAILURE.
    void openEngine() {
        gVorn.xReset();
        gVorn.xSetHost(&host_);
        gScreenWidth = 640;
        gScreenHeight = 480;
        screen_ = new xcScreen(640, 480);
        gScreen = screen_;
        // The resource file is named before the engine opens, and the palette and texts are loaded
        // only after opening has succeeded.
        gResFile.xSetFileName("DATA\\DRV3.RES");
        ASSERT_EQ(gVorn.xOpenDefault(), 0);
        gPalette.xLoad("DRV3.PAL");
        gTextTable.xLoad();
    }
    static void openMainMenuScreen() {
        ASSERT_EQ(gDialogStack.xOpenMainScreen(1, nullptr, nullptr, nullptr, nullptr, nullptr, -1), 0);
        gDialogStack.xDrawDirty();
    }
    void closeEngine() {
        // Windows and the main screen go before the screen object is deleted, and gScreen is
        // cleared so that it does not point at freed memory.
        gDialogStack.xCloseAll();
        gDialogStack.xCloseMainScreen();
        gVorn.xReset();
        delete screen_;
        screen_ = nullptr;
        gScreen = nullptr;
    }

    static void send(int16_t type, int32_t a, int32_t b = 0) {
        xcEvent ev;
        ev.xSet(type, a, b, 0, 0, 0, 0);
        gDialogStack.xSendEvent(ev);
    }
    // The screen as it stands, into build/screenshots/.
    static void shoot(const char* name) {
        const std::string dir = std::string(DV3_BINARY_DIR) + "/screenshots";
        std::filesystem::create_directories(dir);
        // Pending changes are drawn first, or the picture would show the windows before the last
        // event.
        gDialogStack.xDrawDirty();
        ASSERT_TRUE(platform::display().saveScreenshot(dir + "/" + name));
    }
    static uint16_t state(int32_t id) {
        // A missing control, or one that is not active, gives 0xFFFF, so a wrong id fails the
        // comparison instead of crashing.
        const auto* c = dynamic_cast<const xcActiveControl*>(gDialogStack.xFindControl(id));
        return c ? c->nState : 0xFFFF;
    }
    static std::string label(int32_t id) {
        auto* l = dynamic_cast<xcLabel*>(gDialogStack.xFindControl(id));
        return l ? l->szText : "(none)";
    }

    xcHost host_;
    xcScreen* screen_ = nullptr;
};
