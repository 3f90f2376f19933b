#pragma once
// The header of the game in play, kept in memory all the time and stored as the first 88 bytes of
// every save game.

#include <cstddef>
#include <cstdint>

enum SaveMode : uint16_t {
    SAVE_MODE_SINGLE = 0,
    SAVE_MODE_EMAIL = 1,
    SAVE_MODE_NETWORK = 2,
    SAVE_MODE_CAMPAIGN = 3,
};

#pragma pack(push, 1)
struct SaveHeaderRec {
    char szGame[32]; // the name the game was last saved under (network: the network game's name)
    char szFile[40]; // file name of the last save without folder, with ".SAV" or ".EML"
    uint16_t nMode;  // SaveMode
    uint16_t wReserved74;
    uint32_t dwSeed;   // identity of the game, 1d10000 at scenario load; 0xFFFFFFFF at program start
    uint8_t bSaved;    // the game has a name to be saved under
    uint8_t bCampaign; // saved on the campaign screen between two scenarios
    uint16_t nCampaignScenario;
    int16_t nKeep; // network autosaves kept; negative keeps every one
    uint16_t wReserved86;
};
#pragma pack(pop)

static_assert(sizeof(SaveHeaderRec) == 88);
static_assert(offsetof(SaveHeaderRec, szFile) == 32);
static_assert(offsetof(SaveHeaderRec, nMode) == 72);
static_assert(offsetof(SaveHeaderRec, dwSeed) == 76);
static_assert(offsetof(SaveHeaderRec, bSaved) == 80);
static_assert(offsetof(SaveHeaderRec, bCampaign) == 81);
static_assert(offsetof(SaveHeaderRec, nCampaignScenario) == 82);
static_assert(offsetof(SaveHeaderRec, nKeep) == 84);

extern SaveHeaderRec gSaveHeader;
