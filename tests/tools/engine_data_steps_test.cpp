// The fonts, the text table and the controls' art as dv3-data builds them, read back by the engine.
#include <filesystem>

#include "engine/bitmap_list.h"
#include "engine/edit_field.h"
#include "engine/font.h"
#include "engine/label.h"
#include "engine/list_control.h"
#include "engine/pictures.h"
#include "engine/slider.h"
#include "engine/text_table.h"
#include "tests/engine/controls_fixture.h"
#include "tools/data/engine_steps.h"

namespace dv3data {
// Runs single steps of the data compiler into a test folder and reads the results back through the
// engine's own loaders. The context ctx carries the source and output folders from step to step;
// it starts with the repository's data/, and ownSource() swaps that for a small folder to try good
// and bad input. A test builds first, then opens the resource file, then initialises the lists or
// windows that use it. The managers are global, so they are emptied around the tests.
bool buildPalette(const DataContext& ctx);
bool buildResources(const DataContext& ctx);
} // namespace dv3data

namespace {

class EngineDataStepsTest : public ControlsTest {
protected:
    dv3data::DataContext ctx;
    void SetUp() override {
        ControlsTest::SetUp();
        ctx.source = std::filesystem::path(DV3_SOURCE_DIR) / "data";
        ctx.out = folder.root();
    }
    void TearDown() override {
        // The picture list and the face map outlive the fixture, so they are emptied before the
        // base class takes down the rest.
        gPictureList.xClear();
        platform::clearFaceMap();
        ControlsTest::TearDown();
    }
    // A data folder of its own holding one file.
    void ownSource(const std::string& file, const std::string& text) {
        // Only the source moves; the output folder stays. Writing the same file name again
        // replaces the earlier text, so each case is judged alone.
        ctx.source = folder.host("src");
        folder.write("src/" + file, text);
    }
};

TEST_F(EngineDataStepsTest, TheFontTableLoadsFromTheBuiltGameFolder) {
    ASSERT_TRUE(dv3data::buildResources(ctx));
    ASSERT_TRUE(dv3data::buildFonts(ctx));
    gResFile.xSetFileName("DATA\\DRV3.RES");
    ASSERT_EQ(gResFile.xOpen(), 0);
    // Forgets fonts and faces loaded earlier, so that the lookups below depend on the built
    // folder.
    gFontManager.xReset();
    platform::clearFaceMap();
    ASSERT_EQ(gFontManager.xInit(), 0);
    for (int32_t id = 1; id <= 6; ++id) {
        // A negative result would mean that the font is not in the table.
        EXPECT_GE(gFontManager.xFind(id), 0) << id;
        EXPECT_GT(gFontManager.xTextWidth("Dravans", id), 0) << id;
    }
    EXPECT_TRUE(folder.exists("FONTS/FONTS-DEJAVU-CORE.TXT")) << "the licence travels with the fonts";
}

TEST_F(EngineDataStepsTest, TextsAreCheckedAgainstTheirArgumentsAndReadBack) {
    ASSERT_TRUE(dv3data::buildTexts(ctx));
    xcTextTable table;
    ASSERT_TRUE(table.xLoad());
    EXPECT_STREQ(table.xGetString(18, 1), "Turn %d of %d");
    // The ellipsis is the single byte 0x85, as in Windows-1252, not its three UTF-8 bytes.
    EXPECT_STREQ(table.xGetString(164, 0), "Loading the game\x85") << "written in the game's character set";

    // Each source is a whole text file. "args" names what the program passes for a group, "args 1"
    // for one variant; without it a text is not formatted and a lone % is allowed.
    const struct {
        std::string source;
        bool ok;
    } cases[] = {
        {"[group 3]\nargs = number\n0 = \"  %d men \"\n", true},
        {"[group 3]\nargs = number\n0 = %s men\n", false},  // a text where a number is passed
        {"[group 3]\n0 = 100% plain\n", true},              // never formatted
        {"[group 3]\nargs = none\n0 = 100% sure\n", false}, // formatted: a lone %
        {"[group 3]\nargs = number\nargs 1 = text\n0 = %d\n1 = %s\n", true},
        {"[group 3]\n0 = first\n2 = third\n", false}, // variant 1 missing
        {"[group 3]\nargs = colour\n0 = x\n", false},
        {"[group 3]\n0 = \xE2\x86\x92 arrow\n", false}, // not in the game's character set
        {"[group 3]\n0 = " + std::string(80, 'x') + "\n", false},
    };
    for (const auto& c : cases) {
        ownSource("texts/t.txt", c.source);
        EXPECT_EQ(dv3data::buildTexts(ctx), c.ok) << c.source;
    }
}

TEST_F(EngineDataStepsTest, WindowSourcesDescribeEveryKindOfControl) {
    // Every section is headed by a kind of control and its number, the number by which ctl() finds
    // it below.
    ownSource("windows/w.txt", R"([main 1]
list = 3
width = 640
height = 480

[edit_field 1]
x = 10
y = 10
width = 100
height = 20
max_length = 15
masked = yes

[horizontal_slider 2]
x = 10
y = 40
width = 200
height = 16
min = 0
max = 20
plus_normal = 900
arrow_keys = yes

[text_list 3]
x = 10
y = 70
width = 200
height = 62
scroll_bar = 2
rows = 5
row_height = 12
font = 1

[label 4]
x = 300
y = 10
font = 1
style = 3
text = Treasury

[dynamic_label 5]
x = 300
y = 30
align = 2

[line 6]
x1 = 0
y1 = 200
x2 = 100
y2 = 200
colour = 15

[text_box 7]
x = 300
y = 60
width = 200
height = 100
font = 1
)");
    // ctx.source no longer points at data/, so the other inputs of the step have to be supplied
    // beside the window file.
    std::filesystem::copy_file(std::filesystem::path(DV3_SOURCE_DIR) / "data/initerrs.txt",
                               folder.host("src/initerrs.txt"),
                               std::filesystem::copy_options::overwrite_existing);
    // Writing an empty file is enough to make the resources folder exist.
    folder.write("src/resources/none.txt", "");
    ASSERT_TRUE(dv3data::buildResources(ctx));
    gResFile.xSetFileName("DATA\\DRV3.RES");
    ASSERT_EQ(gResFile.xOpen(), 0);
    ASSERT_EQ(openMain<0>(1), 0);
    std::vector<int32_t> types;
    gDialogStack.xGetControls()->xForEach([&](xcControl* c) { types.push_back(c->nType); });
    // One type for each section after [main 1], in the order of the source: the edit field is 6,
    // the slider 11, the text box at the end 20.
    EXPECT_EQ(types, (std::vector<int32_t>{6, 11, 13, 18, 19, 7, 20}));
    EXPECT_TRUE(ctl<xcEditField>(1)->bMasked);
    // The source does not mention this field, so it stays off.
    EXPECT_FALSE(ctl<xcEditField>(1)->bNumeric);
    EXPECT_EQ(ctl<xcSlider>(2)->aPictures[xcSlider::kPlusNormal], 900);
    // "scroll_bar = 2" is only a number in the source; opening the window turns it into a pointer
    // to control 2.
    EXPECT_EQ(ctl<xcTextList>(3)->pSlider, ctl<xcSlider>(2)) << "linked with its scroll bar";
    EXPECT_STREQ(ctl<xcLabel>(4)->szText, "Treasury");
    EXPECT_EQ(ctl<xcLabel>(4)->nStyle, xk_STYLE_EMBOSSED);
    EXPECT_EQ(ctl<xcDynLabel>(5)->nAlign, 2);

    // Overwrites the earlier window file. A label has no "spin", and an unknown field must fail
    // the step rather than be ignored.
    ownSource("windows/w.txt",
              "[main 1]\nlist = 3\nwidth = 640\nheight = 480\n[label 4]\nx = 1\ny = 1\nspin = 3\n");
    EXPECT_FALSE(dv3data::buildResources(ctx)) << "a misspelt field is reported";
}

TEST_F(EngineDataStepsTest, ControlArtHoldsTheFramesItsRecordsName) {
    ASSERT_TRUE(dv3data::buildPalette(ctx));
    ASSERT_TRUE(dv3data::buildResources(ctx));
    ASSERT_TRUE(dv3data::buildControlArt(ctx));
    gResFile.xSetFileName("DATA\\DRV3.RES");
    ASSERT_EQ(gResFile.xOpen(), 0);
    ASSERT_EQ(gBmapList.xInit(), 0);
    ASSERT_EQ(gPictureList.xInit(), 0);
    // Heights are written as frames times frame height: bitmap 900 has 5 frames of 24 rows, 120 in
    // all.
    const struct {
        int32_t id, width, height;
    } strips[] = {{900, 100, 5 * 24}, {901, 16, 8 * 16}, {902, 16, 8 * 16}, {903, 96, 52}};
    for (const auto& s : strips) {
        xcBmap* bm = gBmapList.xFind(s.id);
        ASSERT_TRUE(bm) << s.id;
        ASSERT_EQ(bm->xLoad(), 0) << s.id;
        EXPECT_EQ(bm->nWidth, s.width) << s.id;
        EXPECT_EQ(bm->nHeight, s.height) << s.id;
    }
    for (int32_t id = 900; id <= 913; ++id) {
        const xcPicture* p = gPictureList.xFind(id);
        ASSERT_TRUE(p) << id;
        // Pictures and bitmaps are numbered separately, so the picture's own record says which
        // bitmap it is cut from.
        xcBmap* bm = gBmapList.xFind(p->nBitmap);
        ASSERT_TRUE(bm) << id;
        // A frame may end exactly at the edge: 24 rows starting at row 96 end at 120, which just
        // fits a strip of that height.
        EXPECT_LE(p->nSourceX + p->nWidth, bm->nWidth) << id;
        EXPECT_LE(p->nSourceY + p->nHeight, bm->nHeight) << id;
    }
}

} // namespace
