/*
 * Posts events into the global ring and checks what comes out: how many fit, which kinds merge,
 * and which window may still receive them. An event is stamped with the top window when posted,
 * and that stamp is compared when it is taken. takeEvents empties the ring into strings of type, a
 * and b, so each step starts with an empty queue.
 */
#include "engine/event.h"

#include "tests/engine/window_fixture.h"

namespace {

void post(int16_t type, int32_t a = 0, int32_t b = 0) {
    xcEvent ev;
    ev.xSet(type, a, b, 0, 0, 0, 0);
    ev.xPost();
}

using EventRingTest = WindowTest;

// A full ring keeps the old events and refuses the new one: a runs from 0 to 19, and the last one
// kept has 18.
TEST_F(EventRingTest, HoldsNineteenEventsAndDropsTheTwentieth) {
    for (int i = 0; i < 20; ++i) post(xk_EV_ACTIVATED, i);
    EXPECT_EQ(gEventRing.xQueued(), 19);
    auto events = takeEvents();
    ASSERT_EQ(events.size(), 19u);
    EXPECT_EQ(events.back(), "3 18 0");
}

TEST_F(EventRingTest, MergesTheHighFrequencyKinds) {
    struct Case {
        const char* what;
        std::vector<std::pair<int16_t, int32_t>> posted; // type, a (b carries the order of posting)
        std::vector<std::string> expected;
    };
    // Since b is the order of posting, it shows which event survived. A repeated key leaves the
    // first, with b 0; a merged move keeps its early place but carries the newest values, with b
    // 2. A hover is compared with the last event only, so 4, 0, 4 all stay.
    const Case cases[] = {
        {"two ticks leave one", {{10, 0}, {10, 0}}, {"10 0 0"}},
        {"two repeats leave one", {{13, 5}, {3, 1}, {13, 5}}, {"13 5 0", "3 1 1"}},
        {"a move replaces the first queued move", {{1, 0}, {3, 7}, {1, 0}}, {"1 0 2", "3 7 1"}},
        {"a hover with the same id as the last is dropped", {{16, 0}, {16, 0}}, {"16 0 0"}},
        {"a hover with another id is kept", {{16, 4}, {16, 0}, {16, 4}}, {"16 4 0", "16 0 1", "16 4 2"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        int order = 0;
        for (auto [type, a] : c.posted) post(type, a, order++);
        EXPECT_EQ(takeEvents(), c.expected);
    }
}

TEST_F(EventRingTest, WithNoWindowEventsAreStampedZeroAndDispatchAnswersZero) {
    post(xk_EV_KEY, 27);
    // Looks at the slot to be read next without taking the event, which the dispatch below then
    // removes even though no window handles it.
    EXPECT_EQ(gEventRing.aEvents[gEventRing.nRead].dwWindow, 0u);
    EXPECT_EQ(xDispatchEvent(), 0);
    EXPECT_EQ(gEventRing.xQueued(), 0);
}

TEST_F(EventRingTest, EventsForAWindowNoLongerOnTopAreThrownAway) {
    mainTemplate(1, templateRec(10, 640, 480));
    dialogTemplate(1, templateRec(20, 100, 50));
    dialogTemplate(2, templateRec(30, 100, 50));
    xcControlListWriter empty;
    writer.xAddControlList(10, empty);
    writer.xAddControlList(20, empty);
    writer.xAddControlList(30, empty);
    openContainer();
    ASSERT_EQ(openMain<1>(1), 0);

    ASSERT_EQ(openDialog<2>(1), 0);
    post(xk_EV_KEY, 'a');
    gDialogStack.xCloseDialog();
    EXPECT_TRUE(takeEvents().empty()) << "posted for A, taken after A closed";

    ASSERT_EQ(openDialog<2>(1), 0);
    post(xk_EV_KEY, 'b');
    ASSERT_EQ(openDialog<3>(2), 0);
    post(xk_EV_KEY, 'c');
    EXPECT_EQ(takeEvents(), (std::vector<std::string>{"5 99 0"})) << "A's event dropped while B covers A";

    // The move merged into a queued one takes the stamp of the window on top at the later post.
    gDialogStack.xCloseDialog();
    // The first move is stamped for the lower dialog. Had the merge kept that stamp, the event
    // would be thrown away once the second dialog is on top.
    post(xk_EV_MOUSEMOVE, 0, 1);
    ASSERT_EQ(openDialog<3>(2), 0);
    post(xk_EV_MOUSEMOVE, 0, 2);
    EXPECT_EQ(takeEvents(), (std::vector<std::string>{"1 0 2"}));
}

TEST_F(EventRingTest, DispatchHandsTheEventToTheTopWindowAndReturnsItsResult) {
    mainTemplate(1, templateRec(10, 640, 480));
    xcControlListWriter empty;
    writer.xAddControlList(10, empty);
    openContainer();
    ASSERT_EQ(openMain<1>(1), 0);
    // Opening the window writes to the log too, so it is cleared to leave just the dispatched
    // event.
    windowLog().clear();
    post(xk_EV_KEY, 27);
    EXPECT_EQ(xDispatchEvent(), 0);
    EXPECT_EQ(windowLog(), (std::vector<std::string>{"w1 event 5 27"}));

    // The handler answers 7 for key 27 and 0 otherwise, so the 7 must have come through from the
    // window.
    gDialogStack.main.onEvent = [](const xcEvent& ev) -> int16_t { return ev.a == 27 ? 7 : 0; };
    post(xk_EV_KEY, 27);
    EXPECT_EQ(xDispatchEvent(), 7);
}

} // namespace
