/*
 * Gives the game plain functions that reach controls, bitmaps, text, lists, sliders and the
 * network by id instead of by pointer. Control calls look the id up in the top window through find
 * and forward to the object; an id that is absent or of another class makes a setter do nothing
 * and a getter return a default. Bitmap calls go through gBmapList in the same way. The text calls
 * draw with whatever style was last set in gFontManager, so xSetTextStyle comes before them.
 */
#include "engine/control_calls.h"

#include <algorithm>
#include <cstdio>

#include "engine/application.h"
#include "engine/bitmap_list.h"
#include "engine/check_box.h"
#include "engine/control_load.h"
#include "engine/dialog_stack.h"
#include "engine/edit_field.h"
#include "engine/file.h"
#include "engine/font.h"
#include "engine/input_dispatch.h"
#include "engine/label.h"
#include "engine/list_control.h"
#include "engine/net_session.h"
#include "engine/picture_control.h"
#include "engine/pictures.h"
#include "engine/res_file.h"
#include "engine/screen.h"
#include "engine/slider.h"
#include "engine/text_box.h"
#include "engine/window_template.h"

namespace {

// The control of the top window with the id when it is of the class (dynamic_cast: a wrong id
// from the game reaches nothing instead of the wrong object).
template <class T>
T* find(int32_t id) {
    // Derived classes match too: asking for xcCheckBox also finds a radio button.
    return dynamic_cast<T*>(gDialogStack.xFindControl(id));
}

xcBmap* bitmap(int32_t id) {
    return gBmapList.xFind(id);
}

// Loads the bitmap on demand, since text needs pixels to go on; xLoad returns 0 on success, and a
// failure draws nothing. Alignments other than centre and right are drawn as left.
void putOnBitmap(int32_t id, int32_t x, int32_t y, const char* text, int16_t alignment) {
    xcBmap* bm = bitmap(id);
    if (!bm || (!bm->xIsLoaded() && bm->xLoad() != 0)) return;
    if (alignment == xk_ALIGN_CENTRE)
        gFontManager.xDrawCentred(x, y, text, bm);
    else if (alignment == xk_ALIGN_RIGHT)
        gFontManager.xDrawRight(x, y, text, bm);
    else
        gFontManager.xDrawLeft(x, y, text, bm);
}

} // namespace

void xSetControlState(int32_t id, uint16_t state) {
    if (auto* c = find<xcActiveControl>(id)) c->xSetState(state);
}

// Returns 0 when no control is hit, so a control with id 0 could not be told from a miss.
int32_t xGetControlAt(int32_t x, int32_t y, int mode) {
    const xcActiveControl* c = gInput.xHitTestControls(x, y, mode);
    return c ? c->nId : 0;
}

void xHideControl(int32_t id) {
    if (auto* c = find<xcActiveControl>(id)) c->xHide();
}

void xShowControl(int32_t id) {
    if (auto* c = find<xcActiveControl>(id)) c->xShow();
}

// Takes controls of any class, labels included, where showing and hiding need an xcActiveControl.
// It only sets the flag and draws nothing itself.
void xInvalidateControl(int32_t id) {
    if (xcControl* c = gDialogStack.xFindControl(id)) c->bDirty = 1;
}

void xMarkControlDirty(int32_t id) {
    xInvalidateControl(id);
}

void xGetEditText(int32_t id, char* buffer, size_t size) {
    const auto* f = find<xcEditField>(id);
    // Without the field an empty text is copied, so the caller's buffer does not keep its old
    // content. sizeof needs only the type of f and reads nothing through a null pointer.
    xCopyText(buffer, size, f ? f->xGetText() : "", sizeof f->szText);
}

void xSetEditText(int32_t id, const char* text) {
    if (auto* f = find<xcEditField>(id)) f->xSetText(text);
}

void xSetEditFocus(int32_t id) {
    if (auto* f = find<xcEditField>(id)) f->xFocus();
}

void xSetEditMaxLength(int32_t id, int32_t length) {
    if (auto* f = find<xcEditField>(id)) f->xSetMaxLength(length);
}

// The call is virtual, so a nonzero value on a radio button also clears the rest of its group.
void xSetCheck(int32_t id, int32_t value) {
    if (auto* c = find<xcCheckBox>(id)) c->xSetChecked(value);
}

void xSelectRadio(int32_t id) {
    gInput.xSelectRadioById(id);
}

void xClearRadioGroup(int32_t group) {
    gInput.xUncheckRadioGroup(group);
}

void xSetPicture(int32_t id, int32_t picture) {
    if (auto* p = find<xcPictureControl>(id)) p->xSetPicture(picture);
}

void xDrawPicture(int32_t picture, int32_t x, int32_t y) {
    if (const xcPicture* p = gPictureList.xFind(picture)) p->xDraw(x, y, -1);
}

void xSetLabelText(int32_t id, const char* text) {
    if (auto* l = find<xcLabel>(id)) l->xSetText(text);
}

