// The engine application object: what every engine module needs from the host program, the numbered
// engine start-up, the message pumps of the modal loops and waits, the idle tick and the quit request.
#pragma once
#include "engine/path_prefix.h"

#include <cstdint>
#include <string>

// Display settings, filled from "SCREEN.INI" before the window exists.
extern int16_t gScreenWidth;
extern int16_t gScreenHeight;
extern int16_t gScreenDepth;

// Reads "SCREEN.INI" from the working folder; anything but 640x480, 800x600 or 1024x768 at
// 8 bits per pixel (or no file) gives 640 480 8. Also sets gScreenWindowed.
void xReadScreenIni();
// The parse behind it: fills the three values from the file's text, or the defaults; true when the
// text held an accepted mode.
bool xParseScreenIni(const char* text, int16_t& width, int16_t& height, int16_t& depth);
// A line "window" after the first (any case) keeps the game in a window instead of the full screen.
extern uint8_t gScreenWindowed;
bool xScreenIniAsksWindow(const char* text);

// What the shell offers the engine: its window messages and its main window.
struct xcHost {
    // Takes one waiting window message and handles it; false when none waits.
    bool (*pfnPumpMessage)() = nullptr;
    void (*pfnSetTitle)(const char* title) = nullptr;
    void (*pfnSetIcon)(int32_t icon, int8_t large) = nullptr;
    void (*pfnMinimise)() = nullptr;
};

// The modules behind the start-up steps. A null entry is a module the engine does not have yet:
// its step succeeds. Tests stand in for modules by replacing entries.
struct xcEngineModules {
    bool (*pfnCreateMutex)();                    // 1
    bool (*pfnHasDeviceContext)();               // 3: the display's surface exists
    bool (*pfnAttachScreen)();                   // 4: palette, bitmap list and cursor; false: no cursor
    int16_t (*pfnLoadPalette)(const char* file); // 5 with a palette file
    void (*pfnBlackOutPalette)();                // 5 without one
    int16_t (*pfnStartTimer)();                  // 6
    int16_t (*pfnOpenResources)();               // 7
    int16_t (*pfnLoadFonts)();                   // 8
    int16_t (*pfnLoadBitmaps)();                 // 9
    int16_t (*pfnLoadMedia)();                   // 10
    int16_t (*pfnLoadPictures)();                // 11
};
extern xcEngineModules gEngineModules;
xcEngineModules xDefaultEngineModules();

class xcVorn {
public:
    using QuitConfirmFn = bool (*)();
    using PathPrefixFn = xPathCallback;
    using TickFn = void (*)();

    char szBanner[9];              // "VORN 4.1", terminated
    const xcHost* pHost = nullptr; // the shell; null until it installs itself
    QuitConfirmFn pfnQuitConfirm = nullptr;
    char szTitle[36];
    PathPrefixFn pfnPathPrefix = nullptr;
    int32_t hIcon = 0;
    const xcHost* hWnd = nullptr; // the main window, taken from the host by xOpen
    int32_t nScreenWidth, nScreenHeight, nScreenDepth;
    int32_t nScreenOffsetX = 0, nScreenOffsetY = 0; // added to every absolute blit and primitive
    // The idle tick's work: the media list's update, then the network session's poll.
    TickFn pfnMediaUpdate = nullptr;
    TickFn pfnNetPoll = nullptr;

    xcVorn();

    void xSetHost(const xcHost* host) { pHost = host; }
    // 0, or the number (1 to 11) of the start-up step that failed; a null palette file means none.
    int16_t xOpen(QuitConfirmFn quitConfirm, const char* title, int32_t icon, const char* paletteFile,
                  PathPrefixFn pathPrefix);
    int16_t xOpenDefault();
    // Ends what xOpen started that must not outlive the program's exit: the timer, the cursor's
    // thread (joined) and the resource container. The shell calls it on its way out.
    void xClose();
    // Installs the path callback that turns a file kind into a folder; every file open asks it.
    void xSetPathPrefix(PathPrefixFn pathPrefix);
    // "" before the game installed its callback.
    std::string xGetPathPrefix(int32_t kind, const char* fileName) const;

    // With ask and a quit-confirm callback that answers false: nothing, false. Otherwise the quit is
    // posted (exit code 0) and true.
    bool xQuit(bool ask);
    void xPostQuit(int32_t exitCode);
    // A posted quit stays requested until the program ends: modal loops and waits that see it
    // return, and the main loop ends on it, so no quit is swallowed.
    bool xQuitRequested() const { return bQuitPosted; }
    // After a failed xOpen: the file it missed and the folder it looked in, for the player's
    // message ("DATA\DRV3.RES (looked for in /home/x/game)"); empty when the step missed no file.
    const std::string& xGetStartMissing() const { return sStartMissing; }
    int32_t xExitCode() const { return nExitCode; }

    // Nested loop: window messages, else an idle tick and one event dispatch; ends on a nonzero
    // dispatch result (returned) or a quit (its exit code, low 16 bits).
    int16_t xRunModal();
    // One step of that loop; the dispatch result when events are dispatched, else 0. Sleeps about
    // a millisecond when nothing waited, so the game's waiting loops do not spin a core.
    int16_t xPumpOnce(bool dispatchEvents);
    // Handles every window message that waits.
    void xPumpWaitingMessages();
    void xTick();
    // Only the network poll: runs while the program is in the background, so a networked player who
    // switches away does not stall the others.
    void xPollNetwork();

    void xSetTitle(const char* title);
    void xSetIcon(int32_t icon, int8_t large);
    void xMinimise();

    // Back to the state after construction (for tests and a second start in one run).
    void xReset();

private:
    bool xPumpMessage();
    std::string sStartMissing;
    bool bQuitPosted = false;
    int32_t nExitCode = 0;
};

extern xcVorn gVorn;
