/*
 * Loads, sizes and draws a control showing one picture. Only the picture's id is kept, and
 * gPictureList is searched again for each fit or draw. Loading sets the point first and fitting
 * then derives the size; a change of picture repaints, refits and draws, in that order.
 */
#include "engine/picture_control.h"

#include "engine/control_load.h"
#include "engine/dialog_stack.h"
#include "engine/pictures.h"
#include "engine/window_template.h"

bool xcPictureControl::xLoad(xcFile& file) {
    xcPictureControlRec rec{};
    if (!xReadControlRecord(file, rec)) return false;
    nId = rec.nId;
    x1 = rec.x;
    y1 = rec.y;
    bVisible = rec.nVisible != 0;
    nPicture = rec.nPicture;
    // Needs x1, y1 and nPicture from above: it keeps the point and replaces the size.
    xFitToPicture();
    nType = xk_CTL_PICTURE;
    return xApplyControlLayout(*this);
}

void xcPictureControl::xFitToPicture() {
    const xcPicture* p = nPicture ? gPictureList.xFind(nPicture) : nullptr;
    if (!p) {
        nPicture = 0;
        xSetControlRect(*this, x1, y1, 0, 0);
        return;
    }
    int32_t w = 0, h = 0;
    p->xGetSize(&w, &h);
    xSetControlRect(*this, x1, y1, w, h);
}

void xcPictureControl::xDraw() {
    if (!bVisible) return;
    if (const xcPicture* p = nPicture ? gPictureList.xFind(nPicture) : nullptr) {
        // Restore what lies beneath first, or earlier pixels would show through the transparent
        // ones.
        if (p->nTransparent) gDialogStack.xRepaintArea(x1, y1, nWidth, nHeight);
        p->xDraw(x1, y1, nId);
    }
    bDirty = 0;
}

void xcPictureControl::xSetPicture(int32_t picture) {
    if (picture == nPicture) return;
    const xcPicture* old = nPicture ? gPictureList.xFind(nPicture) : nullptr;
    // Must come before xFitToPicture, which overwrites the rect of the old picture.
    if ((old && old->nTransparent) || picture == 0) gDialogStack.xRepaintArea(x1, y1, nWidth, nHeight);
    nPicture = picture;
    xFitToPicture();
    xDraw();
}
