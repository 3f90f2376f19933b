/*
 * Drives the program's shell in-process: start-up, message pump, idle work, mouse and key routing,
 * window icon and the wording of start-up errors. The fixture writes a tiny resource container
 * into a temporary folder and hands the application a start-up hook that opens one main screen,
 * whose handler logs events as text. Tests inject platform input, step the pump on a virtual
 * clock, then compare the log or the quit state. Much of the state is global, so it is reset
 * around each fixture test.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/application.h"
#include "engine/bitmap_list.h"
#include "engine/dialog_stack.h"
#include "engine/event.h"
#include "engine/input_dispatch.h"
#include "engine/pictures.h"
#include "engine/res_file.h"
#include "engine/res_records.h"
#include "engine/res_writer.h"
#include "engine/screen.h"
#include "engine/window_template.h"
#include "platform/clock.h"
#include "platform/display.h"
#include "platform/input.h"
#include "shell/init_errors.h"
#include "shell/input_script.h"
#include "shell/kelvarn_app.h"
#include "shell/key_table.h"
#include "shell/shell_state.h"
#include "tests/support/temp_folder.h"

namespace {

// One log for the whole process, since recordEvent is a free function; it outlives a test, so
// SetUp clears it.
std::vector<std::string>& seen() {
    static std::vector<std::string> v;
    return v;
}
int gInitResult = 0;

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

int16_t recordEvent(const xcEvent& ev) {
    // The fields are type, a, c and d, without b: a posted 'k' key reads "5 107 0 0", a left press
    // at 30,40 reads "19 1 30 40".
    seen().push_back(std::to_string(ev.nType) + " " + std::to_string(ev.a) + " " + std::to_string(ev.c) +
                     " " + std::to_string(ev.d));
    return ev.nType == xk_EV_KEY && ev.a == 27 ? 1 : 0;
}

// A game whose start-up opens a main screen (list 10, no controls) from a container in the folder.
int16_t testInitGame() {
    if (gInitResult) return static_cast<int16_t>(gInitResult);
    gResFile.xSetFileName("DATA\\DRV3.RES");
    // The container has to be open before the main screen, whose records come from it; a failure
    // becomes the start-up result.
    if (int16_t r = gVorn.xOpenDefault()) return r;
    return gDialogStack.xOpenMainScreen(1, recordEvent, nullptr, nullptr, nullptr, nullptr, -1);
}

class ShellTest : public ::testing::Test {
protected:
    TempGameFolder folder;
    xcGameHooks hooks;
    CKelvarnApp* app = nullptr;

    void SetUp() override {
        platform::setVirtualClock(true, 1000);
        seen().clear();
        gInitResult = 0;
        gAppActive = 1;
        gMouseFlags = 0;
        gHadPress = false;
        gVorn.xReset();
        xcResWriter w;
        // Record 0 stays blank because testInitGame opens main screen 1; the id it then reports is
        // this record's list id, 10.
        std::vector<xcTemplateRec> mains(2);
        mains[1].nListId = 10;
        mains[1].nWidth = 640;
        mains[1].nHeight = 480;
        w.xAddTable(xk_CHUNK_MAINSCREENS, mains);
        w.xAddTable(xk_CHUNK_FONTS, std::vector<xcFontRec>(1));
        w.xAddTable(xk_CHUNK_BITMAPS, std::vector<xcBmapRecord>(1));
        w.xAddTable(xk_CHUNK_PICTURES, std::vector<xcPictureRecord>(1));
        w.xAddTable(xk_CHUNK_MEDIA, std::vector<xcMediaRec>(1));
        w.xAddControlList(10, xcControlListWriter());
        folder.makeFolders("DATA");
        ASSERT_TRUE(w.xSave(folder.host("DATA/DRV3.RES")));
        hooks.pfnInitGame = testInitGame;
    }
    void TearDown() override {
        if (app) {
            app->ExitInstance();
            delete app;
        }
        gDialogStack.xCloseMainScreen();
        gEventRing.xClear();
        gInput = xcInput{};
        gVorn.xReset();
        gEngineModules = xDefaultEngineModules();
        platform::setVirtualClock(false);
        gAppActive = 1;
    }
    void start() {
        app = new CKelvarnApp(hooks);
        app->InitApplication();
        ASSERT_TRUE(app->InitInstance());
    }
    // Handles every waiting message and the view's ticks due within `ms`, with an idle pass each ms.
    void run(uint32_t ms) {
        // Each pass is one virtual millisecond: drain the messages, idle once, move the clock. So
        // run(300) gives at most 300 idle passes, fewer after a quit.
        for (uint32_t i = 0; i < ms && !gVorn.xQuitRequested(); ++i) {
            while (app->xPumpMessage()) {
            }
            app->OnIdle();
            platform::advanceVirtualClock(1);
        }
    }
    static void inject(platform::InputKind kind, int32_t x = 0, int32_t y = 0, uint32_t code = 0) {
        platform::InputEvent ev;
        ev.kind = kind;
        ev.x = x;
        ev.y = y;
        ev.code = code;
        platform::input().inject(ev);
    }
};

TEST_F(ShellTest, TheFirstTickStartsTheGameAndAClickNoControlTookBecomesNineteen) {
    start();
    inject(platform::InputKind::LButtonDown, 5, 5);
    // One pass is too short for the view's first tick, so the game has not started and this press
    // is dropped; the 120 ms that follow bring the start-up.
    run(1);
    EXPECT_TRUE(seen().empty()) << "before the start-up nothing is routed";
    run(120);
    ASSERT_EQ(gDialogStack.xGetCurrentId(), 10u);
    inject(platform::InputKind::LButtonDown, 30, 40);
    inject(platform::InputKind::LButtonUp, 31, 41);
    inject(platform::InputKind::RButtonDown, 50, 60);
    inject(platform::InputKind::RButtonUp, 50, 60);
    run(5);
    std::vector<std::string> clicks;
    // The log may hold other events, so only 19 (left button) and 20 (right button) are kept; next
    // comes 1 for a press or 0 for a release, then x and y.
    for (auto& s : seen())
        if (s.rfind("19 ", 0) == 0 || s.rfind("20 ", 0) == 0) clicks.push_back(s);
    EXPECT_EQ(clicks, (std::vector<std::string>{"19 1 30 40", "19 0 31 41", "20 1 50 60", "20 0 50 60"}));
    inject(platform::InputKind::Char, 0, 0, 27);
    run(5);
    EXPECT_TRUE(gVorn.xQuitRequested()) << "a nonzero answer of the top window ends the loop";
}

// The program's icon is the game folder's picture of its number; a file that is no picture sets none.
TEST_F(ShellTest, TheWindowIconIsTheGameFoldersPicture) {
    start();
    const std::string built = readFile(std::string(DV3_GAME_DIR) + "/ART/ICON148.BMP");
    ASSERT_FALSE(built.empty()) << "the data compiler draws the icon";
    folder.write("ART/ICON148.BMP", built);
    folder.write("ART/ICON7.BMP", "not a picture");
    const std::string before = platform::display().iconPath();
    gVorn.xSetIcon(7, 1);
    EXPECT_EQ(platform::display().iconPath(), before);
    gVorn.xSetIcon(148, 1);
    EXPECT_EQ(platform::display().iconPath(), folder.host("ART/ICON148.BMP"));
}

TEST_F(ShellTest, AFailedStartUpQuitsWithItsResult) {
    gInitResult = 7;
    start();
    run(150);
    EXPECT_TRUE(gVorn.xQuitRequested());
    EXPECT_EQ(gVorn.xExitCode(), 7);
}

TEST_F(ShellTest, APreInitialisationThatFailsEndsTheProgramBeforeAnyWindowWithANonzeroCode) {
    hooks.pfnPreInitGame = [] { return false; };
    // A local application, not the fixture's app, so TearDown does not call ExitInstance on one
    // whose InitInstance never ran.
    CKelvarnApp failing(hooks);
    failing.InitApplication();
    EXPECT_TRUE(gVorn.xQuitRequested());
    EXPECT_NE(gVorn.xExitCode(), 0) << "a failure is not reported as success";
    EXPECT_EQ(failing.pView, nullptr);
}

TEST_F(ShellTest, InTheBackgroundOnlyTheNetworkPollRuns) {
    start();
    run(120);
    // Static, so the lambdas below reach them without a capture and stay convertible to plain
    // function pointers; zeroed by hand since statics keep their values.
    static int polls = 0, media = 0;
    polls = media = 0;
    gVorn.pfnNetPoll = [] { ++polls; };
    gVorn.pfnMediaUpdate = [] { ++media; };
    inject(platform::InputKind::Deactivate);
    run(1);
    ASSERT_EQ(gAppActive, 0);
    xcEvent ev;
    ev.xSet(xk_EV_KEY, 'k', 0, 0, 0, 0, 0);
    ev.xPost();
    polls = media = 0;
    seen().clear();
    run(300);
    EXPECT_GT(polls, 250);
    EXPECT_EQ(media, 0);
    EXPECT_TRUE(seen().empty()) << "no event dispatch and no timer tick";
    // The key is held, not lost: it stays in the ring and is the first event dispatched once the
    // window is active again.
    EXPECT_EQ(gEventRing.xQueued(), 1);
    inject(platform::InputKind::Activate);
    run(150);
    EXPECT_EQ(gAppActive, 1);
    EXPECT_GT(media, 100);
    ASSERT_FALSE(seen().empty());
    EXPECT_EQ(seen().front(), "5 107 0 0");
}

// Two windows on one display: the one in the background takes no events, and its script's wait
// still runs out and ends the program.
TEST_F(ShellTest, InTheBackgroundAScriptWaitStillRunsOut) {
    start();
    run(120);
    // No window 4242 is opened here, so only the limit of 100 can end the wait, and the 300 ms run
    // outlasts it.
    folder.write("wait.script", "wait-window 4242 100\n");
    std::string error;
    ASSERT_TRUE(gInputScript.xLoad(folder.host("wait.script"), error)) << error;
    inject(platform::InputKind::Deactivate);
    run(1);
    ASSERT_EQ(gAppActive, 0);
    xcEvent ev;
    ev.xSet(xk_EV_KEY, 'k', 0, 0, 0, 0, 0);
    ev.xPost();
    run(300);
    EXPECT_TRUE(gVorn.xQuitRequested());
    EXPECT_EQ(gVorn.xExitCode(), kScriptFailed);
    EXPECT_FALSE(gInputScript.xActive());
    folder.write("wait.script", "");
    ASSERT_TRUE(gInputScript.xLoad(folder.host("wait.script"), error)); // nothing left for the next test
}

TEST_F(ShellTest, CloseAsksTheGameAndARefusalKeepsTheProgramRunning) {
    start();
    run(120);
    static bool answer = false;
    gVorn.pfnQuitConfirm = [] { return answer; };
    inject(platform::InputKind::Quit);
    run(2);
    EXPECT_FALSE(gVorn.xQuitRequested());
    answer = true;
    inject(platform::InputKind::Quit);
    run(2);
    EXPECT_TRUE(gVorn.xQuitRequested());
}

TEST_F(ShellTest, MouseRoutingOffersSlidersThenListsThenTheControls) {
    start();
    run(120);
    static std::vector<std::string> order;
    order.clear();
    gSliderRouter.pfnPress = [](int32_t, int32_t, bool, bool) { return order.push_back("slider"), false; };
    gListRouter.pfnPress = [](int32_t, int32_t, bool dbl, bool) {
        order.push_back(dbl ? "list double" : "list");
        return false;
    };
    inject(platform::InputKind::LButtonDown, 5, 5);
    run(1);
    // run(1) moved the clock by 1 ms, so this second press counts as a double click and arrives
    // with dbl set.
    inject(platform::InputKind::LButtonDown, 5, 5);
    run(1);
    EXPECT_EQ(order, (std::vector<std::string>{"slider", "list", "slider", "list double"}));
    gListRouter.pfnPress = [](int32_t, int32_t, bool, bool) { return true; };
    seen().clear();
    inject(platform::InputKind::LButtonDown, 5, 5);
    run(2);
    for (auto& s : seen()) EXPECT_NE(s.rfind("19 ", 0), 0u) << "taken by the list router";
    // The routers are global and TearDown leaves them alone; without this the next test would
    // still call these lambdas.
    gSliderRouter = xcMouseRouter{};
    gListRouter = xcMouseRouter{};
}

TEST(DoubleClick, ASecondPressWithinOneTo399MsCounts) {
    struct Case {
        uint32_t gap;
        bool dbl;
    } cases[] = {{399, true}, {1, true}, {400, false}, {0, false}, {1000, false}};
    for (const Case& c : cases) {
        // Forgetting the last press makes 5000 a first press in each case; otherwise the previous
        // case's time would count.
        gHadPress = false;
        EXPECT_FALSE(CKelvarnView::xIsDoubleClick(5000)) << "the first press";
        EXPECT_EQ(CKelvarnView::xIsDoubleClick(5000 + c.gap), c.dbl) << c.gap;
    }
    gHadPress = false;
    // In unsigned arithmetic 0x10 - 0xFFFFFF00 is 0x110, a gap of 272 ms, so the pair still
    // counts.
    CKelvarnView::xIsDoubleClick(0xFFFFFF00u);
    EXPECT_TRUE(CKelvarnView::xIsDoubleClick(0x00000010u)) << "across the clock's wrap";
}

TEST(KeyTable, SpecialKeysMapToEngineCodes) {
    namespace vk = platform::vk;
    struct Case {
        uint32_t key;
        int32_t code;
    } cases[] = {{vk::Up, 0x80},    {vk::Down, 0x81},    {vk::Left, 0x82},   {vk::Right, 0x83},
                 {vk::Prior, 0x84}, {vk::Next, 0x85},    {vk::Insert, 0x86}, {vk::Delete, 0x87},
                 {vk::Home, 0x88},  {vk::End, 0x89},     {vk::F1, 0x8A},     {vk::F1 + 8, 0x92},
                 {vk::F10, 0},      {vk::F10 + 1, 0x93}, {vk::F12, 0x94},    {'A', 0},
                 {vk::Return, 0},   {vk::Escape, 0}};
    // The codes run on without a hole where F10 is left out: F1 + 8 gives 0x92, F10 gives 0, F10 +
    // 1 gives 0x93. Letters, Return and Escape give 0 too.
    for (const Case& c : cases) EXPECT_EQ(xEngineKeyCode(c.key), c.code) << c.key;
}

TEST(InitErrors, OnlyTheFirstTwoPlaceholdersAreFilled) {
    EXPECT_EQ(xFillInitErrorFormat("%s: %s", "Cap", "Text"), "Cap: Text");
    // %d and the lone percent are copied as they are, the second %s takes B, and the third %s and
    // %n stay in the text.
    EXPECT_EQ(xFillInitErrorFormat("%s 100% %d %s %s %n", "A", "B"), "A 100% %d B %s %n");
    EXPECT_EQ(xFillInitErrorFormat("no placeholder %", "A", "B"), "no placeholder %");
}

TEST(InitErrors, WordedFromTheFileWithFallbacksForWhatIsMissing) {
    TempGameFolder folder;
    xcInitError none = xWordInitError(7);
    EXPECT_FALSE(none.sCaption.empty());
    EXPECT_NE(none.sMessage.find('7'), std::string::npos) << "built-in wording names the step";

    folder.write("data/initerrs.txt", "Caption\r\n%s says: %s %s\r\nfirst\r\n100% broken %d\r\n");
    xcInitError two = xWordInitError(2);
    EXPECT_EQ(two.sCaption, "Caption");
    // The inserted text is not searched again, so its %d survives, and the format's third %s stays
    // unfilled.
    EXPECT_EQ(two.sMessage, "Caption says: 100% broken %d %s");
    xcInitError missing = xWordInitError(9);
    EXPECT_EQ(missing.sMessage.rfind("Caption says: ", 0), 0u);
    EXPECT_NE(missing.sMessage.find('9'), std::string::npos) << "a missing line falls back";
}

} // namespace
