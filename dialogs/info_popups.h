#pragma once
// Small read-only windows that show one thing each: an item (73), the current side's quest (41), a
// side's standing with the others (84), the armies bound for a city (120) and the selected stack's
// battle bonuses (111). Each fills once and closes on a click or a key.

#include <cstdint>

#include "engine/dialog.h"

void itemInfoOpen(int16_t item, int32_t x, int32_t y); // x, y below 0: centred
void questInfoOpen();                                  // nothing without an active quest
void sideInfoOpen(int16_t side, int32_t x, int32_t y);
void cityArmiesOpen(int16_t city);
void stackBonusOpen(int32_t x, int32_t y); // nothing without a selected leader

// Opens such a window with no control list of its own and no whole-screen save, centred on a screen
// point when x and y are not negative, else centred; false when it cannot open.
bool openInfoPopup(int32_t window, xOnEventFn onEvent, xOnRefreshFn onRefresh, xOnHoverFn onHover,
                   xOnPaintFn onPaint, int32_t x = -1, int32_t y = -1);
// As openInfoPopup, centred, for a window whose one button closes it (always enabled).
bool openClosablePopup(int32_t window, int32_t closeButton, xOnPaintFn onPaint);
// Notify 2 draws the drop shadow, notify 6 refreshes and draws.
void infoPopupNotify(int32_t code);
// The standard pointer: the countdown, else the button or plain pointer.
void infoPopupHover(int32_t x, int32_t y, int32_t modifiers);
