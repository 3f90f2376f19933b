/*
 * Checks which messages the debug log lets through, how it shapes a line and where it sends it.
 * The fixture resets the global settings and then starts a capture, so text() returns what the log
 * has printed since SetUp. Tests that need other settings copy the current ones, change some
 * fields and set the whole record again.
 */
#include "engine/debug_log.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <optional>
#include <vector>

#include "platform/clock.h"
#include "tests/support/temp_folder.h"

namespace {

std::string gSpecial;
// Appends, so a second call for the same line would show up in gSpecial too.
void keepSpecial(const char* text) {
    gSpecial += text;
}

class DebugLog : public ::testing::Test {
protected:
    void SetUp() override {
        xResetDebugSettings();
        capture.emplace();
    }
    void TearDown() override {
        capture.reset();
        xResetDebugSettings();
        platform::setVirtualClock(false);
    }
    const std::string& text() const { return capture->xText(); }
    std::optional<xcDebugCapture> capture;
};

} // namespace

TEST_F(DebugLog, RunningSettingsPassOnlyLevelZero) {
    xDebugLog(0, "army %d of %s\n", 3, "Red");
    xDebugLog(1, "dropped\n");
    EXPECT_EQ(text(), "army 3 of Red\n");
}

// A usable command line value beats the environment; an unusable one, such as x, falls through to
// it. With neither, the 0 passed as last argument comes back, as it does for -1, for a missing
// value and for the longer word --log-levelx.
TEST_F(DebugLog, TheLevelOptionComesFromTheCommandLineThenTheEnvironment) {
    struct Case {
        std::vector<const char*> args;
        const char* env;
        int32_t level;
    } cases[] = {
        {{"game"}, nullptr, 0},
        {{"game", "--log-level=2"}, nullptr, 2},
        {{"game", "--window", "--log-level", "5"}, "1", 5},
        {{"game"}, "3", 3},
        {{"game", "--log-level=x"}, "4", 4},
        {{"game", "--log-level=-1"}, nullptr, 0},
        {{"game", "--log-level"}, nullptr, 0},
        {{"game", "--log-levelx=3"}, "", 0},
    };
    for (const Case& c : cases) {
        if (c.env)
            ::setenv("DV3_LOG_LEVEL", c.env, 1);
        else
            ::unsetenv("DV3_LOG_LEVEL");
        EXPECT_EQ(xLogLevelOption(static_cast<int>(c.args.size()), c.args.data(), 0), c.level)
            << c.args.back() << " with " << (c.env ? c.env : "no variable");
    }
    ::unsetenv("DV3_LOG_LEVEL");
    xDebugLog(xk_LOG_TRACE, "trace\n");
    EXPECT_EQ(text(), "") << "trace lines are off at the level the program runs with";
}

TEST_F(DebugLog, LoggedTextIsPrintedAsData) {
    // A name holding conversions must come out as it is, never be read as a format again.
    xDebugLog(0, "%s", "100% %s %n %d");
    EXPECT_EQ(text(), "100% %s %n %d");
}

TEST_F(DebugLog, LongMessagesAreCutToTheLineBuffer) {
    xDebugLog(0, "%s", std::string(1000, 'x').c_str());
    EXPECT_EQ(text(), std::string(255, 'x'));
}

TEST_F(DebugLog, StampAndIndentOnPrintAndFile) {
    TempGameFolder dir;
    platform::setVirtualClock(true, 3723004); // 1 h 2 min 3 s 4 ms
    xDebugSettings s = xGetDebugSettings();
    s.nLevelLimit = 2;
    s.bTimeStamp = true;
    s.bLogToFile = true;
    s.sLogFile = "LOG.TXT";
    xSetDebugSettings(s);
    xDebugLog(2, "deep\n");
    xDebugLog(3, "too deep\n");
    // At level 2 the print gets two spaces of indent and the file eight; the level 0 line further
    // down gets none.
    EXPECT_EQ(text(), "01:02:03.004:   deep\n");
    EXPECT_EQ(dir.read("LOG.TXT"), "01:02:03.004:         deep\n");
    xDebugLog(0, "more\n");
    EXPECT_EQ(dir.read("LOG.TXT"), "01:02:03.004:         deep\n01:02:03.004: more\n");
}

TEST_F(DebugLog, AtSignLines) {
    xDebugSettings s = xGetDebugSettings();
    s.pfnSpecialLine = keepSpecial;
    xSetDebugSettings(s);
    gSpecial.clear();
    xDebugLog(0, "@x");
    // An @ is a marker at the start of a line with text after it: @x prints x and hands x to the
    // callback, while |@ and a lone @ print unchanged and stay out of gSpecial.
    xDebugLog(0, "|@");
    xDebugLog(0, "@");
    EXPECT_EQ(text(), "x|@@");
    EXPECT_EQ(gSpecial, "x");
}
