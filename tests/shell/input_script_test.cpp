// The scripted waits for what a window's label reads: on the top window, on one that closed since
// the last action, with a limit of their own, and in real time while a network session is open.
#include "shell/input_script.h"

#include <chrono>
#include <thread>

#include "engine/application.h"
#include "engine/label.h"
#include "engine/net_session.h"
#include "platform/clock.h"
#include "platform/net_transport.h"
#include "tests/engine/controls_fixture.h"

namespace {

constexpr int32_t kLabel = 7;

class InputScriptTest : public ControlsTest {
protected:
    void SetUp() override {
        ControlsTest::SetUp();
        platform::setVirtualClock(true, 1000);
        gVorn.xReset();
        xcLabelRec r{};
        r.nId = kLabel, r.x = 10, r.y = 10, r.nVisible = 1, r.nFont = kFont;
        std::strncpy(r.szText, "Waiting..", sizeof r.szText);
        list.xAdd(xk_CTL_LABEL, r);
        openWindow();
    }
    void TearDown() override {
        load("");
        gDialogStack.pfnClosing = nullptr;
        gNet.xLeave();
        gVorn.xReset();
        platform::setVirtualClock(false);
        ControlsTest::TearDown();
    }
    void load(const std::string& script) {
        folder.write("test.script", script);
        std::string error;
        ASSERT_TRUE(gInputScript.xLoad(folder.host("test.script"), error)) << error;
    }
    // Steps the script `n` times; true while it still waits.
    static bool stillWaiting(int n = 1) {
        for (int i = 0; i < n; ++i) gInputScript.xStep();
        return gInputScript.xActive();
    }
};

TEST_F(InputScriptTest, ALabelWaitPassesOnTheTopWindowOrOnOneThatClosedReadingTheText) {
    const struct {
        const char* what;
        const char* line;
        const char* text; // what the label reads
        bool closed;      // the window closes before the wait looks
        bool passes;
    } cases[] = {
        {"on the top window", "wait-label 7 Verified!", "Verified!", false, true},
        {"a number in the text is no limit", "wait-label 7 2 turns", "2 turns", false, true},
        {"with a limit", "wait-label 7 600000ms Verified!", "Verified!", false, true},
        {"as it closed", "wait-label 7 600000ms Verified!", "Verified!", true, true},
        {"something else as it closed", "wait-label 7 600000ms Verified!", "Incompatible!", true, false},
        {"the limit's word as text", "wait-label 7 Verified!", "600000ms Verified!", false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (!gDialogStack.bMainOpen) {
            ASSERT_EQ(openMain<0>(1), 0);
        }
        load(std::string(c.line) + "\n");
        ASSERT_TRUE(stillWaiting());
        xSetLabelText(kLabel, c.text);
        if (c.closed) gDialogStack.xCloseMainScreen();
        EXPECT_EQ(stillWaiting(), !c.passes);
    }
    EXPECT_FALSE(gVorn.xQuitRequested());
}

TEST_F(InputScriptTest, ALabelWaitRunsOutAfterItsLimitAndInANetworkGameInRealTimeToo) {
    load("wait-label 7 300ms Verified!\n");
    ASSERT_TRUE(stillWaiting());
    platform::advanceVirtualClock(299);
    EXPECT_TRUE(stillWaiting());
    platform::advanceVirtualClock(1);
    EXPECT_FALSE(stillWaiting());
    EXPECT_EQ(gVorn.xExitCode(), kScriptFailed);
    gVorn.xReset();

    // What another machine does takes real time, however far this one's clock has run.
    std::string error;
    platform::NetConfig config;
    config.session = "script test";
    xNetAttach(platform::netHost(config, error));
    ASSERT_TRUE(gNetTransport) << error;
    load("wait-label 7 300ms Verified!\n");
    ASSERT_TRUE(stillWaiting());
    platform::advanceVirtualClock(100000);
    EXPECT_TRUE(stillWaiting());
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    EXPECT_FALSE(stillWaiting());
    EXPECT_EQ(gVorn.xExitCode(), kScriptFailed);
}

} // namespace
