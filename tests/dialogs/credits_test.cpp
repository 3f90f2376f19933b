// The credits: their tags and layout, the darkening table, and the show on the headless screen.
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "dialogs/credits.h"
#include "engine/palette.h"
#include "platform/clock.h"
#include "tests/dialogs/dialog_window_fixture.h"

namespace dv3data {
bool buildCredits(const DataContext& ctx);
}

namespace {

TEST(Credits, TagsPickTheKindAndTheTextFollowsThem) {
    const struct {
        const char* line;
        CreditKind kind;
        const char* text;
    } cases[] = {{"#H:Design", CreditKind::Heading, "Design"},
                 {"#T:Art", CreditKind::Title, "Art"},
                 {"#S:by code", CreditKind::SubLine, "by code"},
                 {"#B:", CreditKind::Blank, ""},
                 {"#P:", CreditKind::Page, ""},
                 {"#E:", CreditKind::End, ""},
                 {"#X:odd", CreditKind::Other, ""},
                 {"H:no hash", CreditKind::Other, ""},
                 {"#H", CreditKind::Other, ""},
                 {"", CreditKind::Other, ""}};
    for (const auto& c : cases) {
        const CreditLine l = parseCreditLine(c.line);
        EXPECT_EQ(l.kind, c.kind) << c.line;
        EXPECT_STREQ(l.text, c.text) << c.line;
    }
}

TEST(Credits, LinesMoveDownTheirHeightsAndAHeadingBelowTheTopFirstMovesTen) {
    // At 640 x 480 the page's top is 10: a heading there stays.
    const CreditKind kinds[] = {CreditKind::Heading, CreditKind::Title,   CreditKind::SubLine,
                                CreditKind::Blank,   CreditKind::Heading, CreditKind::Other,
                                CreditKind::Page,    CreditKind::Heading};
    const int32_t drawnAt[] = {10, 70, 100, 120, 160, 220, 10, 10};
    int32_t y = 10;
    for (size_t i = 0; i < std::size(kinds); ++i) {
        const CreditStep s = creditStep(kinds[i], y, 10);
        EXPECT_EQ(s.nDrawY, drawnAt[i]) << i;
        y = s.nNextY;
    }
    EXPECT_EQ(y, 70);
    EXPECT_EQ(creditStep(CreditKind::Heading, 70, 70).nDrawY, 80) << "on a larger screen the top is below 10";
}

TEST(Credits, TheDarkenTableTakesTheNearestGameColourBelowTheThresholdAndTheFirstOnTies) {
    uint8_t pal[256 * 3];
    std::memset(pal, 63, sizeof pal); // every game colour white: far from everything dark
    auto set = [&](int i, uint8_t r, uint8_t g, uint8_t b) {
        pal[i * 3] = r;
        pal[i * 3 + 1] = g;
        pal[i * 3 + 2] = b;
    };
    set(0, 0, 0, 0);
    EXPECT_EQ(darkenTableFor(pal)[0], 0) << "black's nearest game colour, white, is 35,721 away";

    set(20, 30, 30, 30);  // the nearest to 3/4 of 40
    set(21, 30, 30, 30);  // a tie with 20: the first wins
    set(100, 40, 40, 40); // darkens to (30, 30, 30)
    set(5, 40, 40, 40);   // a system colour is mapped too, but only onto game colours
    set(250, 30, 30, 30); // outside the game colours: never a target
    set(30, 63, 0, 0);    // darkens to (47, 0, 0): nothing is nearer than itself
    const DarkenTable t = darkenTableFor(pal);
    EXPECT_EQ(t[0], 20);
    EXPECT_EQ(t[100], 20);
    EXPECT_EQ(t[5], 20);
    EXPECT_EQ(t[21], 20);
    EXPECT_EQ(t[30], 30);
    EXPECT_EQ(t[63], 100) << "white darkens to 47: grey 40 is the nearest";
}

class CreditsShow : public DialogWindowTest {
protected:
    void SetUp() override {
        DialogWindowTest::SetUp();
        dv3data::DataContext ctx;
        ctx.source = std::string(DV3_SOURCE_DIR) + "/data";
        ctx.out = folder.root();
        ASSERT_TRUE(dv3data::buildCredits(ctx));
        gPalette.xLoad("DRV3.PAL");
        platform::setVirtualClock(true, 0);
    }
    void TearDown() override {
        platform::setVirtualClock(false);
        DialogWindowTest::TearDown();
    }
    static std::vector<uint8_t> screen() {
        const auto& d = platform::display();
        return std::vector<uint8_t>(d.pixels(), d.pixels() + d.pitch() * 480);
    }
    // Runs at every pump of the show's waits while the main screen is on top, a millisecond apart.
    void everyPump(std::function<void(int)> act) {
        struct Again {
            std::function<void(int)> act;
            int n = 0;
            void operator()() {
                platform::advanceVirtualClock(1); // a pump that acts does not sleep
                act(++n);
                after(kPlainMainScreen, *this);
            }
        };
        after(kPlainMainScreen, Again{std::move(act)});
    }
};

// A line low on the screen is cut at its bottom edge; a file without the end tag ends at its last
// line; the window below comes back.
TEST_F(CreditsShow, TheShowPlaysToItsEndAndPutsTheWindowBack) {
    std::string file = "#H:Design\r\n";
    for (int i = 0; i < 13; ++i) file += "#B:\r\n"; // y 70 + 13 x 30 = 460
    file += "#X:skipped\r\n#T:Low\r\n";
    folder.write("DATA/CREDITS.TXT", file);
    const std::vector<uint8_t> before = screen();
    bool heading = false, low = false;
    everyPump([&](int) {
        for (int x = 200; x < 440; ++x) {
            heading = heading || pixel(x, 30) != 10;
            low = low || pixel(x, 470) != 10;
        }
    });
    showCredits();
    EXPECT_TRUE(heading);
    EXPECT_TRUE(low) << "the low line shows down to the screen's edge";
    EXPECT_GE(platform::msClock(), 2000u) << "each drawn line takes a second";
    EXPECT_LT(platform::msClock(), 3000u) << "nothing more after the last line";
    EXPECT_FALSE(gVorn.xQuitRequested());
    EXPECT_EQ(screen(), before);
    steps().clear();
}

// (DV3_DIALOG_SCREENSHOTS keeps the show's first lines as credits.bmp.)
TEST_F(CreditsShow, AClickDuringAFadeEndsTheShowAtOnce) {
    const std::vector<uint8_t> before = screen();
    const char* dir = std::getenv("DV3_DIALOG_SCREENSHOTS");
    everyPump([&](int n) {
        if (n == 4000 && dir && *dir) platform::display().saveScreenshot(std::string(dir) + "/credits.bmp");
        if (n == 4050) post(xk_EV_LBUTTON, 1);
    });
    showCredits();
    EXPECT_LT(platform::msClock(), 4100u) << "the whole show takes half a minute";
    EXPECT_FALSE(gVorn.xQuitRequested());
    EXPECT_EQ(screen(), before);
    steps().clear();
}

} // namespace
