/*
 * Opens the engine on its resource file and puts up a start screen, whose callback answers 1 for
 * Esc or a click and 0 otherwise.
 */
#include "shell/start_screen.h"

#include "engine/application.h"
#include "engine/dialog_stack.h"
#include "engine/event.h"
#include "engine/palette.h"
#include "engine/res_file.h"
#include "engine/screen.h"

int16_t xStartScreenEvent(const xcEvent& ev) {
    bool esc = ev.nType == xk_EV_KEY && ev.a == 27;
    bool click = (ev.nType == xk_EV_LBUTTON || ev.nType == xk_EV_RBUTTON) && ev.a == 0;
    return esc || click ? 1 : 0;
}

int16_t xStartScreenInit() {
    if (gScreen) gScreen->xPrepare();
    gResFile.xSetFileName("DATA\\DRV3.RES");
    // A failed step is returned at once, before the palette is loaded or a screen is opened.
    if (int16_t result = gVorn.xOpenDefault()) return result;
    gPalette.xLoad("DRV3.PAL"); // a missing palette does not stop the start
    gDialogStack.xOpenMainScreen(kStartScreenTemplate, xStartScreenEvent, nullptr, nullptr, nullptr, nullptr,
                                 -1);
    return 0;
}
