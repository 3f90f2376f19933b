// The shared dialogs in their own windows on the headless screen: the data compiler builds the
// engine's part of the game folder (palette, container, fonts, texts, art) with one plain main
// screen added, the engine opens on it, and a stand-in host feeds the modal loops scripted steps.
#pragma once
#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <functional>

#include "engine/application.h"
#include "engine/dialog_stack.h"
#include "engine/event.h"
#include "engine/input_dispatch.h"
#include "engine/res_file.h"
#include "engine/screen.h"
#include "engine/text_table.h"
#include "platform/clock.h"
#include "platform/display.h"
#include "tests/support/temp_folder.h"
#include "tools/data/engine_steps.h"

namespace dv3data {
bool buildPalette(const DataContext& ctx);
bool buildResources(const DataContext& ctx);
} // namespace dv3data

inline constexpr int32_t kPlainMainScreen = 250;

class DialogWindowTest : public ::testing::Test {
protected:
    TempGameFolder folder;

    // Steps the modal loops take, one per pump of the host, while the window on top is `window`.
    struct Step {
        uint32_t window;
        std::function<void()> act;
    };
    static std::deque<Step>& steps() {
        static std::deque<Step> s;
        return s;
    }

    void SetUp() override {
        namespace fs = std::filesystem;
        const fs::path data = fs::path(DV3_SOURCE_DIR) / "data";
        fs::create_directories(folder.host("src"));
        for (const char* part : {"windows", "resources", "palette", "fonts", "texts"})
            fs::copy(data / part, folder.host(std::string("src/") + part), fs::copy_options::recursive);
        fs::copy_file(data / "initerrs.txt", folder.host("src/initerrs.txt"));
        folder.write("src/windows/plain_main.txt", "[main 250]\nlist = 250\nwidth = 640\nheight = 480\n");
        dv3data::DataContext ctx;
        ctx.source = folder.host("src");
        ctx.out = folder.root();
        ASSERT_TRUE(dv3data::buildPalette(ctx) && dv3data::buildResources(ctx) &&
                    dv3data::buildEngineData(ctx));
        steps().clear();
        deadline() = platform::msClock() + 5000;
        gVorn.xReset();
        gVorn.xSetHost(&kHost);
        gScreen = new xcScreen(640, 480);
        gResFile.xSetFileName("DATA\\DRV3.RES");
        ASSERT_EQ(gVorn.xOpenDefault(), 0);
        gTextTable.xLoad("VORNTEXT.TEX");
        ASSERT_EQ(gDialogStack.xOpenMainScreen(
                      kPlainMainScreen, [](const xcEvent&) -> int16_t { return 0; }, nullptr, nullptr,
                      nullptr, nullptr, -1),
                  0);
    }
    void TearDown() override {
        gDialogStack.xCloseMainScreen();
        gEventRing.xClear();
        gTextTable.xFree();
        gVorn.xClose();
        delete gScreen;
        gScreen = nullptr;
        gVorn.xReset();
        gEngineModules = xDefaultEngineModules();
    }

    // Posts an event for the window on top, as the input dispatch would.
    static void post(int16_t type, int32_t a, int32_t b = 0) {
        xcEvent ev;
        ev.xSet(type, a, b, 0, 0, 0, 0);
        ev.xPost();
    }
    static void after(uint32_t window, std::function<void()> act) {
        steps().push_back({window, std::move(act)});
    }
    static uint8_t pixel(int x, int y) {
        return platform::display().pixels()[y * platform::display().pitch() + x];
    }

private:
    static uint32_t& deadline() {
        static uint32_t d = 0;
        return d;
    }
    // A loop that waits for a step that never comes ends through a quit after five seconds.
    static bool pump() {
        if (platform::msReached(platform::msClock(), deadline())) gVorn.xPostQuit(99);
        if (steps().empty() || gDialogStack.xGetCurrentId() != steps().front().window) return false;
        auto act = steps().front().act;
        steps().pop_front();
        act();
        return true;
    }
    static constexpr xcHost kHost = {pump, nullptr, nullptr, nullptr};
};
