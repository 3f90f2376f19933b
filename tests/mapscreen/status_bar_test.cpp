/*
 * Tests the status bar through what it paints: Recorder takes the painter's place and writes each
 * call as a line of text, which the tests compare with the expected pictures and positions. The
 * bar remembers what it drew, so a second update paints differences only. A test that wants a full
 * picture again has to call invalidate(), and one that looks at a single update has to clear
 * rec.calls before it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "map_fixture.h"
#include "mapscreen/status_bar.h"
#include "world/army_bar.h"

namespace {

using namespace mapfix;

// Every drawing call as a line: "pic ID X Y", "erase X Y W H", "army A X Y", "controls".
class Recorder : public StatusBarPainter {
public:
    std::vector<std::string> calls;
    // A painter that refused would leave the record empty, and the checks for an absent call would
    // pass for the wrong reason.
    bool canDraw() override { return true; }
    void repaint(int32_t x, int32_t y, int32_t w, int32_t h) override {
        calls.push_back("erase " + std::to_string(x) + " " + std::to_string(y) + " " + std::to_string(w) +
                        " " + std::to_string(h));
    }
    void picture(int32_t id, int32_t x, int32_t y) override {
        calls.push_back("pic " + std::to_string(id) + " " + std::to_string(x) + " " + std::to_string(y));
    }
    void army(uint16_t a, int32_t x, int32_t y) override {
        calls.push_back("army " + std::to_string(a) + " " + std::to_string(x) + " " + std::to_string(y));
    }
    void refreshControls() override { calls.emplace_back("controls"); }
    bool has(const std::string& line) const {
        for (const std::string& c : calls)
            if (c == line) return true;
        return false;
    }
    int countPrefix(const std::string& prefix) const {
        int n = 0;
        // rfind with position 0 matches at the start of the line only. Prefixes end in a space so
        // that \"pic 195 \" does not also count a longer number.
        for (const std::string& c : calls) n += c.rfind(prefix, 0) == 0 ? 1 : 0;
        return n;
    }
};

class StatusBarTest : public MapTest {
protected:
    Recorder rec;
    StatusBar bar;

    void SetUp() override {
        MapTest::SetUp();
        buildMap(20, 20);
        gTurnSequencer.bValid = 1;
        bar.pPainter = &rec;
        bar.init(583, 383, 209, 131); // the wide layout of 800 x 600
        g.Side[0].nGold = 250;
        g.Side[0].nMana = 7;
        g.Side[0].nStackMax = 8;
    }

    // A selected stack of n armies of side 0 at (3, 3), each with 5 moves and strength 4.
    void stack(int n) {
        // Clears the rows past n too, so a smaller stack after a larger one leaves its other slots
        // empty.
        std::memset(&gArmyBar, 0, sizeof gArmyBar);
        for (int i = 0; i < n; ++i) {
            const int16_t a = addArmy(0, i, 3, 3);
            armyMovesLeft.set(g.Army[a], 5);
            armyStrength.set(g.Army[a], 4);
            gArmyBar.nArmy[i] = static_cast<uint16_t>(a);
            gArmyBar.bSelected[i] = 1;
        }
        gArmyBar.nCount = static_cast<int16_t>(n);
        select(0, static_cast<int16_t>(gArmyBar.nArmy[0]));
        gSelection[0].nMovesLeft = 5;
    }
};

TEST_F(StatusBarTest, SelectingTheSameStackAgainRedrawsOnlyWhatChanged) {
    stack(2);
    bar.update(1);
    EXPECT_TRUE(rec.has("erase 583 383 209 131")) << "the first draw repaints the whole bar";
    EXPECT_TRUE(rec.has("army " + std::to_string(gArmyBar.nArmy[1]) + " 637 398"));
    EXPECT_TRUE(rec.has("controls"));
    rec.calls.clear();
    bar.update(1);
    // The message is evaluated only when the check fails, that is when calls is not empty, so
    // front() has an element to return.
    EXPECT_TRUE(rec.calls.empty()) << rec.calls.front();

    // Moves fall from 5 to 3 in this slot alone. The digit's picture is 78 + 3 = 81; five pixels
    // wide and centred on 636 + 41 = 677, it starts at 675.
    armyMovesLeft.set(g.Army[gArmyBar.nArmy[1]], 3);
    bar.update(1);
    // Slot 1 at (636, 397): only its moves plate and the one digit, centred on x + 41.
    EXPECT_EQ(rec.calls, (std::vector<std::string>{"pic 101 667 437", "pic 81 675 439"}));
}

TEST_F(StatusBarTest, NumbersUseDigitPicturesAndFiveDigitsAreTwentyNineWide) {
    // Each digit is 5 wide with a gap of 1 between digits: 5 * 5 + 4 = 29.
    EXPECT_EQ(statusNumberWidth(10000), 29);
    EXPECT_EQ(statusNumberWidth(-5), 5) << "a negative number shows 0";
    g.Side[0].nGold = 12345;
    g.Side[0].nMana = 10000;
    bar.update(0);
    for (int i = 0; i < 5; ++i)
        EXPECT_TRUE(rec.has("pic " + std::to_string(79 + i) + " " + std::to_string(637 + 6 * i) + " 386"));
    // Mana right-aligned on x 154: shifted by the full width.
    EXPECT_TRUE(rec.has("pic 79 708 386"));
    // The right edge is 583 + 154 = 737, less 29 gives 708 for the first digit. The fifth, a 0,
    // follows at 708 + 4 * 6 = 732.
    EXPECT_TRUE(rec.has("pic 78 732 386"));
    // The erased box covers the 29 pixels of the number and one more on its left, 707 up to 737.
    EXPECT_TRUE(rec.has("erase 707 386 30 8"));
}

TEST_F(StatusBarTest, SlotBackgroundsFollowMarksGroupsAndTheStackMaximum) {
    // Slots stand four to a row, 52 apart. With three armies and a maximum of five, slots 3 and 4
    // are empty but usable, and slots 5 to 7 get picture 195.
    g.Side[0].nStackMax = 5;
    stack(3);
    gArmyBar.bSelected[2] = 0;
    gArmyBar.nGroupNo[2] = 1;
    bar.update(1);
    EXPECT_TRUE(rec.has("pic 43 584 397")) << "marked: side 0's marked slot";
    EXPECT_TRUE(rec.has("pic 35 688 397")) << "unmarked: its group's slot";
    EXPECT_TRUE(rec.has("pic 42 584 450")) << "empty slot within the stack maximum";
    EXPECT_TRUE(rec.has("pic 195 636 450"));
    EXPECT_TRUE(rec.has("pic 195 740 450"));
    EXPECT_EQ(rec.countPrefix("pic 195 "), 3);
}

TEST_F(StatusBarTest, RawGroupIdsDoNotReachPastTheSlotPictures) {
    EXPECT_EQ(statusGroupPicture(0), 34);
    EXPECT_EQ(statusGroupPicture(7), 41);
    // Groups 0 to 7 map to 34 plus the group; 200 falls back to 42, the picture of an empty slot.
    EXPECT_EQ(statusGroupPicture(200), 42);
    stack(1);
    // A marked slot shows the side's picture instead of the group's, so the mark must be off to
    // see the fallback.
    gArmyBar.bSelected[0] = 0;
    gArmyBar.nGroupNo[0] = 200;
    bar.update(1);
    EXPECT_TRUE(rec.has("pic 42 584 397"));
}

TEST_F(StatusBarTest, MovementIconByModeAndFlags) {
    struct Case {
        uint16_t mode, flags;
        bool aboard;
        int icon; // 0 none
    } const cases[] = {{1, 0, false, 0},  {1, 2, false, 55}, {1, 1, false, 56},
                       {1, 3, false, 57}, {2, 3, false, 58}, {1, 3, true, 59}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "mode " << c.mode << " flags " << c.flags << " aboard " << c.aboard);
        // Sets the army count back, so that the stacks of earlier cases do not pile up at (3, 3).
        g.nArmy = 1;
        stack(1);
        gSelection[0].nMoveMode = c.mode;
        gSelection[0].wMoveFlags = c.flags;
        armyAboard.set(g.Army[gArmyBar.nArmy[0]], c.aboard ? 1 : 0);
        rec.calls.clear();
        // Without this the bar would skip whatever equals the case before, and the erase expected
        // in each case could be missing.
        bar.invalidate();
        bar.update(1);
        // The icon's place is erased even when no icon follows, or the old one would stay visible.
        EXPECT_TRUE(rec.has("erase 700 504 32 10"));
        for (int icon = 55; icon <= 59; ++icon)
            EXPECT_EQ(rec.has("pic " + std::to_string(icon) + " 700 504"), icon == c.icon) << icon;
        EXPECT_EQ(rec.has("pic 60 584 421"), c.aboard);
    }
}

TEST_F(StatusBarTest, WatchingAnotherSidesTurnShowsGoldAndManaOnly) {
    stack(2);
    g.nViewSide = 1;
    g.nCurSide = 0;
    g.Side[1].nGold = 99;
    bar.update(1);
    EXPECT_EQ(bar.nShowMode, 0);
    EXPECT_EQ(rec.countPrefix("army "), 0);
    // 99 starts with picture 78 + 9 = 87. Side 0 holds 250, so this also shows that the gold comes
    // from the viewing side.
    EXPECT_TRUE(rec.has("pic 87 637 386"));
}

} // namespace
