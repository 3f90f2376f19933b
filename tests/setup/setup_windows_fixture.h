// The set-up windows as the player meets them: a copy of the game folder the build made, the engine
// opened on it on the headless display at a chosen size, and input fed through the engine's input
// dispatch. Steps queued with `script` run inside modal loops, one per pump of the window.
// With DV3_SETUP_SCREENSHOTS set to a folder, shot() keeps the screenshots there to look at.
#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <deque>
#include <filesystem>
#include <functional>
#include <string>

#include "engine/application.h"
#include "engine/bitmap_list.h"
#include "engine/control_base.h"
#include "engine/dialog_stack.h"
#include "engine/event.h"
#include "engine/font.h"
#include "engine/input_dispatch.h"
#include "engine/layout_override.h"
#include "engine/list_control.h"
#include "engine/net_session.h"
#include "engine/palette.h"
#include "engine/res_file.h"
#include "engine/screen.h"
#include "engine/text_table.h"
#include "platform/display.h"
#include "platform/input.h"
#include "rules/dispatcher.h"
#include "tests/support/temp_folder.h"
#include "tests/support/test_globals.h"
#include "world/file_folders.h"
#include "world/game_state.h"

class SetupWindows : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        folder = new TempGameFolder;
        built = copyBuiltGameFolder(*folder) && std::filesystem::exists(folder->host("DATA/DRV3.RES"));
    }
    static void TearDownTestSuite() {
        delete folder;
        folder = nullptr;
    }
    void SetUp() override {
        ASSERT_TRUE(built) << "no game folder at " DV3_GAME_DIR;
        gNet = xcNet();
        gNet.xUseSolo();
        gNet.pfnMessageHandler = dispatchGameMessage;
        resetTestGlobals();
    }
    void TearDown() override {
        gDialogStack.xCloseAll();
        script().clear();
        if (opened) gVorn.xClose();
        delete gScreen;
        gScreen = nullptr;
        gTextTable.xFree();
        gFontManager.xReset();
        gBmapList.xRemoveAll();
        gPalette.xReset();
        gVorn.xReset();
        gInput.xReset();
        xDisarmLayoutOverride();
        xSetPathCallback(nullptr);
        gNet = xcNet();
        resetGameState();
    }

    // The engine's start on the game folder at width x height.
    void openEngine(int32_t width, int32_t height) {
        gEngineModules = xDefaultEngineModules();
        gScreenWidth = width;
        gScreenHeight = height;
        gScreen = new xcScreen(width, height);
        host.pfnPumpMessage = pumpScript;
        gVorn.xSetHost(&host);
        gResFile.xSetFileName("DATA\\DRV3.RES");
        ASSERT_EQ(gVorn.xOpen(nullptr, "Dravans 3", 0, "DRV3.PAL", nullptr), 0);
        opened = true;
        installFileFolders();
        ASSERT_TRUE(gTextTable.xLoad("VORNTEXT.TEX"));
    }

    // A step for the next pump (inside a modal window's loop).
    static std::deque<std::function<void()>>& script() {
        static std::deque<std::function<void()>> steps;
        return steps;
    }

    static xcActiveControl* control(int32_t id) {
        return dynamic_cast<xcActiveControl*>(gDialogStack.xFindControl(id));
    }
    // A left click in the middle of control `id` of the window on top; its events wait in the ring.
    static void press(int32_t id) {
        xcActiveControl* c = control(id);
        ASSERT_NE(c, nullptr) << "control " << id;
        const int32_t x = (c->x1 + c->x2) / 2 + gDialogStack.nOriginX;
        const int32_t y = (c->y1 + c->y2) / 2 + gDialogStack.nOriginY;
        gInput.xOnMouseMove(x, y, 0);
        gInput.xOnLButtonDown(x, y, platform::kMkLButton);
        gInput.xOnLButtonUp(x, y, 0);
    }
    // Runs the events that wait (a modal window they open takes the script's steps).
    static void settle() {
        for (int i = 0; i < 200 && gEventRing.xQueued() > 0; ++i) xDispatchEvent();
    }
    static void click(int32_t id) {
        press(id);
        settle();
    }
    // A click (or a double click) on row `row` of list `id`, through the lists' mouse router.
    static void clickRow(int32_t id, int32_t row, bool twice = false) {
        auto* list = dynamic_cast<xcListBox*>(gDialogStack.xFindControl(id));
        ASSERT_NE(list, nullptr) << "list " << id;
        ASSERT_NE(gListRouter.pfnPress, nullptr);
        const int32_t x = list->x1 + 8 + gDialogStack.nOriginX;
        const int32_t y =
            list->y1 + (row - list->nTop) * list->nRowHeight + list->nRowHeight / 2 + gDialogStack.nOriginY;
        for (int i = 0; i < (twice ? 2 : 1); ++i) {
            gListRouter.pfnPress(x, y, i == 1, false);
            if (gListRouter.pfnRelease) gListRouter.pfnRelease(x, y, false);
        }
        settle();
    }
    static uint32_t top() { return gDialogStack.xGetCurrentId(); }

    // Keeps a screenshot of the screen as `name`.bmp when DV3_SETUP_SCREENSHOTS names a folder.
    static void shot(const std::string& name) {
        gDialogStack.xDrawDirty();
        const char* dir = std::getenv("DV3_SETUP_SCREENSHOTS");
        if (!dir || !*dir) return;
        std::filesystem::create_directories(dir);
        EXPECT_TRUE(platform::display().saveScreenshot(std::string(dir) + "/" + name + ".bmp"));
    }

    static inline TempGameFolder* folder = nullptr;
    static inline bool built = false;
    bool opened = false;
    xcHost host;

private:
    // One step of the script a pump; a modal window that waits for steps that never come is ended.
    static bool pumpScript() {
        static int starved = 0;
        if (!script().empty()) {
            starved = 0;
            auto step = std::move(script().front());
            script().pop_front();
            step();
            return true;
        }
        if (gDialogStack.nCount > 0 && ++starved > 3000) {
            starved = 0;
            ADD_FAILURE() << "a window waits for input the test does not give";
            gVorn.xQuit(false);
        }
        return false;
    }
};
