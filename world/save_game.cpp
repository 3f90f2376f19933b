#include "world/save_game.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "engine/anim_cursor.h"
#include "engine/debug_log.h"
#include "engine/file.h"
#include "engine/net_session.h"
#include "engine/state_guard.h"
#include "engine/text_table.h"
#include "platform/clock.h"
#include "world/city_files.h"
#include "world/current_scenario.h"
#include "world/file_folders.h"
#include "world/file_names.h"
#include "world/file_record_io.h"
#include "world/game_file_error.h"
#include "world/picture_binding.h"
#include "world/ruin_discovery.h"
#include "world/ruin_site_files.h"
#include "world/rule_services.h"
#include "world/save_image.h"
#include "world/save_sections.h"
#include "world/scenario_load_services.h"
#include "world/scenario_loader.h"
#include "world/selection.h"
#include "world/side_type_files.h"
#include "world/starting_forces.h"
#include "world/terrain_files.h"
#include "world/world_services.h"

namespace {

constexpr uint32_t kNoClock = 0xFFFFFFFFu;
constexpr int32_t kWaitCursor = 2;
constexpr int32_t kFogBitmap = 73;
constexpr uint32_t kAreaChunk = 1024;

const char* text(uint16_t variant) {
    return gTextTable.xGetString(164, variant);
}

// The name from a message or a command as a plain file name, cut so that "name.SAV" fits the header.
void cleanName(const char* name, char (&out)[kMaxSaveBaseName + 1]) {
    std::memset(out, 0, sizeof out);
    if (name) std::strncpy(out, name, kMaxSaveBaseName);
    sanitiseFileName(out, sizeof out);
}

uint16_t kindOfMode(uint16_t mode) {
    return mode == SAVE_MODE_EMAIL ? LOAD_KIND_EMAIL
                                   : (mode == SAVE_MODE_NETWORK ? LOAD_KIND_NETWORK : LOAD_KIND_SINGLE);
}

// The player's message for a refused load, with the reason the caller can read back as well.
bool refuseLoad(const char* name, const std::string& reason) {
    setGameFileError(reason);
    char line[256];
    std::snprintf(line, sizeof line, "%s cannot be loaded: %s.", name, reason.c_str());
    worldMessageBox("Load Game", line);
    return false;
}

// Writes blocks to the open file; the first short write makes every later one a no-op.
class SaveWriter {
public:
    explicit SaveWriter(xcFile& file) : file_(file) {}
    void put(const void* data, uint32_t size) { ok_ = ok_ && file_.xWrite(data, size) == size; }
    template <typename T>
    void put(const T& value) {
        put(&value, sizeof value);
    }
    // A block another module writes to the file itself: it must come to exactly `size` bytes.
    template <typename Write>
    void block(uint32_t size, Write write) {
        if (!ok_) return;
        const uint32_t before = file_.xSeek(0, 1);
        write();
        ok_ = file_.xSeek(0, 1) == before + size;
    }
    bool ok() const { return ok_; }

private:
    xcFile& file_;
    bool ok_ = true;
};

// A registered block, or zeros of the slot's size.
void writeSection(SaveWriter& out, xcFile& file, uint16_t mode, SaveSlot slot, uint32_t size) {
    const SaveSection& section = saveSection(slot);
    if (section.write) return out.block(size, [&] { section.write(file, mode); });
    static constexpr uint8_t kZeros[kSaveViewBytes] = {};
    static_assert(kSaveViewBytes >= kSaveStrategicBytes && kSaveViewBytes >= 4);
    out.put(kZeros, size);
}

void writeAreaBlock(SaveWriter& out) {
    xcFile area;
    if (!area.xOpen("AREA.DAT", xcFile::kRead, FILE_KIND_SCENARIO) &&
        !area.xOpen("AREA.DAT", xcFile::kRead, FILE_KIND_WORKING))
        return;
    const uint32_t size = area.xGetSize();
    if (size > kMaxAreaBytes) return; // no reader would take it
    std::vector<uint8_t> bytes(size);
    const bool read = area.xRead(bytes.data(), size) == size;
    const uint32_t stored = read ? size : 0;
    out.put(stored);
    out.put(bytes.data(), stored);
}

// The file is written beside the old one under a name of its own (two machines saving the same game
// in one folder each write their own) and replaces the old one only when complete and flushed.
bool writeSaveFile(const char* path, const SaveHeaderRec& header, std::string& why) {
    xcFile file;
    if (!file.xOpen(path, xcFile::kReplace, FILE_KIND_WORKING)) {
        why = "its folder cannot take a new file";
        return false;
    }
    SaveWriter out(file);
    out.put(header);
    if (header.nMode == SAVE_MODE_CAMPAIGN) {
        out.put(gCampaign);
        out.put(gCampaignState);
    }
    out.put(gGfxSet);
    out.put(gScenario);
    out.put(gMapHeader);
    out.put(gMapCell);
    out.put(gTerrainSet);
    out.put(g);
    out.put(gTurnSequencer);
    writeSection(out, file, header.nMode, kSaveSlotMapView, kSaveViewBytes);
    writeSection(out, file, header.nMode, kSaveSlotStrategicMap, kSaveStrategicBytes);
    const std::vector<uint8_t> history = readHistoryFileBytes();
    out.put(static_cast<uint32_t>(history.size()));
    out.put(history.data(), static_cast<uint32_t>(history.size()));
    out.put(gHistoryEvent);
    if (optTurnTimer(g.Options)) writeSection(out, file, header.nMode, kSaveSlotTurnTime, 4);
    if (g.bRandomMap) writeAreaBlock(out);
    if (!out.ok()) {
        why = "the disk took only part of it";
        return false;
    }
    if (!file.xCommit()) {
        why = "it could not replace the earlier file";
        return false;
    }
    return true;
}

uint16_t emailCounter(const char* game, int16_t side, int16_t which) {
    const auto read = gWorldServices.readEmailCounter;
    return read ? read(game, g.dwEmailGameId, side, which) : 0;
}

void refreshEmailCodes() {
    const FieldText game(g.szEmailGame);
    for (int16_t s = 0; s < kPlayingSides; ++s) {
        // The file carries the counts between the players' machines: a registry that has not
        // seen a side's turns lowers none.
        g.nEmailCodeA[s] = std::max(g.nEmailCodeA[s], emailCounter(game.c_str(), s, 0));
        g.nEmailCodeB[s] = std::max(g.nEmailCodeB[s], emailCounter(game.c_str(), s, 1));
    }
}

bool readWholeFile(const char* path, std::vector<uint8_t>& bytes, std::string& why) {
    xcFile file;
    if (!file.xOpen(path, xcFile::kRead, FILE_KIND_WORKING)) {
        why = "the file cannot be opened";
        return false;
    }
    const uint32_t size = file.xGetSize();
    if (size > kMaxSaveBytes) {
        why = "the file is larger than any saved game";
        return false;
    }
    bytes.resize(size);
    if (file.xRead(bytes.data(), size) != size) {
        why = "the file cannot be read";
        return false;
    }
    return true;
}

// The turn sequencer's running time limit keeps what was left at its last check.
void rebaseSequencerClock() {
    TurnSequencer& q = gTurnSequencer;
    if (q.dwDeadline == kNoClock || q.dwLastCheck == kNoClock) return;
    const uint32_t now = platform::msClock();
    q.dwDeadline = now + (q.dwDeadline - q.dwLastCheck);
    q.dwLastCheck = now;
}

// The view blocks go to their owners from the file itself, each read at its own offset.
void loadViewBlocks(const char* path, uint32_t offset) {
    xcFile file;
    if (!file.xOpen(path, xcFile::kRead, FILE_KIND_WORKING)) return;
    for (const SaveSlot slot : {kSaveSlotMapView, kSaveSlotStrategicMap}) {
        const SaveSection& section = saveSection(slot);
        if (section.read && file.xSeek(static_cast<int32_t>(offset), 0) == offset) section.read(file);
        offset += slot == kSaveSlotMapView ? kSaveViewBytes : kSaveStrategicBytes;
    }
}

// Only a random map carries its area file; the working folder's copy belongs to that map.
void restoreAreaFile(const SaveImage& image) {
    if (!image.game.bRandomMap) return;
    xDeleteFile("AREA.DAT");
    if (!image.bHasArea || image.area.empty()) return;
    xcFile area;
    if (!area.xOpen("AREA.DAT", xcFile::kCreate, FILE_KIND_WORKING)) return;
    for (std::size_t at = 0; at < image.area.size(); at += kAreaChunk) {
        const uint32_t n = static_cast<uint32_t>(std::min<std::size_t>(kAreaChunk, image.area.size() - at));
        if (area.xWrite(image.area.data() + at, n) != n) {
            area.xDelete();
            return;
        }
    }
}

void cutTurnNumber(char (&name)[kMaxSaveBaseName + 1]) {
    if (char* underscore = std::strrchr(name, '_')) *underscore = '\0';
    copyText(gSaveHeader.szGame, name);
}

} // namespace

