// CITY.DAT and CITY.INI from cities.txt, RUIN.DAT from ruins.txt and SITE.DAT from sites.txt.
#include <algorithm>
#include <cstring>
#include <strings.h>

#include "tools/data/game_output.h"
#include "tools/data/scenario_build.h"
#include "tools/data/source_values.h"
#include "world/city_records.h"
#include "world/file_folders.h"
#include "world/scenario_file_records.h"

namespace dv3data {

namespace {

// The position in this list is the value stored in the city record, so "grey" is saved as 2.
// Changing the order changes the data.
const std::vector<std::string> kManaKinds = {"none", "white", "grey", "black"};
// The order is tied to the case numbers of the switch in buildRuins.
const std::vector<std::string> kPrizes = {"mana", "gold", "item", "sage", "allies", "nothing", "unusual"};

// "x, y" of a place.
bool readAt(FieldReader& f, int& x, int& y) {
    // The same upper limit serves x and y, so it is only a rough check; placeAt compares the place
    // with the real map.
    const std::vector<long> at = f.numbers("at", 2, 0, kMapMaxHeight - 1);
    // On failure x and y keep the caller's zeros, and the caller skips placeAt so that no second
    // error arises from a made-up position.
    if (at.size() != 2) return false;
    x = static_cast<int>(at[0]);
    y = static_cast<int>(at[1]);
    return true;
}

// Production names of a city: each an army type of the side, in its exact spelling, none twice.
void readProduction(ScenarioBuild& b, FieldReader& f, const char* key, int side, char (&names)[4][9]) {
    f.textList(key, names, false);
    for (int i = 0; i < 4; ++i) {
        // Unused slots may lie between names and are passed over.
        if (!names[i][0]) continue;
        const std::string name = fieldText(names[i]);
        // The neutral side may name types up to kExtraSlot, a playing side only those below
        // kFirstAllySlot. The types come from b, so the sides part must have run.
        if (b.typeSlot(side, name, side == kNeutralSide ? kExtraSlot : kFirstAllySlot) < 0)
            f.fail(key, "'" + name + "' is not an army type of side " + std::to_string(side) +
                            " (names match the .ARM files in their exact case)");
        // Compares with the earlier names only, so a pair is reported once. Case is ignored here
        // although the lookup above is exact.
        for (int j = 0; j < i; ++j)
            if (!strcasecmp(names[j], names[i])) f.fail(key, "'" + name + "' is listed twice");
    }
}

int readSide(FieldReader& f, const char* key, const ScenarioBuild& b) {
    const int side = static_cast<int>(f.number(key, 0, kPlayingSides - 1));
    // ok() is asked first, so the side's record is not looked up once a value of this record has
    // failed.
    if (f.ok() && !b.side[side].bInGame) f.fail(key, "side " + std::to_string(side) + " is not in sides.txt");
    return side;
}

int indexOf(const std::vector<std::string>& names, const std::string& name) {
    for (size_t i = 0; i < names.size(); ++i)
        if (!names[i].empty() && names[i] == name) return static_cast<int>(i);
    return -1;
}

int16_t presence(FieldReader& f) {
    return static_cast<int16_t>(f.number("presence", 1, 100, false, 100));
}

// Record bytes are collected in buffers first, because the files put the counts in front and these
// are known only after the last record.
bool buildCities(ScenarioBuild& b) {
    SourceFile file;
    if (!b.readFile("cities.txt", file, true)) return false;
    std::vector<uint8_t> dat, capitals, starting;
    uint16_t nCapitals = 0, nStarting = 0;
    bool capitalOf[kPlayingSides] = {};
    bool ok = true;
    for (const auto& r : file.records) {
        FieldReader f(file, r);
        CityFileRec c{};
        if (r.kind != "city" || r.id.empty() || !setField(c.szName, r.id))
            f.failRecord("expected [city NAME], a name of 1-31 characters");
        for (const auto& other : b.cityNames)
            if (other == r.id) f.failRecord("city " + r.id + " is given twice");
        f.text("desc", c.szDesc);
        c.nPresence = presence(f);
        int x = 0, y = 0;
        // A city covers 2 x 2 cells, with the position as its lowest x and y; ruins and sites take
        // one cell.
        if (readAt(f, x, y)) b.placeAt(f, "at", x, y, 2, 2, "city " + r.id, false);
        c.nX = static_cast<int16_t>(x);
        c.nY = static_cast<int16_t>(y);
        f.number("level", c.nLevel, 1, 3);
        f.number("income", c.nIncome, 0, 50);
        c.nManaKind = static_cast<uint8_t>(f.choice("mana kind", kManaKinds, false, 0));
        f.number("mana", c.nMana, 0, 20, false);
        const int set = indexOf(b.citySets, f.value("set"));
        if (set < 0) f.fail("set", "the city set is not one of the scenario's city sets");
        // 0 only fills the slot after an error, so that the rest of the record can still be
        // checked; the failure keeps the file from being written.
        c.nCitySet = static_cast<uint8_t>(set < 0 ? 0 : set);
        readProduction(b, f, "production", kNeutralSide, c.szProd);
        const bool isCapital = f.has("capital"), starts = f.has("starts with");
        if (isCapital && starts) f.fail("capital", "a city is a capital or a starting city, not both");
        // Only cities owned at the start get a CITY.INI record. Its production list is checked
        // against the owner's types, while szProd above uses those of the neutral side.
        if (isCapital || starts) {
            CityIniRec ini{};
            ini.nPresence = 100;
            ini.nSide = static_cast<int16_t>(readSide(f, isCapital ? "capital" : "starts with", b));
            setField(ini.szName, r.id);
            readProduction(b, f, "side production", ini.nSide, ini.szProd);
            if (isCapital) {
                if (capitalOf[ini.nSide])
                    f.fail("capital", "side " + std::to_string(ini.nSide) + " has two capitals");
                capitalOf[ini.nSide] = true;
                appendRecord(capitals, ini), ++nCapitals;
            } else {
                appendRecord(starting, ini), ++nStarting;
            }
        }
        // Added even if the record has errors, so that a later city of the same name is still
        // found.
        b.cityNames.push_back(r.id);
        appendRecord(dat, c);
        ok = f.finish() && ok;
    }
    // Together with the two-capitals check above, this gives each side in the game exactly one
    // capital.
    for (int s = 0; s < kPlayingSides; ++s)
        if (b.side[s].bInGame && !capitalOf[s]) {
            reportSourceError(file.name, 0, "side " + std::to_string(s) + " has no capital");
            ok = false;
        }
    const size_t count = b.cityNames.size();
    if (count < 1 || count > kMaxCities) {
        reportSourceError(file.name, 0, "a scenario has 1-80 cities");
        ok = false;
    }
    if (!ok) return false;
    std::vector<uint8_t> cityDat, cityIni;
    appendU16(cityDat, static_cast<uint16_t>(count));
    cityDat.insert(cityDat.end(), dat.begin(), dat.end());
    // CITY.INI holds two counted lists in a row. Two capitals and three starting cities give the
    // count 2, two records, the count 3 and three records; without starting cities the second
    // count is 0.
    appendU16(cityIni, nCapitals);
    cityIni.insert(cityIni.end(), capitals.begin(), capitals.end());
    appendU16(cityIni, nStarting);
    cityIni.insert(cityIni.end(), starting.begin(), starting.end());
    return writeGameFile(b.out / "CITY.DAT", cityDat) && writeGameFile(b.out / "CITY.INI", cityIni);
}

bool buildRuins(ScenarioBuild& b) {
    SourceFile file;
    if (!b.readFile("ruins.txt", file, true)) return false;
    std::vector<uint8_t> dat;
    bool ok = true;
    for (const auto& r : file.records) {
        FieldReader f(file, r);
        RuinFileRec rec{};
        if (r.kind != "ruin" || r.id.empty() || !setField(rec.szName, r.id))
            f.failRecord("expected [ruin NAME], a name of 1-15 characters");
        if (indexOf(b.ruinNames, r.id) >= 0) f.failRecord("ruin " + r.id + " is given twice");
        f.text("desc", rec.szDesc);
        const int type = indexOf(b.ruinTypes, f.value("type"));
        if (type < 0) f.fail("type", "the type is not one of the scenario's ruin types");
        rec.nType = static_cast<uint8_t>(type < 0 ? 0 : type);
        rec.nPresence = presence(f);
        int x = 0, y = 0;
        if (readAt(f, x, y)) b.placeAt(f, "at", x, y, 1, 1, "ruin " + r.id, false);
        rec.nX = static_cast<int16_t>(x);
        rec.nY = static_cast<int16_t>(y);
        const std::string guardian = f.value("guardian");
        // -1 means random and -2 none; other values are indexes into the guardians of
        // scenario.txt. indexOf also gives -1 for an unknown name, so the test below looks at the
        // text to tell that from "random".
        rec.nGuardian = guardian == "random" ? -1
                        : guardian == "none" ? -2
                                             : static_cast<int16_t>(indexOf(b.guardians, guardian));
        if (rec.nGuardian == -1 && guardian != "random")
            f.fail("guardian", "a guardian of scenario.txt, 'random' or 'none'");
        for (const auto& prize : splitList(f.value("prizes"))) {
            // The switch works on the position in kPrizes. A word that is not found gives the
            // list's size, 7, and lands in default; a repeated prize just sets its flag again.
            switch (std::find(kPrizes.begin(), kPrizes.end(), prize) - kPrizes.begin()) {
            case 0:
                rec.bMana = 1;
                break;
            case 1:
                rec.bGold = 1;
                break;
            case 2:
                rec.bItem = 1;
                break;
            case 3:
                rec.bSage = 1;
                break;
            case 4:
                rec.bAllies = 1;
                break;
            case 5:
                rec.bNothing = 1;
                break;
            case 6:
                rec.bUnusual = 1;
                break;
            default:
                f.fail("prizes",
                       "'" + prize + "' is none of: mana, gold, item, sage, allies, nothing, unusual");
            }
        }
        rec.bRich = f.flag("rich");
        // Must follow the prize loop, since bUnusual decides whether the bonus and its name are
        // required.
        readBonus(f, "unusual", rec.Unusual, rec.bUnusual != 0);
        f.text("unusual name", rec.szUnusual, rec.bUnusual != 0);
        b.ruinNames.push_back(r.id);
        appendRecord(dat, rec);
        ok = f.finish() && ok;
    }
    if (b.ruinNames.size() > kMaxRuins) {
        reportSourceError(file.name, 0, "a scenario has at most 50 ruins");
        ok = false;
    }
    std::vector<uint8_t> bytes;
    // A scenario without ruins still gets its file, holding just the count 0.
    appendU16(bytes, static_cast<uint16_t>(b.ruinNames.size()));
    bytes.insert(bytes.end(), dat.begin(), dat.end());
    return ok && writeGameFile(b.out / "RUIN.DAT", bytes);
}

bool buildSites(ScenarioBuild& b) {
    SourceFile file;
    if (!b.readFile("sites.txt", file, true)) return false;
    std::vector<uint8_t> dat;
    // Kept local, because the names serve only to find duplicates; city and ruin names go into b
    // for other parts.
    std::vector<std::string> names;
    bool ok = true;
    for (const auto& r : file.records) {
        FieldReader f(file, r);
        SiteFileRec rec{};
        if (r.kind != "site" || r.id.empty() || !setField(rec.szName, r.id))
            f.failRecord("expected [site NAME], a name of 1-15 characters");
        if (indexOf(names, r.id) >= 0) f.failRecord("site " + r.id + " is given twice");
        f.text("desc", rec.szDesc);
        const int type = indexOf(b.siteTypes, f.value("type"));
        if (type < 0) f.fail("type", "the type is not one of the scenario's site types");
        rec.nType = static_cast<uint8_t>(type < 0 ? 0 : type);
        rec.nPresence = presence(f);
        rec.bRazed = f.flag("razed");
        int x = 0, y = 0;
        // The order matters: the place is checked even when the type is unknown, but the port test
        // needs both a good place and a type to look up.
        if (readAt(f, x, y) && b.placeAt(f, "at", x, y, 1, 1, "site " + r.id, false) && type >= 0) {
            // A port is where ships meet the land: a land cell beside water.
            std::vector<uint8_t> sit;
            SiteTypeRec st{};
            // The type's own file tells whether it is a port. The size must match exactly before
            // the copy; otherwise st stays zeroed.
            if (readGameFile(kindFile(b.ctx, FILE_KIND_SITES, b.siteTypes[type], "SIT"), sit) &&
                sit.size() == sizeof st)
                std::memcpy(&st, sit.data(), sizeof st);
            bool byWater = false;
            // Looks at the 3 x 3 block around the site, so diagonal water counts as coast. b.cell
            // gives null off the map, which lets the scan run over the border.
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx)
                    if (const MapCell* c = b.cell(x + dx, y + dy))
                        byWater |= b.terrainClass(cellTerrain(*c)) == TERRAIN_WATER;
            if (st.Bonus.nCode == BONUS_PORT && !byWater) f.fail("at", "port " + r.id + " lies on no coast");
        }
        rec.nX = static_cast<int16_t>(x);
        rec.nY = static_cast<int16_t>(y);
        names.push_back(r.id);
        appendRecord(dat, rec);
        ok = f.finish() && ok;
    }
    if (names.size() > kMaxSites) {
        reportSourceError(file.name, 0, "a scenario has at most 50 sites");
        ok = false;
    }
    std::vector<uint8_t> bytes;
    appendU16(bytes, static_cast<uint16_t>(names.size()));
    bytes.insert(bytes.end(), dat.begin(), dat.end());
    return ok && writeGameFile(b.out / "SITE.DAT", bytes);
}

} // namespace

bool buildScenarioPlaces(ScenarioBuild& b) {
    // The results are stored first, so that errors in cities, ruins and sites are all reported in
    // one run. The three share b's list of taken cells, so an overlap is reported for the place
    // read later.
    const bool cities = buildCities(b);
    const bool ruins = buildRuins(b);
    return buildSites(b) && cities && ruins;
}

} // namespace dv3data
