// Windows of the engine's own control classes on the headless screen, with text in the built-in
// fixed-metric face: font 1 is 10 pixels high, every character 5 wide, its glyph a block of
// columns 0-3 and rows 1-8 of the cell.
#pragma once
#include <cstring>

#include "engine/control_calls.h"
#include "engine/control_factory.h"
#include "engine/control_load.h"
#include "engine/font.h"
#include "engine/pictures.h"
#include "engine/slider.h"
#include "platform/font_raster.h"
#include "tests/engine/screen_fixture.h"
#include "tests/engine/window_fixture.h"

// The drawing tests' bitmap builder, for windows too.
struct BitmapMaker : ScreenTest {
    using ScreenTest::addBitmap;
};

class ControlsTest : public WindowTest {
protected:
    static constexpr int32_t kFont = 1, kCharW = 5, kCellH = 10;
    xcControlListWriter list;

    void SetUp() override {
        WindowTest::SetUp();
        xInstallControls();
        gFontManager.xReset();
        gPictureList.xClear();
        ASSERT_EQ(gFontManager.xAdd(kFont, platform::kBuiltinFixedFace, kCellH), 0);
    }
    void TearDown() override {
        WindowTest::TearDown();
        gFontManager.xReset();
        gPictureList.xClear();
        gSliderRouter = xcMouseRouter{};
        gListRouter = xcMouseRouter{};
        gDialogStack.pfnCancelDrag = nullptr;
    }

    // Main screen 1 (640 x 480) with the controls added to `list`, every click-taking control set to
    // state 0 and the events of the opening taken.
    void openWindow() {
        writer.xAddControlList(1, list);
        mainTemplate(1, templateRec(1, 640, 480));
        openContainer();
        ASSERT_EQ(openMain<0>(1), 0);
        gDialogStack.xGetControls()->xForEach([](xcControl* c) {
            if (auto* a = dynamic_cast<xcActiveControl*>(c)) a->xSetState(xk_STATE_NORMAL);
        });
        gDialogStack.xDrawDirty();
        takeEvents();
    }
    // The state set by id and the dirty controls drawn.
    static void setState(int32_t id, uint16_t state) {
        xSetControlState(id, state);
        gDialogStack.xDrawDirty();
    }
    template <class T>
    static T* ctl(int32_t id) {
        return dynamic_cast<T*>(gDialogStack.xFindControl(id));
    }

    // A blank bitmap of the list filled by f(x, y).
    static xcBmap* addBitmap(int32_t id, int w, int h, const std::function<uint8_t(int, int)>& f,
                             bool transparent = false) {
        return BitmapMaker::addBitmap(id, w, h, f, transparent);
    }
    static void addPicture(int32_t id, int32_t bitmap, int32_t x, int32_t y, int32_t w, int32_t h,
                           bool transparent = false) {
        gPictureList.xAdd(xcPictureRecord{id, bitmap, transparent, 0, x, y, w, h});
    }
    static void fillScreen(uint8_t c) {
        auto& d = platform::display();
        for (int y = 0; y < d.height(); ++y) std::memset(d.pixels() + y * d.pitch(), c, d.width());
    }
    // Pixels of a screen rectangle that have the colour.
    static int count(int x, int y, int w, int h, uint8_t colour) {
        int n = 0;
        for (int r = y; r < y + h; ++r)
            for (int c = x; c < x + w; ++c) n += pixel(c, r) == colour;
        return n;
    }
};
