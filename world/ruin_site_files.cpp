#include "world/ruin_site_files.h"

#include <cstring>
#include <string>

#include "world/file_folders.h"
#include "world/file_record_io.h"
#include "world/game_state.h"
#include "world/map_records.h"
#include "world/picture_binding.h"
#include "world/scenario_file_records.h"

namespace {

constexpr int32_t kRuinSheet = 79;
constexpr int32_t kSiteSheet = 80;
constexpr int32_t kRuinScratch = 81;
constexpr int32_t kSiteScratch = 82;

template <typename Rec, std::size_t N>
int loadTypeRecord(const char (&name)[N], const char* ext, int32_t kind, Rec& rec) {
    std::string file;
    if (!typeFileName(file, FieldText(name).c_str(), ext, "MISC.DAT")) return 0;
    if (!readWholeRecord(file.c_str(), kind, rec)) return refuseFile("%s missing or short", file.c_str());
    return 1;
}

// Reads a file of a u16 count and records into the table: presence roll, exact-name duplicates
// passed over, at most `capacity` kept. `fill` copies a kept record (and its position in the file)
// into its table entry. A missing file is an empty table; 0 when the file is short or a record is
// off the map or of a type past 0-7 (the table then stays empty).
template <typename FileRec, typename Entry, typename Fill>
int loadCountedFile(const char* name, Entry* table, int capacity, int16_t& kept, Fill fill) {
    kept = 0;
    xcFile file;
    if (!file.xOpen(name, xcFile::kRead, FILE_KIND_SCENARIO)) return 1;
    int n = 0;
    const int read = readCountedRecords<FileRec>(file, name, [&](const FileRec& rec, uint16_t index) {
        if (!mapInBounds(rec.nX, rec.nY) || rec.nType >= 8) {
            refuseFile("%s record %u: cell (%d, %d) off the map or type %u outside 0-7", name, index, rec.nX,
                       rec.nY, rec.nType);
            return RecordStep::Fail;
        }
        if (!presenceKept(rec.nPresence)) return RecordStep::Next;
        for (int i = 0; i < n; ++i)
            if (sameText(table[i].szName, rec.szName)) return RecordStep::Next;
        if (n == capacity) {
            refuseFile("%s holds more than %d entries: the rest are left out", name, capacity);
            return RecordStep::Stop;
        }
        Entry& entry = table[n++];
        std::memset(&entry, 0, sizeof entry);
        copyField(entry.szName, rec.szName);
        copyField(entry.szDesc, rec.szDesc);
        entry.nX = rec.nX;
        entry.nY = rec.nY;
        entry.nType = rec.nType;
        fill(rec, entry, index);
        return RecordStep::Next;
    });
    if (read) kept = static_cast<int16_t>(n);
    return read;
}

// A type the world does not name has no picture and no record: an entry of one takes a named type,
// the same way round (a random map rolls all eight over a world that may name fewer).
template <typename Named>
uint8_t namedType(uint8_t type, int types, Named named) {
    if (named(type)) return type;
    int list[8], n = 0;
    for (int t = 0; t < types && t < 8; ++t)
        if (named(t)) list[n++] = t;
    return n > 0 ? static_cast<uint8_t>(list[type % n]) : type;
}

} // namespace

int loadRuinTypes() {
    for (int type = 0; type < kRuinTypes; ++type) {
        RuinTypeRec& rec = g.RuinType[type];
        if (fieldEmpty(rec.szPicture)) continue;
        if (!loadTypeRecord(FieldText(rec.szPicture).sz, ".RUI", FILE_KIND_RUINS, rec)) return 0;
        terminateField(rec.szPicture);
    }
    return bindRuinTypeImages() ? 1 : 0;
}

bool bindRuinTypeImages() {
    loadBitmapById(kRuinSheet);
    for (int type = 0; type < kRuinTypes; ++type) {
        const RuinTypeRec& rec = g.RuinType[type];
        if (fieldEmpty(rec.szPicture) ||
            !loadBitmapFile(kRuinScratch, FieldText(rec.szPicture).c_str(), FILE_KIND_RUINS))
            continue;
        const int from[3] = {1, 88, 175};
        const int to[3] = {1, 90, 179};
        for (int frame = 0; frame < 3; ++frame)
            copyBitmapRect(kRuinScratch, from[frame], 1, 86, 88, kRuinSheet, 87 * type + 1, to[frame]);
    }
    return true;
}

int loadSiteTypes() {
    for (int type = 0; type < kSiteTypes; ++type) {
        SiteTypeRec& rec = g.SiteType[type];
        if (fieldEmpty(rec.szName)) continue;
        if (!loadTypeRecord(FieldText(rec.szName).sz, ".SIT", FILE_KIND_SITES, rec)) return 0;
        terminateField(rec.szName);
        if (!bonusesValid(&rec.Bonus, 1)) return refuseFile("site type %d: ability code outside 0-31", type);
    }
    return bindSiteTypeImages() ? 1 : 0;
}

bool bindSiteTypeImages() {
    loadBitmapById(kSiteSheet);
    for (int type = 0; type < kSiteTypes; ++type) {
        const SiteTypeRec& rec = g.SiteType[type];
        if (fieldEmpty(rec.szName) ||
            !loadBitmapFile(kSiteScratch, FieldText(rec.szName).c_str(), FILE_KIND_SITES))
            continue;
        copyBitmapRect(kSiteScratch, 0, 0, 48, 192, kSiteSheet, 48 * type, 0);
        copyBitmapRect(kSiteScratch, 48, 0, 48, 192, kSiteSheet, 48 * type, 192);
    }
    return true;
}

int loadRuins() {
    return loadCountedFile<RuinFileRec>(
        "RUIN.DAT", g.Ruin, kMaxRuins, g.nRuin, [](const RuinFileRec&, RuinRec& ruin, uint16_t index) {
            ruin.nType =
                namedType(ruin.nType, kRuinTypes, [](int t) { return !fieldEmpty(g.RuinType[t].szPicture); });
            ruin.nGuardian = kNoGuardian;
            ruin.byKnownBy = 0xFF;
            ruin.nFileIndex = index;
        });
}

int loadSites() {
    return loadCountedFile<SiteFileRec>(
        "SITE.DAT", g.Site, kMaxSites, g.nSite, [](const SiteFileRec& rec, SiteRec& site, uint16_t) {
            site.nType =
                namedType(site.nType, kSiteTypes, [](int t) { return !fieldEmpty(g.SiteType[t].szName); });
            site.bRazed = rec.bRazed;
        });
}
