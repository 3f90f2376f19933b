// The engine's window manager: a main screen (level 0) and up to four modal dialogs over it, each
// opened from a window template by id with the five callbacks of its game module. Only the window
// on top gets events, pointer movement and refreshes; a dialog saves the screen under it when it
// opens and puts it back when it closes, so the windows below are never redrawn for it.
#pragma once
#include "engine/dialog.h"
#include "engine/rect.h"

#include <cstdint>

class xcBmap;
class xcControl;

class xcDialogStack {
public:
    static constexpr int16_t kMaxDialogs = 4;

    struct SaveRec {
        int32_t nPrevOriginX = 0, nPrevOriginY = 0; // the origin before this level opened
        int32_t x = 0, y = 0, w = 0, h = 0;         // the screen area saved
        xcBmap* pSaved = nullptr;                   // owned while the level is open
    };

    int16_t nCount = 0; // open dialogs
    // The control lists of the windows opened lately, each with its serial number (from 1), so that
    // scripted input can tell a window came even when it went again before anyone looked.
    static constexpr int kOpenedKept = 16;
    uint32_t dwOpened = 0;
    uint32_t adwOpenedList[kOpenedKept] = {};
    bool xOpenedSince(uint32_t serial, uint32_t listId) const;
    xcModalDialog aDialogs[kMaxDialogs];
    xcMainDialog main;
    int32_t nOriginX = 0, nOriginY = 0; // screen position of the window on top
    SaveRec aSave[kMaxDialogs];
    uint32_t bMainOpen = 0;
    int16_t nWholeScreenLimit = 640; // screens this wide or less may save whole and dim

    // Cancels a slider drag before windows change; installed by the sliders.
    void (*pfnCancelDrag)() = nullptr;
    // Shown each window about to close, its controls still loaded: scripted input notes what its
    // labels read.
    void (*pfnClosing)(xcDialog& window) = nullptr;

    ~xcDialogStack();

    // 0, 36 (no template record) or the control-list load's code. A list id of 0 or less takes the
    // template's list.
    int16_t xOpenMainScreen(int32_t templateId, xOnEventFn onEvent, xOnRefreshFn onRefresh,
                            xOnHoverFn onHover, xOnNotifyFn onNotify, xOnPaintFn onPaint, int32_t listId);
    // 0, 39 (four dialogs open), 37 (no template record) or the load's code. x or y below 0 takes the
    // template's position when above 0, else centres. The whole-screen flag saves the whole screen on
    // screens at most 640 wide. A failed open leaves the stack as it was.
    int16_t xOpenDialog(int32_t templateId, xOnEventFn onEvent, xOnRefreshFn onRefresh, xOnHoverFn onHover,
                        xOnNotifyFn onNotify, xOnPaintFn onPaint, int32_t x, int32_t y, int32_t listId,
                        bool wholeScreen);
    void xCloseDialog();
    void xCloseAll();
    void xCloseMainScreen();

    // The control-list id of the top window: the top dialog's, else the open main screen's, else 0.
    uint32_t xGetCurrentId() const;
    // The record of the top window; null while no main screen is open, even with dialogs open.
    xcDialog* xGetControls();
    xcControl* xFindControl(int32_t id);

    // The top window's callbacks (top dialog, else the open main screen).
    int16_t xSendEvent(const xcEvent& ev);
    void xRefresh();
    void xHover(int32_t x, int32_t y, int32_t modifiers);
    void xNotify(int32_t code);
    void xPaint(int32_t a, int32_t b, int32_t c, int32_t d);

    void xToScreen(int32_t* x, int32_t* y) const;
    void xToLocal(int32_t* x, int32_t* y) const;

    // Dirty drawing of the top window's controls; rectangles have inclusive corners in window
    // coordinates.
    void xDrawDirty();
    void xMarkAllDirty();
    void xMarkDirtyInRect(const xcRect& rect);
    void xInvalidate(const xcRect* rect);

    // The top window's background over a rectangle (null: all of it) from its bitmap, or colour 10.
    void xRepaintBackground(const xcRect* rect);
    void xRepaintArea(int32_t x, int32_t y, int32_t w, int32_t h);

    void xDrawShadow();
    // The shadow on screens wider than the whole-screen limit, else the screen dimmed around the dialog.
    void xDrawShadowOrDim();

    // Redraws a covered level during a full repaint; count and origin come back afterwards.
    void xRepaintLevel(int16_t level);

private:
    xcDialog* xTop();
    void xCancelDrag();
    void xTakeDownLevel(); // the top level's saved area back, origin restored, count lowered
    void noteOpened(uint32_t listId);
};

extern xcDialogStack gDialogStack;

// The resource container holds a dialog template of the id with a control list that loads.
bool xDialogTemplateExists(int32_t templateId);
