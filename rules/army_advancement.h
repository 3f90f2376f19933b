#pragma once
// An army that fought well earns a medal, and a blessed army grows stronger.

#include <cstdint>

extern int16_t gAdvanceArmy; // the army the advancement notice shows

// After a battle, on every machine: when the attacker won (result 1) against at least 3
// defenders, 11 in 100 that one of the living attackers of a standard type (slot 0-7) is
// advanced; the host posts it. `living` lists the attacking armies still alive. True when one was.
bool checkArmyAdvance(int16_t result, int16_t defenders, const uint16_t* living, int16_t count);
// Handler of MSG_ARMY_ADVANCED: a standard army of a playing side without medals gets its first;
// a person's side is told at its next main-screen pass on its own machine.
void msgArmyAdvanced(int16_t army);
// True when it opened the notice for the current side's person, on the machine that plays the
// side. The notices are each machine's own: the one that shows a notice clears it.
bool checkArmyAdvancedNotice();
void clearArmyAdvancedNotices();
void armyAdvanceOpen(int16_t army);

// Blessed: strength + 1, and a poisoned army loses the poison for another point, a diseased one
// the disease for a hit (strength 1-9, hits 1-4).
void blessArmy(int16_t army);
