/*
 * Names the turn files of an e-mail game, puts a newly chosen password into the side's field and
 * raises the turn counters. The password window fills gPbemOpening before a load, and
 * storePbemPassword compares it with the game then held in g. A counter is read as the larger of
 * the registry files' values and written back to both, so a bump also levels copies that had
 * drifted apart. noteHumanSideCount has to run before humanSideCountChanged has a number to
 * compare with.
 */
#include "net/email_game.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "net/email_registry.h"
#include "rules/turn_sides.h"
#include "world/file_names.h"
#include "world/file_record_io.h"
#include "world/game_state.h"

PbemOpening gPbemOpening;

namespace {

int gHumanSideCount = 0;

} // namespace

void makePbemFileName(int16_t side, int16_t turn, char* name, int size) {
    if (!name || size < 1) return;
    char game[sizeof g.szEmailGame];
    // Cleaned in a copy, so g keeps the name as entered; "ALPHA", side 2, turn 7 gives
    // "ALPHA_P2_T7", cut to size if need be.
    copyField(game, g.szEmailGame);
    sanitiseFileName(game, sizeof game);
    std::snprintf(name, static_cast<std::size_t>(size), "%s_P%d_T%d", game, side, turn);
}

void storePbemPassword() {
    const PbemOpening opening = gPbemOpening;
    // Cleared before the checks, so an opening serves one call at most, even when it is refused.
    gPbemOpening = {};
    const int16_t side = g.nCurSide;
    // Only the turn the window asked about: a file loaded some other way keeps what it holds.
    if (!opening.bArmed || side < 0 || side >= kPlayingSides || opening.nSide != side ||
        opening.dwGame != g.dwEmailGameId || !sameText(opening.szGame, g.szEmailGame))
        return;
    static_assert(sizeof g.szPassword[0] == sizeof opening.chosen.bytes);
    std::memcpy(g.szPassword[side], opening.chosen.bytes, sizeof g.szPassword[side]);
}

uint16_t readEmailCounter(const char* gameName, uint32_t gameNumber, int16_t side, int16_t which) {
    uint16_t value = 0;
    for (const char* file : kRegistryFiles)
        value = std::max(value, readRegistryCounter(file, gameName, gameNumber, side, which));
    return value;
}

void bumpEmailCounter(const char* gameName, uint32_t gameNumber, int16_t side, int16_t which) {
    if (side < 0 || side >= kPlayingSides || (which != 0 && which != 1)) return;
    // With 3 in one file and 5 in the other, g and both files get 6.
    const uint16_t value = static_cast<uint16_t>(readEmailCounter(gameName, gameNumber, side, which) + 1);
    (which == 0 ? g.nEmailCodeA : g.nEmailCodeB)[side] = value;
    for (const char* file : kRegistryFiles)
        writeRegistryCounter(file, gameName, gameNumber, side, which, value);
}

void noteHumanSideCount() {
    gHumanSideCount = countLivePersonSides();
}

bool humanSideCountChanged() {
    return countLivePersonSides() != gHumanSideCount;
}