void xSetLabelTextFA(int32_t id, const char* format, xcFormatArgs args) {
    char text[64];
    // The size of the local buffer is passed as the limit for the formatted text.
    xFormatText(text, sizeof text, format, args);
    xSetLabelText(id, text);
}

void xSetLabelColours(int32_t id, int16_t text, int16_t outline1, int16_t outline2) {
    if (auto* l = find<xcLabel>(id)) l->xSetColours(text, outline1, outline2);
}

void xSetTextBoxText(int32_t id, const char* text) {
    if (auto* t = find<xcTextBox>(id)) t->xSetText(text);
}

void xSetTextBoxFile(int32_t id, const char* name, int32_t fileKind) {
    if (auto* t = find<xcTextBox>(id)) t->xSetTextFile(name, fileKind);
}

void xPageTextBoxDown(int32_t id) {
    if (auto* t = find<xcTextBox>(id)) t->xSetPage(t->nPage + 1);
}

void xPageTextBoxUp(int32_t id) {
    // No range is applied here: from page 0 the request is for page -1, and xSetPage has to deal
    // with it.
    if (auto* t = find<xcTextBox>(id)) t->xSetPage(t->nPage - 1);
}

void xSetTextStyle(int32_t font, int16_t colour, int16_t outline1, int16_t outline2, uint16_t style) {
    gFontManager.xSetStyle(font, colour, outline1, outline2, style);
}

// Every negative font number is passed on as -1, so -5 and -1 ask for the same thing.
int32_t xGetTextWidth(const char* text, int32_t font) {
    return gFontManager.xTextWidth(text, font < 0 ? -1 : font);
}

int32_t xGetTextHeight(const char* text, int32_t font) {
    return gFontManager.xTextHeight(text, font < 0 ? -1 : font);
}

void xPutText(int32_t x, int32_t y, const char* text) {
    gFontManager.xDrawLeft(x, y, text);
}
void xPutTextCentred(int32_t x, int32_t y, const char* text) {
    gFontManager.xDrawCentred(x, y, text);
}
void xPutTextRight(int32_t x, int32_t y, const char* text) {
    gFontManager.xDrawRight(x, y, text);
}
void xPutTextOnBitmap(int32_t id, int32_t x, int32_t y, const char* text) {
    putOnBitmap(id, x, y, text, xk_ALIGN_LEFT);
}
void xPutTextCentredOnBitmap(int32_t id, int32_t x, int32_t y, const char* text) {
    putOnBitmap(id, x, y, text, xk_ALIGN_CENTRE);
}
void xPutTextRightOnBitmap(int32_t id, int32_t x, int32_t y, const char* text) {
    putOnBitmap(id, x, y, text, xk_ALIGN_RIGHT);
}

int16_t xGetNetPlayerCount() {
    return gNet.nPlayers;
}

int16_t xGetNetPlayerIndex() {
    return gNet.nLocalPlayer;
}

void xSendNetMessage(int16_t id, const void* data, int32_t size) {
    gNet.xSend(id, data, size);
}

// Polls a fixed 16 times per call, without stopping early, which bounds the number of polls one
// call can make.
void xPollNetwork() {
    for (int i = 0; i < 16; ++i) gNet.xPoll();
}

// False both for an unknown id and for a failed load.
bool xLoadBitmap(int32_t id) {
    xcBmap* bm = bitmap(id);
    return bm && bm->xLoad() == 0;
}

void xUnloadBitmap(int32_t id) {
    if (xcBmap* bm = bitmap(id)) bm->xUnload();
}

void xSetBitmapFile(int32_t id, const char* name, int32_t fileKind) {
    xcBmap* bm = bitmap(id);
    if (!bm) return;
    // The old pixels go before the name changes, so they are not left standing under the new
    // file's name. The new file is not loaded here; xLoadBitmap or a call that loads on demand
    // does that.
    bm->xUnload();
    xCopyString(bm->szName, name);
    bm->nLocation = static_cast<uint32_t>(fileKind);
}

void xBlitId(int32_t source, int32_t sx, int32_t sy, int32_t w, int32_t h, int32_t target, int32_t tx,
             int32_t ty) {
    xcBmap *from = bitmap(source), *to = bitmap(target);
    // Both bitmaps must be found, or nothing is copied.
    if (from && to) from->xBlit(sx, sy, w, h, to, tx, ty);
}

void xTransBlitId(int32_t source, int32_t sx, int32_t sy, int32_t w, int32_t h, int32_t target, int32_t tx,
                  int32_t ty) {
    xcBmap *from = bitmap(source), *to = bitmap(target);
    if (from && to) from->xTransBlit(sx, sy, w, h, to, tx, ty);
}

void xBlitScrId(int32_t id, int32_t sx, int32_t sy, int32_t w, int32_t h, int32_t x, int32_t y) {
    if (xcBmap* bm = bitmap(id)) bm->xBlitScr(sx, sy, w, h, x, y);
}

void xTransScrId(int32_t id, int32_t sx, int32_t sy, int32_t w, int32_t h, int32_t x, int32_t y) {
    if (xcBmap* bm = bitmap(id)) bm->xTransScr(sx, sy, w, h, x, y);
}

