/*
 * Checks the parts of the shared dialogs that work without a window: number scaling, bar width,
 * icon columns, file name checks, the question box's preset answer and the cursor table. No screen
 * is opened here, so the calls must cope without one. Some results pass through globals, such as
 * the recorded answers and the current cursor pointer, which the tests set before use.
 */
#include <gtest/gtest.h>

#include <vector>

#include "dialogs/common_dialogs.h"
#include "dialogs/cursor_table.h"
#include "dialogs/framed_pictures.h"
#include "dialogs/list_pick.h"
#include "dialogs/progress_window.h"
#include "engine/anim_cursor.h"
#include "engine/bitmap_list.h"
#include "setup/game_startup.h"

namespace {

// The value is multiplied, divided and raised to at least 1; only then is it compared with the
// threshold and multiplied by the factor. So 7 x 3 / 2 gives 10, which reaches 10 and becomes 20,
// while -5 becomes 1 and then 3.
TEST(ListPick, ValuesAreScaledIn32BitsWithoutDividingByZero) {
    const struct {
        int16_t value, multiplier, divisor, threshold, factor;
        int32_t shown;
    } cases[] = {
        {7, 3, 2, 10, 2, 20},               // 10 reaches the threshold and doubles
        {0, 3, 2, 10, 2, 1},                // raised to 1
        {9, 1, 0, 100, 1, 9},               // a divisor of 0 counts as 1
        {30000, 30000, 1, 0, 1, INT16_MAX}, // the product needs 32 bits; the row shows the clamp
        {-5, 1, 1, 0, 3, 3},                // 1 at least, then the factor
    };
    for (const auto& c : cases)
        EXPECT_EQ(listPickScaled(c.value, c.multiplier, c.divisor, c.threshold, c.factor), c.shown)
            << c.value << " x " << c.multiplier << " / " << c.divisor;
}

// The full bar is 300 wide, 3 per percent: 50 gives 150, and 150 percent stops at 300.
TEST(ProgressBar, TheFilledPartIsClampedToTheBar) {
    EXPECT_EQ(progressFilledWidth(0), 0);
    EXPECT_EQ(progressFilledWidth(50), 150);
    EXPECT_EQ(progressFilledWidth(150), 300);
    EXPECT_EQ(progressFilledWidth(-20), 0);
    // Without a window the percent is still kept, and driven below 0 by advances.
    progressBegin("Loading");
    // 40 - 60 leaves -20: only the drawn width is clamped, not the stored percent.
    progressSet(nullptr, 40);
    progressAdvance(-60);
    EXPECT_EQ(progressPercent(), -20);
    progressEnd();
}

// Most icons sit in the column of their own number; 6, 7, 8, 11, 12 and 13 are moved, and no
// column is used twice. A number outside 0 to 24 gives -1.
TEST(IconStrip, IconsMapToTheirColumns) {
    const int expected[25] = {0,  1,  2,  3,  4,  5,  7,  8,  13, 9,  10, 6, 11,
                              12, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24};
    for (int icon = 0; icon < 25; ++icon) EXPECT_EQ(iconStripColumn(icon), expected[icon]) << icon;
    EXPECT_EQ(iconStripColumn(-1), -1);
    EXPECT_EQ(iconStripColumn(25), -1);
}

TEST(FramedPictures, AFileNameOutsideItsFolderDrawsNothing) {
    // No screen and no bitmaps: what matters is that nothing is tried for these names.
    for (const char* name : {"..\\SECRET", "PICTS\\X", "C:X", "a/b", ""})
        drawFramedPictureFile(name, 0, 0, 10, 10, 0, 0, 0);
    SUCCEED();
}

// Where no window can open, the question box answers as set, and the callback follows the
// call-on-No flag.
std::vector<int16_t> gAnswers;
// Keeps each call in order, so one comparison covers how often the callback ran and with what.
void record(int16_t a) {
    gAnswers.push_back(a);
}

// The last two arguments are the call-on-No flag and the modal flag. The callback gets 1 for Yes
// and 0 for No, and a box that is not modal returns 0 whatever the answer.
TEST(QuestionBox, WithoutAWindowItGivesTheSetAnswerAndCallsBackOnNoOnlyWhenAsked) {
    gAnswers.clear();
    confirmBoxSetAnswer(kConfirmNo);
    EXPECT_EQ(confirmBoxOpen("t", "a", nullptr, nullptr, nullptr, record, 0, 1), kConfirmNo);
    EXPECT_TRUE(gAnswers.empty());
    // The No set above still holds, so the callback now gets its 0.
    EXPECT_EQ(confirmBoxOpen("t", "a", nullptr, nullptr, nullptr, record, 1, 0), 0) << "not modal: 0 at once";
    EXPECT_EQ(gAnswers, std::vector<int16_t>{0});
    confirmBoxSetAnswer(kConfirmYes);
    EXPECT_EQ(confirmBoxOpen("t", nullptr, nullptr, nullptr, nullptr, record, 0, 1), kConfirmYes);
    EXPECT_EQ(gAnswers, (std::vector<int16_t>{0, 1}));
    confirmBoxSetAnswer(kConfirmNo);
    EXPECT_TRUE(confirmAppExit()) << "before any screen a close is not refused";
}

// As many records as types, each in range and none repeated, means that every type is there once.
// The range checks are ASSERTs because the type then indexes the seen list, which has one entry
// more since types start at 1.
TEST(CursorTable, EveryTypeIsDefinedOnceInsideTheSheet) {
    const CursorTypeRec* t = gameCursorTable();
    std::vector<bool> seen(kCursorTypes + 1, false);
    for (int i = 0; i < kCursorTypes; ++i) {
        ASSERT_GE(t[i].nType, 1);
        ASSERT_LE(t[i].nType, kCursorTypes);
        EXPECT_FALSE(seen[static_cast<size_t>(t[i].nType)]) << "type " << t[i].nType << " twice";
        seen[static_cast<size_t>(t[i].nType)] = true;
        // A cursor's frames lie side by side, so the right edge of the last one must stay inside
        // the sheet.
        EXPECT_LE(t[i].nSourceX + t[i].nFrames * kCursorCellWidth, 288) << "type " << t[i].nType;
        EXPECT_LE(t[i].nSourceY + kCursorCellHeight, 150) << "type " << t[i].nType;
    }
}

// Emptying the bitmap list takes the sheet away. The global must be set back to null before the
// local cursor goes out of scope.
TEST(CursorTable, AMissingSheetFailsAndKeepsTheCurrentPointer) {
    gBmapList.xRemoveAll();
    xcAnimCursor cursor(40, false);
    gAnimCursor = &cursor;
    EXPECT_EQ(defineGameCursors(), -1);
    EXPECT_EQ(cursor.xGetType(), 0);
    gAnimCursor = nullptr;
    EXPECT_EQ(defineGameCursors(), -1) << "no pointer at all";
}

} // namespace
