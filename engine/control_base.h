// The root of every control of a window, and the base of the controls that take clicks and keys,
// as far as the window records, the dialog stack and the input dispatch use them. The control
// classes (buttons, fields, lists, sliders, labels) derive from these.
#pragma once
#include "engine/rect.h"

#include <cstdint>

class xcFile;

class xcControl {
public:
    int32_t nId = 0;
    int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0; // corners, inclusive
    int32_t nWidth = 0, nHeight = 0;
    uint32_t bVisible = 1;
    uint32_t bDirty = 0;
    int32_t nType = 0; // set by each class's xLoad

    virtual ~xcControl() = default;
    virtual void xDraw() {}
    // Reads the control's record at the file's position; false drops the control (its record has
    // been read all the same).
    virtual bool xLoad(xcFile& file) {
        (void)file;
        return true;
    }

    // The point lies within the corners, edges included; corners in either order.
    bool xContains(int32_t x, int32_t y) const;
    // All four edges lie within the rectangle (its corners in either order).
    bool xIsInsideRect(int32_t rx1, int32_t ry1, int32_t rx2, int32_t ry2) const;
    // Wholly inside the rectangle, or one of the rectangle's corners within the control. A rectangle
    // that crosses the control with no corner inside it does not count: callers that repaint such
    // areas invalidate the whole window.
    bool xOverlaps(int32_t rx1, int32_t ry1, int32_t rx2, int32_t ry2) const;
    // Rectangles here have inclusive corners in window coordinates.
    bool xOverlapsRect(const xcRect& r) const { return xOverlaps(r.left, r.top, r.right, r.bottom); }
    void xGetRect(xcRect* r) const { *r = {x1, y1, x2, y2}; }
    int32_t xLeft() const { return x1 < x2 ? x1 : x2; }
    int32_t xTop() const { return y1 < y2 ? y1 : y2; }
};

// Control states.
enum : uint16_t {
    xk_STATE_NORMAL = 0,
    xk_STATE_PRESSED = 1,
    xk_STATE_DISABLED = 2,
    xk_STATE_HIGHLIGHT = 3,
    xk_STATE_UNSET = 65535, // freshly loaded: not drawn until the window's refresh sets it
};

class xcActiveControl : public xcControl {
public:
    uint16_t nState = xk_STATE_NORMAL;
    uint32_t bShown = 1; // drawn and hit-tested only while shown (and visible)
    char szHelpTitle[16] = {};
    char szHelpText[64] = {};
    uint32_t bDefault = 0; // the button Enter activates
    uint16_t nHotkey = 0;  // key code that activates it; 0 for none

    // Same state on a shown control: nothing. Otherwise stored, shown and dirty set; state 0 posts
    // event 22 and state 1 event 23.
    void xSetState(uint16_t state);
    // Not shown: shown, dirty and visible set.
    void xShow();
    // Shown: the window's background repainted over the rect, shown and dirty cleared.
    void xHide();
    // Copies the help title (16 bytes) and text (64 bytes); a null buffer is skipped.
    void xGetHelpTexts(char* title, char* text) const;

    // What the input dispatch asks of particular kinds; each class overrides what applies to it.
    // Check boxes: the checked value. Radio buttons: the selection; setting a nonzero value clears
    // the other buttons of the group first.
    virtual int32_t xGetChecked() const { return 0; }
    virtual void xSetChecked(int32_t value) { (void)value; }
    virtual int32_t xGetGroup() const { return -1; } // radio group, -1 for other kinds
    // Edit fields: keyboard focus, keys and the blinking caret.
    virtual void xFocus() {}
    virtual void xUnfocus() {}
    virtual bool xOnKey(int32_t key) {
        (void)key;
        return false;
    }
    virtual void xDrawCaret(bool toggle) { (void)toggle; }
};

// Makes the object of a control type, or null for a type the engine has no class for (the loader
// then skips its record). The controls install theirs; tests install their own.
using xControlFactory = xcControl* (*)(uint32_t type);
void xSetControlFactory(xControlFactory factory);
xControlFactory xGetControlFactory();
