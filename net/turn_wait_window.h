#pragma once
// The windows of the network turn synchronisation: the turn-start wait (12) and the side
// assignment of a loaded network game (102). Their state lives in gTurnSync (net/turn_sync.h).

void turnWaitWindowOpen();
void turnWaitWindowFill(bool first);
void turnWaitWindowClose(); // only when window 12 is on top

void sideAssignWindowOpen();
void sideAssignWindowFill(bool first);
void sideAssignWindowClose(); // only when window 102 is on top
