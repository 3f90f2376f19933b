// A window of the game (main screen or dialog): the controls of one control list and the five
// callbacks of the game module behind it.
#pragma once
#include "engine/list.h"

#include <cstdint>

class xcEvent;
class xcControl;

// The five callbacks of a window; any may be null.
using xOnEventFn = int16_t (*)(const xcEvent& ev);                    // 0 go on, nonzero ends the loop
using xOnRefreshFn = void (*)();                                      // sets the controls' states
using xOnHoverFn = void (*)(int32_t x, int32_t y, int32_t modifiers); // chooses the pointer shape
using xOnNotifyFn = void (*)(int32_t code);
using xOnPaintFn = void (*)(int32_t a, int32_t b, int32_t c, int32_t d); // owner-drawn controls

// Notify codes.
enum : int32_t {
    xk_NOTIFY_LOADING = 1,   // the controls are about to be loaded
    xk_NOTIFY_OPENED = 2,    // loaded, drawn and refreshed
    xk_NOTIFY_CLOSING = 3,   // about to close; its controls still exist
    xk_NOTIFY_CLOSED = 4,    // its controls were deleted
    xk_NOTIFY_COVERED = 5,   // a dialog is about to open over it
    xk_NOTIFY_UNCOVERED = 6, // the dialog over it closed
    xk_NOTIFY_REPAINTED = 7, // drawn again after a system repaint
};

// A pooled list of control pointers (32 per block) and the callbacks.
class xcDialog : public xcList {
public:
    xOnPaintFn onPaint = nullptr;
    xOnEventFn onEvent = nullptr;
    xOnRefreshFn onRefresh = nullptr;
    xOnHoverFn onHover = nullptr;
    xOnNotifyFn onNotify = nullptr;
    uint32_t bMainScreen = 0; // loaded while no dialog was open
    int32_t nListId = 0;
    uint32_t bLoaded = 0;

    xcDialog();
    ~xcDialog() override;

    // 0, or 38 when no valid control list has that id. A list id of 0 or less loads nothing and
    // opens the window without controls; its callbacks are stored all the same, so it never keeps
    // those of the window that used the record before.
    int16_t xLoad(int32_t listId, xOnEventFn onEvent, xOnRefreshFn onRefresh, xOnHoverFn onHover,
                  xOnNotifyFn onNotify, xOnPaintFn onPaint);
    // Notify 3, controls deleted, input state reset, notify 4.
    void xClose();

    int16_t xCallOnEvent(const xcEvent& ev);
    void xCallOnRefresh();
    void xCallOnHover(int32_t x, int32_t y, int32_t modifiers);
    void xCallOnNotify(int32_t code);
    void xCallOnPaint(int32_t a, int32_t b, int32_t c, int32_t d);

    // The controls in list order. These walk the nodes, not the list's cursor, so a control may look
    // its window up (xFindControl, radio groups) while the window is being walked.
    template <class F>
    void xForEach(F f) {
        for (xcListNode* n = xCount() ? xNodeAt(0) : nullptr; n; n = n->pNext)
            f(*static_cast<xcControl**>(n->pItem));
    }
    // The first control for which f answers true, or null.
    template <class F>
    xcControl* xFindIf(F f) {
        for (xcListNode* n = xCount() ? xNodeAt(0) : nullptr; n; n = n->pNext) {
            xcControl* c = *static_cast<xcControl**>(n->pItem);
            if (f(c)) return c;
        }
        return nullptr;
    }

private:
    void xStoreCallbacks(xOnEventFn ev, xOnRefreshFn refresh, xOnHoverFn hover, xOnNotifyFn notify,
                         xOnPaintFn paint);
    void xDeleteControls();
};

// The four dialog levels of the stack.
class xcModalDialog : public xcDialog {
public:
    int32_t dwWord0 = 0;
    int32_t nBitmap = 0;  // background bitmap id
    int32_t x = 0, y = 0; // screen position
    int32_t nWidth = 0, nHeight = 0;
    uint32_t bColourKeyed = 0; // the background, drawn with colour 11 transparent, gives the shape

    // The 8-pixel drop shadow below and right of the dialog, through the palette's shadow table.
    void xDrawShadow();
    // Darkens the whole screen outside the dialog (and a shaped dialog's transparent pixels)
    // through the palette's dim table.
    void xDimOutside();
};

// The main screen, level 0; always at (0, 0).
class xcMainDialog : public xcDialog {
public:
    int32_t dwWord0 = 0;
    int32_t nBitmap = 0;
    int32_t nWidth = 0, nHeight = 0;
};
