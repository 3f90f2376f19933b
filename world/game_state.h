/*
 * Declares one flat record of 162104 bytes that code reads and writes directly through the global
 * g, and the two resets that clear it. Counters such as nCity and nArmy sit beside the fixed
 * arrays they bound, so the storage never grows. The order and size of the members are a storage
 * format, which the assertions after the struct pin down. The map lives outside g but is cleared
 * together with it.
 */
#pragma once
// The game state block g: everything of a game in progress that a save game stores whole.

#include <cstddef>
#include <cstdint>

#include "world/ai_side.h"
#include "world/army_records.h"
#include "world/army_type_records.h"
#include "world/city_records.h"
#include "world/diplomacy_records.h"
#include "world/hero_class_records.h"
#include "world/hero_records.h"
#include "world/item_records.h"
#include "world/options_records.h"
#include "world/report_records.h"
#include "world/ruin_site_records.h"
#include "world/side_records.h"
#include "world/spell_quest_records.h"
#include "world/video_milestone_records.h"

#pragma pack(push, 1)
// Packing to 1 leaves no padding, so each member starts where the one before it ends. The members
// must stay plain data, because the resets memset the whole block and memcpy parts of it.
struct GameRec {
    // Arrays sized by kSides have nine entries and those sized by kPlayingSides eight: nStdTypes
    // takes 18 bytes, nHeroClasses 16. A loop over kSides must not index a kPlayingSides array,
    // since index 8 would land beyond its end.
    SideRec Side[kSides];
    int16_t nCurSide;
    char szCityLevel[kCitySets][4][20];
    // Signed, and clamped to 0..kMaxCities by the history code before use. Each history record
    // holds one owner byte per city but not the count itself, so changing this during a game makes
    // the records already written unreadable.
    int16_t nCity;
    CityRec City[kMaxCities];
    OptionsRec Options;
    uint8_t bDeployDone;
    // The number in such a name is the member's own offset: bDeployDone is at 22466, so this byte
    // is at 22467. Removing it would shift everything after it.
    uint8_t byUnused22467;
    // Together the four type counts cover slots 0-15 of a side's row in ArmyType, but they are not
    // stored in slot order: slots 12-14 come before slots 8-11.
    uint16_t nStdTypes[kSides];     // types in slots 0-7
    uint16_t nSpecialTypes[kSides]; // slots 12-14
    uint16_t nAllyTypes[kSides];    // slots 8-11
    uint16_t nExtraTypes[kSides];   // slot 15
    uint16_t nHeroClasses[kPlayingSides];
    ArmyTypeRec ArmyType[kSides][kArmyTypeSlots];
    HeroClassRec HeroClass[kPlayingSides][kHeroClasses];
    // Works as an exclusive bound: at 3, records 1 and 2 are looked at, and below 2 there is no
    // army to visit. Records under the mark can be free, so a loop has to test each one for being
    // in use.
    int16_t nArmy; // high-water mark; record 0 is never used
    ArmyRec Army[kMaxArmies];
    // Has no counter in g. fillHeroSummary reaches an entry through the hero index in an army
    // record and checks that index against kMaxHeroes first.
    HeroRec Hero[kMaxHeroes];
    int16_t nRuin;
    RuinRec Ruin[kMaxRuins];
    RuinTypeRec RuinType[kRuinTypes];
    int16_t nSite;
    SiteRec Site[kMaxSites];
    SiteTypeRec SiteType[kSiteTypes];
    int16_t nItem;
    ItemRec Item[kMaxItems];
    GuardianRec Guardian[kGuardians];
    QuestRec Quest[kPlayingSides];
    uint8_t nQuestStatus[kPlayingSides]; // 0 none, 1 done, 2 failed, 3 reminder
    DiplomacyRec Diplomacy[kPlayingSides];
    // Nine bytes hold eight characters and the terminator.
    char szCitySet[kCitySets][9]; // "None" or empty: unused
    SpellRec Spell[kMaxSpells];
    int16_t nArrival; // at most 100
    uint16_t nArrivalSide;
    ArrivalRec Arrival[kMaxArrivals];
    // fillHeroSummary overwrites entries from the front and clears none, so entries past the
    // heroes it finds keep what they held before.
    HeroSummaryRec HeroSummary[kPlayingSides][kHeroSummaries];
    // Both side dimensions have nine entries, unlike those of nGoldGift: 9 x 6 x 9 counters of 2
    // bytes make 972 bytes.
    uint16_t nKillCount[kSides][6][kSides];
    uint16_t nGoldGift[kPlayingSides][kPlayingSides]; // [from][to]
    uint8_t bAdvanceNotice[kPlayingSides];
    uint16_t nAdvancedArmy[kPlayingSides];
    uint8_t bNoMoveAnim;
    uint8_t bSurrenderOffer;
    // A reset leaves 0 here, which is a side number and not the mark for none, so none has to be
    // stored explicitly.
    uint16_t nSurrenderSide; // 0xFFFF none
    uint8_t bSurrenderDone;
    uint8_t bVictory;
    uint8_t bGameEnded;
    char szMoneyPrefix[6];
    char szMoneySuffix[6];
    uint8_t byUnused151447;
    uint16_t nBonusCap; // at most 5
    uint8_t byUnused151450[2];
    uint32_t dwEmailGameId;
    uint8_t bRandomMap;
    // Lies between members that the scenario reset keeps, but is not in its list and so is zeroed.
    // Position in the block says nothing about what survives.
    uint8_t bManaShort;
    char szEmailGame[9];
    char szPlayerName[kPlayingSides][32];
    char szEmailAddr[kPlayingSides][64];
    uint8_t byUnused152235;
    uint16_t nEmailCodeA[kPlayingSides];
    uint16_t nEmailCodeB[kPlayingSides];
    char szPassword[kPlayingSides][16];
    // Zeroed by the scenario reset, although szPassword before it and szPictureSet after it are
    // kept.
    int16_t nViewSide;
    char szPictureSet[kPlayingSides][32];
    uint8_t bTutorial;
    uint8_t byTipShown[2];
    uint8_t byUnused152657;
    uint8_t nSurrenderMode; // 0-4
    uint8_t byUnused152659;
    int16_t nSurrenderCities;
    int16_t nSurrenderCity[8];
    int16_t nSurrenderSides;
    int16_t nSurrenderSideList[8];
    char szSurrenderOffer[256];
    char szSurrenderRefuse[256];
    uint8_t nViewMode;
    uint8_t nWatchMode;    // 1 all, 2 local, 3 visible, 4 human or local
    // With kind 1 a value of 3 means 30 minutes; with kind 0 it means 3 turns.
    uint16_t nLimitKind;   // 1 minutes (value x 10), else turns
    uint16_t nLimitValue;  // 0 unlimited
    uint16_t nVictoryCond; // 0 last standing, 1 most cities, 2 most victory points, 3 most money
    uint8_t nQuestIdle[kPlayingSides];
    EventFilterRec EventFilter[kPlayingSides];
    EventRec Event[kMaxEvents];
    VideoMilestoneRec VideoMilestone[kPlayingSides];
    uint8_t bCampaign;
    char szCampaign[13];
    uint16_t nCampaignScenario;
    // The last member: eight records of 582 bytes from offset 157448 end at 162104, the size of
    // the block. Anything added after it changes that size.
    AiSideRec AiSide[kPlayingSides];
};
#pragma pack(pop)

