/*
 * Keeps a main screen with modal dialogs stacked over it and sends events, drawing and callbacks
 * to the window on top. Opening a dialog reads its template, tells the window below that it is
 * covered, saves the screen under the new one, moves the origin and raises nCount, and only then
 * paints and loads the controls. Closing undoes this from the SaveRec of the same level. xTop
 * picks the window from nCount and bMainOpen, and window coordinates count from the origin, so
 * these three have to change together.
 */
#include "engine/dialog_stack.h"

#include "engine/application.h"
#include "engine/bitmap_list.h"
#include "engine/control_base.h"
#include "engine/draw.h"
#include "engine/event.h"
#include "engine/input_dispatch.h"
#include "engine/layout_override.h"
#include "engine/res_file.h"
#include "engine/state_guard.h"
#include "engine/window_template.h"

#include <algorithm>
#include <cstdint>

xcDialogStack gDialogStack;

namespace {
constexpr int16_t kBackgroundColour = 10;
// Added on each side of a dialog, hence twice in the saved width: a dialog at x 100, 200 wide,
// saves columns 92 to 307.
constexpr int32_t kSaveMargin = 8;

// A window template with the layout override's replacement of its bitmap and size applied.
bool readTemplate(uint32_t chunk, int32_t id, xcTemplateRec& rec) {
    // The sign is tested before the cast, which would turn a negative id into a huge record
    // number.
    if (id < 0 || !gResFile.xReadRecord(chunk, 0, static_cast<uint32_t>(id), &rec, sizeof rec)) return false;
    // Reached only after a successful read, so callers that give up disarm the override
    // themselves.
    xGetTemplateOverride(&rec.nBitmap, &rec.nWidth, &rec.nHeight);
    return true;
}
// The control an event is about, for the guard's report; -1 for the pointer's, keys' and timer's.
int32_t eventControl(const xcEvent& ev) {
    switch (ev.nType) {
    case xk_EV_MOUSEMOVE:
    case xk_EV_KEY:
    case xk_EV_TIMER:
    case xk_EV_LBUTTON:
    case xk_EV_RBUTTON:
        return -1;
    default:
        return ev.a;
    }
}
} // namespace

// Checks the template's own list id, not one a caller may pass to xOpenDialog. The order of the
// tests matters: rec is filled by the read before nListId is used.
bool xDialogTemplateExists(int32_t templateId) {
    xcTemplateRec rec;
    return templateId >= 0 &&
           gResFile.xReadRecord(xk_CHUNK_DIALOGS, 0, static_cast<uint32_t>(templateId), &rec, sizeof rec) &&
           gResFile.xFindControlList(rec.nListId, nullptr);
}

xcDialogStack::~xcDialogStack() {
    // At exit the screen may already be gone: free the saved areas without putting them back.
    for (SaveRec& save : aSave) {
        delete save.pSaved;
        save.pSaved = nullptr;
    }
}

void xcDialogStack::xCancelDrag() {
    if (pfnCancelDrag) pfnCancelDrag();
}

// A dialog counts as top even while no main screen is open. The pointer is to a fixed slot, which
// the next dialog opened at that level uses again.
xcDialog* xcDialogStack::xTop() {
    if (nCount > 0) return &aDialogs[nCount - 1];
    return bMainOpen ? &main : nullptr;
}

// The old windows are closed before the template is read, so a return of 36 leaves no window open
// at all.
int16_t xcDialogStack::xOpenMainScreen(int32_t templateId, xOnEventFn onEvent, xOnRefreshFn onRefresh,
                                       xOnHoverFn onHover, xOnNotifyFn onNotify, xOnPaintFn onPaint,
                                       int32_t listId) {
    xCancelDrag();
    xCloseAll();
    if (bMainOpen) xCloseMainScreen();
    xcTemplateRec rec;
    if (!readTemplate(xk_CHUNK_MAINSCREENS, templateId, rec)) {
        xDisarmLayoutOverride(); // the override was meant for this window, not the next
        return 36;
    }
    main.dwWord0 = static_cast<int32_t>(rec.dwWord0);
    main.nBitmap = rec.nBitmap;
    main.nWidth = rec.nWidth;
    main.nHeight = rec.nHeight;
    // Set before painting and loading: xRepaintBackground draws nothing while this is 0, and xTop
    // would not find the new screen.
    bMainOpen = 1;
    nOriginX = nOriginY = 0;
    int32_t list = listId > 0 ? listId : rec.nListId;
    xRepaintBackground(nullptr);
    int16_t result = main.xLoad(list, onEvent, onRefresh, onHover, onNotify, onPaint);
    // The background is already painted by now; a failed load only makes the screen count as
    // closed.
    if (result)
        bMainOpen = 0;
    else
        noteOpened(static_cast<uint32_t>(list));
    return result;
}

