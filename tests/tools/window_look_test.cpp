// Every window of the game drawn over the first scenario's map screen at each screen size: no pixel of
// the transparent colour may reach the screen, and no control's text may run past the control (or a
// label past its window). The screens are saved (build/screenshots/look_<size>_<window>.bmp).
#include "tests/tools/kaldmere_screen_fixture.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "dialogs/event_log.h"
#include "engine/check_box.h"
#include "engine/control_base.h"
#include "engine/dialog_stack.h"
#include "engine/label.h"
#include "engine/res_file.h"
#include "engine/text_table.h"
#include "engine/window_template.h"
#include "mapscreen/main_screen.h"
#include "rules/message_senders.h"

namespace {

struct ScreenSize {
    int16_t w, h;
};

class WindowLook : public KaldmereScreen, public testing::WithParamInterface<ScreenSize> {
protected:
    void SetUp() override {
        nScreenW = GetParam().w;
        nScreenH = GetParam().h;
        KaldmereScreen::SetUp();
    }
    void TearDown() override {
        gDialogStack.xCloseAll();
        gDialogStack.xCloseMainScreen();
        KaldmereScreen::TearDown();
    }

    std::string shotName(const std::string& window) const {
        return "look_" + std::to_string(nScreenW) + "_" + window + ".bmp";
    }
    static void save(const std::string& name) {
        const std::filesystem::path dir = std::filesystem::path(DV3_BINARY_DIR) / "screenshots";
        std::filesystem::create_directories(dir);
        platform::display().saveScreenshot((dir / name).string());
    }
    // The first screen pixel of the transparent colour, as "x,y", or "".
    static std::string keyPixel() {
        const uint8_t* px = platform::display().pixels();
        const int pitch = platform::display().pitch();
        for (int y = 0; y < gScreenHeight; ++y)
            for (int x = 0; x < gScreenWidth; ++x)
                if (px[y * pitch + x] == xk_TRANSPARENT) return std::to_string(x) + "," + std::to_string(y);
        return "";
    }
    // Every control of the top window in each of its states, checked and not, as the window's module
    // could set them, ending in the normal state.
    static void expectNoKeyColourInAnyState() {
        for (const uint16_t state :
             {xk_STATE_DISABLED, xk_STATE_PRESSED, xk_STATE_HIGHLIGHT, xk_STATE_NORMAL})
            for (const int32_t checked : {1, 0}) {
                setEveryControl(state, checked);
                gDialogStack.xDrawDirty();
                EXPECT_EQ(keyPixel(), "") << "state " << state << (checked ? ", checked" : "");
            }
    }
    static void setEveryControl(uint16_t state, int32_t checked) {
        if (xcDialog* d = gDialogStack.xGetControls())
            d->xForEach([&](xcControl* c) {
                if (auto* a = dynamic_cast<xcActiveControl*>(c)) {
                    a->xSetState(state);
                    if (dynamic_cast<xcCheckBox*>(c)) static_cast<xcCheckBox*>(c)->bChecked = checked;
                    a->bDirty = 1;
                }
            });
    }
    // Controls of the top window whose text runs past them; labels past the window (w x h).
    static std::vector<std::string> overflowingTexts(int32_t w, int32_t h) {
        std::vector<std::string> found;
        xcDialog* d = gDialogStack.xGetControls();
        if (!d) return found;
        d->xForEach([&](xcControl* c) {
            const auto* box = dynamic_cast<const xcCheckBox*>(c);
            if (box && box->nFont && box->szLabel[0]) {
                const int32_t right =
                    box->xLeft() + box->nHeight + 8 + gFontManager.xTextWidth(box->szLabel, box->nFont);
                if (right > box->xLeft() + box->nWidth)
                    found.push_back("box " + std::to_string(c->nId) + " \"" + box->szLabel + "\" " +
                                    std::to_string(right - box->xLeft() - box->nWidth) + " pixels too wide");
            }
            const auto* label = dynamic_cast<const xcLabel*>(c);
            if (label && label->bVisible && label->szText[0] &&
                (label->xLeft() < 0 || label->xTop() < 0 || std::max(label->x1, label->x2) >= w ||
                 std::max(label->y1, label->y2) >= h))
                found.push_back("label " + std::to_string(c->nId) + " \"" + label->szText + "\"");
        });
        return found;
    }
};

// The templates of a kind in the resource container (a record with a size): every window the game can
// open, so a window added to the data joins these tests by itself.
std::vector<int32_t> templates(uint32_t chunk) {
    std::vector<int32_t> ids;
    xcChunkHeader header{};
    if (!gResFile.xFindChunk(chunk, 0, &header)) return ids;
    const uint32_t count = header.dwCount;
    for (uint32_t id = 1; id < count; ++id) {
        xcTemplateRec rec{};
        if (gResFile.xReadRecord(chunk, 0, id, &rec, sizeof rec) && rec.nWidth > 0 && rec.nHeight > 0)
            ids.push_back(static_cast<int32_t>(id));
    }
    return ids;
}

TEST_P(WindowLook, TheMapScreenShowsNoTransparentColour) {
    g.nCurSide = 0;
    g.Side[0].nController = kControllerPerson;
    mainScreenOpen(1);
    gMapView.invalidateAll();
    gMapView.render();
    gDialogStack.xDrawDirty();
    save(shotName("map"));
    EXPECT_EQ(keyPixel(), "");
    EXPECT_EQ(overflowingTexts(gScreenWidth, gScreenHeight), std::vector<std::string>{});
}

// The frame's stone around the status plates and the side's shield stays as it was when the turn
// counter reaches four figures and a computer side's shield shows 100 %: the texts keep to their
// fields. A side colour that would vanish in the plate is ringed.
TEST_P(WindowLook, TheStatusTextsKeepToTheirFieldsAndStayReadable) {
    g.nCurSide = 3; // the yellow side, a computer's
    g.Side[3].nController = 1;
    mainScreenOpen(1);
    const auto frame = [](int16_t turn, int16_t progress) {
        gTurnSequencer.nTurn = turn;
        gAiProgress = progress;
        gMapView.invalidateAll();
        gMapView.render();
        const uint8_t* px = platform::display().pixels();
        std::vector<uint8_t> top;
        for (int y = 0; y < 48; ++y)
            top.insert(top.end(), px + y * platform::display().pitch(),
                       px + y * platform::display().pitch() + gMapView.nWidth);
        return top;
    };
    const std::vector<uint8_t> before = frame(1, 0), after = frame(9999, 100);
    save(shotName("status"));
    int changedStone = 0;
    for (size_t i = 0; i < before.size(); ++i)
        changedStone += before[i] != after[i] && before[i] >= 208 && before[i] <= 223;
    EXPECT_EQ(changedStone, 0);
    EXPECT_LT(gPalette.xContrast(g.Side[3].nColour, 199), 4.5) << "the case needs a weak colour";
    EXPECT_GT(std::count(after.begin(), after.end(), uint8_t{10}),
              std::count(before.begin(), before.end(), uint8_t{10}) / 2)
        << "a ring round the name";
}

// A line too long for the event log ends at a word inside the panel (narrowed here so that every
// line is too long): its last columns, and the screen beyond, keep the panel's black.
TEST_P(WindowLook, AnEventLogLineTooLongForThePanelEndsInsideIt) {
    if (nScreenW < 800) GTEST_SKIP() << "no event log on the smallest screen";
    g.nCurSide = 0;
    gTextTable.xLoad("VORNTEXT.TEX");
    mainScreenOpen(1);
    EventLogPanel& p = gEventLogPanel;
    ASSERT_TRUE(p.setRect(p.nX, p.nY, 90, p.nHeight));
    p.addEvent(3, 0, -1, "Kellan Stormborn", -1, -1);
    p.draw();
    save(shotName("event_log"));
    gTextTable.xFree();
    const uint8_t* px = platform::display().pixels();
    int ink = 0;
    for (int y = p.nY; y < p.nY + p.nLineHeight; ++y) {
        for (int x = p.nX + 16; x < p.nX + p.nWidth - 4; ++x)
            ink += px[y * platform::display().pitch() + x] != p.nBackColour;
        for (int x = p.nX + p.nWidth - 4; x < p.nX + p.nWidth + 8; ++x)
            EXPECT_EQ(px[y * platform::display().pitch() + x], p.nBackColour) << x << "," << y;
    }
    EXPECT_GT(ink, 20) << "the line is drawn";
}

TEST_P(WindowLook, EveryWindowOverTheMapShowsNoTransparentColourAndFitsItsTexts) {
    g.nCurSide = 0;
    mainScreenOpen(1);
    const std::vector<int32_t> ids = templates(xk_CHUNK_DIALOGS);
    ASSERT_GE(ids.size(), 40u);
    for (int32_t id : ids) {
        SCOPED_TRACE("dialog " + std::to_string(id));
        if (!xDialogTemplateExists(id)) continue;
        ASSERT_EQ(
            gDialogStack.xOpenDialog(id, nullptr, nullptr, nullptr, nullptr, nullptr, -1, -1, -1, false), 0);
        const xcDialogStack::SaveRec& area = gDialogStack.aSave[gDialogStack.nCount - 1];
        EXPECT_GE(area.x, 0);
        EXPECT_GE(area.y, 0);
        EXPECT_LE(area.x + area.w, gScreenWidth);
        EXPECT_LE(area.y + area.h, gScreenHeight);
        EXPECT_EQ(overflowingTexts(area.w, area.h), std::vector<std::string>{});
        expectNoKeyColourInAnyState();
        save(shotName("dialog" + std::to_string(id)));
        gDialogStack.xCloseDialog();
    }
}

TEST_P(WindowLook, EveryMainScreenShowsNoTransparentColourAndFitsItsTexts) {
    const std::vector<int32_t> ids = templates(xk_CHUNK_MAINSCREENS);
    ASSERT_GE(ids.size(), 3u);
    for (int32_t id : ids) {
        SCOPED_TRACE("main screen " + std::to_string(id));
        if (gDialogStack.xOpenMainScreen(id, nullptr, nullptr, nullptr, nullptr, nullptr, -1) != 0) continue;
        EXPECT_EQ(overflowingTexts(gScreenWidth, gScreenHeight), std::vector<std::string>{});
        expectNoKeyColourInAnyState();
        save(shotName("screen" + std::to_string(id)));
        gDialogStack.xCloseMainScreen();
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, WindowLook,
                         testing::Values(ScreenSize{640, 480}, ScreenSize{800, 600}, ScreenSize{1024, 768}),
                         [](const testing::TestParamInfo<ScreenSize>& i) {
                             return std::to_string(i.param.w);
                         });

} // namespace