void saveFilePath(uint16_t kind, const char* name, char* out, std::size_t size) {
    static const char* const kFolder[] = {"SAVES\\", "EMAIL\\", "NETSAVES\\"};
    static const char* const kExtension[] = {".SAV", ".EML", ".SAV"};
    if (kind > LOAD_KIND_NETWORK) kind = LOAD_KIND_SINGLE;
    char clean[kMaxSaveBaseName + 1];
    cleanName(name, clean);
    std::snprintf(out, size, "%s%s%s", kFolder[kind], clean, kExtension[kind]);
}

namespace {

// Writes the game under the cleaned name into the folder of the kind. A network autosave keeps the
// game's own name in memory (the header on file carries the file's name, game, underscore, turn);
// every other save makes the name the game's.
bool writeGame(const char* name, uint8_t flag, uint16_t kind, bool autosave) {
    clearGameFileError();
    char clean[kMaxSaveBaseName + 1];
    cleanName(name, clean);
    SaveHeaderRec header = gSaveHeader;
    const uint16_t mode = header.nMode;
    if (!autosave) {
        copyText(header.szGame, clean);
        std::snprintf(header.szFile, sizeof header.szFile, "%s%s", clean,
                      kind == LOAD_KIND_EMAIL ? ".EML" : ".SAV");
    }
    header.bSaved = 1;
    header.bCampaign = mode == SAVE_MODE_CAMPAIGN && flag ? 1 : 0;
    if (mode == SAVE_MODE_EMAIL) refreshEmailCodes();

    SaveHeaderRec stored = header;
    if (autosave) copyText(stored.szGame, clean);

    char path[64];
    saveFilePath(kind, clean, path, sizeof path);
    std::string why;
    if (!writeSaveFile(path, stored, why)) {
        setGameFileError(why);
        char line[256];
        std::snprintf(line, sizeof line, "The game could not be saved as %s: %s. The earlier file is kept.",
                      path, why.c_str());
        worldMessageBox("Save Game", line);
        return false;
    }
    gSaveHeader = header;
    return true;
}

} // namespace

