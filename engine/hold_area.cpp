/*
 * Loads a picture control from its record and draws the picture at the control's corner, leaving
 * all press, repeat and drag handling to the input dispatch.
 */
#include "engine/hold_area.h"

#include "engine/control_load.h"
#include "engine/control_records.h"
#include "engine/dialog_stack.h"
#include "engine/pictures.h"
#include "engine/window_template.h"

bool xcHoldArea::xLoad(xcFile& file) {
    xcHoldAreaRec r{};
    if (!xReadControlRecord(file, r)) return false;
    xLoadActiveControl(*this, xk_CTL_HOLDAREA, r.nId, r.x, r.y, r.nWidth, r.nHeight, r.nVisible,
                       r.szHelpTitle, r.szHelpText);
    nPicture = r.nPicture;
    return xApplyControlLayout(*this);
}

void xcHoldArea::xDraw() {
    if (!xBeginActiveDraw(*this) || !nPicture) return;
    const xcPicture* p = gPictureList.xFind(nPicture);
    if (!p) return;
    // The background is repainted first because a transparent picture does not cover what was
    // drawn there before.
    if (p->nTransparent) gDialogStack.xRepaintArea(x1, y1, nWidth, nHeight);
    p->xDraw(x1, y1, nId);
}
