#include "shell/main_frame.h"

#include "engine/anim_cursor.h"
#include "engine/application.h"
#include "engine/screen.h"
#include "platform/screen_mutex.h"
#include "shell/shell_state.h"

// A confirmed close ends the main loop through the quit, so the game's shutdown runs and the
// cursor's thread is joined before the program's objects are destroyed.
void CMainFrame::OnSysCommandClose() {
    if (!gAppActive) {
        gVorn.xPostQuit(0);
        return;
    }
    gVorn.xQuit(true);
}

void CMainFrame::OnActivate(bool active) {
    if (!active) {
        if (!gAppActive || !gScreen) return;
        xcScreenMutexLock lock(gScreenMutex);
        gAppActive = 0;
        if (gAnimCursor) gAnimCursor->xSetPaused(true);
    } else if (!gAppActive) {
        gAppActive = 1;
        if (gAnimCursor) gAnimCursor->xSetPaused(false);
    }
}
