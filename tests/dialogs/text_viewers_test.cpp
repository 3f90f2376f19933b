// The text viewers, the tip, About Game and the scenario menu with About Scenario, in their own
// windows on the headless screen.
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "dialogs/about_game.h"
#include "dialogs/popup_menus.h"
#include "dialogs/scenario_info.h"
#include "dialogs/text_viewers.h"
#include "engine/bitmap.h"
#include "engine/control_base.h"
#include "engine/label.h"
#include "engine/palette.h"
#include "rules/start_of_turn.h"
#include "tests/dialogs/dialog_window_fixture.h"
#include "world/current_scenario.h"
#include "world/file_folders.h"
#include "world/game_state.h"
#include "world/scenario_header_records.h"

namespace {

// Ids of the control lists. xGetCurrentId reports the one on top, and after() takes the same id to
// pick the window in which a step runs.
constexpr uint32_t kBriefingList = 191, kTipList = 195, kMenuList = 188, kAboutList = 190;

// The pointer leads into the live label, so copy the text before an event that changes or closes
// the dialog. A missing label gives "(none)", which fails the comparison with a readable value.
const char* labelText(int32_t id) {
    auto* l = dynamic_cast<xcLabel*>(gDialogStack.xFindControl(id));
    return l ? l->szText : "(none)";
}
uint16_t labelColour(int32_t id) {
    auto* l = dynamic_cast<xcLabel*>(gDialogStack.xFindControl(id));
    return l ? l->nTextColour : 0;
}
// A control that is absent, or is no active control, also reads as not enabled.
bool enabled(int32_t id) {
    auto* c = dynamic_cast<xcActiveControl*>(gDialogStack.xFindControl(id));
    return c && c->nState != xk_STATE_DISABLED;
}
// Sent directly and not posted: by the time this returns, the dialog has turned its page, closed
// or run its callback.
void click(int32_t id) {
    xcEvent ev;
    ev.xSet(xk_EV_ACTIVATED, id, 0, -1, -1, -1, -1);
    gDialogStack.xSendEvent(ev);
}

// What the callbacks report, in the order they ran. The lambdas handed to the viewers capture
// nothing, so they need a global to write to.
std::vector<std::string> gCalls;

class TextViewers : public DialogWindowTest {
protected:
    // The scenario must be named and its folder made before a test writes files there, because the
    // viewers look up FILE_KIND_SCENARIO files in the current scenario's folder. The game record
    // is zeroed, so each test sets only the fields it checks.
    void SetUp() override {
        DialogWindowTest::SetUp();
        installFileFolders();
        std::strcpy(gScenario, "VALE");
        folder.makeFolders("SCENARIO/VALE");
        g = GameRec{};
        gCalls.clear();
    }
    // One test puts its own function in gIntroductionResume; the real one is put back here so that
    // the replacement does not outlast it.
    void TearDown() override {
        gIntroductionResume = startTurn;
        gScenario[0] = '\0';
        DialogWindowTest::TearDown();
    }
    void scenarioFile(const std::string& name, const std::string& text) const {
        folder.write("SCENARIO/VALE/" + name, text);
    }
    // Eighty lines, enough to run past one page whatever the exact count; the tests therefore
    // check only "Page n of" and never a fixed total.
    static std::string longText() {
        std::string t;
        for (int i = 0; i < 80; ++i) t += "A line of the story that fills the page. ~E~\r\n";
        return t;
    }
};

TEST_F(TextViewers, ThePagedViewerPagesAndItsButtonsFollowThePage) {
    scenarioFile("ONE.TXT", "A short note.");
    scenarioFile("LONG.TXT", longText());
    ASSERT_TRUE(textViewerOpen("Note", "ONE.TXT", FILE_KIND_SCENARIO));
    EXPECT_STREQ(labelText(1), "Note");
    EXPECT_STREQ(labelText(2), "Page 1 of 1");
    // Control 5 goes back, 6 goes on and 4 closes. With a single page neither direction is open.
    EXPECT_FALSE(enabled(5));
    EXPECT_FALSE(enabled(6));
    click(4);
    EXPECT_EQ(gDialogStack.nCount, 0);

    ASSERT_TRUE(textViewerOpen("Story", "LONG.TXT", FILE_KIND_SCENARIO, [] {
        // The callback notes the depth of the dialog stack at the moment it runs, which shows
        // whether the window was already gone.
        gCalls.push_back(gDialogStack.nCount == 0 ? "closed after the window"
                                                  : "closed with the window open");
    }));
    // Kept as a copy, since the label itself changes when the page is turned; after going back the
    // text must match it again, page count included.
    const std::string first = labelText(2);
    ASSERT_NE(first, "Page 1 of 1") << "the long text takes more than a page";
    EXPECT_FALSE(enabled(5));
    EXPECT_TRUE(enabled(6));
    click(6);
    EXPECT_EQ(std::string(labelText(2)).rfind("Page 2 of ", 0), 0u) << labelText(2);
    EXPECT_TRUE(enabled(5));
    click(5);
    EXPECT_EQ(labelText(2), first);
    click(4);
    EXPECT_EQ(gCalls, std::vector<std::string>{"closed after the window"});
}

TEST_F(TextViewers, AMissingFileShowsAnEmptyViewerWithNoPages) {
    // Opening succeeds even though there is no such file. The viewer then has zero pages, the
    // label reads "Page 1 of 0", and both page buttons stay off.
    ASSERT_TRUE(textViewerOpen("Gone", "NONE.TXT", FILE_KIND_SCENARIO));
    EXPECT_STREQ(labelText(2), "Page 1 of 0");
    EXPECT_FALSE(enabled(5));
    EXPECT_FALSE(enabled(6));
}

TEST_F(TextViewers, TheIllustratedViewerNamesAPictureForEveryPage) {
    // The name loses its ending from the last dot on and gains the page number counted from zero:
    // a.b.txt on page 0 gives a.b0, and PLAIN, which has no dot, gives PLAIN2 on page 2.
    const struct {
        const char* file;
        int32_t page;
        const char* picture;
    } cases[] = {{"B3.txt", 0, "B30"}, {"B3.txt", 1, "B31"}, {"PLAIN", 2, "PLAIN2"}, {"a.b.txt", 0, "a.b0"}};
    for (const auto& c : cases) EXPECT_EQ(briefingPictureName(c.file, c.page), c.picture) << c.file;

    // Page 1's picture is a plain field of colour 120, page 2's of 40, each drawn in its frame.
    for (const auto& [name, colour] : {std::pair{"B30.BMP", 120}, {"B31.BMP", 40}}) {
        xcBmap picture;
        ASSERT_EQ(picture.xCreate(128, 160), 0);
        ASSERT_EQ(picture.xLoad(), 0);
        int32_t pitch = 0, flag = 0;
        uint8_t* p = picture.xLock(&pitch, &flag, nullptr);
        ASSERT_NE(p, nullptr);
        // Each row is addressed through the pitch, because rows in the locked bitmap may lie
        // further apart than the 128 bytes that are filled.
        for (int y = 0; y < 160; ++y) std::memset(p + static_cast<ptrdiff_t>(y) * pitch, colour, 128);
        picture.xUnlock();
        ASSERT_TRUE(picture.xSaveBmp(folder.host(std::string("SCENARIO/VALE/") + name).c_str(), nullptr));
    }
    scenarioFile("B3.TXT", longText());
    gPalette.xLoad("DRV3.PAL");
    ASSERT_TRUE(briefingViewerOpen("Scenario 1", "B3.TXT", FILE_KIND_SCENARIO));
    EXPECT_EQ(gDialogStack.xGetCurrentId(), kBriefingList);
    EXPECT_EQ(std::string(labelText(5)).rfind("Page 1 of ", 0), 0u);
    // Samples the middle of the picture: 64 and 80 are half of its 128 by 160, and the other
    // numbers lead from the dialog's origin to the picture's corner.
    const int px = gDialogStack.nOriginX + 20 + 7 + 64, py = gDialogStack.nOriginY + 52 + 4 + 80;
    EXPECT_EQ(pixel(px, py), 120);
    if (const char* dir = std::getenv("DV3_DIALOG_SCREENSHOTS"); dir && *dir)
        platform::display().saveScreenshot(std::string(dir) + "/briefing_viewer.bmp");
    // The buttons differ from the paged viewer's: here 4 goes to the next page and 2 closes.
    click(4);
    EXPECT_EQ(std::string(labelText(5)).rfind("Page 2 of ", 0), 0u);
    EXPECT_EQ(pixel(px, py), 40) << "the next page's picture";
    click(2);
    EXPECT_EQ(gDialogStack.nCount, 0);
}

TEST_F(TextViewers, ATipsCallbackRunsOnceTheTipIsGoneAndBeforeItReturns) {
    scenarioFile("T_MOVE.TXT", "Moving.");
    std::string title;
    // The step has to be registered first, since tipWindowOpen does not return until the tip is
    // closed. The title is copied while the label still exists.
    after(kTipList, [&] {
        title = labelText(1);
        post(xk_EV_TIMER, 0); // no time-out closes a tip
        post(xk_EV_ACTIVATED, 2);
    });
    const int16_t r = tipWindowOpen("Movement", "T_MOVE.TXT", FILE_KIND_SCENARIO, [] {
        gCalls.push_back(gDialogStack.nCount == 0 ? "callback, tip gone" : "callback, tip open");
    });
    // Added only after the call is back, so the order of the two entries in gCalls proves that the
    // callback ran first.
    gCalls.push_back("returned " + std::to_string(r));
    EXPECT_EQ(title, "Movement");
    EXPECT_EQ(gCalls, (std::vector<std::string>{"callback, tip gone", "returned -2"}));
}

TEST_F(TextViewers, AboutGameShowsTheVersionAndThePlayerOfASinglePlayerGame) {
    aboutGameOpen();
    ASSERT_EQ(gDialogStack.nCount, 1);
    EXPECT_STREQ(labelText(2), "Version 1.02d");
    EXPECT_STREQ(labelText(11), "Player 1 of 1");
    // The figures depend on the machine, so only the wording between them is checked.
    EXPECT_NE(std::string(labelText(8)).find(" MB of "), std::string::npos) << labelText(8);
    click(1);
    EXPECT_EQ(gDialogStack.nCount, 0);
}

TEST_F(TextViewers, MemoryFiguresAboveFourGigabytesKeepTheirSize) {
    constexpr uint64_t kGiB = 1ull << 30;
    // Sizes are in bytes and results in whole megabytes, rounded down: the 1048575 odd bytes of
    // the second case are one short of a megabyte and vanish, leaving 2048 used of 3072. When more
    // is available than the total, as in the third, used stops at 0 and does not go negative.
    const struct {
        uint64_t total, available;
        int32_t used, all;
    } cases[] = {{16 * kGiB, 5 * kGiB, 11 * 1024, 16 * 1024},
                 {3 * kGiB + 1048575, kGiB, 2048, 3072},
                 {kGiB, 2 * kGiB, 0, 1024}};
    for (const auto& c : cases) {
        const MemoryMegabytes m = memoryMegabytes(c.total, c.available);
        EXPECT_EQ(m.nUsed, c.used) << c.total;
        EXPECT_EQ(m.nTotal, c.all) << c.total;
    }
}

TEST_F(TextViewers, TheScenarioMenuOffersTheCampaignAndTheIntroductionOnlyWhereThereAreSome) {
    const struct {
        uint8_t campaign;
        bool intro;
    } cases[] = {{0, false}, {0, true}, {1, false}, {1, true}};
    for (const auto& c : cases) {
        g.bCampaign = c.campaign;
        // An earlier case may have left the file behind. Removing one that is not there does no
        // harm.
        std::filesystem::remove(folder.host("SCENARIO/VALE/INTRO.TXT"));
        if (c.intro) scenarioFile("INTRO.TXT", "Once upon a time.");
        EXPECT_EQ(hasIntroText(), c.intro);
        scenarioMenuOpen(100, 100);
        ASSERT_EQ(gDialogStack.xGetCurrentId(), kMenuList);
        EXPECT_STREQ(labelText(1), "About Scenario");
        EXPECT_TRUE(enabled(7));
        EXPECT_TRUE(enabled(10)) << "the item list is built";
        EXPECT_TRUE(enabled(8)) << "the army lists are built";
        // Controls 11 and 14 follow the campaign flag and 12 follows the introduction file, each
        // without regard to the other.
        EXPECT_EQ(enabled(11), c.campaign != 0);
        EXPECT_EQ(enabled(14), c.campaign != 0);
        EXPECT_EQ(enabled(12), c.intro);
        // The colours are compared with what popupMenuLabelColour gives, so a label must look as
        // available as its button is.
        EXPECT_EQ(labelColour(5), popupMenuLabelColour(false, c.campaign != 0));
        EXPECT_EQ(labelColour(6), popupMenuLabelColour(false, c.intro));
        gDialogStack.xCloseAll();
    }
}

TEST_F(TextViewers, OnlyTheIntroductionOfTheFirstTurnResumesTheTurnStart) {
    scenarioFile("INTRO.TXT", "Once upon a time.");
    // A recorder stands in for startTurn, so closing the introduction notes the stage and starts
    // no turn.
    gIntroductionResume = [](int16_t stage) { gCalls.push_back("resumed at " + std::to_string(stage)); };
    for (bool fromTurnStart : {true, false}) {
        gCalls.clear();
        ASSERT_TRUE(showIntroduction(fromTurnStart));
        EXPECT_STREQ(labelText(1), "Introduction");
        EXPECT_TRUE(gCalls.empty()) << "nothing resumes while it is read";
        click(4);
        // Closing resumes at stage 5 only when the introduction was opened from the turn start;
        // read from elsewhere, it leaves the list empty.
        EXPECT_EQ(gCalls,
                  fromTurnStart ? std::vector<std::string>{"resumed at 5"} : std::vector<std::string>{});
    }
}

TEST_F(TextViewers, AboutScenarioShowsTheFileAndTheCountsAndKeepsTheTemplateWithoutIt) {
    g.nCity = 12;
    g.nRuin = 4;
    g.nSite = 3;
    // The three sides are spread out over 0, 3 and 7, so a count that stopped at the first gap
    // would give 1.
    g.Side[0].bInGame = g.Side[3].bInGame = g.Side[7].bInGame = 1;
    aboutScenarioOpen();
    ASSERT_EQ(gDialogStack.xGetCurrentId(), kAboutList);
    EXPECT_STREQ(labelText(3), "Unnamed Scenario") << "the template's text without SCENARIO.DAT";
    EXPECT_STREQ(labelText(11), "12");
    EXPECT_STREQ(labelText(12), "3");
    EXPECT_STREQ(labelText(13), "4");
    EXPECT_STREQ(labelText(14), "3");
    click(2);

    ScenarioFileRec rec{};
    std::memset(rec.szTitle, 'T', sizeof rec.szTitle); // unterminated: cut at the field's end
    std::strcpy(rec.szSubtitle, "A war of two rivers");
    std::strcpy(rec.szDescription, "Hold the bridges.");
    // The file is the record's bytes as they lie in memory, so its layout is that of
    // ScenarioFileRec.
    scenarioFile("SCENARIO.DAT", std::string(reinterpret_cast<const char*>(&rec), sizeof rec));
    aboutScenarioOpen();
    // The title has no terminator, yet the label ends after 31 letters and takes in nothing from
    // beyond the field.
    EXPECT_EQ(std::string(labelText(3)), std::string(31, 'T'));
    EXPECT_STREQ(labelText(10), "A war of two rivers");
    EXPECT_STREQ(labelText(11), "12");
}

} // namespace
