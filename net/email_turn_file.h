#pragma once
// What the password window needs of a received e-mail turn file, taken from the save reader's
// checked parse of the whole file: the game, the side whose turn it holds and that side's stored
// password digest.

#include <cstdint>
#include <string>

#include "net/email_password.h"

struct EmailTurnInfo {
    char szGame[9] = {};
    uint32_t dwGame = 0;
    int16_t nSide = -1;
    int16_t nTurn = 0, nPos = 0; // where in the game the turn stands
    PasswordDigest stored;
};

// Reads "EMAIL\<name>.EML". False, with the reason, when the file does not read or check out as a
// saved game, is no e-mail game, its game name would not make a plain file name, or the side to
// move is out of range or no person's side in play. Changes nothing.
bool readEmailTurnInfo(const char* name, EmailTurnInfo& out, std::string& why);
struct SaveImage;
// The same of a save already read and checked by the save reader.
bool emailTurnInfoOf(const SaveImage& image, EmailTurnInfo& out, std::string& why);
// Whether the typed password opens the turn; the digest the side keeps afterwards comes back.
bool emailPasswordAccepts(const EmailTurnInfo& info, const char* typed, PasswordDigest& digest);
