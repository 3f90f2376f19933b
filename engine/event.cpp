/*
 * Queues engine events in a fixed ring and hands them to the dialog stack. Posting merges frequent
 * kinds and stamps each stored record with the current top window; reading discards records whose
 * stamp no longer matches. Reads and writes share two wrapping indices, with one slot kept empty
 * to tell full from empty.
 */
#include "engine/event.h"

#include "engine/application.h"
#include "engine/dialog_stack.h"

xcEventRing gEventRing;

void xcEvent::xSet(int16_t type, int32_t va, int32_t vb, int32_t vc, int32_t vd, int32_t ve, int32_t vf) {
    nType = type;
    a = va;
    b = vb;
    c = vc;
    d = vd;
    e = ve;
    f = vf;
}

void xcEvent::xPost() const {
    gEventRing.xPost(*this);
}

int xcEventRing::xFindFromRead(int16_t type) const {
    for (int i = nRead; i != nWrite; i = (i + 1) % kSize)
        if (aEvents[i].nType == type) return i;
    return -1;
}

int xcEventRing::xFindLast(int16_t type) const {
    int found = -1;
    for (int i = nRead; i != nWrite; i = (i + 1) % kSize)
        if (aEvents[i].nType == type) found = i;
    return found;
}

void xcEventRing::xPost(const xcEvent& ev) {
    // With read at 0 and write at 19 the ring is full and the new event is dropped, even one that
    // could have been merged.
    if ((nWrite + 1) % kSize == nRead) return;
    // High-frequency kinds are merged so a slow window never sees a backlog of them.
    if ((ev.nType == xk_EV_TIMER || ev.nType == xk_EV_HELDREPEAT) && xFindFromRead(ev.nType) >= 0) return;
    if (ev.nType == xk_EV_HOVER) {
        int last = xFindLast(xk_EV_HOVER);
        // Only the latest hover counts, so entering A, B and A again keeps all three.
        if (last >= 0 && aEvents[last].a == ev.a) return;
    }
    if (ev.nType == xk_EV_MOUSEMOVE) {
        int first = xFindFromRead(xk_EV_MOUSEMOVE);
        if (first >= 0) {
            // The newer position takes over the old record's place in the queue.
            aEvents[first] = ev;
            aEvents[first].dwWindow = gDialogStack.xGetCurrentId();
            return;
        }
    }
    aEvents[nWrite] = ev;
    aEvents[nWrite].dwWindow = gDialogStack.xGetCurrentId();
    nWrite = static_cast<int16_t>((nWrite + 1) % kSize);
}

xcEvent* xcEventRing::xGetNext() {
    uint32_t top = gDialogStack.xGetCurrentId();
    while (nRead != nWrite) {
        xcEvent* ev = &aEvents[nRead];
        nRead = static_cast<int16_t>((nRead + 1) % kSize);
        if (ev->dwWindow == top) return ev;
    }
    return nullptr;
}

xcEvent* xGetNextEvent() {
    return gEventRing.xGetNext();
}

void xFlushEvents() {
    gEventRing.xClear();
    gVorn.xPumpWaitingMessages();
}

int16_t xDispatchEvent() {
    xcEvent* next = xGetNextEvent();
    if (!next) return 0;
    // Copied because the callback may post events that overwrite the slot.
    xcEvent copy = *next;
    return gDialogStack.xSendEvent(copy);
}
