// The flat calls the game makes by id: a control of the top window by its control id (controls of
// covered windows are out of reach), a bitmap by its id in the bitmap list, a picture by its id in
// the picture table, a font by its font id. A call whose control is missing, or of another kind
// than the call is for, does nothing and answers the value given as missing.
#pragma once
#include <cstddef>
#include <cstdint>
#include <initializer_list>

#include "engine/text_format.h"

// Controls of every kind.
void xSetControlState(int32_t id, uint16_t state);
// The first shown click-taking control at a window point whose state the mode allows (0 any,
// 1 normal or highlighted, 2 also pressed); 0 when none.
int32_t xGetControlAt(int32_t x, int32_t y, int mode);
void xHideControl(int32_t id);
void xShowControl(int32_t id);
void xInvalidateControl(int32_t id);
void xMarkControlDirty(int32_t id);

// Edit fields.
void xGetEditText(int32_t id, char* buffer, size_t size); // "" when missing
void xSetEditText(int32_t id, const char* text);
void xSetEditFocus(int32_t id);
void xSetEditMaxLength(int32_t id, int32_t length);

// Check boxes and radio buttons.
void xSetCheck(int32_t id, int32_t value);
void xSelectRadio(int32_t id);
void xClearRadioGroup(int32_t group);

// Pictures, labels and text boxes.
void xSetPicture(int32_t id, int32_t picture);
void xDrawPicture(int32_t picture, int32_t x, int32_t y);
void xSetLabelText(int32_t id, const char* text);
// Formatted (engine/text_format.h) into at most 63 characters.
void xSetLabelTextFA(int32_t id, const char* format, xcFormatArgs args);
inline void xSetLabelTextF(int32_t id, const char* format, std::initializer_list<xcFormatArg> args = {}) {
    xSetLabelTextFA(id, format, xcFormatArgs(args.begin(), args.size()));
}
void xSetLabelColours(int32_t id, int16_t text, int16_t outline1, int16_t outline2);
void xSetTextBoxText(int32_t id, const char* text);
void xSetTextBoxFile(int32_t id, const char* name, int32_t fileKind);
void xPageTextBoxDown(int32_t id);
void xPageTextBoxUp(int32_t id);

// Text with the font manager; the style stays for every later call until changed.
void xSetTextStyle(int32_t font, int16_t colour, int16_t outline1, int16_t outline2, uint16_t style);
int32_t xGetTextWidth(const char* text, int32_t font = -1);
int32_t xGetTextHeight(const char* text, int32_t font = -1);
void xPutText(int32_t x, int32_t y, const char* text);
void xPutTextCentred(int32_t x, int32_t y, const char* text);
void xPutTextRight(int32_t x, int32_t y, const char* text);
void xPutTextOnBitmap(int32_t bitmap, int32_t x, int32_t y, const char* text);
void xPutTextCentredOnBitmap(int32_t bitmap, int32_t x, int32_t y, const char* text);
void xPutTextRightOnBitmap(int32_t bitmap, int32_t x, int32_t y, const char* text);

// The network session.
int16_t xGetNetPlayerCount();
int16_t xGetNetPlayerIndex();
void xSendNetMessage(int16_t id, const void* data, int32_t size);
void xPollNetwork();

// Bitmaps by id.
bool xLoadBitmap(int32_t id);
void xUnloadBitmap(int32_t id);
void xSetBitmapFile(int32_t id, const char* name, int32_t fileKind);
void xBlitId(int32_t source, int32_t sx, int32_t sy, int32_t w, int32_t h, int32_t target, int32_t tx,
             int32_t ty);
void xTransBlitId(int32_t source, int32_t sx, int32_t sy, int32_t w, int32_t h, int32_t target, int32_t tx,
                  int32_t ty);
void xBlitScrId(int32_t id, int32_t sx, int32_t sy, int32_t w, int32_t h, int32_t x, int32_t y);
void xTransScrId(int32_t id, int32_t sx, int32_t sy, int32_t w, int32_t h, int32_t x, int32_t y);
// x < 0 saves the whole bitmap, else the rect of w x h at (x, y).
void xSaveBitmap(int32_t id, const char* fileName, int32_t x, int32_t y, int32_t w, int32_t h);
// The whole screen as the first free "SCR_nnnn.BMP" of the working folder.
void xSaveScreenshot();

// Lists.
void xAddListItem(int32_t id, const char* text);
void xClearList(int32_t id);
int16_t xGetListSelection(int32_t id); // -1 when none or missing
void xSetListSelection(int32_t id, int32_t row);
// The row's text (negative: the selected row) in one buffer the next call overwrites; "" when
// the list or the row is missing.
const char* xGetListItemText(int32_t id, int32_t row);

// Sliders.
void xSetSliderRange(int32_t id, int32_t min, int32_t max);
void xSetSliderPos(int32_t id, int32_t pos);
int16_t xGetSliderPos(int32_t id); // 0 when missing
void xEnableSlider(int32_t id);
void xDisableSlider(int32_t id);

// Windows.
// The screen point at which a dialog of the template opens centred on a window point, kept 8 pixels
// inside the screen; the point itself when the template cannot be read.
void xPlaceDialogAt(int32_t templateId, int32_t x, int32_t y, int32_t* outX, int32_t* outY);
void xCloseTopDialog();
