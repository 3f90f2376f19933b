// Stand-in until the game name window exists: the name and the kept number the host sends are
// taken (cleaned, since the name becomes part of the network autosaves' file names), but no window
// lets the host choose them.
#include "net/net_game_name.h"

#include "world/file_names.h"
#include "world/save_header.h"

#include <cstring>

char gNetGameName[kNetGameNameSize] = {};
int16_t gNetSaveKeep = 1;

void msgGameName(const char* name, int16_t keep) {
    std::memset(gNetGameName, 0, sizeof gNetGameName);
    if (name) std::memcpy(gNetGameName, name, strnlen(name, sizeof gNetGameName - 1));
    sanitiseFileName(gNetGameName, sizeof gNetGameName);
    gNetSaveKeep = keep;
    applyNetGameName();
}

void applyNetGameName() {
    gSaveHeader.nKeep = gNetSaveKeep;
    std::memset(gSaveHeader.szGame, 0, sizeof gSaveHeader.szGame);
    std::memcpy(gSaveHeader.szGame, gNetGameName, strnlen(gNetGameName, sizeof gSaveHeader.szGame - 1));
}
