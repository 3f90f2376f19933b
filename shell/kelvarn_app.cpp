/*
 * Runs the program from start to exit: xRunShell builds the app, starts it, loops until a quit is
 * posted and then shuts down. Run handles window messages one at a time and turns to OnIdle for
 * the engine's work when xPumpMessage has none. Failures and termination signals post a quit to
 * gVorn, which the loop tests and which supplies the exit code. Scripted input and the view's
 * timer get their turn only when no platform input is waiting.
 */
#include "shell/kelvarn_app.h"

#include <optional>
#include <string>

#include "engine/application.h"
#include "engine/debug_log.h"
#include "engine/event.h"
#include "engine/net_session.h"
#include "engine/screen.h"
#include "platform/clock.h"
#include "platform/display.h"
#include "platform/file_system.h"
#include "platform/input.h"
#include "platform/term_signals.h"
#include "shell/input_script.h"
#include "shell/shell_state.h"

namespace {

// The host callbacks capture nothing and reach the app through this pointer; while it is null, the
// pump callback reports no message.
CKelvarnApp* gApp = nullptr;
// The exit code when the game cannot even begin (the network session did not open).
constexpr int32_t kPreInitFailed = 1;

// The program's icons are pictures of the game folder, "ART\ICON<id>.BMP".
void setWindowIcon(int32_t icon, int8_t) {
    const std::string name = "ART\\ICON" + std::to_string(icon) + ".BMP";
    const std::optional<std::string> path = platform::hostPath(name);
    if (!path || !platform::display().setIcon(*path))
        xDebugLog(1, "window icon %s: not a picture\n", name.c_str());
}

// The entries are positional, so their order must match the members of xcHost. The first gives the
// engine the same pump that Run uses.
const xcHost kHost = {
    [] { return gApp && gApp->xPumpMessage(); },
    [](const char* title) { platform::display().setTitle(title); },
    setWindowIcon,
    [] { platform::display().minimise(); },
};

// SIGINT or SIGTERM: the program ends as a confirmed quit does, without asking.
void endOnTermSignal() {
    const int signal = platform::takeTermSignal();
    if (signal == 0) return;
    gNet.xLeave();
    gVorn.xPostQuit(platform::termSignalExitCode(signal));
}

} // namespace

CKelvarnApp::CKelvarnApp(const xcGameHooks& gameHooks) : hooks(gameHooks) {
    gApp = this;
    gVorn.xSetHost(&kHost);
}

// Deletes in reverse order of creation; pointers still null after an early end are harmless to
// delete.
CKelvarnApp::~CKelvarnApp() {
    delete pView;
    delete pFrame;
    delete pDoc;
    gVorn.xSetHost(nullptr);
    gApp = nullptr;
}

void CKelvarnApp::InitApplication() {
    xReadScreenIni();
    if (!bPreInitDone) {
        // Set before the hook runs, so a failed pre-initialisation is not tried again.
        bPreInitDone = true;
        if (hooks.pfnPreInitGame && !hooks.pfnPreInitGame()) gVorn.xPostQuit(kPreInitFailed);
    }
}

bool CKelvarnApp::InitInstance() {
    pDoc = new CKelvarnDoc;
    if (!pDoc->OnNewDocument()) return false;
    pFrame = new CMainFrame;
    pView = new CKelvarnView(hooks);
    if (!pView->OnInitialUpdate()) return true; // the quit is posted; the loop ends at once
    dwNextTick = platform::msClock() + CKelvarnView::kTimerPeriodMs;
    return true;
}

bool CKelvarnApp::xPumpMessage() {
    endOnTermSignal();
    // The host callback can get here before InitInstance has built the window objects.
    if (!pView || !pFrame) return false;
    platform::display().presentIfRequested();
    platform::InputEvent ev;
    if (platform::input().poll(ev)) {
        using K = platform::InputKind;
        switch (ev.kind) {
        case K::MouseMove:
            pView->OnMouseMove(ev.x, ev.y, ev.flags);
            break;
        case K::LButtonDown:
            pView->OnLButtonDown(ev.x, ev.y, ev.flags);
            break;
        case K::LButtonUp:
            pView->OnLButtonUp(ev.x, ev.y, ev.flags);
            break;
        case K::RButtonDown:
            pView->OnRButtonDown(ev.x, ev.y, ev.flags);
            break;
        case K::RButtonUp:
            pView->OnRButtonUp(ev.x, ev.y, ev.flags);
            break;
        case K::KeyDown:
            pView->OnKeyDown(ev.code);
            break;
        case K::KeyUp:
            pView->OnKeyUp(ev.code);
            break;
        case K::Char:
            pView->OnChar(ev.code);
            break;
        case K::Activate:
            pFrame->OnActivate(true);
            break;
        case K::Deactivate:
            pFrame->OnActivate(false);
            break;
        case K::Expose:
            pView->OnPaint();
            break;
        case K::Quit:
            pFrame->OnSysCommandClose();
            break;
        }
        // One event per call, so Run tests for a quit between any two.
        return true;
    }
    if (gInputScript.xActive()) gInputScript.xStep(); // only once every input before it is handled
    uint32_t now = platform::msClock();
    if (pView && pView->bTimerStarted && platform::msReached(now, dwNextTick)) {
        // One tick per period; a late loop does not catch up with a burst.
        dwNextTick += CKelvarnView::kTimerPeriodMs;
        if (platform::msReached(now, dwNextTick)) dwNextTick = now + CKelvarnView::kTimerPeriodMs;
        pView->OnTimer(CKelvarnView::kTimerId);
        return true;
    }
    return false;
}

bool CKelvarnApp::OnIdle() {
    if (!gAppActive) {
        gVorn.xPollNetwork();
        return true;
    }
    gVorn.xTick();
    if (xDispatchEvent() != 0) gVorn.xPostQuit(0);
    return true;
}

int32_t CKelvarnApp::Run() {
    while (!gVorn.xQuitRequested()) {
        if (xPumpMessage()) continue;
        // Read before OnIdle, which may dispatch the last queued event and would make a busy pass
        // look idle.
        bool idle = gEventRing.xQueued() == 0;
        OnIdle();
        if (idle) platform::sleepMs(1); // nothing waited: do not spin a core
    }
    platform::display().presentIfRequested();
    return gVorn.xExitCode();
}

int32_t CKelvarnApp::ExitInstance() {
    // The game shuts down first, while the engine and gScreen still exist; the screen goes last.
    if (hooks.pfnShutdownGame) hooks.pfnShutdownGame();
    gVorn.xClose();
    delete gScreen;
    gScreen = nullptr;
    return gVorn.xExitCode();
}

int32_t xRunShell(const xcGameHooks& hooks) {
    CKelvarnApp app(hooks);
    app.InitApplication();
    // ExitInstance runs on every path, even after a failed pre-initialisation, so the shutdown
    // hook must cope with a game that never started.
    if (!gVorn.xQuitRequested() && app.InitInstance()) app.Run();
    return app.ExitInstance();
}
