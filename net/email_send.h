#pragma once
// The e-mail hand-over window (75): the next side's turn file is written; the window says whom
// to mail it to and writes the same as an instructions file beside it. OK returns to the main menu.

#include <cstdint>
#include <string>
#include <vector>

class xcEvent;

inline constexpr int32_t kPbemSendWindow = 75;

// The instructions file's lines for the side and the turn file's name (without folder or extension).
std::vector<std::string> mailInstructionLines(int16_t side, const char* name);
// Writes "EMAIL\<name>.TXT" and opens the window (where a window can open).
void pbemSendOpen(int16_t side, const char* name);
int16_t pbemSendOnEvent(const xcEvent& ev);
