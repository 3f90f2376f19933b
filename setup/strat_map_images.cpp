#include "setup/strat_map_images.h"

#include <string>
#include <utility>
#include <vector>

#include "engine/bmp_file.h"
#include "engine/control_calls.h"
#include "engine/file.h"
#include "engine/image.h"
#include "mapscreen/strat_map_fallback.h"
#include "mapscreen/strategic_map.h"
#include "platform/bmp_writer.h"
#include "setup/random_map_params.h"
#include "setup/strat_map_render.h"
#include "world/file_folders.h"
#include "world/game_state.h"
#include "world/scenario_writer.h"

namespace {

// The pictures are each machine's own: one fixed seed, so a map always shows the same picture.
constexpr uint32_t kPictureSeed = 0x5EED57A7u;
constexpr std::size_t kColourTableAt = 54;

struct PictureSize {
    const char* szName; // file base name
    int nWidth, nHeight;
};
constexpr PictureSize kPictures[2] = {{"STRAT_S", 100, 125}, {"STRAT_L", 200, 250}};

bool readColours(const std::string& name, TerrainColours& colours) {
    xcFile file;
    if (!file.xOpen(name.c_str(), xcFile::kRead, FILE_KIND_WORKING) ||
        file.xGetSize() != kTerrainColourFileSize)
        return false;
    std::vector<uint8_t> bytes(kTerrainColourFileSize);
    return file.xRead(bytes.data(), static_cast<uint32_t>(bytes.size())) == bytes.size() &&
           parseTerrainColours(bytes, colours);
}

// Renders the map over the base picture `from` ("<folder><name>.BMP") and writes it as `to`, with
// the base file's colours; false when the base is missing, smaller or no 8-bit picture.
bool renderPicture(const std::string& from, const std::string& to, const PictureSize& size,
                   const TerrainColours& colours) {
    std::vector<uint8_t> bytes;
    xcImage base;
    if (xReadImageFile(from.c_str(), FILE_KIND_WORKING, bytes) != 0 ||
        xDecodeBmp(bytes.data(), bytes.size(), base) != 0 || base.nWidth < size.nWidth ||
        base.nHeight < size.nHeight || bytes.size() < kColourTableAt + 1024)
        return false;
    StratPicture picture{size.nWidth, size.nHeight,
                         std::vector<uint8_t>(static_cast<std::size_t>(size.nWidth) * size.nHeight)};
    for (int y = 0; y < size.nHeight; ++y)
        for (int x = 0; x < size.nWidth; ++x)
            picture.at(x, y) = base.pixels[static_cast<std::size_t>(y) * base.nWidth + x];
    renderStratPicture(picture, colours, kPictureSeed);
    platform::Rgb palette[256];
    for (int i = 0; i < 256; ++i) {
        const uint8_t* bgr = &bytes[kColourTableAt + 4 * static_cast<std::size_t>(i)];
        palette[i] = {bgr[2], bgr[1], bgr[0]};
    }
    const std::vector<uint8_t> out =
        platform::encodeBmp8(picture.pixels.data(), size.nWidth, size.nWidth, size.nHeight, palette);
    return writeGameFile(to.c_str(), FILE_KIND_WORKING, out.data(), out.size());
}

// The template folder of the terrain set: the game has one, and a saved game does not name it.
std::string templateFolder() {
    return std::string("RANDOM\\") + gRandomTerrainSets[0].szName + "\\";
}

} // namespace

void prepareStratMapImages(bool large) {
    TerrainColours colours;
    if (g.bRandomMap && readColours(templateFolder() + "TERRCOL.DAT", colours))
        for (const PictureSize& p : kPictures)
            renderPicture(templateFolder() + p.szName + ".BMP", std::string(p.szName) + ".BMP", p, colours);
    // A scenario that ships no picture gets one drawn from its cells.
    const PictureSize& small = kPictures[large ? 1 : 0];
    const std::pair<int32_t, const PictureSize*> pictures[] = {{kStratWorkBitmap, &small},
                                                               {kStratDialogBitmap, &kPictures[1]},
                                                               {kStratUnfoggedBitmap, &kPictures[1]},
                                                               {kStratBaseBitmap, &small}};
    for (const auto& [id, p] : pictures) {
        xUnloadBitmap(id);
        xSetBitmapFile(id, p->szName, FILE_KIND_SCENARIO);
        if (!xLoadBitmap(id))
            renderFallbackStratPicture(id, static_cast<int16_t>(p->nWidth), static_cast<int16_t>(p->nHeight));
    }
    gStrategicMap.setMode(kMiniModeMain, -1);
}

void renderRandomStratImages(const char* name, bool save) {
    const std::string folder = std::string("RandScen\\") + name + "\\";
    TerrainColours colours;
    if (!save || !readColours(folder + "TERRCOL.DAT", colours)) return;
    for (const PictureSize& p : kPictures) {
        const std::string file = std::string(p.szName) + ".BMP";
        if (!renderPicture(folder + file, folder + file, p, colours)) continue;
        xcFile saved((folder + file).c_str(), xcFile::kRead, FILE_KIND_WORKING);
        saved.xCopyTo(file.c_str());
    }
}