void xSaveBitmap(int32_t id, const char* fileName, int32_t x, int32_t y, int32_t w, int32_t h) {
    xcBmap* bm = bitmap(id);
    if (!bm || bm->xLoad() != 0) return;
    // The corners are inclusive, hence the - 1: x = 10 and w = 100 give a right edge of 109.
    const xcRect rect{x, y, x + w - 1, y + h - 1};
    // A negative x passes no rectangle, as xSaveScreenshot does for its whole bitmap; y, w and h
    // then play no part.
    bm->xSaveBmp(fileName, x < 0 ? nullptr : &rect);
}

// Saves under the first unused name, from SCR_0000.BMP to SCR_9999.BMP, so existing pictures are
// not overwritten. When all 10000 names are taken, nothing is saved.
void xSaveScreenshot() {
    if (!gScreen) return;
    char name[16];
    int n = 0;
    for (; n < 10000; ++n) {
        std::snprintf(name, sizeof name, "SCR_%04d.BMP", n);
        if (!xFileExists(name)) break;
    }
    if (n == 10000) return;
    const int32_t w = gScreen->xGetWidth(), h = gScreen->xGetHeight();
    xcBmap shot;
    // The bitmap must be created and loaded before the screen can be copied into it.
    if (shot.xCreate(w, h) != 0 || shot.xLoad() != 0) return;
    shot.xGrabScrAbs(0, 0, w, h, 0, 0); // every row, the last one too
    shot.xSaveBmp(name, nullptr);
}

void xAddListItem(int32_t id, const char* text) {
    // Only a text list takes items here, while clearing and selecting work on any xcListBox.
    if (auto* l = find<xcTextList>(id)) l->xAddItem(text);
}

void xClearList(int32_t id) {
    if (auto* l = find<xcListBox>(id)) l->xClear();
}

int16_t xGetListSelection(int32_t id) {
    const auto* l = find<xcListBox>(id);
    // A missing list gives -1.
    return l ? l->nSelected : int16_t{-1};
}

void xSetListSelection(int32_t id, int32_t row) {
    if (auto* l = find<xcListBox>(id)) l->xSelect(row);
}

const char* xGetListItemText(int32_t id, int32_t row) {
    // The result points into this one static buffer, so the next call overwrites it; a caller that
    // needs two texts must copy the first. It is emptied first, so a missing list gives an empty
    // string.
    static char buffer[80];
    buffer[0] = 0;
    if (const auto* l = find<xcTextList>(id))
        l->xGetItem(row < 0 ? l->nSelected : row, buffer, sizeof buffer);
    return buffer;
}

void xSetSliderRange(int32_t id, int32_t min, int32_t max) {
    if (auto* s = find<xcSlider>(id)) s->xSetRange(min, max, -1);
}

void xSetSliderPos(int32_t id, int32_t pos) {
    if (auto* s = find<xcSlider>(id)) s->xSetPosQuiet(pos);
}

int16_t xGetSliderPos(int32_t id) {
    const auto* s = find<xcSlider>(id);
    // A missing slider gives 0, which looks the same as a slider standing at 0.
    return s ? s->nPos : int16_t{0};
}

void xEnableSlider(int32_t id) {
    if (auto* s = find<xcSlider>(id)) s->xEnable();
}

void xDisableSlider(int32_t id) {
    if (auto* s = find<xcSlider>(id)) s->xDisable();
}

// Works out where a dialog centred on (x, y) fits on the screen, from the size in its template.
// The outputs are set to x and y first, so they hold the unchanged point if the template cannot be
// read.
void xPlaceDialogAt(int32_t templateId, int32_t x, int32_t y, int32_t* outX, int32_t* outY) {
    *outX = x;
    *outY = y;
    xcTemplateRec t{};
    // The sign is tested before the cast, which would turn -1 into 4294967295.
    if (templateId < 0 ||
        !gResFile.xReadRecord(xk_CHUNK_DIALOGS, 0, static_cast<uint32_t>(templateId), &t, sizeof t))
        return;
    int32_t px = x - t.nWidth / 2, py = y - t.nHeight / 2;
    // The position is converted before the limits below, because those are measured against the
    // screen size.
    xAddScreenOffset(&px, &py);
    gDialogStack.xToScreen(&px, &py);
    const int32_t sw = gScreenWidth, sh = gScreenHeight;
    px = std::max(px, 8);
    py = std::max(py, 8);
    // Keeps a margin of 8 pixels: on a 640 wide screen a 200 wide dialog at px = 500 would end at
    // 700, so it moves to 432. This comes after the left limit and wins over it: a 630 wide dialog
    // goes from 8 to 2.
    if (px + t.nWidth > sw - 8) px = sw - t.nWidth - 8;
    if (py + t.nHeight > sh - 8) py = sh - t.nHeight - 8;
    *outX = px;
    *outY = py;
}

void xCloseTopDialog() {
    gDialogStack.xCloseDialog();
}
