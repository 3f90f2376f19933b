/*
 * Turns the bytes of a save file into a SaveImage and, as a separate step, copies that image into
 * the game's globals. readSaveImage moves one BlockReader through the bytes block by block, since
 * fields already read decide which blocks come next. Any failure drops the half-filled image and
 * leaves a reason in `why`, with the globals untouched. applySaveImage reports no failure, so
 * whatever can be refused has to be refused before it is called.
 */
#include "world/save_image.h"

#include <cstring>

#include "world/current_scenario.h"
#include "world/file_record_io.h"
#include "world/save_checks.h"

namespace {

// Forward-only cursor over a buffer it does not own, so the buffer must outlive it. at_ never
// passes size_, which keeps size_ - at_ from wrapping below zero, and a refused read leaves the
// position where it was.
class BlockReader {
public:
    BlockReader(const uint8_t* bytes, std::size_t size) : bytes_(bytes), size_(size) {}

    bool take(void* out, std::size_t n) {
        // Compares with what is left instead of adding n to at_, a sum that could overflow for a
        // huge n.
        if (n > size_ - at_) return false;
        std::memcpy(out, bytes_ + at_, n);
        at_ += n;
        return true;
    }
    template <typename T>
    bool take(T& out) {
        // For an array T is the whole array type, so take(s.cells) reads every cell in one call.
        // Raw bytes are copied, so vectors have to go through takeBytes.
        return take(&out, sizeof out);
    }
    bool takeBytes(std::vector<uint8_t>& out, uint32_t n) {
        // The length is checked before assign, so a false count in the file never causes an
        // allocation.
        if (n > size_ - at_) return false;
        out.assign(bytes_ + at_, bytes_ + at_ + n);
        at_ += n;
        return true;
    }
    std::size_t at() const { return at_; }
    std::size_t left() const { return size_ - at_; }

private:
    const uint8_t* bytes_;
    std::size_t size_;
    std::size_t at_ = 0;
};

std::unique_ptr<SaveImage> refuse(std::string& why, const std::string& reason) {
    why = reason;
    return nullptr;
}

bool readFixedBlocks(BlockReader& in, SaveImage& s) {
    // The header comes first because its nMode tells whether the campaign blocks follow. Without
    // them szCampaign and campaignState keep the zeros make_unique gave them.
    if (!in.take(s.header)) return false;
    if (s.header.nMode == SAVE_MODE_CAMPAIGN && !(in.take(s.szCampaign) && in.take(s.campaignState)))
        return false;
    if (!(in.take(s.szGfxSet) && in.take(s.szScenario) && in.take(s.mapHeader) && in.take(s.cells) &&
          in.take(s.terrain) && in.take(s.game) && in.take(s.sequencer)))
        return false;
    // Taken just before the view is read: 369,803 in a game without campaign blocks, 372,079 with
    // them (2,276 bytes more).
    s.nViewOffset = static_cast<uint32_t>(in.at());
    return in.take(s.view) && in.take(s.strategic);
}

// Names that become folders and file names are plain C strings from here on.
void terminateNames(SaveImage& s) {
    terminateField(s.header.szGame);
    terminateField(s.header.szFile);
    terminateField(s.szCampaign);
    terminateField(s.szGfxSet);
    terminateField(s.szScenario);
    terminateField(s.game.szCampaign);
}

} // namespace

std::unique_ptr<SaveImage> readSaveImage(const uint8_t* bytes, std::size_t size, std::string& why) {
    if (!bytes || size == 0) return refuse(why, "the file is empty");
    if (size > kMaxSaveBytes) return refuse(why, "the file is larger than any saved game");
    auto image = std::make_unique<SaveImage>();
    SaveImage& s = *image;
    BlockReader in(bytes, size);
    if (!readFixedBlocks(in, s)) return refuse(why, "the file is shorter than a saved game");
    // An unknown mode was read above as a game without campaign blocks, so a short file is
    // reported as short before its mode is questioned.
    if (s.header.nMode > SAVE_MODE_CAMPAIGN) return refuse(why, "the kind of game is unknown");

    uint32_t historySize = 0;
    if (!in.take(historySize)) return refuse(why, "the turn history is missing");
    // A size of 0 is valid: the history stays empty and the event table still follows.
    if (historySize > kMaxHistoryBytes) return refuse(why, "the turn history is larger than any game writes");
    if (!in.takeBytes(s.history, historySize) || !in.take(s.events))
        return refuse(why, "the turn history is cut short");

    s.bHasRemaining = optTurnTimer(s.game.Options) != 0;
    if (s.bHasRemaining && !in.take(s.nRemainingMs)) return refuse(why, "the remaining turn time is missing");

    // On a random map, no bytes left means there is no area block, while 1 to 3 bytes left are a
    // size field cut short. On other maps leftover bytes fall through to the length check below.
    s.bHasArea = s.game.bRandomMap && in.left() > 0;
    if (s.bHasArea) {
        uint32_t areaSize = 0;
        if (!in.take(areaSize)) return refuse(why, "the map area block is cut short");
        if (areaSize > kMaxAreaBytes) return refuse(why, "the map area block is larger than 255 areas");
        if (!in.takeBytes(s.area, areaSize)) return refuse(why, "the map area block is cut short");
    }
    if (in.left() != 0) return refuse(why, "the file is longer than its blocks");

    // Must precede checkSaveImage, so that the checks see the names as the game will use them.
    terminateNames(s);
    if (!checkSaveImage(s, why)) return nullptr;
    return image;
}

// Expects an image that readSaveImage returned; nothing is checked again here. The memcpy sizes
// are those of the globals, so each image field must be at least as large as its global.
void applySaveImage(const SaveImage& s) {
    gSaveHeader = s.header;
    if (s.header.nMode == SAVE_MODE_CAMPAIGN) {
        std::memcpy(gCampaign, s.szCampaign, sizeof gCampaign);
        std::memcpy(&gCampaignState, s.campaignState, sizeof gCampaignState);
    }
    std::memcpy(gGfxSet, s.szGfxSet, sizeof gGfxSet);
    std::memcpy(gScenario, s.szScenario, sizeof gScenario);
    gMapHeader = s.mapHeader;
    std::memcpy(gMapCell, s.cells, sizeof gMapCell);
    gTerrainSet = s.terrain;
    std::memcpy(&g, &s.game, sizeof g);
    gTurnSequencer = s.sequencer;
}
