// The scenario loader over a scenario folder built from the input: a small valid scenario whose
// files the input replaces, overwrites in part, cuts short or takes away.
//
// Input: 4 option bytes (set-up, rules, neutral, view), then chunks of
// {u8 file, u8 action, u16 offset, u16 length, length bytes}; action 0 replaces the file, 1
// writes the bytes at the offset, 2 cuts the file at the offset, 3 removes it.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/application.h"
#include "engine/bitmap.h"
#include "engine/debug_log.h"
#include "engine/dice.h"
#include "engine/image.h"
#include "engine/path_prefix.h"
#include "setup/world_services.h"
#include "tests/support/scenario_fixture.h"
#include "tests/support/temp_folder.h"
#include "world/game_file_error.h"
#include "world/name_rules.h"
#include "world/ruin_discovery.h"
#include "world/scenario_loader.h"
#include "world/spell_files.h"
#include "world/world_services.h"

namespace {

// Files the input may change, as they lie below the game folder.
const char* const kFiles[] = {
    "SCENARIO/TEST/MISC.DAT",
    "SCENARIO/TEST/TERRAIN.DAT",
    "SCENARIO/TEST/MAP.DAT",
    "SCENARIO/TEST/CITY.DAT",
    "SCENARIO/TEST/CITY.INI",
    "SCENARIO/TEST/RUIN.DAT",
    "SCENARIO/TEST/SITE.DAT",
    "SCENARIO/TEST/ARMY.INI",
    "SCENARIO/TEST/HERO.INI",
    "SCENARIO/TEST/DIPLOM.INI",
    "SCENARIO/TEST/ITEM.DAT",
    "SCENARIO/TEST/ITEM.INI",
    "SCENARIO/TEST/HeroNmM.DAT",
    "ARMY/KNIGHT.ARM",
    "HERO/WIZARD.HER",
    "TERRAIN/DATA/GRASS.TER",
    "ITEMS/SWORD.ITM",
    "RUINS/TOMB.RUI",
    "SITES/PORT.SIT",
    "CITY/STONE.CIT",
    "SPELL/BLESS.SPL",
};
constexpr std::size_t kFileCount = sizeof kFiles / sizeof kFiles[0];

// No input changes a picture file, and the picture reader has a target of its own: each picture
// file is read and decoded once a process, which was a third of a run. It is known by the folder
// its kind resolves to now (the input may name another graphics set); names the input made up are
// remembered up to a bound.
int16_t rememberedPicture(const char* name, uint32_t kind, xcImage& image) {
    struct Decoded {
        int16_t rc;
        xcImage image;
    };
    static std::unordered_map<std::string, Decoded> pictures;
    constexpr std::size_t kMostPictures = 1024;
    const std::string file = std::string(name) + ".BMP";
    std::string key = xGetPathPrefix(static_cast<int32_t>(kind), file.c_str()) + file;
    if (auto it = pictures.find(key); it != pictures.end()) {
        image = it->second.image;
        return it->second.rc;
    }
    const int16_t rc = xDecodePictureFile(name, kind, image);
    if (pictures.size() < kMostPictures) pictures.emplace(std::move(key), Decoded{rc, image});
    return rc;
}

// Made once per process; a run rewrites only the files whose bytes differ from what lies on disk.
struct Scratch {
    TempGameFolder folder;
    ScenarioFixture fx;
    std::vector<std::string> baseline;
    std::vector<std::string> onDisk;
    std::vector<bool> present = std::vector<bool>(kFileCount, true);
    std::vector<bool> atBaseline = std::vector<bool>(kFileCount, true);

