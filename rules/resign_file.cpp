/*
 * Fills the surrender fields of g from a text file. loadResignFile picks the file and hands it to
 * parseResignFile, which writes the defaults first and then lets the sections it finds replace
 * their own part. Side and city names become indices while parsing, so the game's sides and cities
 * must be in place before the load.
 */
#include "rules/resign_file.h"

#include <cstdio>
#include <cstring>
#include <strings.h>

#include "engine/text_file.h"
#include "engine/text_table.h"
#include "world/file_folders.h"
#include "world/game_state.h"
#include "world/state_queries.h"
#include "world/text_sections.h"

namespace {

constexpr int kResignLineMax = 80;
constexpr uint16_t kDefaultOfferText = 215;
constexpr uint16_t kDefaultRefuseText = 216;

const char* const kModeNames[] = {"DOMINATION", "DIPLOMATIC", "POWERFUL", "OVERWHELMING", "DRAVANS2"};

// Cuts the text to the field: strncpy adds no terminator when the text fills N - 1 characters, so
// the last byte is set by hand.
template <std::size_t N>
void copyLine(char (&field)[N], const char* text) {
    std::strncpy(field, text, N - 1);
    field[N - 1] = '\0';
}

// Calls fn with each non-empty line of the section, in file order; false when there is no section.
template <typename Fn>
bool forEachSectionLine(xcTextFile& file, const char* header, Fn fn) {
    if (!findTextSection(file, header)) return false;
    char line[kResignLineMax + 1];
    while (readTextLine(file, line, kResignLineMax) >= 0 && line[0] != '[')
        if (line[0] && !fn(line)) break;
    return true;
}

uint8_t modeOf(const char* line) {
    // The index is the SurrenderMode value, so the names must keep the enum's order: "POWERFUL" at
    // index 2 gives SURRENDER_POWERFUL.
    for (size_t m = 0; m < sizeof kModeNames / sizeof kModeNames[0]; ++m)
        if (strcasecmp(line, kModeNames[m]) == 0) return static_cast<uint8_t>(m);
    return SURRENDER_DIPLOMATIC;
}

int16_t liveSideNamed(const char* name) {
    for (int16_t s = 0; s < kPlayingSides; ++s) {
        const SideRec& side = g.Side[s];
        // The length limit stops the compare at the field's end, where a name that fills it may
        // have no terminator.
        if (side.bInGame && side.bAlive && strncasecmp(side.szName, name, sizeof side.szName) == 0) return s;
    }
    return -1;
}

bool openResignFile(xcTextFile& file) {
    if (g.bCampaign) {
        char name[24];
        std::snprintf(name, sizeof name, "RESIGN%u.TXT", unsigned(g.nCampaignScenario));
        if (file.xOpen(name, xcFile::kRead, FILE_KIND_CAMPAIGN)) return true;
    }
    return file.xOpen("RESIGN.TXT", xcFile::kRead, FILE_KIND_SCENARIO) ||
           file.xOpen("RESIGN.TXT", xcFile::kRead, FILE_KIND_GFX_SET);
}

} // namespace

void parseResignFile(xcTextFile* file) {
    g.nSurrenderCities = 0;
    g.nSurrenderSides = 0;
    g.nSurrenderMode = SURRENDER_DIPLOMATIC;
    copyLine(g.szSurrenderOffer, gTextTable.xGetString(kDefaultOfferText, 0));
    copyLine(g.szSurrenderRefuse, gTextTable.xGetString(kDefaultRefuseText, 0));
    if (!file) return;
    // Returning false stops after the first non-empty line. A section with no lines still counts
    // as present and leaves the mode diplomatic.
    const bool hasOption = forEachSectionLine(*file, "[OPTION]", [](const char* line) {
        g.nSurrenderMode = modeOf(line);
        return false;
    });
    if (!hasOption) return;
    forEachSectionLine(*file, "[SIDES]", [](const char* line) {
        const int16_t side = liveSideNamed(line);
        // Names that match no living side are skipped, and matches past the eighth are dropped.
        if (side >= 0 && g.nSurrenderSides < 8) g.nSurrenderSideList[g.nSurrenderSides++] = side;
        return true;
    });
    forEachSectionLine(*file, "[CITIES]", [](const char* line) {
        const int16_t city = findCityByName(line);
        if (city >= 0 && g.nSurrenderCities < 8) g.nSurrenderCity[g.nSurrenderCities++] = city;
        return true;
    });
    forEachSectionLine(*file, "[RESIGNOFFER]", [](const char* line) {
        copyLine(g.szSurrenderOffer, line);
        return false;
    });
    forEachSectionLine(*file, "[RESIGNREFUSE]", [](const char* line) {
        copyLine(g.szSurrenderRefuse, line);
        return false;
    });
}

void loadResignFile() {
    xcTextFile file("RESIGN.TXT", xcFile::kRead, FILE_KIND_SCENARIO, kResignLineMax + 2);
    if (!openResignFile(file)) return parseResignFile(nullptr);
    parseResignFile(&file);
    file.xClose();
}
