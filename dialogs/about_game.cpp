/*
 * Fills a window's labels once, when it opens, from the machine's memory status, the text table
 * and the network player numbers. aboutGameOpen asks the dialog stack for the window first, since
 * the labels are addressed by control id, then fills, refreshes and draws it. Later events pass to
 * the shared dialog handlers, apart from the close button.
 */
#include "dialogs/about_game.h"

#include <algorithm>

#include "dialogs/dialog_conventions.h"
#include "engine/control_base.h"
#include "engine/control_calls.h"
#include "engine/dialog_stack.h"
#include "engine/event.h"
#include "engine/memory.h"
#include "engine/text_table.h"

namespace {

enum : int32_t {
    kClose = 1,
    kVersion = 2,
    kAboutLine1 = 3,
    kAboutLine2 = 4,
    kPlayerLine = 11,
    kHelpLine = 12
};
constexpr int32_t kMemoryLines[] = {8, 9, 10}; // physical memory, page file, address space
constexpr uint16_t kPlayerText = 12, kVersionText = 175, kMemoryText = 176, kAboutText = 177;

void fill() {
    xMemoryStatus m{};
    xGetMemoryStatus(&m);
    xSetLabelTextF(kVersion, gTextTable.xGetString(kVersionText, 0), {kGameVersion});
    // The order here must match kMemoryLines: entry i of one goes with label i of the other.
    const MemoryMegabytes lines[] = {memoryMegabytes(m.dwTotalPhys, m.dwAvailPhys),
                                     memoryMegabytes(m.dwTotalPageFile, m.dwAvailPageFile),
                                     memoryMegabytes(m.dwTotalVirtual, m.dwAvailVirtual)};
    for (int i = 0; i < 3; ++i)
        xSetLabelTextF(kMemoryLines[i], gTextTable.xGetString(kMemoryText, 0),
                       {lines[i].nUsed, lines[i].nTotal});
    xSetLabelText(kAboutLine1, gTextTable.xGetString(kAboutText, 0));
    xSetLabelText(kAboutLine2, gTextTable.xGetString(kAboutText, 1));
    xSetLabelText(kHelpLine, gTextTable.xGetString(kAboutText, 2));
    // A player count of 0 is raised to 1, so the line cannot read "of 0". The index counts from 0
    // and is shown from 1.
    const int32_t players = std::max<int32_t>(xGetNetPlayerCount(), 1);
    xSetLabelTextF(kPlayerLine, gTextTable.xGetString(kPlayerText, 0), {xGetNetPlayerIndex() + 1, players});
}

void onRefresh() {
    xSetControlState(kClose, xk_STATE_NORMAL);
    gDialogStack.xDrawDirty();
}

int16_t onEvent(const xcEvent& ev) {
    if (ev.nType == xk_EV_ACTIVATED && ev.a == kClose) {
        gDialogStack.xCloseDialog();
        return 0;
    }
    dialogStandardEvent(ev);
    return 0;
}

void onHover(int32_t x, int32_t y, int32_t) {
    dialogStandardHover(x, y);
}

} // namespace

MemoryMegabytes memoryMegabytes(uint64_t total, uint64_t available) {
    constexpr uint64_t kMegabyte = 1048576;
    auto mb = [](uint64_t bytes) {
        // The cap comes before the narrowing cast, so a huge address space shows as INT32_MAX and
        // cannot turn negative.
        return static_cast<int32_t>(std::min<uint64_t>(bytes / kMegabyte, INT32_MAX));
    };
    // More available than total gives 0 used; the unsigned subtraction would wrap without the min.
    // With 8388608 bytes in total and 3145728 available, the result is 5 used of 8.
    return {mb(total - std::min(available, total)), mb(total)};
}

void aboutGameOpen() {
    if (!canOpenDialog()) return;
    if (gDialogStack.xOpenDialog(kAboutGameWindow, onEvent, onRefresh, onHover, dialogStandardNotify, nullptr,
                                 -1, -1, -1, false) != 0)
        return;
    fill();
    gDialogStack.xRefresh();
    gDialogStack.xDrawDirty();
}
