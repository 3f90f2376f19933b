/*
 * Shows text files in three windows: two that page through a text box and a modal tip. The paged
 * windows share one set of fill, refresh and event helpers, each driven by a table of control ids,
 * while the text box itself holds the current page. Every opener goes through openViewer and
 * stores its close callback in gViewers only after that succeeds. Closing takes the callback out
 * of its slot, closes the window and then calls it.
 */
#include "dialogs/text_viewers.h"

#include "dialogs/dialog_conventions.h"
#include "dialogs/framed_pictures.h"
#include "engine/application.h"
#include "engine/control_base.h"
#include "engine/control_calls.h"
#include "engine/debug_log.h"
#include "engine/dialog_stack.h"
#include "engine/event.h"
#include "engine/text_box.h"
#include "engine/text_table.h"
#include "rules/war_window_kit.h"

namespace {

constexpr int32_t kViewerWindow = 48, kBriefingWindow = 91, kTipWindow = 95;
constexpr int32_t kTitle = 1;
constexpr uint16_t kPageLineText = 5;
constexpr int16_t kTipClosed = -2;
constexpr int32_t kPictureW = 128, kPictureH = 160;

// The controls of a paged window.
struct Pager {
    int32_t nText, nPageLine, nPrevious, nNext, nClose;
};
constexpr Pager kViewer{3, 2, 5, 6, 4};
constexpr Pager kBriefing{7, 5, 3, 4, 2};
constexpr int32_t kBriefingPicture = 6;
constexpr int32_t kTipOk = 2, kTipText = 3;

// Each window has its own callback slot, so closing one leaves the others' callbacks alone. The
// briefing's file and kind are kept because its picture is loaded again on painting.
struct Viewers {
    TextViewerClosed pfnViewerClosed = nullptr;
    TextViewerClosed pfnBriefingClosed = nullptr;
    TextViewerClosed pfnTipClosed = nullptr;
    std::string sBriefingFile;
    int32_t nBriefingKind = 0;
};
Viewers gViewers;

// Null when the control is absent or is not a text box; the callers then count page 0 of no pages.
const xcTextBox* textBox(int32_t id) {
    return dynamic_cast<const xcTextBox*>(gDialogStack.xFindControl(id));
}

void pagerFill(const Pager& p) {
    const xcTextBox* box = textBox(p.nText);
    const int32_t page = box ? box->nPage : 0, pages = box ? box->nPageCount : 0;
    // Pages count from 0 inside and from 1 on screen: page 0 of 4 passes 1 and 4.
    xSetLabelTextF(p.nPageLine, gTextTable.xGetString(kPageLineText, 0), {page + 1, pages});
}

void pagerRefresh(const Pager& p) {
    const xcTextBox* box = textBox(p.nText);
    const int32_t page = box ? box->nPage : 0, pages = box ? box->nPageCount : 0;
    // Previous is off on the first page and next on the last: with 4 pages, page 3 disables next.
    // Without pages both are off.
    xSetControlState(p.nPrevious, pages < 1 || page == 0 ? xk_STATE_DISABLED : xk_STATE_NORMAL);
    xSetControlState(p.nNext, pages > 0 && page < pages - 1 ? xk_STATE_NORMAL : xk_STATE_DISABLED);
    xSetControlState(p.nClose, xk_STATE_NORMAL);
    gDialogStack.xDrawDirty();
}

// The fill comes first so that the refresh and the drawing see the new page's labels; the refresh
// also sets the paging buttons for that page.
void redraw(void (*fill)()) {
    fill();
    gDialogStack.xRefresh();
    gDialogStack.xDrawDirty();
}

// Paging and closing; true when the event was one of them.
bool pagerEvent(const Pager& p, const xcEvent& ev, void (*fill)(), TextViewerClosed& closed) {
    if (ev.nType != xk_EV_ACTIVATED) return false;
    if (ev.a == p.nPrevious || ev.a == p.nNext) {
        if (ev.a == p.nPrevious)
            xPageTextBoxUp(p.nText);
        else
            xPageTextBoxDown(p.nText);
        // The text box has already turned the page here, so the fill reads the new number.
        redraw(fill);
        return true;
    }
    if (ev.a != p.nClose) return false;
    const TextViewerClosed callback = closed;
    // The slot is emptied before the callback runs, not after it: the callback may open the same
    // viewer again, and clearing later would wipe the callback just stored.
    closed = nullptr;
    gDialogStack.xCloseDialog();
    if (callback) callback();
    return true;
}

void buttonHover(int32_t x, int32_t y, int32_t) {
    dialogStandardHover(x, y, false);
}

// Opens a viewer centred with its title and text; false when it cannot open.
bool openViewer(int32_t window, xOnEventFn onEvent, xOnRefreshFn onRefresh, xOnHoverFn onHover,
                xOnPaintFn onPaint, const char* title, int32_t textBoxId, const char* fileName,
                int32_t kind) {
    if (!warWindowCanOpen()) return false; // the headless driver answers no viewer
    if (gDialogStack.xOpenDialog(window, onEvent, onRefresh, onHover, dialogStandardNotify, onPaint, -1, -1,
                                 -1, false) != 0) {
        xDebugLog(1, "the text viewer %d cannot open on %s\n", window, fileName ? fileName : "");
        return false;
    }
    // A null title leaves the label as the template has it.
    if (title) xSetLabelText(kTitle, title);
    xSetTextBoxFile(textBoxId, fileName ? fileName : "", kind);
    return true;
}

// The paged viewer.
void textViewerFill() {
    pagerFill(kViewer);
}
void textViewerOnRefresh() {
    pagerRefresh(kViewer);
}
int16_t textViewerOnEvent(const xcEvent& ev) {
    if (pagerEvent(kViewer, ev, textViewerFill, gViewers.pfnViewerClosed)) return 0;
    dialogStandardEvent(ev);
    return 0;
}
void textViewerOnPaint(int32_t, int32_t, int32_t, int32_t) {}

// The illustrated viewer.
void briefingViewerFill() {
    pagerFill(kBriefing);
    // The picture belongs to the page, so it must be repainted whenever the page line is refilled.
    xMarkControlDirty(kBriefingPicture);
}
void briefingViewerOnRefresh() {
    pagerRefresh(kBriefing);
}
int16_t briefingViewerOnEvent(const xcEvent& ev) {
    if (pagerEvent(kBriefing, ev, briefingViewerFill, gViewers.pfnBriefingClosed)) return 0;
    // No turn time-out here: the briefing is read between the scenarios too.
    if (ev.nType != xk_EV_TIMER) dialogStandardEvent(ev);
    return 0;
}
void briefingViewerOnPaint(int32_t id, int32_t x, int32_t y, int32_t) {
    if (id != kBriefingPicture) return;
    // The page is read from the text box at paint time, so the picture follows the paging without
    // a page number of its own.
    const xcTextBox* box = textBox(kBriefing.nText);
    const std::string picture = briefingPictureName(gViewers.sBriefingFile.c_str(), box ? box->nPage : 0);
    drawFramedPictureFile(picture.c_str(), 0, 0, kPictureW, kPictureH, x, y, gViewers.nBriefingKind);
}

// The tip.
void tipWindowOnRefresh() {
    xSetControlState(kTipOk, xk_STATE_NORMAL);
    gDialogStack.xDrawDirty();
}
int16_t tipWindowOnEvent(const xcEvent& ev) {
    if (ev.nType == xk_EV_ACTIVATED && ev.a == kTipOk) {
        const TextViewerClosed callback = gViewers.pfnTipClosed;
        gViewers.pfnTipClosed = nullptr;
        gDialogStack.xCloseDialog();
        if (callback) callback();
        // This code becomes the result of xRunModal, so the callback has run before tipWindowOpen
        // returns.
        return kTipClosed;
    }
    // Timer events are dropped here as in the briefing.
    if (ev.nType != xk_EV_TIMER) dialogStandardEvent(ev);
    return 0;
}
void tipWindowOnPaint(int32_t, int32_t, int32_t, int32_t) {}

} // namespace

