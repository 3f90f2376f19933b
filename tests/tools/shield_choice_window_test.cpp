// The shield choice (5) over the built game folder: the layers from the shield files, picking a
// choice, the preview, and OK sending the three names to the side.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "dialogs/shield_choice.h"
#include "engine/control_calls.h"
#include "engine/slider.h"
#include "tests/tools/popup_screen_fixture.h"

namespace {

enum : int32_t { kPreview = 3, kSideName = 4, kFirstSlider = 8, kFirstButton = 26, kOk = 36 };

class ShieldChoiceWindow : public PopupScreen {
protected:
    static bool onTop() { return gDialogStack.xGetCurrentId() == static_cast<uint32_t>(kShieldChoiceList); }
    static bool sliderOn(int32_t id) {
        const auto* s = dynamic_cast<const xcSlider*>(gDialogStack.xFindControl(id));
        return s && s->bEnabled;
    }
    static void scroll(int32_t slider, int32_t pos) {
        xcEvent ev;
        ev.xSet(xk_EV_SLIDER, slider, pos, 0, 0, 0, 0);
        gDialogStack.xSendEvent(ev);
    }
    // The preview's pixels: what the chosen layers draw there.
    static std::vector<uint8_t> preview() {
        const xcControl* c = gDialogStack.xFindControl(kPreview);
        int32_t x = c->xLeft(), y = c->xTop();
        gDialogStack.xToScreen(&x, &y);
        std::vector<uint8_t> px;
        for (int v = 0; v < 36; ++v)
            for (int u = 0; u < 31; ++u) px.push_back(pixel(x + u, y + v));
        return px;
    }
};

TEST_F(ShieldChoiceWindow, ChoicesBuildThePreviewAndOkSendsTheNames) {
    std::strcpy(g.Side[0].szShield[0], "bgules");
    std::strcpy(g.Side[0].szShield[1], "EMPTY");
    std::strcpy(g.Side[0].szShield[2], "");
    shieldChoiceOpen(0);
    ASSERT_TRUE(onTop());
    EXPECT_EQ(label(kSideName), g.Side[0].szName);
    for (int32_t l = 0; l < 3; ++l) EXPECT_TRUE(sliderOn(kFirstSlider + l)) << "six choices or more: " << l;
    gDialogStack.xDrawDirty();
    const std::vector<uint8_t> fieldOnly = preview();
    event(xk_EV_ACTIVATED, kFirstButton + 3 + 1); // the first ordinary after the empty entry
    event(xk_EV_ACTIVATED, kFirstButton + 6 + 2);
    gDialogStack.xDrawDirty();
    EXPECT_NE(preview(), fieldOnly) << "the preview shows the chosen layers";
    shot("shields.bmp");
    scroll(kFirstSlider + 2, 1);
    event(xk_EV_ACTIVATED, kFirstButton + 6); // now the charge list's second entry
    event(xk_EV_ACTIVATED, kOk);
    EXPECT_FALSE(onTop());
    EXPECT_STRCASEEQ(g.Side[0].szShield[0], "BGULES");
    EXPECT_NE(g.Side[0].szShield[1][0], 0);
    EXPECT_NE(g.Side[0].szShield[2][0], 0);

    // Back to the empty entry of the charges: an empty name goes out.
    shieldChoiceOpen(0);
    scroll(kFirstSlider + 2, 0);
    event(xk_EV_ACTIVATED, kFirstButton + 6);
    event(xk_EV_ACTIVATED, kOk);
    EXPECT_STREQ(g.Side[0].szShield[2], "");
}

TEST_F(ShieldChoiceWindow, ALayerOfThreeOrFewerHasNoSlider) {
    int kept = 0;
    for (const auto& f : std::filesystem::directory_iterator(std::filesystem::path(folder.root()) / "SHIELD"))
        if (f.path().extension() == ".SHI" && f.path().filename().string()[0] == 'C' && ++kept > 2)
            std::filesystem::remove(f.path());
    shieldChoiceOpen(1);
    ASSERT_TRUE(onTop());
    EXPECT_FALSE(sliderOn(kFirstSlider + 2)) << "the empty entry and two charges";
    EXPECT_TRUE(sliderOn(kFirstSlider));
}

} // namespace
