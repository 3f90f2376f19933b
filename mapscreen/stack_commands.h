#pragma once
// The commands on the current side's selected stack: which are available (for the command
// buttons, the keys and every menu), the stack menu (window 31) and the raze confirmation (55).

#include <cstdint>

class xcEvent;

inline constexpr int kStackCommandFlags = 17;
struct StackCommandFlags {
    uint8_t f[kStackCommandFlags];
};
enum StackCommandFlag : uint8_t {
    STACK_NEXT = 0,
    STACK_SELECTED = 1,
    STACK_DONE = 2,
    STACK_DESELECT = 3,
    STACK_MOVE = 4,
    STACK_CANCEL_PATH = 5,
    STACK_GROUP_ALL = 6,
    STACK_DIALOG = 7,
    STACK_RAZE = 8,
    STACK_UNGROUP_ALL = 9,
    STACK_VECTOR = 10,
    STACK_UNDO = 11,
    STACK_ON_CITY_OR_RAZED_SITE = 12,
    STACK_DISBAND = 13,
    STACK_MOVE_ALL = 14,
    STACK_FIGHT_ORDER = 15,
    STACK_CENTRE = 16,
};

inline constexpr int32_t kStackMenuWindow = 31;
inline constexpr int32_t kRazeWindow = 55;

void getStackCommandStates(StackCommandFlags& flags); // for the current side

// Centred on the screen point; negative: at the template's place.
void stackMenuOpen(int16_t x, int16_t y);
void runStackMenuCommand(int32_t button); // buttons 11-20 and 22
int16_t stackMenuOnEvent(const xcEvent& ev);
bool stackMenuButtonEnabled(int32_t button);

void razeConfirmOpen(int16_t isSite, int16_t index); // 0 a city, 1 a site
int16_t razeConfirmOnEvent(const xcEvent& ev);
// anySide: the city may be razed whoever holds it (the third word -1).
void doRazeCity(int16_t city, int16_t anySide);
void doRazeSite(int16_t site);