// A ring of 16: opening number n, counted from 0, lands in slot n % 16 and overwrites the one 16
// openings older.
void xcDialogStack::noteOpened(uint32_t listId) {
    adwOpenedList[dwOpened % kOpenedKept] = listId;
    ++dwOpened;
}

bool xcDialogStack::xOpenedSince(uint32_t serial, uint32_t listId) const {
    // Looks at the openings made after dwOpened stood at serial, as far back as the ring reaches.
    // With dwOpened 20 and serial 2, 18 openings are asked for but 16 are kept, so the search
    // starts at 4.
    const uint32_t from = dwOpened - serial > kOpenedKept ? dwOpened - kOpenedKept : serial;
    for (uint32_t n = from; n < dwOpened; ++n)
        if (adwOpenedList[n % kOpenedKept] == listId) return true;
    return false;
}

int16_t xcDialogStack::xOpenDialog(int32_t templateId, xOnEventFn onEvent, xOnRefreshFn onRefresh,
                                   xOnHoverFn onHover, xOnNotifyFn onNotify, xOnPaintFn onPaint, int32_t x,
                                   int32_t y, int32_t listId, bool wholeScreen) {
    xCancelDrag();
    xcTemplateRec rec;
    // A full stack is tested first, so the template is not read then; the return below tells the
    // two cases apart by the same test.
    if (nCount >= kMaxDialogs || !readTemplate(xk_CHUNK_DIALOGS, templateId, rec)) {
        xDisarmLayoutOverride(); // the override was meant for this window, not the next
        return nCount >= kMaxDialogs ? 39 : 37;
    }
    const int32_t width = rec.nWidth, height = rec.nHeight;

    // Sent only once the level and template are certain, while the old window is still on top. If
    // the load fails later, the matching uncovered notice is sent below.
    if (xcDialog* top = xTop()) top->xCallOnNotify(xk_NOTIFY_COVERED);
    gInput.xDropFocus();

    const int32_t sw = gScreenWidth, sh = gScreenHeight;
    auto place = [](int32_t given, int32_t fromTemplate, int32_t screen, int32_t size) {
        if (given >= 0) return given;
        if (fromTemplate > 0) return fromTemplate;
        // On a 640 wide screen a 300 wide dialog goes to 320 - 150 = 170; a 700 wide one would get
        // -30 and starts at 0.
        int32_t centred = screen / 2 - size / 2;
        return centred < 1 ? 0 : centred;
    };
    x = place(x, rec.nX, sw, width);
    y = place(y, rec.nY, sh, height);

    int16_t level = static_cast<int16_t>(nCount + 1);
    SaveRec& save = aSave[level - 1];
    save.nPrevOriginX = nOriginX;
    save.nPrevOriginY = nOriginY;
    if (wholeScreen && sw <= nWholeScreenLimit) {
        save.x = save.y = 0;
        save.w = sw;
        save.h = sh;
    } else {
        save.x = std::max(x - kSaveMargin, 0);
        save.y = std::max(y - kSaveMargin, 0);
        save.w = std::min(width + 2 * kSaveMargin, sw);
        save.h = std::min(height + 2 * kSaveMargin, sh);
        // Cuts the area at the screen edge: on a 640 wide screen a dialog at x 440, 200 wide,
        // saves from 432, and its 216 columns become 208.
        if (save.x + save.w >= sw) save.w = sw - save.x;
        if (save.y + save.h >= sh) save.h = sh - save.y;
    }
    delete save.pSaved;
    save.pSaved = nullptr;
    // A position beyond the screen leaves no area to save. The dialog still opens then, as it does
    // when the bitmap can't be created, but closing it puts nothing back.
    if (save.w > 0 && save.h > 0) {
        save.pSaved = new xcBmap;
        if (save.pSaved->xCreate(save.w, save.h) == 0) {
            // Must come before the background is painted below, or the dialog itself would be
            // saved.
            save.pSaved->xGrabScrAbs(save.x, save.y, save.w, save.h, 0, 0);
        } else {
            delete save.pSaved;
            save.pSaved = nullptr;
        }
    }

    xcModalDialog& dlg = aDialogs[level - 1];
    dlg.dwWord0 = static_cast<int32_t>(rec.dwWord0);
    dlg.nBitmap = rec.nBitmap;
    dlg.x = x;
    dlg.y = y;
    dlg.nWidth = width;
    dlg.nHeight = height;
    dlg.bColourKeyed = rec.bColourKeyed;
    nOriginX = x;
    nOriginY = y;
    // From here the new dialog is the top window, so the repaint below and stack calls made by its
    // callbacks during the load reach it at its own origin.
    nCount = level;

    int32_t list = listId > 0 ? listId : rec.nListId;
    xRepaintBackground(nullptr);
    int16_t result = dlg.xLoad(list, onEvent, onRefresh, onHover, onNotify, onPaint);
    if (result) {
        // Puts back screen, origin and count but doesn't call xClose, since the load did not
        // succeed.
        xTakeDownLevel();
        if (xcDialog* top = xTop()) top->xCallOnNotify(xk_NOTIFY_UNCOVERED);
    } else {
        noteOpened(static_cast<uint32_t>(list));
    }
    return result;
}

