#pragma once
// The main map screen.

#include <cstdint>

class xcEvent;

inline constexpr int32_t kMainScreenTemplate = 3;
inline constexpr uint32_t kMainScreenListId = 10;

// Opens the screen (the deployment screen first when g.bDeployDone is 0); bResume 1 after a
// loaded game, 0 for a new game, which also starts the turn loop.
void mainScreenOpen(int16_t bResume);
// Arms the layout of the next main screen for the display size and sets gScreenLayout.
void setMainScreenLayout();
// The periodic render of the map view while no dialog is open.
void tickMapView();

extern uint8_t gMainScreenOpen; // set while the main screen is the open page
extern uint8_t gMapTickEnabled;
extern uint8_t gEdgeScrollPref; // the player's edge-scrolling preference (on)
extern int16_t gEdgeScrollX, gEdgeScrollY;
extern int16_t gF12Count;
extern uint8_t gFollowPending;
extern uint32_t gFollowTime;

// The screen's callbacks, for the engine and for tests.
int16_t mainScreenOnEvent(const xcEvent& ev);
void mainScreenOnRefresh();

// One idle tick's edge-scroll step for a pointer at (x, y): the new speeds, true when the view moved.
bool stepEdgeScroll(int32_t x, int32_t y);
// Counts an event toward three F12 presses in a row: true on the third.
bool countF12(const xcEvent& ev);

// Control states of the screen now (index = control id 1-23): 0 normal, 2 disabled, 0xFFFF hidden.
inline constexpr uint16_t kControlHidden = 0xFFFF;
void mainScreenControlStates(uint16_t states[24]);
