#pragma once
// The city menu (window 79) and the hero actions menu (window 35): popups at the pointer worked by
// press, drag and release. Their labels show a command's state by colour; a button lies over each.

#include <cstdint>

inline constexpr int32_t kCityMenuWindow = 79;
inline constexpr int32_t kHeroMenuWindow = 35;
inline constexpr int kCityMenuCommands = 8; // buttons 9-16 over labels 1-8

// Press-drag-release: a move or drag arms the menu, but only once it has seen `ticksNeeded` timer
// ticks; a release outside the buttons runs the button under the point when armed and enabled,
// closes an armed menu otherwise, and only arms one that was not.
struct PopupArming {
    bool bArmed = false;
    int16_t nTicks = 0;
    int16_t nTicksNeeded = 2;
};
enum class MenuRelease : uint8_t { Run, Close, Arm };
void popupMenuTick(PopupArming& m);
bool popupMenuMoved(PopupArming& m); // true when the labels may follow the pointer
MenuRelease popupMenuReleased(PopupArming& m, bool enabledButtonUnder);

// Buttons 9-16 of the city menu, enabled or not, for the current side.
void cityMenuFlags(bool out[kCityMenuCommands]);
// The label colour of a command: hovered, enabled, disabled.
int16_t popupMenuLabelColour(bool hovered, bool enabled);

// The raze confirmation for the city, else the site, on the selected stack's leader's cell.
void razeOnLeaderCell();

class xcEvent;

// One open popup menu's event handling: timer ticks arm, hovering tracks the button under the
// pointer, releases run or close, keys close (the screenshot key excepted).
struct PopupMenuEvents {
    PopupArming* pArming;
    int32_t* pHovered;
    bool (*enabled)(int32_t button);
    void (*run)(int32_t button);
    void (*recolour)();
    void (*close)();
};
int16_t popupMenuHandleEvent(const PopupMenuEvents& menu, const xcEvent& ev);

// Where a menu of `rows` rows opens centred on the screen point, kept on the screen; -1s (the
// screen's middle) for a negative point.
void popupMenuPlace(int16_t x, int16_t y, int32_t rows, int32_t* px, int32_t* py);
void cityMenuOpen(int16_t x, int16_t y); // centred on the screen point; negative: the screen's middle
void heroMenuOpen(int16_t x, int16_t y);
int16_t popupMenuOnEvent(const xcEvent& ev); // the open menu's events
