/*
 * Drives start-up, quitting, the modal loop, path prefixes and the parsing of screen.ini through
 * global state, mainly gVorn and gEngineModules. The fixture swaps fakes into gEngineModules, and
 * each fake adds its step number to one shared log, so a test can compare the order of a start and
 * see where it stopped. Two tests put a single default module back among the fakes to check what a
 * real failure reports. Because the state is global, it is reset before and after each fixture
 * test. The ScreenIni tests use no fixture and check out parameters, a return value or the gScreen
 * globals.
 */
#include "engine/application.h"

#include <filesystem>

#include "platform/file_system.h"

#include "tests/engine/window_fixture.h"

namespace {

std::vector<int>& steps() {
    // The fakes are lambdas without captures, so they reach the log through this function instead
    // of holding a reference to it.
    static std::vector<int> v;
    return v;
}
int gFailAt = 0;

// Fakes of every module behind the start-up steps: each logs its step and fails when told.
xcEngineModules fakeModules() {
    xcEngineModules m{};
    // The comma operator logs the step first and then yields the result, so a failing step is
    // still the last entry in the log. Step 2 has no fake, as it stands for a missing host.
    m.pfnCreateMutex = [] { return steps().push_back(1), gFailAt != 1; };
    m.pfnHasDeviceContext = [] { return steps().push_back(3), gFailAt != 3; };
    m.pfnAttachScreen = [] { return steps().push_back(4), gFailAt != 4; };
    // This fake fails with 19, yet xOpen is expected to answer 5: callers get the number of the
    // step, not the module's own code.
    m.pfnLoadPalette = [](const char*) -> int16_t { return steps().push_back(5), gFailAt == 5 ? 19 : 0; };
    // The negative number marks the other branch of step 5, taken when no palette file is given.
    m.pfnBlackOutPalette = [] { steps().push_back(-5); };
    m.pfnStartTimer = [] { return steps().push_back(6), int16_t{0}; };
    m.pfnOpenResources = [] { return steps().push_back(7), int16_t(gFailAt == 7 ? 20 : 0); };
    m.pfnLoadFonts = [] { return steps().push_back(8), int16_t(gFailAt == 8 ? 26 : 0); };
    m.pfnLoadBitmaps = [] { return steps().push_back(9), int16_t(gFailAt == 9 ? 28 : 0); };
    m.pfnLoadMedia = [] { return steps().push_back(10), int16_t(gFailAt == 10 ? 30 : 0); };
    m.pfnLoadPictures = [] { return steps().push_back(11), int16_t(gFailAt == 11 ? 34 : 0); };
    return m;
}

class ApplicationTest : public ::testing::Test {
protected:
    xcHost host;
    void SetUp() override {
        gVorn.xReset();
        gEngineModules = fakeModules();
        steps().clear();
        gFailAt = 0;
    }
    // The path callback is cleared separately because the free function xGetPathPrefix uses it
    // too.
    void TearDown() override {
        gEngineModules = xDefaultEngineModules();
        gVorn.xReset();
        xSetPathCallback(nullptr);
    }
};

TEST_F(ApplicationTest, OpenRunsTheStepsInOrderAndAnswersTheOneThatFailed) {
    gVorn.xSetHost(&host);
    EXPECT_EQ(gVorn.xOpen(nullptr, "Title", 0, "DRV3.PAL", nullptr), 0);
    EXPECT_EQ(steps(), (std::vector<int>{1, 3, 4, 5, 6, 7, 8, 9, 10, 11}));
    steps().clear();
    EXPECT_EQ(gVorn.xOpenDefault(), 0);
    EXPECT_EQ(steps(), (std::vector<int>{1, 3, 4, -5, 6, 7, 8, 9, 10, 11})) << "no palette file: black out";
    EXPECT_STREQ(gVorn.szTitle, "VORN4 Application");

    // Step 6 is missing from this list because its fake answers 0 whatever gFailAt holds.
    for (int fail : {1, 3, 4, 5, 7, 8, 9, 10, 11}) {
        steps().clear();
        gFailAt = fail;
        EXPECT_EQ(gVorn.xOpen(nullptr, "T", 0, "DRV3.PAL", nullptr), fail);
        EXPECT_EQ(steps().back(), fail) << "nothing after the failed step runs";
    }
    // With gFailAt back at 0 no fake can fail, so the 2 can only come from the null host.
    gVorn.xSetHost(nullptr);
    gFailAt = 0;
    EXPECT_EQ(gVorn.xOpenDefault(), 2) << "no main window";
}

TEST_F(ApplicationTest, AMissingContainerStopsAtStepSevenWithTheRealReader) {
    TempGameFolder folder;
    gVorn.xSetHost(&host);
    // The default reader does not write to the log, so the last entry stays 6 even though step 7
    // was tried.
    gEngineModules.pfnOpenResources = xDefaultEngineModules().pfnOpenResources;
    gResFile.xSetFileName("DATA\\DRV3.RES");
    EXPECT_EQ(gVorn.xOpenDefault(), 7);
    EXPECT_EQ(steps().back(), 6) << "fonts, bitmaps, media and pictures are not loaded";
    EXPECT_EQ(gVorn.xGetStartMissing(), "DATA\\DRV3.RES (looked for in " + folder.root() + ")");
    // With no working folder set, paths start in the process's current folder, and that is named.
    const std::filesystem::path was = std::filesystem::current_path();
    std::filesystem::current_path(folder.root());
    platform::setWorkingFolder("");
    EXPECT_EQ(gVorn.xOpenDefault(), 7);
    EXPECT_EQ(gVorn.xGetStartMissing(),
              "DATA\\DRV3.RES (looked for in " + std::filesystem::current_path().string() + ")");
    platform::setWorkingFolder(folder.root());
    // The process folder is shared by the whole test program, so it must be restored before the
    // temporary folder goes out of scope.
    std::filesystem::current_path(was);
}

TEST_F(ApplicationTest, MissingFacesAreNamedAsTheFontsFolderNotTheContainer) {
    TempGameFolder folder;
    gVorn.xSetHost(&host);
    gEngineModules.pfnLoadFonts = xDefaultEngineModules().pfnLoadFonts;
    EXPECT_EQ(gVorn.xOpenDefault(), 8);
    EXPECT_EQ(gVorn.xGetStartMissing(), "FONTS\\FACES.TXT (looked for in " + folder.root() + ")");
    gVorn.xReset();
    EXPECT_EQ(gVorn.xGetStartMissing(), "") << "a reset forgets the last start";
}

TEST_F(ApplicationTest, TheBannerIsATerminatedString) {
    EXPECT_STREQ(gVorn.szBanner, "VORN 4.1");
}

TEST_F(ApplicationTest, QuitAsksTheCallbackOnlyWhenAskedAndIsNeverSwallowed) {
    static bool answer = false;
    gVorn.pfnQuitConfirm = [] { return answer; };
    EXPECT_FALSE(gVorn.xQuit(true));
    EXPECT_FALSE(gVorn.xQuitRequested());
    // The callback still answers false here, so this request succeeds only because passing false
    // skips it.
    EXPECT_TRUE(gVorn.xQuit(false));
    EXPECT_TRUE(gVorn.xQuitRequested());
    // Loops that meet the quit return, and it stays for the loop outside them.
    gVorn.xPumpOnce(true);
    EXPECT_EQ(gVorn.xRunModal(), 0);
    EXPECT_TRUE(gVorn.xQuitRequested());
}

TEST_F(ApplicationTest, AModalLoopEndsOnTheAnswerOfTheTopWindow) {
    static int pumped = 0;
    pumped = 0;
    // Three calls report a message; the fourth posts the 'y' key and reports none. The handler
    // below turns that key into -2, and this nonzero answer ends the loop.
    host.pfnPumpMessage = [] {
        if (pumped++ < 3) return true;
        xcEvent ev;
        ev.xSet(xk_EV_KEY, 'y', 0, -1, -1, -1, -1);
        ev.xPost();
        return false;
    };
    gVorn.xSetHost(&host);
    static int order = 0;
    order = 0;
    gVorn.pfnMediaUpdate = [] { order = order * 10 + 1; };
    gVorn.pfnNetPoll = [] { order = order * 10 + 2; };
    gDialogStack.main.onEvent = [](const xcEvent& ev) -> int16_t {
        return static_cast<int16_t>(ev.a == 'y' ? -2 : 0);
    };
    gDialogStack.bMainOpen = 1; // a window with no list (id 0) to receive the event
    EXPECT_EQ(gVorn.xRunModal(), -2);
    // Each tick appends two digits, so two ticks give 1212, and the remainder 12 shows the order
    // in the last one. The reverse order would give 21.
    EXPECT_EQ(order % 100, 12) << "the tick runs the media update, then the network poll";
    // The fixture does not touch the dialog stack, so the test undoes its own changes.
    gDialogStack.bMainOpen = 0;
    gDialogStack.main.onEvent = nullptr;
}

TEST_F(ApplicationTest, PathPrefixIsEmptyUntilTheGameInstallsItsCallback) {
    for (int kind : {-1, 0, 1, 21, 22}) EXPECT_EQ(gVorn.xGetPathPrefix(kind, "X.DAT"), "");
    gVorn.xSetPathPrefix([](int32_t kind, const char*) { return std::string(kind == 2 ? "ARMY\\" : ""); });
    EXPECT_EQ(gVorn.xGetPathPrefix(2, "A.ARM"), "ARMY\\");
    EXPECT_EQ(xGetPathPrefix(2, "A.ARM"), "ARMY\\") << "every file open sees it";
}

TEST(ScreenIni, AcceptsTheThreeModesAtEightBitsAndFallsBackOtherwise) {
    // Blanks, tabs and line ends all separate numbers, and text after the third is ignored. A bad
    // value rejects the whole mode: "800 600 16" gives 640 x 480, not 800 x 600.
    struct Case {
        const char* text;
        int16_t w, h, d;
    } cases[] = {
        {"800 600 8", 800, 600, 8},  {"1024\t768\r\n8\r\n", 1024, 768, 8}, {"640 480 8 extra", 640, 480, 8},
        {"800 600", 640, 480, 8},    {"800 600 16", 640, 480, 8},          {"1280 1024 8", 640, 480, 8},
        {"-800 600 8", 640, 480, 8}, {"99999999999 600 8", 640, 480, 8},   {"", 640, 480, 8},
        {nullptr, 640, 480, 8},
    };
    for (const Case& c : cases) {
        // Starting at 1 proves that the fallback writes all three values rather than leaving them
        // alone.
        int16_t w = 1, h = 1, d = 1;
        xParseScreenIni(c.text, w, h, d);
        EXPECT_EQ(w, c.w) << (c.text ? c.text : "(none)");
        EXPECT_EQ(h, c.h) << (c.text ? c.text : "(none)");
        EXPECT_EQ(d, c.d) << (c.text ? c.text : "(none)");
    }
}

TEST(ScreenIni, ALineWindowAfterTheModeKeepsAWindow) {
    // The word counts only when alone on a line after the mode. Case and surrounding blanks do not
    // matter.
    struct Case {
        const char* text;
        bool window;
    } cases[] = {
        {"800 600 8\nwindow\n", true}, {"1024 768 8\r\n  Window \r\n", true},
        {"640 480 8\n\nWINDOW", true}, {"window", false},
        {"800 600 8\nwindows", false}, {"800 600 8 window", false},
        {"800 600 8\n", false},        {nullptr, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(xScreenIniAsksWindow(c.text), c.window) << (c.text ? c.text : "(none)");
}

TEST(ScreenIni, ReadsTheFileOfTheWorkingFolder) {
    TempGameFolder folder;
    xReadScreenIni();
    EXPECT_EQ(gScreenWidth, 640);
    folder.write("screen.ini", "1024 768 8\r\n");
    xReadScreenIni();
    EXPECT_EQ(gScreenWidth, 1024);
    EXPECT_EQ(gScreenHeight, 768);
    EXPECT_EQ(gScreenWindowed, 0);
    folder.write("screen.ini", "800 600 8\r\nwindow\r\n");
    xReadScreenIni();
    EXPECT_EQ(gScreenWidth, 800);
    EXPECT_EQ(gScreenWindowed, 1);
    // A file without a usable mode must also clear the window flag that the previous read set to
    // 1.
    folder.write("screen.ini", std::string(100, '7'));
    xReadScreenIni();
    EXPECT_EQ(gScreenWidth, 640);
    EXPECT_EQ(gScreenWindowed, 0);
    gScreenHeight = 480;
}

} // namespace
