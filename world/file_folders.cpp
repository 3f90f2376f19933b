#include "world/file_folders.h"

#include <cctype>
#include <cstring>
#include <string_view>

#include "engine/debug_log.h"
#include "engine/file.h"
#include "engine/path_prefix.h"
#include "platform/file_system.h"
#include "world/campaign_state.h"
#include "world/current_scenario.h"
#include "world/data_drive.h"
#include "world/game_state.h"

namespace {

// No file name the game makes contains "?", so a folder of that name is never there.
constexpr const char* kRefusedName = "?";

// A name field that may lack its terminator, as a plain folder name or kRefusedName.
template <std::size_t N>
std::string folderName(const char (&field)[N]) {
    std::string name(field, strnlen(field, N));
    if (platform::isPlainName(name)) return name;
    xDebugLog(1, "Folder name refused: \"%s\"\n", name.c_str());
    return kRefusedName;
}

bool existsUnder(const std::string& prefix, std::string_view fileName) {
    if (!platform::staysInFolder(fileName)) return false;
    return xFileExists((prefix + std::string(fileName)).c_str());
}

// The local folder when the file is there or the data drive is unknown; else the data drive's
// folder when the file is there; else the local folder again.
std::string localOrDataDrive(const std::string& local, const std::string& driveFolder,
                             std::string_view fileName) {
    if (existsUnder(local, fileName) || !gDataDriveReady ||
        !std::isalpha(static_cast<unsigned char>(gDataDrive)))
        return local;
    const std::string drive = std::string(1, gDataDrive) + ":\\" + driveFolder + "\\";
    return existsUnder(drive, fileName) ? drive : local;
}

} // namespace

std::string resolveFileFolder(int32_t kind, const char* fileName) {
    const std::string_view file = fileName ? fileName : "";
    switch (kind) {
    case FILE_KIND_SCENARIO:
        if (g.bRandomMap) return existsUnder("", file) ? "" : "RANDSCEN\\" + folderName(gScenario) + "\\";
        return "SCENARIO\\" + folderName(gScenario) + "\\";
    case FILE_KIND_ARMY:
        return "ARMY\\";
    case FILE_KIND_CITY:
        return "CITY\\";
    case FILE_KIND_HERO:
        return "HERO\\";
    case FILE_KIND_SHIELD:
        return "SHIELD\\";
    case FILE_KIND_TERRAIN:
        return "TERRAIN\\DATA\\";
    case FILE_KIND_TERRAIN_BONUS:
        return "TERRAIN\\BONUS\\";
    case FILE_KIND_RUINS:
        return "RUINS\\";
    case FILE_KIND_SITES:
        return "SITES\\";
    case FILE_KIND_ITEMS:
        return "ITEMS\\";
    case FILE_KIND_TERRAIN_SUBTYPE:
        return "TERRAIN\\SUBTYPE\\";
    case FILE_KIND_FX:
        return "FX\\";
    case FILE_KIND_ADVISOR:
        return "ADVISOR\\";
    case FILE_KIND_GFX_SET:
        return "SETS\\" + folderName(gGfxSet) + "\\";
    case FILE_KIND_FLAGS:
        return "FLAGS\\";
    case FILE_KIND_CAMPAIGN: {
        const std::string campaign = folderName(gCampaign);
        return localOrDataDrive("CAMPAIGN\\" + campaign + "\\", campaign, file);
    }
    case FILE_KIND_SPELL:
        return "SPELL\\";
    case FILE_KIND_PGS:
        return "PGS\\";
    case FILE_KIND_VIDEO:
        return localOrDataDrive("VIDEO\\", "VIDEO", file);
    default:
        return ""; // 0, 6, 8 and unknown kinds: the working folder
    }
}

void installFileFolders() {
    xSetPathCallback(&resolveFileFolder);
}
