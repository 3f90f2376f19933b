#pragma once
// File kinds and the folders they live in: the game's path callback for the engine's file object.

#include <cstdint>
#include <string>

enum FileKind : int32_t {
    FILE_KIND_WORKING = 0,
    FILE_KIND_SCENARIO = 1, // the current scenario's folder
    FILE_KIND_ARMY = 2,
    FILE_KIND_CITY = 3,
    FILE_KIND_HERO = 4,
    FILE_KIND_SHIELD = 5,
    FILE_KIND_TERRAIN = 7,
    FILE_KIND_TERRAIN_BONUS = 9,
    FILE_KIND_RUINS = 10,
    FILE_KIND_SITES = 11,
    FILE_KIND_ITEMS = 12,
    FILE_KIND_TERRAIN_SUBTYPE = 13,
    FILE_KIND_FX = 14,
    FILE_KIND_ADVISOR = 15,
    FILE_KIND_GFX_SET = 16,
    FILE_KIND_FLAGS = 17,
    FILE_KIND_CAMPAIGN = 18, // the current campaign's folder, or the data drive's
    FILE_KIND_SPELL = 19,
    FILE_KIND_PGS = 20,
    FILE_KIND_VIDEO = 21, // "VIDEO\", or the data drive's
};

// The folder prefix of a file kind, ending in "\" unless empty (the working folder). Follows the
// current scenario, graphics set, campaign, random-map flag and data drive at every call. A
// scenario, graphics set or campaign name that is empty or not a plain name (it comes from peers
// and saves) is never pasted into the path: the prefix then names a folder that does not exist.
std::string resolveFileFolder(int32_t kind, const char* fileName);

// Installs resolveFileFolder as the engine's path callback.
void installFileFolders();
