#pragma once
// The animated controller icons of the setup page: one strip per side ("PICTS\LTRANS0" to 7) of
// 40 x 40 frames, column c the transition c, row 0 its starting look and rows 1-8 its frames.

#include <cstdint>

inline constexpr int32_t kSideIconSize = 40;
inline constexpr int32_t kSideIconRows = 9;
inline constexpr int32_t kSideIconColumns = 8;
// Still looks: a computer level 0-2 and Off (3) are columns 0-3; a person's side is 6 (this
// machine's) or 7 (another player's).
inline constexpr int16_t kIconOff = 3;
inline constexpr int16_t kIconOwnPerson = 6;
inline constexpr int16_t kIconOtherPerson = 7;
inline constexpr int32_t kPictureSetMarker = 155; // drawn over a side with a designed profile

// Transitions: 0 Knight to Lord, 1 Lord to Dravan, 2 Dravan to Off, 3 Off to own person, 4 Off to
// another player's person, 5 Off to Knight, 6 own person to Knight, 7 another's person to Knight.
// The transition between two still looks, or -1 when there is none.
int16_t sideIconTransition(int16_t fromLook, int16_t toLook);

void resetSideIcons();
// Queues the transition between the looks (appended while fewer than 8 wait, else it replaces the
// eighth); nothing when there is none.
void queueSideIconTransition(int16_t side, int16_t fromLook, int16_t toLook);
// One timer tick: starts, advances and finishes the sides' transitions, redrawing their icons.
void animateSideIcons();
// Side i's icon at a window point: the running transition's frame, else the still look.
void drawSideIcon(int16_t side, int16_t stillLook, int32_t x, int32_t y, bool marker);
// True while side i's icon is in a transition; row is its frame row.
bool sideIconRunning(int16_t side, int16_t* row = nullptr, int16_t* transition = nullptr);

void loadSideIconStrips();
void releaseSideIconStrips();
