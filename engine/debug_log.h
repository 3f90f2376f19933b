// The engine's one diagnostic output: a levelled, printf-like log.
//
// With the settings the program runs with only level 0 passes, without time stamp or file, to the
// standard output. A line of the form "@text" prints "text" and is also handed to the special-line
// function.
#pragma once
#include <cstdint>
#include <string>

// Receives finished text as data (never as a format).
using xDebugPrintFn = void (*)(const char* text);

struct xDebugSettings {
    int32_t nLevelLimit = 0;                // messages with a level above it are dropped
    bool bTimeStamp = false;                // "hh:mm:ss.mmm: " before each message
    bool bLogToFile = false;                // also append to sLogFile
    std::string sLogFile;                   // a game path (file kind 0)
    uint32_t nStartTime = 0;                // subtracted from the millisecond clock for the stamp
    xDebugPrintFn pfnPrint = nullptr;       // null: the standard output
    xDebugPrintFn pfnSpecialLine = nullptr; // null: none
};

// Formats the message once into a 256-character line (longer ones are cut) and sends it out.
// Callers pass their own line ends.
void xDebugLog(int32_t level, const char* format, ...) __attribute__((format(printf, 2, 3)));

// The level of the game's trace lines (each production step and the like): dropped at the level
// the program runs with, shown when the limit is raised to it.
constexpr int32_t xk_LOG_TRACE = 2;

// The log level asked for: "--log-level=N" or "--log-level N" on the command line, else
// DV3_LOG_LEVEL in the environment, else `fallback`. A value that is not a number from 0 to 99 is
// not taken.
int32_t xLogLevelOption(int argc, const char* const* argv, int32_t fallback);

xDebugSettings xGetDebugSettings();
void xSetDebugSettings(const xDebugSettings& settings);
void xResetDebugSettings(); // back to the settings the program runs with

// Tests: while alive, everything printed by the log is collected here instead of the standard output
// (the other settings are left as they are). The previous print function comes back on destruction.
class xcDebugCapture {
public:
    xcDebugCapture();
    ~xcDebugCapture();
    xcDebugCapture(const xcDebugCapture&) = delete;
    xcDebugCapture& operator=(const xcDebugCapture&) = delete;

    const std::string& xText() const { return sText; }
    void xClear() { sText.clear(); }

private:
    static void xCapturePrint(const char* text);
    std::string sText;
    xDebugPrintFn pfnPrevious;
    xcDebugCapture* pPreviousCapture;
};
