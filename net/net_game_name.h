#pragma once
// The network game's name and the number of network autosaves kept: the host chooses them in
// window 101, and every machine takes them into its save header.

#include <cstdint>

class xcEvent;

inline constexpr int kNetGameNameSize = 40;
inline constexpr int32_t kNetGameNameWindow = 101;
inline constexpr int32_t kNetGameNameList = 201;

extern char gNetGameName[kNetGameNameSize];
extern int16_t gNetSaveKeep;

// The host's window: its OK sends the name and the number, then the set-up's ready check.
void netGameNameOpen();
int16_t netGameNameOnEvent(const xcEvent& ev);
// A name the OK takes: not empty and not only spaces.
bool netGameNameUsable(const char* name);

// The host's name (cleaned into a plain file name part here) and kept number, into the save header.
void msgGameName(const char* name, int16_t keep);
void applyNetGameName(); // copies both into the save header (the name cut to 31 characters)
