/*
 * Loads control lists through a window template, or straight into a record, and checks which
 * controls come out, where they sit and which callbacks run. SetUp gives the writer list 10 and
 * three templates; a test adds what else it needs and then calls openContainer before it opens a
 * window. Layout overrides are global and armed for one load, so their effect on the following
 * load is checked as well.
 */
#include "engine/dialog.h"

#include "tests/engine/window_fixture.h"

namespace {

using Log = std::vector<std::string>;

class DialogLoadTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        xcControlListWriter list;
        list.xAdd(xk_CTL_BITMAPBUTTON, buttonRec(1, 10, 20));
        list.xAdd(xk_CTL_PLACEHOLDER1, nullptr, 0);
        list.xAdd(xk_CTL_BITMAPBUTTON, buttonRec(2, 100, 20));
        // 30 wide at x 200 ends at 229, because x2 is the last column inside: 200 + 30 - 1.
        list.xAdd(xk_CTL_HOLDAREA, controlRec<xcHoldAreaRec>(3, 200, 20, 30, 30));
        writer.xAddControlList(10, list);
        mainTemplate(1, templateRec(10, 640, 480));
        mainTemplate(2, templateRec(0, 640, 480)); // no control list
        // List 11 is not written here; the last test adds a broken one under that id.
        mainTemplate(3, templateRec(11, 640, 480));
    }
    static std::vector<int32_t> ids() {
        std::vector<int32_t> out;
        gDialogStack.xGetControls()->xForEach([&](xcControl* c) { out.push_back(c->nId); });
        return out;
    }
};

TEST_F(DialogLoadTest, PlaceholdersMakeNothingAndTheEntriesAfterThemLoad) {
    openContainer();
    ASSERT_EQ(openMain<1>(1), 0);
    EXPECT_EQ(ids(), (std::vector<int32_t>{1, 2, 3}));
    EXPECT_EQ(control(3)->x2, 229);
}

TEST_F(DialogLoadTest, TheOffsetMovesEveryControlAndTheTablePlacesOrDropsThem) {
    openContainer();
    xSetTemplateOverride(0, 800, 600);
    xSetLayoutOffset(80, 60);
    ASSERT_EQ(openMain<1>(1), 0);
    EXPECT_EQ(control(1)->x1, 90);
    EXPECT_EQ(control(1)->y1, 80);
    EXPECT_EQ(control(1)->x2, 129);
    EXPECT_EQ(gDialogStack.main.nWidth, 800) << "the template replacement applies while armed";
    EXPECT_FALSE(gLayoutOverride.bArmed) << "disarmed by the load";

    // The fields are id, visible, x, y, width, height. Control 3 therefore ends at 5 + 70 - 1 = 74
    // and 6 + 80 - 1 = 85. Control 1 has no entry and is back at x 10: the offset of 80 set
    // earlier does not apply to it.
    static const xcLayoutEntry table[] = {{2, 0, 0, 0, 0, 0}, {3, 1, 5, 6, 70, 80}, {3, 1, 9, 9, 9, 9}};
    xSetLayoutTable(3, table);
    ASSERT_EQ(openMain<1>(1), 0);
    EXPECT_EQ(gDialogStack.main.nWidth, 800) << "the replacement given stays for later arming";
    EXPECT_EQ(ids(), (std::vector<int32_t>{1, 3})) << "visible 0: not created";
    EXPECT_EQ(control(1)->x1, 10) << "no entry: its own place";
    TestControl* c = control(3);
    EXPECT_EQ((std::vector<int32_t>{c->x1, c->y1, c->x2, c->y2, c->nWidth, c->nHeight}),
              (std::vector<int32_t>{5, 6, 74, 85, 70, 80}))
        << "the first entry with the id";
    // Nothing is armed now, so the template's own width of 640 returns.
    ASSERT_EQ(openMain<1>(1), 0);
    EXPECT_EQ(control(1)->x1, 10);
    EXPECT_EQ(gDialogStack.main.nWidth, 640);
}

TEST_F(DialogLoadTest, AWindowWithoutAControlListTakesItsOwnCallbacks) {
    openContainer();
    ASSERT_EQ(openMain<1>(1), 0);
    // Opens over the main window record that window 1 used, so a list id or callback left behind
    // would show.
    ASSERT_EQ(openMain<2>(2), 0);
    EXPECT_EQ(gDialogStack.xGetCurrentId(), 0u) << "not the id of the window before";
    EXPECT_EQ(gDialogStack.main.onNotify, &LoggingWindow<2>::onNotify)
        << "not the callbacks of the window that used the record before";
    xcEvent ev;
    ev.xSet(xk_EV_KEY, 1, 0, 0, 0, 0, 0);
    windowLog().clear();
    gDialogStack.xSendEvent(ev);
    EXPECT_EQ(windowLog(), (Log{"w2 event 5 1"}));
}

TEST_F(DialogLoadTest, ClosingNotifiesOnceEvenWhenTheRecordIsDestroyedLater) {
    openContainer();
    {
        // The inner block ends the record's life before the check, so a second pair of notices
        // from its destructor would be in the log.
        xcMainDialog record;
        ASSERT_EQ(record.xLoad(10, nullptr, nullptr, nullptr, LoggingWindow<5>::onNotify, nullptr), 0);
        windowLog().clear();
        record.xClose();
    }
    EXPECT_EQ(windowLog(), (Log{"w5 notify 3", "w5 notify 4"}));
}

TEST_F(DialogLoadTest, AListWhoseRecordsPassItsEndIsRefused) {
    // Two entries announced, one written: the second type word would be read past the data.
    xcControlListWriter one;
    one.xAdd(xk_CTL_BITMAPBUTTON, buttonRec(1, 0, 0));
    writer.xAddChunk(xk_CHUNK_CONTROLLIST, 11, 2, 0, one.xData().data(),
                     static_cast<uint32_t>(one.xData().size()));
    openContainer();
    windowLog().clear();
    EXPECT_EQ(openMain<1>(3), 38);
    EXPECT_TRUE(windowLog().empty()) << "nothing loaded, no callback called";
    EXPECT_FALSE(gDialogStack.bMainOpen);
}

} // namespace
