#pragma once
// What the rules' windows share: the standard key, tick, help, hover and notify answers, the army
// cells they draw and the dialog mini-map of the side's cities.

#include <cstdint>

class xcEvent;

// Whether a window can open here: over a main screen only, and never in the headless driver, which
// plays its sides by script and answers for the person itself.
bool warWindowCanOpen();
void setDriverAnswersWindows(bool answers);

// The standard events of every window (dialogs/dialog_conventions.h), and a right press on a hold
// area opens its help popup too. True when the event was one of these, or the drag or release of
// a right-button hold.
bool warWindowStandardEvent(const xcEvent& ev);
// The standard hover and notify answers, as callbacks.
void warWindowHover(int32_t x, int32_t y, int32_t modifiers);
void warWindowNotify(int32_t state);

// A framed 52 x 52 army cell at a screen point: the side's picture of a type slot (slot < 0:
// empty), marked with a gold frame, dimmed when not offered.
void drawArmyCell(int16_t side, int16_t slot, int32_t x, int32_t y, bool marked, bool dimmed);
// The picture loaded into the scratch bitmap (a type's picture file), framed, 52 x 52.
void drawLoadedTypePicture(int32_t x, int32_t y);
// The name and description of a side's army type in a popup at a window point.
void showTypeInformation(int16_t side, int16_t slot, int32_t x, int32_t y);
// Points the scratch bitmap at a side's army type picture file; false when it does not load.
bool loadTypePicture(int16_t side, int16_t slot);

// The dialog mini-map: land and water, the cities in their owners' colours. Modes: 6 the current
// side's vectoring lines; 5, 7 and 23 the city `item` marked; 8 the current side's quest: a line
// from its hero to the target, the target marked and the armies it names dotted.
inline constexpr int16_t kMiniMapCities = 5;
inline constexpr int16_t kMiniMapVectoring = 6;
inline constexpr int16_t kMiniMapCity = 7;
inline constexpr int16_t kMiniMapQuest = 8;
inline constexpr int16_t kMiniMapOrigin = 23;
void drawDialogMiniMap(int32_t x, int32_t y, int32_t w, int32_t h, int16_t mode, int16_t item);
// A point of the mini-map (relative to its top left) as a map cell; false outside the map.
bool miniMapCell(int32_t px, int32_t py, int32_t w, int32_t h, int16_t* cellX, int16_t* cellY);
// The point of the mini-map (relative to its top left) that shows a map cell; false off the map.
bool miniMapPoint(int16_t cellX, int16_t cellY, int32_t w, int32_t h, int32_t* px, int32_t* py);

// A variant of a text group picked with the local generator (a window shown on one machine).
const char* localTextVariant(uint16_t group);
