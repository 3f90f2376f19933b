#pragma once
// What a press, drag or hover on the map or the mini-map means for the current side, and carrying
// it out.

#include <cstdint>

enum MapAction : int16_t {
    MAP_NOTHING = 0,
    MAP_MINIMAP_POINT = 1,
    MAP_SELECT = 2,
    MAP_DRAG = 3,
    MAP_DOUBLE_CLICK = 5,
    MAP_SET_DESTINATION = 7,
    MAP_DESTINATION_AGAIN = 8,
    MAP_ATTACK_WAR = 9,
    MAP_ATTACK_PEACE = 10,
    MAP_ADVISOR = 11,
    MAP_OWN_CITY = 12,
    MAP_OTHER_CITY = 13,
    MAP_SEARCH_RUIN = 16,
    MAP_ARMY_MENU = 17,
    MAP_STACK_POPUP = 18,
    MAP_INFO_POPUP = 19,
    MAP_KNOWN_RUIN = 20,
    MAP_SITE = 21,
    MAP_DIPLOMACY_ICON = 22,
    MAP_SIDE_SHIELD = 23,
    MAP_ATTACK_ALLY = 24,
    MAP_MINIMAP_OPTIONS = 26,
};

inline constexpr int16_t kModShift = 4;
inline constexpr int16_t kModControl = 2;
inline constexpr uint32_t kDoubleClickMs = 600;

extern uint8_t gDragScroll;
extern int16_t gDragX, gDragY;
extern uint8_t gMoveOnRelease;
extern uint32_t gLastStackClickTime;
extern int16_t gLastStackClickX, gLastStackClickY;
extern int16_t gWarTargetX, gWarTargetY;
extern const int16_t gShieldIconX[3], gShieldIconY[3];
extern const int16_t gDiplomacyIconX[3], gDiplomacyIconY[3];

// button 1 for the right button; modifiers kModShift | kModControl; bPress 0 for a drag step.
// out: a map cell (x, y), for actions 3 and 26 the screen point, for action 1 also the pixel offset.
MapAction classifyMapClick(int16_t x, int16_t y, int16_t button, int16_t out[4], bool bQueryOnly,
                           int16_t modifiers, bool bPress);
MapAction hitTestStrategicMap(int16_t x, int16_t y, int16_t button, int16_t out[4], bool bQueryOnly,
                              int16_t modifiers);
void doMapAction(MapAction action, int16_t x, int16_t y, const int16_t out[4]);
// The hover cursor (cursor table id) of an action.
int16_t mapActionCursor(MapAction action);
void declareWarAndAttack(int16_t bYes);
