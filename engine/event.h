// Engine events: the fixed record every screen and dialog receives, and the ring they wait in.
// Each event is stamped with the window on top when it was posted, so events meant for a window
// that has since closed or been covered are thrown away instead of reaching the wrong one.
#pragma once
#include <cstdint>

// Event types (the engine posts no type 2).
enum : int16_t {
    xk_EV_MOUSEMOVE = 1,    // 0, modifiers, point, point
    xk_EV_ACTIVATED = 3,    // control id, modifiers, point, inside (-1s from a key)
    xk_EV_HELDDRAG = 4,     // held control dragged
    xk_EV_KEY = 5,          // key code, 0, -1 x4
    xk_EV_EDITCHANGED = 6,  // control id, number (pData: the text in text mode)
    xk_EV_LISTSELECT = 7,   // list selection changed
    xk_EV_SLIDER = 8,       // slider position changed
    xk_EV_LISTDBLCLICK = 9, // list row double-clicked
    xk_EV_TIMER = 10,       // 0, 0, cursor position (screen), -1, -1
    xk_EV_HELDPRESS = 11,   // a held control pressed
    xk_EV_HELDRELEASE = 12, // a held control released
    xk_EV_HELDREPEAT = 13,  // auto-repeat of a held control
    xk_EV_RPRESS = 14,      // right button pressed on a control
    xk_EV_RRELEASE = 15,    // right button released after a type 14
    xk_EV_HOVER = 16,       // pointer entered a control (a = id) or left the highlighted one (a = 0)
    xk_EV_CHECKED = 17,     // check box toggled
    xk_EV_RADIO = 18,       // radio button selected
    xk_EV_LBUTTON = 19,     // left button no control took: 1 press, 0 release; screen point twice
    xk_EV_RBUTTON = 20,     // right button no control took
    xk_EV_LISTRCLICK = 21,  // list row right-clicked
    xk_EV_STATENORMAL = 22, // control state set to normal
    xk_EV_STATEPRESSED = 23 // control state set to pressed
};

class xcEvent {
public:
    int16_t nType = 0;
    int32_t a = 0, b = 0, c = 0, d = 0, e = 0, f = 0;
    uint32_t dwWindow = 0; // id of the top window when posted (xcDialogStack::xGetCurrentId)
    // A pointer an event carries (the edit field's text with type 6): an i32 value cannot hold one
    // on a 64-bit machine. Events live in memory only, so the record has no file layout to keep.
    const void* pData = nullptr;

    // Fills type and the six values; the stamp and the pointer are left alone.
    void xSet(int16_t type, int32_t va, int32_t vb, int32_t vc, int32_t vd, int32_t ve, int32_t vf);
    // Queues a copy under the ring's merge rules.
    void xPost() const;
};

// The ring of 20 records: empty when read == write, full when write + 1 == read, so at most 19 wait.
class xcEventRing {
public:
    static constexpr int16_t kSize = 20;
    xcEvent aEvents[kSize];
    int16_t nRead = 0;
    int16_t nWrite = 0;

    void xPost(const xcEvent& ev);
    xcEvent* xGetNext();
    void xClear() { nRead = nWrite; }
    int xQueued() const { return (nWrite - nRead + kSize) % kSize; }

private:
    int xFindFromRead(int16_t type) const; // first queued index of that type, or -1
    int xFindLast(int16_t type) const;     // most recently queued index of that type, or -1
};

extern xcEventRing gEventRing;

// The next queued event for the top window, or null; points into the ring until it wraps.
xcEvent* xGetNextEvent();
// Throws every queued event away, then handles every window message that waits.
void xFlushEvents();
// Hands the next event for the top window to its event callback; its result, or 0.
int16_t xDispatchEvent();
