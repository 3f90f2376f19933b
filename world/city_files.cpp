/*
 * Loads the city sets, the cities of a scenario and their first owners. loadCities fills g.City
 * with neutral cities, and loadCityIni then finds cities by name in that table, so it must run
 * after it. loadCityIni sets the capitals first and then, by capital mode, deals out further
 * cities by quota or reads them from the rest of the same file. City sets have to be named before
 * loadCities, because it swaps an unnamed set for a named one.
 */
#include "world/city_files.h"

#include <cstring>
#include <string>

#include "world/capitals.h"
#include "world/city_production.h"
#include "world/file_folders.h"
#include "world/file_record_io.h"
#include "world/game_state.h"
#include "world/map_records.h"
#include "world/picture_binding.h"
#include "world/scenario_file_records.h"
#include "world/state_queries.h"

namespace {

constexpr int32_t kFirstCitySetBitmap = 41;

bool citySetNamed(int set) {
    return !fieldEmpty(g.szCitySet[set]) && !textIsNoCase(g.szCitySet[set], "None");
}

// A set the world does not name has no pictures: a city of one is shown in a named set, the same
// way round (a random map lays four sets out by quarter over a world that may name fewer).
uint8_t shownCitySet(uint8_t set) {
    // The set indexes g.szCitySet, so it must be below kCitySets; loadCities has checked that with
    // cityRecordValid. With sets 0 and 2 named, set 3 gives 3 % 2 = 1 and is shown as named[1],
    // set 2. With no set named the number stays as it is.
    if (citySetNamed(set)) return set;
    int named[kCitySets], n = 0;
    for (int s = 0; s < kCitySets; ++s)
        if (citySetNamed(s)) named[n++] = s;
    return n > 0 ? static_cast<uint8_t>(named[set % n]) : set;
}

// The city's 2 x 2 block lies on the map, and its level and set fit their cells' bits.
bool cityRecordValid(const CityFileRec& rec) {
    return rec.nX >= 0 && rec.nY >= 0 && rec.nX + 1 < gMapHeader.nWidth && rec.nY + 1 < gMapHeader.nHeight &&
           rec.nLevel <= 3 && rec.nCitySet < kCitySets;
}

// The non-empty production names of a CITY.INI record replace the city's names from the first
// entry on.
void copyProductionNames(int16_t city, const char (&names)[4][9]) {
    // Names are packed from entry 0: if only the second and fourth are filled, they replace
    // entries 0 and 1, and entries 2 and 3 keep the names from CITY.DAT. Callers must rebuild the
    // production afterwards.
    int to = 0;
    for (const auto& name : names)
        if (!fieldEmpty(name)) copyField(g.City[city].szProd[to++], name);
}

int16_t cityNamed(const char (&name)[32]) {
    return findCityByName(FieldText(name).c_str());
}

// First section: the capitals. 0 on a short count or record.
int readCapitals(xcFile& file, int mode) {
    int16_t capital[kPlayingSides];
    CityIniRec kept[kPlayingSides] = {};
    for (int16_t& c : capital) c = -1;
    // Records are only collected here and applied after the section has been read whole, so a
    // short file changes no owner. The callback goes on to the next record even when all capitals
    // are found, which leaves the file at the second section for readStartingCities.
    const int read = readCountedRecords<CityIniRec>(file, "CITY.INI", [&](const CityIniRec& rec, uint16_t) {
        const int16_t side = rec.nSide;
        // The first accepted record of a side wins. In mode CAPITALS_BY_COUNT a side with bSideB
        // set has its records passed over and gets a random capital below. sideInPlay also keeps
        // the side within the range of capital[].
        if (!sideInPlay(side) || (mode == CAPITALS_BY_COUNT && g.Options.bSideB[side]) || capital[side] >= 0)
            return RecordStep::Next;
        const int16_t city = cityNamed(rec.szName);
        if (city < 0) return RecordStep::Next;
        bool taken = false;
        // A city can be the capital of one side only; a later side naming it has to find another
        // record.
        for (int16_t c : capital) taken = taken || c == city;
        if (taken || !presenceKept(rec.nPresence)) return RecordStep::Next;
        capital[side] = city;
        kept[side] = rec;
        return RecordStep::Next;
    });
    if (!read) return 0;
    for (int16_t side = 0; side < kPlayingSides; ++side) {
        if (!sideInPlay(side)) continue;
        if (capital[side] < 0) {
            assignRandomCapital(side);
            continue;
        }
        setCapital(side, capital[side]);
        copyProductionNames(capital[side], kept[side].szProd);
        // setCapital has already rebuilt the production, but from the old names; the copied ones
        // need a second pass.
        rebuildCityProduction(capital[side], side);
    }
    return 1;
}

// Second section, capital mode 0: further starting cities. A missing section is none; 0 on a
// short record.
int readStartingCities(xcFile& file) {
    uint16_t count;
    // A file that ends after the capitals has no count here, which is a success with nothing to
    // hand out.
    if (!readExact(file, &count, sizeof count)) return 1;
    return readRecords<CityIniRec>(file, "CITY.INI", count, [](const CityIniRec& rec, uint16_t) {
        if (!sideInPlay(rec.nSide)) return RecordStep::Next;
        const int16_t city = cityNamed(rec.szName);
        // Only neutral cities are given, so a capital or a city from an earlier record keeps its
        // owner.
        if (city < 0 || g.City[city].nOwner != kNeutralSide || !presenceKept(rec.nPresence))
            return RecordStep::Next;
        giveCityToSide(rec.nSide, city);
        copyProductionNames(city, rec.szProd);
        rebuildCityProduction(city, rec.nSide);
        return RecordStep::Next;
    });
}

void distributeByQuota(int mode) {
    int16_t quota[kPlayingSides] = {};
    // Sides out of play keep quota 0. A quota of g.nCity for each side in play keeps the deal
    // going until the neutral cities run out, whereas CAPITALS_BY_COUNT takes each side's own
    // number from the options.
    for (int16_t side = 0; side < kPlayingSides; ++side)
        if (sideInPlay(side)) quota[side] = mode == CAPITALS_ALL_CITIES ? g.nCity : g.Options.nSideA[side];
    distributeCities(quota);
}

} // namespace

