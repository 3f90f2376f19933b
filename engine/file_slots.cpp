/*
 * Keeps opened files in a small fixed table, so that callers hold a plain number that stays good
 * from a successful open until the slot is closed.
 */
#include "engine/file_slots.h"

#include "engine/file.h"

namespace {

struct FileSlot {
    xcFile file;
    bool bInUse = false;
};

FileSlot gFileSlots[4];

FileSlot* slotAt(int32_t slot) {
    return slot >= 0 && slot < 4 && gFileSlots[slot].bInUse ? &gFileSlots[slot] : nullptr;
}

} // namespace

int32_t xOpenFileSlot(const char* name, uint16_t mode) {
    for (int32_t i = 0; i < 4; ++i) {
        if (gFileSlots[i].bInUse) continue;
        // A failed open ends the search at once and leaves this slot free for the next call.
        if (!gFileSlots[i].file.xOpen(name, mode, 0)) return -1;
        gFileSlots[i].bInUse = true;
        return i;
    }
    return -1;
}

void xCloseFileSlot(int32_t slot) {
    if (FileSlot* s = slotAt(slot)) {
        s->file.xClose();
        s->bInUse = false;
    }
}

uint32_t xReadFileSlot(int32_t slot, void* buffer, uint32_t count) {
    FileSlot* s = slotAt(slot);
    return s ? s->file.xRead(buffer, count) : 0;
}
