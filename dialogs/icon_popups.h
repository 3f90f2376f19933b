#pragma once
// What the army information popups and the army menu share: commands drawn as icons, worked by
// press, drag and release, with the help text of the control under the pointer in a status label.

#include <cstdint>

#include "dialogs/popup_menus.h"

class xcEvent;

struct IconPopup {
    PopupArming arming{false, 0, 0};
    int32_t nHovered = 0;     // the command under the pointer, 0 none
    int32_t nStatusLabel = 0; // where the help texts go
    int32_t nStatusFont = 0;  // the help line's own font, taken when the first text shows
    bool (*pfnIsCommand)(int32_t id) = nullptr;
};

enum class IconPopupAction : uint8_t { None, Run, Close };
// The popup's events: moves and drags arm it; a release on a command runs it; a release elsewhere
// runs the enabled command under the point of an armed popup, closes it otherwise, and only arms one
// that was not; any key but the screenshot key closes. `command` is the control to run.
IconPopupAction iconPopupEvent(IconPopup& p, const xcEvent& ev, int32_t& command);
// The hover rule: a command's help in colour 15 with the pointing cursor, any other control's help in
// colour 23; the previously hovered command is redrawn.
void iconPopupHover(IconPopup& p, int32_t x, int32_t y);
// The popups' notify answer: the shadow when opened, a refresh and redraw when uncovered.
void iconPopupNotify(int32_t code);
// The icon row a command is drawn from: highlighted while hovered.
int32_t iconPopupRow(const IconPopup& p, int32_t id);
// The screen point of a window placed centred on (x, y), or -1s to centre it on the screen.
void iconPopupPlace(int32_t window, int16_t x, int16_t y, int32_t& px, int32_t& py);
