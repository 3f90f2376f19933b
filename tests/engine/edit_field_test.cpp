/*
 * Opens windows with edit fields built from records, sends keys, clicks and ticks through gInput
 * or straight to a field, and checks the result by text, by screen pixels and by the change events
 * left in the queue. Records must be in the list before openWindow, since the controls are looked
 * up by id afterwards. Reading the changes empties the event queue, so each check sees what was
 * posted since the one before.
 */
#include "engine/edit_field.h"

#include <filesystem>

#include "tests/engine/controls_fixture.h"

namespace {

class EditFieldTest : public ControlsTest {
protected:
    // Every colour has its own number, so one pixel tells which part of the field was drawn there.
    static xcEditFieldRec field(int32_t id, int32_t x, int32_t y, int32_t w = 100) {
        xcEditFieldRec r = controlRec<xcEditFieldRec>(id, x, y, w, 20);
        r.nFill = 22, r.nFrame = 23, r.nText = 24, r.nCaretA = 25, r.nCaretB = 26, r.nFont = kFont;
        r.nMaxLength = 20;
        return r;
    }
    // Drains the queue and drops events of other kinds. The text is copied at once, because pData
    // points at the field's own buffer; an event without data gives just the number b.
    static std::vector<std::string> changes() {
        std::vector<std::string> out;
        while (xcEvent* ev = xGetNextEvent())
            if (ev->nType == xk_EV_EDITCHANGED)
                out.push_back(
                    std::to_string(ev->b) +
                    (ev->pData ? std::string(" ") + static_cast<const char*>(ev->pData) : std::string()));
        return out;
    }
    // Keys go through the router, so the field under test must have the focus first.
    static void type(const char* keys) {
        for (const char* k = keys; *k; ++k) gInput.xRouteKey(static_cast<unsigned char>(*k));
    }
};

TEST_F(EditFieldTest, TypingBackspaceAndTheCaret) {
    list.xAdd(xk_CTL_EDITFIELD, field(1, 10, 10));
    openWindow();
    gInput.xOnLButtonDown(20, 15, 0);
    auto* f = ctl<xcEditField>(1);
    ASSERT_EQ(gInput.pFocused, f);
    EXPECT_EQ(pixel(10 + 6, 13), 25) << "caret of an empty text, colour A";
    // The event carries the field's own text, as it is when the window takes the event.
    std::vector<std::string> seen;
    // Events are taken after each key. Collected at the end, the first one would show the later
    // text instead of "a".
    auto key = [&](int32_t k) {
        bool used = f->xOnKey(k);
        for (const std::string& c : changes()) seen.push_back(c);
        return used;
    };
    key('a');
    key('b');
    EXPECT_STREQ(f->xGetText(), "ab");
    EXPECT_EQ(pixel(13, 14), 24) << "text at (x + 3, y + 3)";
    // Two characters of five pixels each move the caret from x 16 to x 26.
    EXPECT_EQ(pixel(10 + 10 + 6, 13), 25) << "caret after the text";
    for (int i = 0; i < 4; ++i) gInput.xOnTimerTick(0);
    for (int i = 0; i < 4; ++i) gInput.xOnTimerTick(0);
    EXPECT_EQ(pixel(10 + 10 + 6, 13), 26) << "every fourth tick the caret changes colour";
    EXPECT_TRUE(key(8));
    EXPECT_TRUE(key(8));
    EXPECT_FALSE(key(8)) << "backspace on an empty field is left to the window";
    // Five keys leave four entries, as the refused backspace posts nothing. The last entry ends in
    // a space because an emptied field still sends a text, an empty one, and not null.
    EXPECT_EQ(seen, (std::vector<std::string>{"0 a", "0 ab", "0 a", "0 "}));
    EXPECT_TRUE(f->xOnKey(27));
    EXPECT_EQ(gInput.pFocused, nullptr);
}

TEST_F(EditFieldTest, RefusesCharactersPastTheLengthOrTheWidth) {
    xcEditFieldRec narrow = field(1, 10, 10, 40); // 40 - 15 = 25 pixels: five characters
    xcEditFieldRec shortField = field(2, 10, 40);
    shortField.nMaxLength = 3;
    list.xAdd(xk_CTL_EDITFIELD, narrow);
    list.xAdd(xk_CTL_EDITFIELD, shortField);
    openWindow();
    auto* n = ctl<xcEditField>(1);
    n->xFocus();
    // Seven keys are sent and five fit, so f and g are refused.
    type("abcdefg");
    EXPECT_STREQ(n->xGetText(), "abcde");
    EXPECT_FALSE(n->xOnKey('\x01')) << "control characters are not text";
    auto* s = ctl<xcEditField>(2);
    s->xFocus();
    type("wxyz");
    EXPECT_STREQ(s->xGetText(), "wxy");
    s->xSetText("longer than three");
    EXPECT_STREQ(s->xGetText(), "lon");
    // The limit is held at 63 however large the request. Lowering it to 2 afterwards also cuts the
    // text already in the field.
    s->xSetMaxLength(1000);
    EXPECT_EQ(s->nMaxLength, 63);
    s->xSetMaxLength(2);
    EXPECT_STREQ(s->xGetText(), "lo");
}

TEST_F(EditFieldTest, NumericModeTakesDigitsAndReportsTheClampedNumber) {
    xcEditFieldRec r = field(1, 10, 10);
    r.nNumeric = xk_EDIT_NUMERIC, r.nMin = 1, r.nMax = 8;
    list.xAdd(xk_CTL_EDITFIELD, r);
    openWindow();
    auto* f = ctl<xcEditField>(1);
    f->xFocus();
    // The x is refused without an event. The 9 stays in the text but is reported as 8, the
    // maximum; the backspace then empties the field, which is reported as the minimum, 1.
    type("x9");
    EXPECT_STREQ(f->xGetText(), "9") << "the text keeps what was typed";
    f->xOnKey(8);
    EXPECT_EQ(changes(), (std::vector<std::string>{"8", "1"}));
    // Even cut to the 20 characters the field holds, this number is too large for 64 bits, so the
    // conversion must stop at the limit.
    f->xSetText("999999999999999999999999999999");
    EXPECT_EQ(f->xGetNumber(), 8) << "saturates, no overflow";
    f->nMinValue = -5;
    f->xSetText("-99999999999999999999999");
    EXPECT_EQ(f->xGetNumber(), -5);
}

TEST_F(EditFieldTest, TabMovesByTabOrderWithWrapAround) {
    // Pairs of id and tab order. The two disagree, so a walk in order of id would give another
    // result.
    const int32_t orders[][2] = {{1, 5}, {2, 2}, {3, 10000}, {4, 9}};
    for (const auto& [id, order] : orders) {
        xcEditFieldRec r = field(id, 10, 30 * id);
        r.nTabOrder = order;
        list.xAdd(xk_CTL_EDITFIELD, r);
    }
    openWindow();
    ctl<xcEditField>(2)->xFocus();
    std::vector<int32_t> visited;
    for (int i = 0; i < 4; ++i) {
        gInput.xRouteKey(9);
        visited.push_back(gInput.pFocused->nId);
    }
    EXPECT_EQ(visited, (std::vector<int32_t>{1, 4, 2, 1})) << "orders 2 -> 5 -> 9 -> 2; 10000 never";
    EXPECT_EQ(ctl<xcEditField>(2)->bFocused, 0u);
}

TEST_F(EditFieldTest, MaskedFieldDrawsOneStarACharacter) {
    const char* face = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    if (!std::filesystem::exists(face)) GTEST_SKIP() << "no DejaVu Sans on this machine";
    platform::setFaceFile("Test Sans", face);
    ASSERT_EQ(gFontManager.xAdd(2, "Test Sans", 14), 0);
    // Field 1 is masked and holds abc, field 2 shows three real stars and field 3 shows abc
    // unmasked. Equal pixels in 1 and 2 prove the mask; the difference from 3 proves that the
    // letters are hidden.
    for (int id : {1, 2, 3}) {
        xcEditFieldRec r = field(id, 10, 30 * id);
        r.nFont = 2;
        r.nNumeric = id == 1 ? xk_EDIT_MASKED : 0;
        list.xAdd(xk_CTL_EDITFIELD, r);
    }
    openWindow();
    xSetEditText(1, "abc");
    xSetEditText(2, "***");
    xSetEditText(3, "abc");
    auto rows = [](int y) {
        std::string s;
        for (int r = y; r < y + 20; ++r)
            for (int c = 10; c < 110; ++c) s += static_cast<char>(pixel(c, r));
        return s;
    };
    EXPECT_EQ(rows(30), rows(60));
    EXPECT_NE(rows(30), rows(90));
    char text[64];
    xGetEditText(1, text, sizeof text);
    EXPECT_STREQ(text, "abc") << "the window still reads the typed text";
    // The face map outlives the test, so the added face is taken out again.
    platform::clearFaceMap();
}

} // namespace
