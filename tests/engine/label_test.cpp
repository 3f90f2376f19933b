/*
 * Labels are opened from records and then changed by id, and the checks read both the label's
 * fields and the pixels drawn. They cover how the rectangle follows text and alignment, how long
 * texts are cut, and when a change marks the label for redrawing. A label has to be in the list
 * before openWindow(), and changed text reaches the screen with xDrawDirty().
 */
#include "engine/label.h"

#include "tests/engine/controls_fixture.h"

namespace {

class LabelTest : public ControlsTest {
protected:
    static xcLabelRec label(int32_t id, int32_t x, int32_t y, int32_t align, const char* text) {
        xcLabelRec r{};
        // The three colours differ from each other, so a pixel or a field tells which one was
        // used.
        r.nId = id, r.x = x, r.y = y, r.nVisible = 1, r.nTextColour = 50, r.nOutline1 = 51, r.nOutline2 = 52;
        r.nFont = kFont, r.nAlign = align;
        std::strncpy(r.szText, text, sizeof r.szText);
        return r;
    }
};

TEST_F(LabelTest, TheRectFollowsTheTextAroundItsAnchor) {
    list.xAdd(xk_CTL_LABEL, label(1, 100, 50, 0, "abcd"));
    list.xAdd(xk_CTL_LABEL, label(2, 100, 70, 2, "abcd"));
    list.xAdd(xk_CTL_LABEL, label(3, 100, 90, 1, "abcd"));
    openWindow();
    // "abcd" is 4 * 5 = 20 pixels wide. Centred on 100 it takes 10 to each side and one more at
    // each end, 89 to 111; left-aligned it runs from 99 to 120.
    const struct { int32_t id, x1, x2; } cases[] = {{1, 99, 120}, {2, 80, 99}, {3, 89, 111}};
    for (const auto& c : cases) {
        EXPECT_EQ(ctl<xcLabel>(c.id)->x1, c.x1) << c.id;
        EXPECT_EQ(ctl<xcLabel>(c.id)->x2, c.x2) << c.id;
    }
    EXPECT_EQ(ctl<xcLabel>(1)->y1, 49);
    EXPECT_EQ(ctl<xcLabel>(1)->y2, 60);
    EXPECT_EQ(pixel(80, 71), 50) << "right-aligned text ends at the anchor";
    EXPECT_EQ(pixel(100, 71), 10);
}

TEST_F(LabelTest, TextsAreBoundedAndColoursChangeOnlyWhenTheyDiffer) {
    xcLabelRec full = label(1, 10, 10, 0, "");
    std::memset(full.szText, 'x', sizeof full.szText); // no NUL in the record
    list.xAdd(xk_CTL_LABEL, full);
    openWindow();
    auto* l = ctl<xcLabel>(1);
    // The record holds no NUL at all, so the label has to end the text itself, giving up the last
    // of its 64 characters.
    EXPECT_EQ(std::strlen(l->szText), 63u);
    const std::string longText(100, 'y');
    xSetLabelText(1, longText.c_str());
    EXPECT_EQ(std::string(l->szText), std::string(63, 'y'));
    xSetLabelTextF(1, "%s has %d", {"Ann", 3});
    EXPECT_STREQ(l->szText, "Ann has 3");
    // Cleared by hand so that the next calls show which of them sets it. A colour of -1 keeps the
    // current one, and 50 is what the label already has.
    l->bDirty = 0;
    xSetLabelColours(1, 50, -1, -1);
    EXPECT_FALSE(l->bDirty);
    xSetLabelColours(1, 50, 7, -1);
    EXPECT_TRUE(l->bDirty);
    EXPECT_EQ(l->nOutline1, 7);
    EXPECT_EQ(l->nOutline2, 52);
    xSetLabelColours(1, 5, 7, 9);
    EXPECT_EQ(l->nTextColour, 5);
    EXPECT_EQ(l->nOutline2, 9);
}

TEST_F(LabelTest, DynamicLabelLeavesNoTraceOfItsOldText) {
    xcLabelRec r = label(1, 10, 10, 0, "");
    list.xAdd(xk_CTL_DYNLABEL, &r, kDynLabelRecSize);
    openWindow();
    auto* d = ctl<xcDynLabel>(1);
    EXPECT_EQ(d->nWidth, 0);
    xSetLabelText(1, "a long text");
    gDialogStack.xDrawDirty();
    // The text has 9 letters and 2 spaces, and a letter is a block of 4 by 8 pixels. Pixels left
    // over from an older text would raise the later counts.
    EXPECT_EQ(count(0, 0, 100, 30, 50), 9 * 4 * 8);
    xSetLabelText(1, "ab");
    gDialogStack.xDrawDirty();
    EXPECT_EQ(count(0, 0, 100, 30, 50), 2 * 4 * 8);
    // An empty text has no width, but the place of the old one still has to be redrawn.
    xSetLabelText(1, "");
    gDialogStack.xDrawDirty();
    EXPECT_EQ(count(0, 0, 100, 30, 50), 0);
    EXPECT_EQ(d->nWidth, 0);
}

} // namespace
