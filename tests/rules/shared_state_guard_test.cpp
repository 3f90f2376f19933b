/*
 * Checks that the guard reports changes to the shared game state made during a step, such as a
 * window event or a timer call, unless a message or a declared writer made them. click() stores a
 * piece of code and sends an event to the main screen, whose handler runs it. The guard then hands
 * any fault to recordFault, which collects the texts in gFaults for the test to read.
 */
#include "rules/shared_state_guard.h"

#include <functional>
#include <string>
#include <vector>

#include "engine/dialog_stack.h"
#include "engine/event.h"
#include "engine/state_guard.h"
#include "engine/timer.h"
#include "rules/message_senders.h"
#include "tests/rules/message_fixture.h"

namespace {

std::vector<std::string> gFaults;

void recordFault(const std::string& message) {
    gFaults.push_back(message);
}

// Installed again after each test here, so that elsewhere a stray write fails the test that made
// it.
void failTest(const std::string& message) {
    ADD_FAILURE() << message;
}

// onEvent is a plain function and cannot capture anything, so the case's code reaches it through
// this global.
std::function<void()> gOnEvent;

int16_t onEvent(const xcEvent&) {
    if (gOnEvent) gOnEvent();
    return 0;
}

constexpr int32_t kWindow = 4242;
constexpr int32_t kControl = 7;

// A main screen with no controls whose events run the case's code.
class SharedStateGuard : public MessageTest {
protected:
    void SetUp() override {
        MessageTest::SetUp();
        personSide(2, 0);
        g.Side[2].nGold = 100;
        gFaults.clear();
        installSharedStateGuard(recordFault);
        gDialogStack.main.onEvent = onEvent;
        gDialogStack.main.nListId = kWindow;
        gDialogStack.bMainOpen = 1;
    }
    void TearDown() override {
        gDialogStack.bMainOpen = 0;
        gDialogStack.main.onEvent = nullptr;
        gOnEvent = nullptr;
        // Also brings the guard back after the test that removes it.
        installSharedStateGuard(failTest);
        MessageTest::TearDown();
    }
    static void click(std::function<void()> code) {
        gOnEvent = std::move(code);
        xcEvent ev;
        ev.xSet(xk_EV_ACTIVATED, kControl, 0, 1, 1, 1, 1);
        gDialogStack.xSendEvent(ev);
    }
};

TEST_F(SharedStateGuard, AWindowEventThatWritesTheGameFailsWithItsWindowControlAndField) {
    click([] { g.Side[2].nGold += 50; });
    ASSERT_EQ(gFaults.size(), 1u);
    EXPECT_NE(gFaults[0].find("event type 3 control 7 in window 4242"), std::string::npos) << gFaults[0];
    EXPECT_NE(gFaults[0].find("Side[2]@224 changed"), std::string::npos) << gFaults[0];
}

TEST_F(SharedStateGuard, WhatHandlersLoadersAndSetUpChangeAndWhatIsTheMachinesOwnPass) {
    struct Case {
        const char* what;
        std::function<void()> code;
        size_t faults;
    };
    const Case cases[] = {
        {"a message posted", [] { postAddGold(2, -25); }, 0},
        {"a loader",
         [] {
             // Allows writes to the shared state for as long as this object lives.
             const xcSharedStateWriter loader("a loader");
             g.Side[2].nGold = 7;
         },
         0},
        {"this machine's current side", [] { g.nCurSide = 5; }, 0},
        {"a write after the message",
         [] {
             // Permission covers only the message's own change: gold written directly afterwards
             // is still a fault, as is a write made before a loader opens.
             postAddGold(2, -25);
             g.Side[2].nGold = 1;
         },
         1},
        {"a write before the loader",
         [] {
             g.Side[2].nGold = 1;
             const xcSharedStateWriter loader("a loader");
         },
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        gFaults.clear();
        // Written between steps, so it raises no fault. The direct writes use other values,
        // because writing 100 again would change nothing.
        g.Side[2].nGold = 100;
        click(c.code);
        EXPECT_EQ(gFaults.size(), c.faults) << (gFaults.empty() ? "" : gFaults[0]);
    }
}

void writeFromTimer() {
    g.Side[2].nGold += 1;
}

TEST_F(SharedStateGuard, AWriteInANestedStepNamesTheInnerStepFirst) {
    // The timer runs inside the window event, which makes two nested steps. The one write gives
    // one fault, listing the timer first and the event around it after.
    gTimer.xSetPeriodic(0, writeFromTimer, 1);
    click([] { gTimer.xOnTimer(); });
    // Empties the slot, or the callback would go on writing in later tests.
    gTimer.xSetPeriodic(0, nullptr, 1);
    ASSERT_EQ(gFaults.size(), 1u);
    EXPECT_NE(gFaults[0].find("timer frame slot 0 < event type 3"), std::string::npos) << gFaults[0];
}

TEST_F(SharedStateGuard, WithoutTheGuardNothingIsTaken) {
    xRemoveStateGuard();
    // The same write as in the first test, where it was a fault.
    click([] { g.Side[2].nGold += 50; });
    EXPECT_TRUE(gFaults.empty());
}

} // namespace