bool msgSaveGame(const char* name, uint8_t flag) {
    const uint16_t mode = gSaveHeader.nMode;
    return writeGame(name, flag, kindOfMode(mode), mode == SAVE_MODE_NETWORK);
}

bool saveNetAutosave(const char* name) {
    return writeGame(name, 0, LOAD_KIND_NETWORK, true);
}

bool msgLoadGame(const char* name, uint16_t kind) {
    const xcSharedStateWriter loader("the game loader");
    clearGameFileError();
    if (gAnimCursor) gAnimCursor->xSetType(kWaitCursor);
    char clean[kMaxSaveBaseName + 1];
    cleanName(name, clean);
    if (kind > LOAD_KIND_NETWORK) return refuseLoad(clean, "the kind of game is unknown");
    char path[64];
    saveFilePath(kind, clean, path, sizeof path);

    std::vector<uint8_t> bytes;
    std::string why;
    std::unique_ptr<SaveImage> image;
    if (readWholeFile(path, bytes, why)) image = readSaveImage(bytes.data(), bytes.size(), why);
    if (!image) return refuseLoad(path, why);
    const bool sameGame =
        image->header.dwSeed == gSaveHeader.dwSeed && sameText(image->szScenario, gScenario);

    callWorldService(gWorldServices.progressBegin, text(0));
    if (image->header.nMode == SAVE_MODE_CAMPAIGN)
        callWorldService(gWorldServices.progressSet, text(1), int16_t{5});
    callWorldService(gWorldServices.progressSet, text(2), int16_t{10});
    applySaveImage(*image);
    for (int16_t side = 0; side < kSides; ++side) callWorldService(gWorldServices.composeSideShield, side);
    rebaseSequencerClock();
    loadViewBlocks(path, image->nViewOffset);
    if (!restoreHistoryFile(image->history.data(), static_cast<uint32_t>(image->history.size()),
                            image->events))
        xDebugLog(0, "The turn history of %s could not be written to %s\n", path, kHistoryFileName);
    const uint32_t remaining = image->bHasRemaining ? image->nRemainingMs : 0;
    restoreAreaFile(*image);
    image.reset();

    resetRuinDiscovery();
    if (optHiddenMap(g.Options) || optFogOfWar(g.Options)) loadBitmapById(kFogBitmap);
    if (gScenarioLoadServices.applyStoredPreferences) gScenarioLoadServices.applyStoredPreferences();
    if (kind == LOAD_KIND_EMAIL) callWorldService(gWorldServices.emailTurnLoaded);
    clearAllSelections();
    copyField(gCampaign, g.szCampaign);
    if (gWorldRuleServices.resetPathCaches) gWorldRuleServices.resetPathCaches();
    if (kind == LOAD_KIND_NETWORK) cutTurnNumber(clean);

    // The same game is only redrawn; another one gets its pictures bound again.
    const bool rebind = !sameGame || kind == LOAD_KIND_EMAIL;
    const bool shown = gWorldServices.showLoadedGame ? gWorldServices.showLoadedGame(kind, rebind, remaining)
                                                     : placeMainScreenViews();
    if (!shown) return refuseLoad(path, "the main screen could not be laid out");
    return true;
}