// These stop the build when a member moves, including when a record type from another header
// changes size. For example, nine SideRec of 500 bytes put nCurSide at 4500; one byte more per
// side would move it to 4509 and shift all that follows.
static_assert(sizeof(GameRec) == 162104);
static_assert(offsetof(GameRec, nCurSide) == 4500);
static_assert(offsetof(GameRec, szCityLevel) == 4502);
static_assert(offsetof(GameRec, nCity) == 4822);
static_assert(offsetof(GameRec, City) == 4824);
static_assert(offsetof(GameRec, Options) == 22424);
static_assert(offsetof(GameRec, bDeployDone) == 22466);
static_assert(offsetof(GameRec, nStdTypes) == 22468);
static_assert(offsetof(GameRec, nSpecialTypes) == 22486);
static_assert(offsetof(GameRec, nAllyTypes) == 22504);
static_assert(offsetof(GameRec, nExtraTypes) == 22522);
static_assert(offsetof(GameRec, nHeroClasses) == 22540);
static_assert(offsetof(GameRec, ArmyType) == 22556);
static_assert(offsetof(GameRec, HeroClass) == 58556);
static_assert(offsetof(GameRec, nArmy) == 84220);
static_assert(offsetof(GameRec, Army) == 84222);
static_assert(offsetof(GameRec, Hero) == 112222);
static_assert(offsetof(GameRec, nRuin) == 119582);
static_assert(offsetof(GameRec, Ruin) == 119584);
static_assert(offsetof(GameRec, RuinType) == 128784);
static_assert(offsetof(GameRec, nSite) == 128864);
static_assert(offsetof(GameRec, Site) == 128866);
static_assert(offsetof(GameRec, SiteType) == 136366);
static_assert(offsetof(GameRec, nItem) == 136734);
static_assert(offsetof(GameRec, Item) == 136736);
static_assert(offsetof(GameRec, Guardian) == 144736);
static_assert(offsetof(GameRec, Quest) == 144880);
static_assert(offsetof(GameRec, nQuestStatus) == 145008);
static_assert(offsetof(GameRec, Diplomacy) == 145016);
static_assert(offsetof(GameRec, szCitySet) == 145464);
static_assert(offsetof(GameRec, Spell) == 145500);
static_assert(offsetof(GameRec, nArrival) == 148940);
static_assert(offsetof(GameRec, nArrivalSide) == 148942);
static_assert(offsetof(GameRec, Arrival) == 148944);
static_assert(offsetof(GameRec, HeroSummary) == 149344);
static_assert(offsetof(GameRec, nKillCount) == 150304);
static_assert(offsetof(GameRec, nGoldGift) == 151276);
static_assert(offsetof(GameRec, bAdvanceNotice) == 151404);
static_assert(offsetof(GameRec, nAdvancedArmy) == 151412);
static_assert(offsetof(GameRec, bNoMoveAnim) == 151428);
static_assert(offsetof(GameRec, bSurrenderOffer) == 151429);
static_assert(offsetof(GameRec, nSurrenderSide) == 151430);
static_assert(offsetof(GameRec, bSurrenderDone) == 151432);
static_assert(offsetof(GameRec, bVictory) == 151433);
static_assert(offsetof(GameRec, bGameEnded) == 151434);
static_assert(offsetof(GameRec, szMoneyPrefix) == 151435);
static_assert(offsetof(GameRec, szMoneySuffix) == 151441);
static_assert(offsetof(GameRec, nBonusCap) == 151448);
static_assert(offsetof(GameRec, dwEmailGameId) == 151452);
static_assert(offsetof(GameRec, bRandomMap) == 151456);
static_assert(offsetof(GameRec, bManaShort) == 151457);
static_assert(offsetof(GameRec, szEmailGame) == 151458);
static_assert(offsetof(GameRec, szPlayerName) == 151467);
static_assert(offsetof(GameRec, szEmailAddr) == 151723);
static_assert(offsetof(GameRec, nEmailCodeA) == 152236);
static_assert(offsetof(GameRec, nEmailCodeB) == 152252);
static_assert(offsetof(GameRec, szPassword) == 152268);
static_assert(offsetof(GameRec, nViewSide) == 152396);
static_assert(offsetof(GameRec, szPictureSet) == 152398);
static_assert(offsetof(GameRec, bTutorial) == 152654);
static_assert(offsetof(GameRec, byTipShown) == 152655);
static_assert(offsetof(GameRec, nSurrenderMode) == 152658);
static_assert(offsetof(GameRec, nSurrenderCities) == 152660);
static_assert(offsetof(GameRec, nSurrenderCity) == 152662);
static_assert(offsetof(GameRec, nSurrenderSides) == 152678);
static_assert(offsetof(GameRec, nSurrenderSideList) == 152680);
static_assert(offsetof(GameRec, szSurrenderOffer) == 152696);
static_assert(offsetof(GameRec, szSurrenderRefuse) == 152952);
static_assert(offsetof(GameRec, nViewMode) == 153208);
static_assert(offsetof(GameRec, nWatchMode) == 153209);
static_assert(offsetof(GameRec, nLimitKind) == 153210);
static_assert(offsetof(GameRec, nLimitValue) == 153212);
static_assert(offsetof(GameRec, nVictoryCond) == 153214);
static_assert(offsetof(GameRec, nQuestIdle) == 153216);
static_assert(offsetof(GameRec, EventFilter) == 153224);
static_assert(offsetof(GameRec, Event) == 153272);
static_assert(offsetof(GameRec, VideoMilestone) == 157272);
static_assert(offsetof(GameRec, bCampaign) == 157432);
static_assert(offsetof(GameRec, szCampaign) == 157433);
static_assert(offsetof(GameRec, nCampaignScenario) == 157446);
static_assert(offsetof(GameRec, AiSide) == 157448);

extern GameRec g;

// Zeroes g and the map beside it (header, cells, terrain set): nothing of an earlier game is left.
void resetGameState();

// The reset of a new game from a scenario: zeroes g and the map like resetGameState but keeps what
// the new-game set-up filled before the loader runs (sides, options, limits and victory condition,
// tutorial, random-map, campaign, e-mail and picture-set fields).
void resetGameStateForScenario();