int loadCitySets() {
    // Sets without a name are skipped, but a named set whose file cannot be read fails the load at
    // once, before any pictures are bound.
    for (int set = 0; set < kCitySets; ++set) {
        if (!citySetNamed(set)) continue;
        std::string file;
        if (!typeFileName(file, FieldText(g.szCitySet[set]).c_str(), ".CIT", "MISC.DAT")) return 0;
        CitySetFileRec rec;
        if (!readWholeRecord(file.c_str(), FILE_KIND_CITY, rec))
            return refuseFile("%s missing or short", file.c_str());
        for (int level = 0; level < 4; ++level) copyField(g.szCityLevel[set][level], rec.szLevel[level]);
    }
    return bindCitySetImages() ? 1 : 0;
}

bool bindCitySetImages() {
    for (int set = 0; set < kCitySets; ++set) {
        // Unloading comes first and also covers sets without a name, so bitmaps 41 to 44 do not
        // keep a picture from an earlier world.
        unloadBitmapById(kFirstCitySetBitmap + set);
        if (!fieldEmpty(g.szCitySet[set]))
            loadBitmapFile(kFirstCitySetBitmap + set, FieldText(g.szCitySet[set]).c_str(), FILE_KIND_CITY);
    }
    return true;
}

int loadCities() {
    xcFile file;
    if (!file.xOpen("CITY.DAT", xcFile::kRead, FILE_KIND_SCENARIO)) return refuseFile("CITY.DAT missing");
    int kept = 0;
    const int read =
        readCountedRecords<CityFileRec>(file, "CITY.DAT", [&](const CityFileRec& rec, uint16_t n) {
            // This check comes before the presence test, so a bad record fails the load even if
            // its city would have been left out.
            if (!cityRecordValid(rec)) {
                refuseFile(
                    "CITY.DAT record %u: cell (%d, %d), level %u or city set %u outside the map or range", n,
                    rec.nX, rec.nY, rec.nLevel, rec.nCitySet);
                return RecordStep::Fail;
            }
            if (!presenceKept(rec.nPresence)) return RecordStep::Next;
            // Of several records with the same name the first one kept wins. One that fails its
            // presence test is not in the table yet, so a later record of that name can still take
            // its place.
            for (int i = 0; i < kept; ++i)
                if (sameText(g.City[i].szName, rec.szName)) return RecordStep::Next;
            if (kept == kMaxCities) {
                refuseFile("CITY.DAT holds more than %d cities: the rest are left out", kMaxCities);
                return RecordStep::Stop;
            }
            CityRec& c = g.City[kept];
            // The clear also zeroes what is not set below, such as the production flags and slots.
            std::memset(&c, 0, sizeof c);
            copyField(c.szName, rec.szName);
            copyField(c.szDesc, rec.szDesc);
            c.nX = rec.nX;
            c.nY = rec.nY;
            c.nLevel = rec.nLevel;
            c.nIncome = rec.nIncome;
            c.nManaKind = rec.nManaKind;
            c.nMana = rec.nMana;
            for (int i = 0; i < kCityProdSlots; ++i) copyField(c.szProd[i], rec.szProd[i]);
            c.nCitySet = shownCitySet(rec.nCitySet);
            // The owner must be neutral before the rebuild, which resolves the names for the
            // neutral side and sorts them by the owner's types.
            c.nOwner = kNeutralSide;
            c.nTurnsLeft = 0;
            c.nCurSlot = 0;
            c.nVectorTo = -1;
            c.bVectorOn = 1;
            g.nCity = static_cast<int16_t>(++kept);
            rebuildCityProduction(static_cast<int16_t>(kept - 1), kNeutralSide);
            return RecordStep::Next;
        });
    // Needed when no record was kept: the callback then never wrote the count, and the old one
    // would remain.
    g.nCity = static_cast<int16_t>(kept);
    return read;
}

int loadCityIni() {
    // Clearing to -1 keeps distributeCities from starting at a capital of an earlier game if a
    // side gets none here.
    for (int side = 0; side < kPlayingSides; ++side) g.Side[side].nCapital = g.Side[side].nHomeCity = -1;
    int mode = static_cast<int>(optCapitalMode(g.Options));
    xcFile file;
    if (!file.xOpen("CITY.INI", xcFile::kRead, FILE_KIND_SCENARIO)) {
        for (int16_t side = 0; side < kPlayingSides; ++side)
            if (sideInPlay(side)) assignRandomCapital(side);
        // The further cities of this mode stand in CITY.INI itself. Without the file the mode
        // falls back to capitals only, in the options as well, so the switch below does not read
        // from a file that is not open.
        if (mode == CAPITALS_SCENARIO) {
            mode = CAPITALS_ONLY;
            optCapitalMode.set(g.Options, mode);
        }
    } else if (!readCapitals(file, mode)) {
        return 0;
    }

    switch (mode) {
    case CAPITALS_ALL_CITIES:
    case CAPITALS_BY_COUNT:
        distributeByQuota(mode);
        return 1;
    case CAPITALS_SCENARIO:
        // Reads on from where readCapitals stopped, so the file must stay open and must not be
        // rewound in between.
        return readStartingCities(file);
    default:
        return 1;
    }
}
