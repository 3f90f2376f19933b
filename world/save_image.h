#pragma once
// A save game file read into memory and checked: the staging copy a load commits only when the
// whole file checks out. Blocks follow each other without gaps, in this order:
//   header 88; campaign name 12 and campaign state 2,264 (campaign games only); graphics set 9;
//   scenario 12; map header 18; all 20,480 map cells 204,800; terrain set 2,710; g 162,104;
//   turn sequencer 62; map view 44; mini-map 16; history: u32 n, n bytes, event table 448;
//   u32 remaining turn time (with a turn time limit); u32 m and m bytes of "AREA.DAT" (random
//   maps, when the file was there).

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "world/campaign_state.h"
#include "world/game_state.h"
#include "world/history_file.h"
#include "world/map_records.h"
#include "world/save_header.h"
#include "world/scenario_text.h"
#include "world/turn_sequencer.h"

inline constexpr uint32_t kSaveCampaignBytes = 12 + kCampaignStateSize;
inline constexpr uint32_t kSaveViewBytes = 44;
inline constexpr uint32_t kSaveStrategicBytes = 16;
// From the graphics set name to the mini-map block.
inline constexpr uint32_t kSaveGameBlocksBytes =
    9 + 12 + sizeof(MapHeaderRec) + sizeof(MapCell) * kMapMaxCells + sizeof(TerrainSetRec) + sizeof(GameRec) +
    sizeof(TurnSequencer) + kSaveViewBytes + kSaveStrategicBytes;
// A single-machine game without time limit, not a random map, with no history file.
inline constexpr uint32_t kSaveBaseBytes =
    sizeof(SaveHeaderRec) + kSaveGameBlocksBytes + 4 + sizeof gHistoryEvent;
static_assert(kSaveBaseBytes == 370315);
inline constexpr uint32_t kMaxAreaBytes = kMaxAreaRecords * kAreaRecordSize;
inline constexpr uint32_t kMaxSaveBytes =
    kSaveBaseBytes + kSaveCampaignBytes + kMaxHistoryBytes + 4 + 4 + kMaxAreaBytes;

struct SaveImage {
    SaveHeaderRec header;
    char szCampaign[12];
    unsigned char campaignState[kCampaignStateSize];
    char szGfxSet[9];
    char szScenario[12];
    MapHeaderRec mapHeader;
    MapCell cells[kMapMaxCells];
    TerrainSetRec terrain;
    GameRec game;
    TurnSequencer sequencer;
    uint8_t view[kSaveViewBytes];
    uint8_t strategic[kSaveStrategicBytes];
    std::vector<uint8_t> history;
    HistoryEventRec events[8][kHistorySlots];
    bool bHasRemaining;
    uint32_t nRemainingMs;
    bool bHasArea;
    std::vector<uint8_t> area;
    uint32_t nViewOffset; // file offset of the map view block
};

// Reads and checks a whole save file. Null, with the reason in `why`, when the file is short or
// long for its blocks, a block size is past its limit, or a count, index, bit field or map header
// field lies outside its table. Names the game uses as folders or file names are cut at their
// last byte.
std::unique_ptr<SaveImage> readSaveImage(const uint8_t* bytes, std::size_t size, std::string& why);

// Replaces the game in memory by the image: header, campaign blocks (campaign games), names, map,
// terrain set, g and the turn sequencer. The view blocks, the history and AREA.DAT are the
// caller's.
void applySaveImage(const SaveImage& image);