// Needs at least one open dialog. The area goes back in absolute screen coordinates, so it doesn't
// depend on the origin, which is restored last.
void xcDialogStack::xTakeDownLevel() {
    SaveRec& save = aSave[nCount - 1];
    --nCount;
    if (save.pSaved) {
        save.pSaved->xBlitScrAbs(0, 0, save.w, save.h, save.x, save.y);
        delete save.pSaved;
        save.pSaved = nullptr;
    }
    nOriginX = save.nPrevOriginX;
    nOriginY = save.nPrevOriginY;
}

void xcDialogStack::xCloseDialog() {
    if (nCount <= 0) return;
    xCancelDrag();
    gInput.xDropFocus();
    xcModalDialog& dlg = aDialogs[nCount - 1];
    // Has to run before xClose, while the controls can still be read.
    if (dlg.bLoaded && pfnClosing) pfnClosing(dlg);
    xTakeDownLevel();
    // dlg still refers to its array slot although nCount is already lower, so the window can be
    // closed after it has left the stack.
    if (dlg.bLoaded) dlg.xClose();
    if (xcDialog* top = xTop()) top->xCallOnNotify(xk_NOTIFY_UNCOVERED);
}

// Closes from the top down, so the saved areas go back in reverse order and each shows the screen
// as it was before its level opened.
void xcDialogStack::xCloseAll() {
    while (nCount > 0) xCloseDialog();
}

void xcDialogStack::xCloseMainScreen() {
    xCancelDrag();
    xCloseAll();
    // Needed here too, because xCloseAll does nothing to the focus when no dialog is open.
    gInput.xDropFocus();
    if (main.bLoaded && pfnClosing) pfnClosing(main);
    if (main.bLoaded) main.xClose();
    bMainOpen = 0;
    nOriginX = nOriginY = 0;
}

uint32_t xcDialogStack::xGetCurrentId() const {
    if (nCount > 0) return static_cast<uint32_t>(aDialogs[nCount - 1].nListId);
    return bMainOpen ? static_cast<uint32_t>(main.nListId) : 0;
}

// Stricter than xTop, so finding, marking and drawing controls do nothing without a main screen,
// while events and notices still reach a dialog.
xcDialog* xcDialogStack::xGetControls() {
    return bMainOpen ? xTop() : nullptr;
}

xcControl* xcDialogStack::xFindControl(int32_t id) {
    xcDialog* top = xGetControls();
    if (!top) return nullptr;
    return top->xFindIf([id](xcControl* c) { return c->nId == id; });
}

int16_t xcDialogStack::xSendEvent(const xcEvent& ev) {
    xcDialog* top = xTop();
    if (!top) return 0;
    // A named object, so that it lives until the callback returns; a temporary would be gone
    // before the call.
    const xcGuardedStep step("event", top->nListId, ev.nType, eventControl(ev));
    return top->xCallOnEvent(ev);
}

void xcDialogStack::xRefresh() {
    xcDialog* top = xTop();
    if (!top) return;
    const xcGuardedStep step("refresh", top->nListId);
    top->xCallOnRefresh();
}

void xcDialogStack::xHover(int32_t x, int32_t y, int32_t modifiers) {
    xcDialog* top = xTop();
    if (!top) return;
    const xcGuardedStep step("hover", top->nListId);
    top->xCallOnHover(x, y, modifiers);
}

void xcDialogStack::xNotify(int32_t code) {
    xcDialog* top = xTop();
    if (!top) return;
    const xcGuardedStep step("notice", top->nListId, code, -1, "code");
    top->xCallOnNotify(code);
}

void xcDialogStack::xPaint(int32_t a, int32_t b, int32_t c, int32_t d) {
    xcDialog* top = xTop();
    if (!top) return;
    const xcGuardedStep step("paint", top->nListId);
    top->xCallOnPaint(a, b, c, d);
}

void xcDialogStack::xToScreen(int32_t* x, int32_t* y) const {
    *x += nOriginX;
    *y += nOriginY;
}

void xcDialogStack::xToLocal(int32_t* x, int32_t* y) const {
    *x -= nOriginX;
    *y -= nOriginY;
}

