// The turn notices and offers in their windows on the headless screen at 1024 x 768: the data
// compiler builds the engine's part of the game folder with the notices' art and one plain main
// screen, the engine opens on it over the economy tests' small game, and input goes in through the
// view as the player's mouse and keys would.
#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "engine/application.h"
#include "engine/control_calls.h"
#include "engine/dialog_stack.h"
#include "engine/event.h"
#include "engine/label.h"
#include "engine/res_file.h"
#include "engine/screen.h"
#include "engine/text_box.h"
#include "engine/text_table.h"
#include "platform/clock.h"
#include "platform/display.h"
#include "shell/kelvarn_view.h"
#include "tests/rules/economy_fixture.h"
#include "tests/support/temp_folder.h"
#include "tools/data/engine_steps.h"

namespace dv3data {
bool buildPalette(const DataContext& ctx);
bool buildResources(const DataContext& ctx);
bool buildNoticeArt(const DataContext& ctx);
bool buildSetupArt(const DataContext& ctx); // the side shields
} // namespace dv3data

inline constexpr int32_t kPlainMainScreen = 250;

class NoticeWindowTest : public econ_test::EconomyTest {
protected:
    static void SetUpTestSuite() {
        namespace fs = std::filesystem;
        folder() = std::make_unique<TempGameFolder>();
        TempGameFolder& f = *folder();
        const fs::path data = fs::path(DV3_SOURCE_DIR) / "data";
        fs::create_directories(f.host("src"));
        for (const char* part : {"windows", "resources", "palette", "fonts", "texts"})
            fs::copy(data / part, f.host(std::string("src/") + part), fs::copy_options::recursive);
        fs::copy_file(data / "initerrs.txt", f.host("src/initerrs.txt"));
        f.write("src/windows/plain_main.txt", "[main 250]\nlist = 250\nwidth = 1024\nheight = 768\n");
        dv3data::DataContext ctx;
        ctx.source = f.host("src");
        ctx.out = f.root();
        built() = dv3data::buildPalette(ctx) && dv3data::buildResources(ctx) &&
                  dv3data::buildEngineData(ctx) && dv3data::buildNoticeArt(ctx) &&
                  dv3data::buildSetupArt(ctx);
    }
    static void TearDownTestSuite() { folder().reset(); }

    void SetUp() override {
        ASSERT_TRUE(built());
        EconomyTest::SetUp();
        platform::setVirtualClock(true, 1000);
        gScreenWidth = 1024;
        gScreenHeight = 768;
        gVorn.xReset();
        gVorn.xSetHost(&kHost);
        gScreen = new xcScreen(gScreenWidth, gScreenHeight);
        gResFile.xSetFileName("DATA\\DRV3.RES");
        ASSERT_EQ(gVorn.xOpen(nullptr, "Dravans 3", 0, "DRV3.PAL", nullptr), 0);
        gTextTable.xLoad("VORNTEXT.TEX");
        ASSERT_EQ(gDialogStack.xOpenMainScreen(
                      kPlainMainScreen, [](const xcEvent&) -> int16_t { return 0; }, nullptr, nullptr,
                      nullptr, nullptr, -1),
                  0);
        view.bEngineStarted = true;
        onPump() = nullptr;
    }
    void TearDown() override {
        gDialogStack.xCloseAll();
        gDialogStack.xCloseMainScreen();
        gEventRing.xClear();
        gTextTable.xFree();
        gVorn.xClose();
        delete gScreen;
        gScreen = nullptr;
        gVorn.xReset();
        gEngineModules = xDefaultEngineModules();
        platform::setVirtualClock(false);
        EconomyTest::TearDown();
    }

    // Hands every queued event to the window on top, as the main loop does.
    static void dispatch() {
        while (gEventRing.xQueued() > 0) xDispatchEvent();
    }
    // A left click (press and release) at a point of the top window, or on a control's middle.
    void clickAt(int32_t x, int32_t y, bool right = false) {
        int32_t sx = x, sy = y;
        gDialogStack.xToScreen(&sx, &sy);
        if (right) {
            view.OnRButtonDown(sx, sy, 0);
            dispatch();
            view.OnRButtonUp(sx, sy, 0);
        } else {
            view.OnLButtonDown(sx, sy, 0);
            dispatch();
            view.OnLButtonUp(sx, sy, 0);
        }
        dispatch();
    }
    void click(int32_t control, bool right = false) {
        xcControl* c = gDialogStack.xFindControl(control);
        ASSERT_NE(c, nullptr) << control;
        clickAt((c->x1 + c->x2) / 2, (c->y1 + c->y2) / 2, right);
    }
    void key(uint32_t character) {
        view.OnChar(character);
        dispatch();
    }
    static const char* labelText(int32_t id) {
        auto* l = dynamic_cast<xcLabel*>(gDialogStack.xFindControl(id));
        return l ? l->szText : "(none)";
    }
    static std::string textBoxText(int32_t id) {
        auto* t = dynamic_cast<xcTextBox*>(gDialogStack.xFindControl(id));
        return t ? t->xGetText() : "(none)";
    }
    static uint32_t topList() { return gDialogStack.nCount > 0 ? gDialogStack.xGetCurrentId() : 0; }
    // Saves the screen as <name>.bmp in DV3_SHOTS when that is set (for looking at the windows).
    static void shot(const char* name) {
        const char* dir = std::getenv("DV3_SHOTS");
        if (!dir) return;
        platform::display().saveScreenshot(std::string(dir) + "/" + name + ".bmp");
    }
    // Runs on each pass of the engine's waiting loops (the refusal's wait).
    static std::function<void()>& onPump() {
        static std::function<void()> f;
        return f;
    }

    CKelvarnView view{xcGameHooks{}};

private:
    static std::unique_ptr<TempGameFolder>& folder() {
        static std::unique_ptr<TempGameFolder> f;
        return f;
    }
    static bool& built() {
        static bool b = false;
        return b;
    }
    static bool pump() {
        if (onPump()) onPump()();
        return false;
    }
    static constexpr xcHost kHost = {pump, nullptr, nullptr, nullptr};
};
