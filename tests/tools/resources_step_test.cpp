/*
 * Runs the resource build step on source folders laid out in a temporary game folder, then reads
 * back the container it writes, DATA\DRV3.RES. The fixture makes the folder's root the step's
 * output; each test sets ctx.source before it calls buildResources. Results are read in two ways:
 * by opening a main screen and a dialog through the engine's own resource file, and by fetching
 * single records by id. The last test feeds the step faulty window sources and expects it to
 * return false.
 */
#include "tests/engine/window_fixture.h"
#include "tools/data/data_step.h"

#include <filesystem>

namespace dv3data {
bool buildResources(const DataContext& ctx);
}

namespace {

class ResourcesStepTest : public WindowTest {
protected:
    dv3data::DataContext ctx;
    void SetUp() override {
        WindowTest::SetUp();
        ctx.out = folder.root();
    }
    // A data folder of its own with one window file and the start-up texts of the repository.
    void ownSource(const std::string& window) {
        ctx.source = folder.host("src");
        folder.write("src/windows/w.txt", window);
        folder.write("src/resources/tables.txt", "[bitmap 3]\nname = SHEET\ntransparent = yes\n");
        std::filesystem::copy_file(std::string(DV3_SOURCE_DIR) + "/data/initerrs.txt",
                                   folder.host("src/initerrs.txt"));
    }
};

TEST_F(ResourcesStepTest, TheCompiledWindowsOpenByTemplateIdWithTheirControls) {
    // The game's own windows and tables, with a plain main screen to open the dialogs over.
    const std::filesystem::path data = std::string(DV3_SOURCE_DIR) + "/data";
    ctx.source = folder.host("src");
    // The recursive copies below create src/windows and src/resources but not their parent, so src
    // has to exist first.
    std::filesystem::create_directories(ctx.source);
    for (const char* part : {"windows", "resources"})
        std::filesystem::copy(data / part, ctx.source / part, std::filesystem::copy_options::recursive);
    std::filesystem::copy_file(data / "initerrs.txt", ctx.source / "initerrs.txt");
    // A main screen added beside the copied windows; its template id 250 is the one openMain asks
    // for below.
    folder.write("src/windows/plain.txt", "[main 250]\nlist = 250\nwidth = 640\nheight = 480\n");
    ASSERT_TRUE(dv3data::buildResources(ctx));
    gResFile.xSetFileName("DATA\\DRV3.RES");
    ASSERT_EQ(gResFile.xOpen(), 0);

    ASSERT_EQ(openMain<1>(250), 0);
    EXPECT_EQ(gDialogStack.main.nWidth, 640);
    ASSERT_EQ(openDialog<2>(240), 0) << "the engine check dialog";
    std::vector<int32_t> types;
    // The controls are gathered in the order the dialog holds them, so the comparison checks order
    // as well as kinds.
    gDialogStack.xGetControls()->xForEach([&](xcControl* c) { types.push_back(c->nType); });
    EXPECT_EQ(types, (std::vector<int32_t>{1, 3, 5, 4, 4, 6})) << "the placeholder makes nothing";
    TestControl* ok = control(1);
    EXPECT_EQ(ok->nHotkey, 'o');
    EXPECT_EQ(ok->bDefault, 1u);
    EXPECT_EQ(ok->x2, 49);
    EXPECT_EQ(control(5)->nGroup, 1);
    EXPECT_EQ(gDialogStack.aDialogs[0].x, 220) << "centred";

    std::string errs = folder.read("DATA/initerrs.txt");
    // A search from the end limited to position 0 is a prefix test; the two lines are expected
    // with CRLF ends.
    EXPECT_EQ(errs.rfind("Dravans 3\r\n%s could not start. %s\r\n", 0), 0u);
}

TEST_F(ResourcesStepTest, TablesAreIndexedById) {
    ownSource("[main 2]\nwidth = 640\nheight = 480\n");
    ASSERT_TRUE(dv3data::buildResources(ctx));
    xcResFile res;
    res.xSetFileName("DATA\\DRV3.RES");
    ASSERT_EQ(res.xOpen(), 0);
    // The source's one bitmap has id 3, so a lookup by position would not find it at 3.
    xcBmapRecord b{};
    ASSERT_TRUE(res.xReadRecord(xk_CHUNK_BITMAPS, 0, 3, &b, sizeof b));
    EXPECT_STREQ(b.szName, "SHEET");
    EXPECT_EQ(b.nId, 3);
    EXPECT_EQ(b.nTransparent, 1);
    xcTemplateRec t{};
    EXPECT_TRUE(res.xReadRecord(xk_CHUNK_MAINSCREENS, 0, 2, &t, sizeof t));
    EXPECT_EQ(t.nWidth, 640);
}

TEST_F(ResourcesStepTest, MistakesInAWindowSourceStopTheStep) {
    // In order: a misspelt key, a text button without a label in a window without a list, an
    // unknown control kind, an unknown window kind, and an overlong label.
    const char* bad[] = {
        "[main 1]\nwidth = 640\nheight = 480\nlist = 3\n[bitmap_button 1]\nx = 1\ny = 2\nwidth = 3\nheigth = "
        "4\n",
        "[main 1]\nwidth = 640\nheight = 480\n[text_button 1]\nx = 1\ny = 1\nwidth = 5\nheight = 5\n",
        "[main 1]\nwidth = 640\nheight = 480\nlist = 3\n[slider 1]\n",
        "[window 1]\nwidth = 640\n",
        "[dialog 1]\nwidth = 10\nheight = 10\nlist = 3\n[check_box 2]\nx = 1\ny = 1\nwidth = 5\nheight = 5\n"
        "label = A label far too long\n",
    };
    for (const char* source : bad) {
        ownSource(source);
        EXPECT_FALSE(dv3data::buildResources(ctx)) << source;
        // The next ownSource copies initerrs.txt again, and copy_file throws when its target
        // already exists.
        std::filesystem::remove_all(folder.host("src"));
    }
}

} // namespace
