// The picture control (type 17): one picture of the picture table at a point, sized by it.
#pragma once
#include <cstddef>
#include <cstdint>

#include "engine/control_base.h"

#pragma pack(push, 1)
struct xcPictureControlRec {
    int32_t nId, x, y, nVisible, nPicture;
};
#pragma pack(pop)
static_assert(sizeof(xcPictureControlRec) == 20 && offsetof(xcPictureControlRec, nPicture) == 16);

class xcPictureControl : public xcControl {
public:
    int32_t nPicture = 0;

    bool xLoad(xcFile& file) override;
    void xDraw() override;

    // A different picture: the old one's area is repainted when the old picture was transparent or
    // there is no new one; the rect follows the new picture and the control is drawn at once.
    void xSetPicture(int32_t picture);
    // Width and height of the picture; none (or one the table lacks, whose id is then dropped): an
    // empty rect at (x1, y1).
    void xFitToPicture();
};
