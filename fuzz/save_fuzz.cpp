// The save game reader on damaged saves: a good save of a small game is patched by the input
// (or, with a first byte of 0xFF, the input is the whole file). An odd first byte patches an
// e-mail turn file of that game instead, whose accepted image also goes through the e-mail turn
// checks. What the reader accepts is put in memory and the state queries, economy and selection
// run over it.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "fuzz/scratch_folder.h"
#include "net/email_turn_file.h"
#include "platform/file_system.h"
#include "setup/world_services.h"
#include "tests/world/game_builder.h"
#include "world/army_bar.h"
#include "world/economy.h"
#include "world/save_game.h"
#include "world/save_image.h"
#include "world/state_queries.h"

namespace {

std::vector<uint8_t> makeGoodSave(bool email) {
    const std::string& folder = scratchFolder(); // both saves are made in it
    installWorldServices();
    std::filesystem::create_directories(folder + "/SAVES");
    testgame::build({24, 20, 6, 12});
    g.nRuin = 1;
    g.Ruin[0].nX = g.Ruin[0].nY = 9;
    g.nSite = 1;
    g.Site[0].nX = g.Site[0].nY = 11;
    g.Spell[0].bActive = 1;
    g.Spell[0].nCaster = 1;
    std::filesystem::create_directories(folder + "/EMAIL");
    if (email) {
        gSaveHeader.nMode = SAVE_MODE_EMAIL;
        testgame::setText(g.szEmailGame, "Fuzz");
        g.dwEmailGameId = 3;
        g.szPassword[0][0] = 1;
    }
    if (!appendHistoryRecord() || !msgSaveGame("FUZZ", 0)) std::abort();
    std::vector<uint8_t> bytes;
    if (!platform::readFile(email ? "EMAIL\\FUZZ.EML" : "SAVES\\FUZZ.SAV", bytes)) std::abort();
    return bytes;
}

// Input: records of {u32 offset, u8 length, length bytes} written over the good save. The save is
// copied once; each run first puts back the bytes the run before it changed.
class Patcher {
public:
    explicit Patcher(std::vector<uint8_t> good) : good_(std::move(good)), work_(good_) {}

    const std::vector<uint8_t>& patched(const uint8_t* data, std::size_t size) {
        for (const auto& [offset, n] : changed_) std::memcpy(work_.data() + offset, good_.data() + offset, n);
        changed_.clear();
        std::size_t at = 0;
        while (at + 5 <= size) {
            uint32_t offset;
            std::memcpy(&offset, data + at, 4);
            std::size_t n = data[at + 4];
            at += 5;
            if (n > size - at) n = size - at;
            offset %= static_cast<uint32_t>(work_.size());
            n = std::min(n, work_.size() - offset);
            std::memcpy(work_.data() + offset, data + at, n);
            changed_.emplace_back(offset, n);
            at += n;
        }
        return work_;
    }

private:
    const std::vector<uint8_t> good_;
    std::vector<uint8_t> work_;
    std::vector<std::pair<std::size_t, std::size_t>> changed_;
};

void exercise() {
    rebuildMapOccupancy();
    computeGoldIncome();
    computeGoldUpkeep();
    computeManaIncome();
    computeSideScores();
    markArmiesWithSpells();
    for (int16_t side = 0; side < kPlayingSides; ++side) {
        const uint16_t next = findNextStack(side, true);
        if (next) msgSelectStack(side, static_cast<int16_t>(next), false, false, false, false);
        nearestCity(3, 3, kAnyOwner, true);
        nearestRuin(3, 3, true);
        cityOfSite(0);
    }
    buildArmyBar(gArmyBar);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    static Patcher patcher(makeGoodSave(false));
    static Patcher emailPatcher(makeGoodSave(true));
    const bool whole = size > 0 && data[0] == 0xFF;
    Patcher& which = size > 0 && (data[0] & 1) ? emailPatcher : patcher;
    const std::vector<uint8_t>* file = whole ? nullptr : &which.patched(data, size);
    const uint8_t* bytes = whole ? data + 1 : file->data();
    const std::size_t length = whole ? size - 1 : file->size();
    std::string why;
    if (std::unique_ptr<SaveImage> image = readSaveImage(bytes, length, why)) {
        EmailTurnInfo info;
        emailTurnInfoOf(*image, info, why);
        applySaveImage(*image);
        clearAllSelections();
        exercise();
    }
    return 0;
}
