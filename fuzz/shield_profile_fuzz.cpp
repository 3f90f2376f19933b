// The shield files and the side designer's files on damaged input. The first byte chooses: below
// 86 the rest is a shield file read with the others of its folder into the choice lists, below 172
// a side profile the designer loads over a fixed army, ship and hero type, and otherwise an army
// type record the designer offers beside them.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "fuzz/input_file.h"
#include "fuzz/scratch_folder.h"
#include "platform/file_system.h"
#include "setup/shield_list.h"
#include "setup/side_profile.h"
#include "world/army_type_records.h"
#include "world/file_folders.h"
#include "world/hero_class_records.h"

namespace {

// The record's bytes in memory become the file as they are, so the fixed files follow the struct
// layouts. A failed write aborts, since later runs count on these files.
template <typename Rec>
void writeRecord(const char* path, const Rec& rec) {
    if (!writeInputFile(path, reinterpret_cast<const uint8_t*>(&rec), sizeof rec)) std::abort();
}

// Runs once per process and lays down one good record of each kind. The folders come first, as the
// writes go into them, and each record starts zeroed, so fields not set here are zero in the file.
bool prepare() {
    for (const char* folder : {"/SHIELD", "/PGS", "/ARMY", "/HERO"})
        std::filesystem::create_directories(scratchFolder() + folder);
    installFileFolders();
    ArmyTypeRec a{};
    std::strcpy(a.szFile, "PIKE");
    std::strcpy(a.szName, "Pikes");
    a.nCost = 60;
    writeRecord("ARMY\\PIKE.ARM", a);
    // Only the file name changes, so BOAT keeps the name Pikes and the cost of 60.
    std::strcpy(a.szFile, "BOAT");
    writeRecord("ARMY\\BOAT.ARM", a);
    if (!writeInputFile("ARMY\\BOAT.SHP", reinterpret_cast<const uint8_t*>("ship"), 4)) std::abort();
    HeroClassRec h{};
    std::strcpy(h.szFile, "MAGE");
    h.nLevelExp[1] = 65535;
    writeRecord("HERO\\MAGE.HER", h);
    ShieldFileRec s{};
    std::strcpy(s.szPicture, "RED");
    writeRecord("SHIELD\\BRED.SHI", s);
    // The fixed profile names the types written above by their file names without extension. With
    // it, the army record is what varies in the third branch of the entry point.
    SideProfileRec p{};
    std::strcpy(p.szStandard[0], "PIKE");
    std::strcpy(p.szExtra, "BOAT");
    std::strcpy(p.szHero[0], "MAGE");
    writeRecord("PGS\\FIXED.PGS", p);
    return true;
}

// strnlen stops at the field's size, so a field without a closing zero gives back exactly that
// size and is caught without reading past it.
void terminated(const char* s, std::size_t size) {
    if (strnlen(s, size) == size) std::abort();
}

void shields(const uint8_t* data, std::size_t size) {
    if (!writeInputFile("SHIELD\\FUZZ.SHI", data, size)) std::abort();
    const char current[kShieldLayers][9] = {"BRED", "EMPTY", "FUZZ"};
    const ShieldLists lists = loadShieldLists(current);
    for (int l = 0; l < kShieldLayers; ++l) {
        const auto& entries = lists.entries[l];
        if (entries.size() > kShieldEntriesMax) std::abort();
        // An empty list has no index to check. The sign is tested before the cast, which would
        // turn -1 into a huge index.
        if (!entries.empty() &&
            (lists.selected[l] < 0 || static_cast<size_t>(lists.selected[l]) >= entries.size()))
            std::abort();
        for (const ShieldEntry& e : entries) {
            terminated(e.szName, sizeof e.szName);
            terminated(e.szPicture, sizeof e.szPicture);
        }
    }
}

void checkDesign(const char* profile) {
    SideDesignWork w;
    // A refused profile is a valid outcome; the checks below apply to an accepted one.
    if (!loadSideDesigner(profile, w)) return;
    terminated(w.profile.szProfile, sizeof w.profile.szProfile);
    for (const auto& list : {w.armies, w.ships, w.heroes})
        for (const TypeChoiceRec& c : list) {
            terminated(c.szFile, sizeof c.szFile);
            terminated(c.szName, sizeof c.szName);
        }
    if (sideDesignPoints(w) < 0) std::abort(); // a total never wraps
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    static const bool ready = prepare();
    (void)ready;
    if (size == 0) return 0;
    // The bounds split the 256 values of the byte nearly evenly: 86 for shields, 86 for profiles
    // and 84 for army records. An input of one byte writes an empty file.
    if (data[0] < 86) {
        shields(data + 1, size - 1);
    } else if (data[0] < 172) {
        if (!writeInputFile("PGS\\FUZZ.PGS", data + 1, size - 1)) std::abort();
        checkDesign("PGS\\FUZZ.PGS");
    } else {
        if (!writeInputFile("ARMY\\FUZZ.ARM", data + 1, size - 1)) std::abort();
        checkDesign("PGS\\FIXED.PGS");
    }
    return 0;
}
