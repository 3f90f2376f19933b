/*
 * Keeps one global override that moves, resizes or hides controls and can replace a window
 * template's bitmap and size. A caller arms it with either an offset or a table, and the
 * xApplyLayout functions then adjust the values passed to them until it is disarmed. Offset and
 * table exclude each other; the one set last counts.
 */
#include "engine/layout_override.h"

xcLayoutOverride gLayoutOverride;

namespace {

const xcLayoutEntry* findEntry(int32_t id) {
    const xcLayoutOverride& o = gLayoutOverride;
    if (!o.pTable) return nullptr;
    // The first entry with the id wins, and a count of 0 finds nothing.
    for (int i = 0; i < o.nCount; ++i)
        if (o.pTable[i].nId == id) return &o.pTable[i];
    return nullptr;
}

bool inTableMode() {
    return gLayoutOverride.bArmed && gLayoutOverride.nMode == 1;
}
bool inOffsetMode() {
    return gLayoutOverride.bArmed && gLayoutOverride.nMode == 0;
}

} // namespace

void xSetLayoutOffset(int32_t dx, int32_t dy) {
    gLayoutOverride.nMode = 0;
    gLayoutOverride.nOffsetX = dx;
    gLayoutOverride.nOffsetY = dy;
    gLayoutOverride.bArmed = 1;
}

void xSetLayoutTable(int16_t count, const xcLayoutEntry* table) {
    gLayoutOverride.nMode = 1;
    gLayoutOverride.nCount = count;
    // Only the pointer is kept, so the table must stay alive until the override is disarmed or
    // replaced.
    gLayoutOverride.pTable = table;
    gLayoutOverride.bArmed = 1;
}

// Does not arm anything: the values count only while an offset or a table is armed.
void xSetTemplateOverride(int32_t bitmap, int32_t width, int32_t height) {
    gLayoutOverride.nTemplateBitmap = bitmap;
    gLayoutOverride.nTemplateWidth = width;
    gLayoutOverride.nTemplateHeight = height;
    gLayoutOverride.bTemplateSet = true;
}

bool xGetTemplateOverride(int32_t* bitmap, int32_t* width, int32_t* height) {
    const xcLayoutOverride& o = gLayoutOverride;
    // Otherwise the outputs stay untouched, so the caller fills them with its own values
    // beforehand.
    if (o.bArmed && o.bTemplateSet) {
        *bitmap = o.nTemplateBitmap;
        *width = o.nTemplateWidth;
        *height = o.nTemplateHeight;
    }
    return true;
}

void xDisarmLayoutOverride() {
    // The stored offset, table and template values remain, but nothing applies them until the next
    // arming.
    gLayoutOverride.bArmed = 0;
}

// One point of a control: moved by the offset (when `offset`), or set from its table entry.
// False when the entry hides the control.
template <class FromEntry>
bool applyPoint(int32_t id, int32_t* x, int32_t* y, bool offset, FromEntry fromEntry) {
    // Sizes pass `offset` as false, since shifting a control must not change its width or height.
    if (offset && inOffsetMode()) {
        *x += gLayoutOverride.nOffsetX;
        *y += gLayoutOverride.nOffsetY;
    } else if (inTableMode()) {
        const xcLayoutEntry* e = findEntry(id);
        // A control without a table entry keeps the position or size it came with and stays shown.
        if (!e) return true;
        if (!e->bVisible) return false;
        fromEntry(*e, x, y);
    }
    return true;
}

bool xApplyLayoutPos(int32_t id, int32_t* x, int32_t* y) {
    return applyPoint(id, x, y, true, [](const xcLayoutEntry& e, int32_t* px, int32_t* py) {
        *px = e.x;
        *py = e.y;
    });
}

bool xApplyLayoutCorner(int32_t id, int32_t* x2, int32_t* y2) {
    // The corner is the last pixel inside: x 10 with width 50 gives 59. In offset mode it moves as
    // far as the position does, which keeps the size.
    return applyPoint(id, x2, y2, true, [](const xcLayoutEntry& e, int32_t* px, int32_t* py) {
        *px = e.x + e.nWidth - 1;
        *py = e.y + e.nHeight - 1;
    });
}

bool xApplyLayoutSize(int32_t id, int32_t* width, int32_t* height) {
    return applyPoint(id, width, height, false, [](const xcLayoutEntry& e, int32_t* pw, int32_t* ph) {
        *pw = e.nWidth;
        *ph = e.nHeight;
    });
}
