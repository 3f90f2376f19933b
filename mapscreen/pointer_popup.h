#pragma once
// The events of a popup opened at the pointer (the stack menu, the map information and stack
// popups): worked by press, drag and release or by two clicks. A release on a control runs it; a
// button released elsewhere runs the enabled button under the pointer once armed, else closes; any
// key but the screenshot key closes.

#include <cstdint>

#include "dialogs/popup_menus.h"

class xcEvent;

struct PointerPopup {
    PopupArming arming;
    int32_t nHovered = 0;           // the control under the pointer
    int32_t nUnder = -1;            // the control the help line was last set for
    bool (*pfnEnabled)(int32_t id); // a button that may be chosen now
    void (*pfnRun)(int32_t id);     // closes the popup and runs the button
    void (*pfnMoved)();             // the pointer moved over an armed popup (may be null)
};

void pointerPopupEvent(PointerPopup& popup, const xcEvent& ev);

// Popups with icon buttons and a help line: the button under the pointer is highlighted and its
// help text shown (15 on 10), a disabled one's help in 23 on 10; `buttons` ends with 0.
void pointerPopupHover(PointerPopup& popup, int32_t x, int32_t y, const int32_t* buttons, int32_t helpLabel);
// An icon button drawn from the icon strip, highlighted while it is the hovered one.
void drawPopupIcon(const PointerPopup& popup, int32_t button, int32_t icon, int32_t x, int32_t y);
void closePointerPopup(); // the popup on top