std::string briefingPictureName(const char* fileName, int32_t page) {
    std::string name = fileName ? fileName : "";
    // Only the last extension goes: "a.b.txt" with page 0 gives "a.b0". A name without a dot is
    // kept whole, and null gives just the page number.
    if (const size_t dot = name.rfind('.'); dot != std::string::npos) name.resize(dot);
    return name + std::to_string(page);
}

bool textViewerOpen(const char* title, const char* fileName, int32_t kind, TextViewerClosed closed) {
    if (!openViewer(kViewerWindow, textViewerOnEvent, textViewerOnRefresh, buttonHover, textViewerOnPaint,
                    title, kViewer.nText, fileName, kind))
        return false;
    // Stored only once the window is open, so a failed open leaves no callback behind.
    gViewers.pfnViewerClosed = closed;
    redraw(textViewerFill);
    return true;
}

bool briefingViewerOpen(const char* title, const char* fileName, int32_t kind, TextViewerClosed closed) {
    if (!openViewer(kBriefingWindow, briefingViewerOnEvent, briefingViewerOnRefresh, buttonHover,
                    briefingViewerOnPaint, title, kBriefing.nText, fileName, kind))
        return false;
    gViewers.pfnBriefingClosed = closed;
    // The file and kind must be set before the redraw, since painting builds the picture's name
    // from them. The name is copied, so the caller's string need not outlive the call.
    gViewers.sBriefingFile = fileName ? fileName : "";
    gViewers.nBriefingKind = kind;
    redraw(briefingViewerFill);
    return true;
}

int16_t tipWindowOpen(const char* title, const char* fileName, int32_t kind, TextViewerClosed closed) {
    if (!openViewer(kTipWindow, tipWindowOnEvent, tipWindowOnRefresh, buttonHover, tipWindowOnPaint, title,
                    kTipText, fileName, kind)) {
        // A tip that cannot open ends like one closed with OK, callback and code alike, so a
        // caller waiting on either goes on.
        if (closed) closed();
        return kTipClosed;
    }
    gViewers.pfnTipClosed = closed;
    gDialogStack.xRefresh();
    gDialogStack.xDrawDirty();
    return gVorn.xRunModal(); // -2 from OK; a quit's code when the program ends meanwhile
}
