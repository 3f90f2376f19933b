#pragma once
// Play by e-mail: the turn file's name, the moving side's password and the turn registry counters.

#include <cstdint>

#include "net/email_password.h"

// What the password window settled for the turn file it opened; the loader stores it for the side.
struct PbemOpening {
    bool bArmed = false;
    char szGame[9] = {};
    uint32_t dwGame = 0;
    int16_t nSide = -1;
    PasswordDigest chosen; // empty: the side keeps no password
};
extern PbemOpening gPbemOpening;

// "%s_P%d_T%d" of the game's name (cleaned to a plain file name), the side and the turn.
void makePbemFileName(int16_t side, int16_t turn, char* name, int size);

void storePbemPassword(); // the password chosen in the password window, into g.szPassword
// Counter A (which 0) or B (1) of a side of an e-mail game in the turn registry: the larger of
// its two files.
uint16_t readEmailCounter(const char* gameName, uint32_t gameNumber, int16_t side, int16_t which);
// Raises the counter by one in g and in both files.
void bumpEmailCounter(const char* gameName, uint32_t gameNumber, int16_t side, int16_t which);
void noteHumanSideCount(); // remembers the number of live person sides
// The number of live person sides differs from the one remembered.
bool humanSideCountChanged();
