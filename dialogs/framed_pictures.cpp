#include "dialogs/framed_pictures.h"

#include "engine/bitmap.h"
#include "engine/bitmap_list.h"
#include "engine/control_base.h"
#include "engine/control_calls.h"
#include "engine/dialog_stack.h"
#include "engine/file.h"
#include "engine/pictures.h"

#include <algorithm>
#include <cstring>

namespace {

// Frame, picture, frame again with colour 11 clear over the picture's edges, then the whole onto the
// screen with colour 11 clear. The work bitmap is released when it goes out of scope.
void drawInFrame(const FrameShape& shape, xcBmap* source, int32_t sx, int32_t sy, int32_t w, int32_t h,
                 int32_t x, int32_t y) {
    if (!source || source->xLoad() != 0) return;
    xcBmap* frame = gBmapList.xFind(shape.nBitmap);
    if (!frame || frame->xLoad() != 0) return;
    xcBmap work;
    work.xSet(0, "None", 0, true, shape.nWidth, shape.nHeight, 0);
    if (work.xLoad() != 0) return;
    frame->xBlit(0, 0, shape.nWidth, shape.nHeight, &work, 0, 0);
    // The picture is cut to the frame's inside so the copy never leaves the work bitmap.
    if (w > shape.nWidth - shape.nPictureX) w = shape.nWidth - shape.nPictureX;
    if (h > shape.nHeight - shape.nPictureY) h = shape.nHeight - shape.nPictureY;
    // A smaller picture (a ruin's, a site's) sits in the middle of the inside.
    const int32_t dx = std::max(0, (shape.nWidth - 2 * shape.nPictureX - w) / 2);
    const int32_t dy = std::max(0, (shape.nHeight - 2 * shape.nPictureY - h) / 2);
    if (w > 0 && h > 0) source->xBlit(sx, sy, w, h, &work, shape.nPictureX + dx, shape.nPictureY + dy);
    frame->xTransBlit(0, 0, shape.nWidth, shape.nHeight, &work, 0, 0);
    work.xTransScr(0, 0, shape.nWidth, shape.nHeight, x, y);
}

void drawPictureInFrame(const FrameShape& shape, int32_t pictureId, int32_t x, int32_t y) {
    const xcPicture* picture = gPictureList.xFind(pictureId);
    if (!picture) return;
    int32_t sx, sy, w, h;
    picture->xGetRect(&sx, &sy, &w, &h);
    drawInFrame(shape, gBmapList.xFind(picture->nBitmap), sx, sy, w, h, x, y);
}

} // namespace

void drawFramedPicture(int32_t picture, int32_t x, int32_t y) {
    drawPictureInFrame(kSmallFrame, picture, x, y);
}

void drawLargeFramedPicture(int32_t picture, int32_t x, int32_t y) {
    drawPictureInFrame(kLargeFrame, picture, x, y);
}

void drawLargeFramedBitmap(int32_t bitmap, int32_t sx, int32_t sy, int32_t w, int32_t h, int32_t x,
                           int32_t y) {
    drawInFrame(kLargeFrame, gBmapList.xFind(bitmap), sx, sy, w, h, x, y);
}

void drawFramedPictureFile(const char* fileName, int32_t sx, int32_t sy, int32_t w, int32_t h, int32_t x,
                           int32_t y, int32_t fileKind) {
    // The name comes from data (a viewed text's name): only a plain name inside the kind's folder.
    if (!fileName || !xIsPlainName(fileName)) return;
    xcBmap source;
    if (std::strlen(fileName) >= sizeof source.szName) return; // cut, it would name another file
    if (source.xSet(0, fileName, static_cast<uint32_t>(fileKind), false, 0, 0, 0) != 0) return;
    drawInFrame(kSmallFrame, &source, sx, sy, w, h, x, y);
}

int32_t iconStripColumn(int32_t icon) {
    static constexpr int8_t kColumns[14] = {0, 1, 2, 3, 4, 5, 7, 8, 13, 9, 10, 6, 11, 12};
    if (icon < 0 || icon >= kIconCount) return -1;
    return icon < 14 ? kColumns[icon] : icon;
}

void drawButtonIcon(int32_t icon, int32_t x, int32_t y, int32_t row, int32_t controlId) {
    const int32_t column = iconStripColumn(icon);
    if (column < 0) return;
    if (controlId) {
        auto* c = dynamic_cast<xcActiveControl*>(gDialogStack.xFindControl(controlId));
        if (c && (!c->bShown || c->nState == xk_STATE_DISABLED)) row = kIconDisabledRow;
    }
    xTransScrId(kIconStripBitmap, column * kIconSize, row * kIconSize, kIconSize, kIconSize, x, y);
}
