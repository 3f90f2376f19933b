// The application: the program's start (screen settings, the game's pre-initialisation, the
// document, frame and view), the main loop and the way out.
#pragma once
#include "shell/game_hooks.h"
#include "shell/kelvarn_doc.h"
#include "shell/kelvarn_view.h"
#include "shell/main_frame.h"

#include <cstdint>

struct xcHost;

class CKelvarnApp {
public:
    explicit CKelvarnApp(const xcGameHooks& hooks);
    ~CKelvarnApp();

    // Screen settings, then (the first time only) the game's pre-initialisation; a failure posts
    // the quit before any window exists.
    void InitApplication();
    // Document, frame and view; false when the program cannot go on.
    bool InitInstance();
    // The main loop until a quit: window messages first, else the idle pass. Its exit code.
    int32_t Run();
    // While active: the engine tick and one event dispatch, whose nonzero result quits. While in the
    // background only the network poll runs. Always true: more idle time is wanted.
    bool OnIdle();
    int32_t ExitInstance();

    // Takes one waiting window message (input, the view's timer) and handles it; false when none.
    bool xPumpMessage();

    CKelvarnDoc* pDoc = nullptr;
    CMainFrame* pFrame = nullptr;
    CKelvarnView* pView = nullptr;

private:
    xcGameHooks hooks;
    bool bPreInitDone = false;
    uint32_t dwNextTick = 0;
};

// The whole life of the program with the game's hooks: start, loop, exit. The exit code.
int32_t xRunShell(const xcGameHooks& hooks);