    Scratch() {
        fx.write();
        SpellDefRec spell{};
        fixture::setText(spell.szName, "Bless");
        writeRecordFile("BLESS.SPL", FILE_KIND_SPELL, spell);
        for (const char* file : kFiles) baseline.push_back(folder.read(file));
        onDisk = baseline;
        // No screen layout: the loader reads and checks every file all the same, without laying out
        // the map views and drawing the strategic map's picture, which take most of a run.
        gScreenWidth = 0;
        xDebugSettings quiet = xGetDebugSettings();
        quiet.nLevelLimit = -1; // refusals are expected by the thousand
        xSetDebugSettings(quiet);
        // The bitmap catalogue is the program's, made once at start-up; every load binds its
        // pictures into it again.
        ScenarioFixture::defineBitmaps();
        xSetPictureSource(rememberedPicture);
        // Inputs are changes to this scenario: were it refused, no run would reach the later steps.
        if (!load(fx.options)) {
            std::fprintf(stderr, "the unchanged scenario does not load: %s\n", lastGameFileError().c_str());
            std::abort();
        }
    }

    // One load of what lies in the folder, from the new-game set-up with these options.
    bool load(const OptionsRec& options) const {
        resetGameState();
        FakeRules::install();
        installWorldServices();
        // Headless, as the world's own tests run it: nothing here shows the strategic pictures or
        // plays a computer side, and drawing those pictures and building the computer's city graph
        // from what the loader took in took most of a run.
        gWorldServices.prepareStrategicImages = nullptr;
        gWorldServices.aiReset = nullptr;
        fx.applySetup();
        g.Options = options;
        xSetRandomSeed(1);
        if (!loadScenario()) return false;
        for (int16_t step = 0; step < 12; ++step) discoverNearbyRuin(step % 8, step, step, 3);
        generateHeroName(0, 0);
        return true;
    }

    // An unchanged file is known by its flag, a changed one by its bytes.
    void put(std::size_t i, const std::string* changed) {
        const std::string& bytes = changed ? *changed : baseline[i];
        if (present[i] && (changed ? onDisk[i] == bytes : atBaseline[i])) return;
        std::ofstream(folder.host(kFiles[i]), std::ios::binary | std::ios::trunc)
            .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        onDisk[i] = bytes;
        atBaseline[i] = !changed;
        present[i] = true;
    }
    void remove(std::size_t i) {
        if (!present[i]) return;
        std::remove(folder.host(kFiles[i]).c_str());
        present[i] = false;
    }
};

Scratch& scratch() {
    static Scratch s;
    return s;
}

uint16_t u16(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] | p[1] << 8);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Scratch& s = scratch();
    // The files the input changes, copied from the baseline at their first change.
    std::vector<std::optional<std::string>> changed(kFileCount);
    auto edit = [&](std::size_t i) -> std::string& {
        if (!changed[i]) changed[i] = s.baseline[i];
        return *changed[i];
    };
    std::vector<bool> present(kFileCount, true);

    OptionsRec options = s.fx.options;
    if (size >= 4) {
        options.bySetup = data[0];
        options.byRules = data[1];
        options.byNeutral = data[2];
        options.byView = data[3];
        data += 4;
        size -= 4;
    }
    while (size >= 6) {
        const std::size_t file = data[0] % kFileCount;
        const int action = data[1] & 3;
        const std::size_t offset = u16(data + 2);
        std::size_t length = u16(data + 4);
        data += 6;
        size -= 6;
        if (length > size) length = size;
        const std::string bytes(reinterpret_cast<const char*>(data), length);
        data += length;
        size -= length;
        switch (action) {
        case 0:
            changed[file] = bytes;
            present[file] = true;
            break;
        case 1: {
            std::string& f = edit(file);
            if (f.size() < offset + length) f.resize(offset + length, '\0');
            f.replace(offset, length, bytes);
            break;
        }
        case 2:
            if (std::string& f = edit(file); offset < f.size()) f.resize(offset);
            break;
        default:
            present[file] = false;
            break;
        }
    }
    for (std::size_t i = 0; i < kFileCount; ++i)
        if (present[i])
            s.put(i, changed[i] ? &*changed[i] : nullptr);
        else
            s.remove(i);

    s.load(options);
    SpellDefRec spell;
    readSpellFile("BLESS", &spell);
    return 0;
}
