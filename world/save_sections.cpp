/*
 * Keeps one section per slot: registering again replaces it, and an out-of-range slot is ignored
 * or yields null functions.
 */
#include "world/save_sections.h"

namespace {

SaveSection gSections[kSaveSlots];

} // namespace

void registerSaveSection(SaveSlot slot, const SaveSection& section) {
    if (slot < kSaveSlots) gSections[slot] = section;
}

const SaveSection& saveSection(SaveSlot slot) {
    static const SaveSection kNone{};
    return slot < kSaveSlots ? gSections[slot] : kNone;
}