void xcDialogStack::xDrawDirty() {
    xcDialog* top = xGetControls();
    if (!top) return;
    top->xForEach([](xcControl* c) {
        if (c->bDirty) c->xDraw();
    });
}

void xcDialogStack::xMarkAllDirty() {
    xcDialog* top = xGetControls();
    if (!top) return;
    top->xForEach([](xcControl* c) { c->bDirty = 1; });
}

void xcDialogStack::xMarkDirtyInRect(const xcRect& rect) {
    xcDialog* top = xGetControls();
    if (!top) return;
    top->xForEach([&rect](xcControl* c) {
        if (c->xOverlapsRect(rect)) c->bDirty = 1;
    });
}

// Draws whatever is dirty afterwards, so controls marked earlier outside the rectangle are drawn
// too.
void xcDialogStack::xInvalidate(const xcRect* rect) {
    if (rect)
        xMarkDirtyInRect(*rect);
    else
        xMarkAllDirty();
    xDrawDirty();
}

void xcDialogStack::xRepaintBackground(const xcRect* rect) {
    if (!bMainOpen) return;
    xcRect r;
    int32_t bitmap;
    bool keyed;
    if (nCount > 0) {
        const xcModalDialog& dlg = aDialogs[nCount - 1];
        r = {0, 0, dlg.nWidth - 1, dlg.nHeight - 1};
        bitmap = dlg.nBitmap;
        keyed = dlg.bColourKeyed != 0;
    } else {
        // The main screen's height stops at the screen's: a 600 high template on a 480 high screen
        // ends at row 479.
        r = {0, 0, main.nWidth - 1, std::min(main.nHeight - 1, gScreenHeight - 1)};
        bitmap = main.nBitmap;
        keyed = false;
    }
    if (rect) r = *rect;
    // Worked out in 64 bits, since left 0 with right INT32_MAX makes a width of 2147483648, one
    // more than an int32_t holds.
    const int64_t wide = int64_t{r.right} - r.left + 1, high = int64_t{r.bottom} - r.top + 1;
    if (wide <= 0 || high <= 0 || wide > INT32_MAX || high > INT32_MAX) return;
    const auto w = static_cast<int32_t>(wide), h = static_cast<int32_t>(high);
    // No bitmap id and an id not in the list end the same way, in a plain fill.
    xcBmap* bmp = bitmap ? gBmapList.xFind(bitmap) : nullptr;
    if (!bmp) {
        xFill(r.left, r.top, w, h, kBackgroundColour);
    } else if (keyed) {
        bmp->xTransScr(r.left, r.top, w, h, r.left, r.top);
    } else {
        bmp->xBlitScr(r.left, r.top, w, h, r.left, r.top);
    }
}

void xcDialogStack::xRepaintArea(int32_t x, int32_t y, int32_t w, int32_t h) {
    if (w <= 0 || h <= 0) return;
    // A damaged window's area may reach past any number: it stops at the largest.
    auto far = [](int32_t from, int32_t size) {
        return static_cast<int32_t>(std::min<int64_t>(int64_t{from} + size - 1, INT32_MAX));
    };
    xcRect r{x, y, far(x, w), far(y, h)};
    xRepaintBackground(&r);
}

void xcDialogStack::xDrawShadow() {
    if (nCount > 0) aDialogs[nCount - 1].xDrawShadow();
}

// Dimming reaches past the 8 pixel margin, so closing can only undo it for a dialog opened with
// wholeScreen, which is tested against the same limit.
void xcDialogStack::xDrawShadowOrDim() {
    if (nCount <= 0) return;
    if (gScreenWidth > nWholeScreenLimit)
        aDialogs[nCount - 1].xDrawShadow();
    else
        aDialogs[nCount - 1].xDimOutside();
}

void xcDialogStack::xRepaintLevel(int16_t level) {
    if (level < 0 || level > nCount) return;
    int16_t keepCount = nCount;
    int32_t keepX = nOriginX, keepY = nOriginY;
    // Lowering the count makes the level look like the top window to the calls below. For level 2
    // of 3 they work on aDialogs[1] at its own origin.
    nCount = level;
    if (level == 0) {
        nOriginX = nOriginY = 0;
    } else {
        nOriginX = aDialogs[level - 1].x;
        nOriginY = aDialogs[level - 1].y;
    }
    xRepaintBackground(nullptr);
    xMarkAllDirty();
    xDrawDirty();
    // The callback runs with the lowered count and must not open or close windows: the old count
    // and origin are written back over its changes.
    xNotify(xk_NOTIFY_REPAINTED);
    nCount = keepCount;
    nOriginX = keepX;
    nOriginY = keepY;
}
