#pragma once
// The game messages: every id from 301 to 461 and its payload. A payload is read at fixed offsets,
// little-endian; the records here are those layouts byte for byte. Payloads that belong to the
// records of a world module (gold, selection, save and load, the hero offer) are defined beside
// those records and used here as they are.

#include <cstddef>
#include <cstdint>

#include "engine/net_session.h"
#include "world/army_records.h"
#include "world/bonus_record.h"
#include "world/city_records.h"
#include "world/economy.h"
#include "world/hero_offer_record.h"
#include "world/mercenary_offer_record.h"
#include "world/options_records.h"
#include "world/save_game.h"
#include "world/selection.h"
#include "world/spell_quest_records.h"

enum : int16_t {
    MSG_PLAYER_QUIT = 301,
    MSG_PLAYER_VERSION = 302,
    MSG_CLOSE_WAITING_ROOM = 303,
    MSG_FLUSH = 304,
    MSG_SCENARIO_CHOSEN = 305,
    MSG_NEW_GAME = 306,
    MSG_SIDE_CONTROLLER = 307,
    MSG_SIDE_BONUS = 308,
    MSG_SIDE_NAME = 309,
    MSG_SETUP_READY = 310,
    MSG_SETUP_READY_CHECK = 311,
    MSG_SETUP_CANCEL = 312,
    MSG_AI_SIDE_STATE = 313, // the host's copy of a computer side's notes (an id the table left free)
    MSG_ALL_ENDED_TURN = 315,
    MSG_SIDE_SHIELDS = 316,
    MSG_GAME_OPTIONS = 318,
    MSG_OPTIONS_PRESET = 319,
    MSG_NEXT_STACK_REQUEST = 320,
    MSG_SKIP_STACK_REQUEST = 321,
    MSG_STACK_DONE_REQUEST = 322,
    MSG_NEXT_STACK = 323,
    MSG_SKIP_STACK = 324,
    MSG_STACK_DONE = 325,
    MSG_DESELECT_STACK = 326,
    MSG_SELECT_STACK = 327,
    MSG_HERO_JOINS_REQUEST = 328,
    MSG_SET_GROUPS = 329,
    MSG_SET_DESTINATION = 330,
    MSG_MOVE_START = 331,
    MSG_MOVE_STOP = 332,
    MSG_MOVE_STEPS = 333,
    MSG_REFRESH_MOVES = 334,
    MSG_ATTACK = 335,
    MSG_ATTACK_RESULT = 336,
    MSG_ADD_GOLD = 337,
    MSG_PROD_ARMY_REQUEST = 339,
    MSG_CITY_PRODUCTION = 340,
    MSG_SIDE_PRODUCTION_REQUEST = 341,
    MSG_CITY_VECTOR = 342,
    MSG_RAZE_CITY = 343,
    MSG_SACK_CITY = 344,
    MSG_PILLAGE_CITY = 345,
    MSG_TAKE_ITEM_REQUEST = 346,
    MSG_DROP_ITEM_REQUEST = 347,
    MSG_RUIN_SEARCH_REQUEST = 348,
    MSG_HERO_LEVEL_UP = 349,
    MSG_HERO_ABILITY = 350,
    MSG_CAST_SPELL_REQUEST = 352,
    MSG_REGROUP_STACK = 353,
    MSG_CLEAR_SINGLE_GROUPS = 354,
    MSG_HERO_OFFER_REQUEST = 355,      // a guest's side asks the host to draw its hero offer
    MSG_HERO_OFFER = 356,              // the host's draw, to every machine
    MSG_MERCENARY_OFFER_REQUEST = 357, // a guest's side asks the host to draw its mercenary offer
    MSG_MERCENARY_OFFER = 358,         // the host's draw, to every machine
    MSG_DEPLOY_NEXT_SIDE = 359,
    MSG_DEPLOY_ARMY_REQUEST = 360,
    MSG_UNDEPLOY_ARMIES_REQUEST = 361,
    MSG_TURN_TIMER = 362,
    MSG_TIME_LIMIT = 363,
    MSG_VICTORY_CONDITION = 364,
    MSG_END_TURN = 365,
    MSG_READY_FOR_TURN = 366,
    MSG_ALL_READY_FOR_TURN = 367,
    MSG_BUY_PRODUCTION = 368,
    MSG_VECTOR_STACK = 369,
    MSG_SET_QUEST = 370,
    MSG_CLEAR_QUEST = 371,
    MSG_QUEST_REWARD_REQUEST = 372,
    MSG_SAVE_GAME = 373,
    MSG_LOAD_GAME = 374,
    MSG_UPGRADE_CITY_REQUEST = 375,
    MSG_OPEN_RANDOM_MAP = 376,
    MSG_RANDOM_MAP_CANCEL = 377,
    MSG_GENERATE_RANDOM_MAP = 378,
    MSG_RANDOM_MAP_NAME = 379,
    MSG_RANDOM_MAP_SEED = 380,
    MSG_RANDOM_MAP_TERRAIN = 381,
    MSG_RANDOM_MAP_SIZE = 382,
    MSG_RANDOM_MAP_CITIES = 383,
    MSG_RANDOM_MAP_RUINS = 384,
    MSG_RANDOM_MAP_SITES = 385,
    MSG_RANDOM_MAP_LAYOUT = 386,
    MSG_RANDOM_MAP_PROGRESS = 387,
    MSG_RANDOM_MAP_PREVIEW = 388,
    MSG_REVEAL_RECT = 389,
    MSG_RUIN_KNOWN = 390,
    MSG_REMOVE_ARMY_REQUEST = 391,
    MSG_RAZE_SITE = 392,
    MSG_REBUILD_SITE_REQUEST = 393,
    MSG_ADD_MANA = 394,
    MSG_END_SPELL = 395,
    MSG_END_SIDE_SPELLS = 396,
    MSG_SELL_ITEM = 397,
    MSG_BUY_ITEM = 398,
    MSG_SIDE_SETUP = 399,
    MSG_DIPLOMACY_PROPOSAL = 400,
    MSG_DIPLOMACY_STATE = 401,
    MSG_GOLD_GIFT = 402,
    MSG_ARMY_ADVANCED = 403,
    MSG_DISBAND_ARMY_REQUEST = 404,
    MSG_KEEP_QUEST = 405,
    MSG_REMOVE_SIDE = 406,
    MSG_RESIGN_REQUEST = 407,
    MSG_SET_SIDE_HUMAN = 408,
    MSG_SPEED_SETTINGS = 409,
    MSG_GAME_NAME = 410,
    MSG_LOAD_QUERY = 411,
    MSG_LOAD_ANSWER = 412,
    MSG_CLAIM_SIDE = 413,
    MSG_SIDE_CLAIM_STATE = 414,
    MSG_SIDE_ASSIGNMENT = 415,
    MSG_SIDE_ASSIGNMENT_CANCEL = 416,
    MSG_SYNC_ARMY = 417,
    MSG_SYNC_CITY = 418,
    MSG_AI_TURNS_DONE = 419,
    MSG_AI_WAIT_CLEAR = 420,
    MSG_AI_TURNS_BEGIN = 421,
    MSG_AI_TURNS_END = 422,
    MSG_CHAT_TO_SIDES = 423,
    MSG_COMBAT_VIEW_READY = 424,
    MSG_COMBAT_VIEW_DONE = 425,
    MSG_PROD_ARMY = 426,
    MSG_HERO_JOINS = 427,
    MSG_RUIN_SEARCH = 428,
    MSG_DEPLOY_ARMY = 429,
    MSG_UNDEPLOY_ARMIES = 430,
    MSG_QUEST_REWARD = 431,
    MSG_CAST_SPELL = 432,
    MSG_SIDE_PRODUCTION = 433,
    MSG_REMOVE_ARMY = 434,
    MSG_RESIGN = 435,
    MSG_ARMY_TYPE_ORDER = 436,
    MSG_DECLARE_WAR = 437,
    MSG_CHAT_TO_ALL = 438,
    MSG_SCENARIO_CHECK = 439,
    MSG_SCENARIO_CHECK_ACCEPT = 440,
    MSG_SCENARIO_CHECK_CANCEL = 441,
    MSG_SIDE_EDIT_MODE = 442,
    MSG_VECTOR_STACK_TO = 443,
    MSG_SYNC_SELECTION = 444,
    MSG_AI_DISBAND_ARMY = 445,
    MSG_ADJUST_TURN_TIMER = 446,
    MSG_SET_CAPITAL = 447,
    MSG_NOP = 448,
    MSG_AI_PROGRESS = 449,
    MSG_RANDOM_MAP_HIDDEN = 450,
    MSG_UPGRADE_CITY = 451,
    MSG_REBUILD_SITE = 452,
    MSG_DISBAND_ARMY = 453,
    MSG_TAKE_ITEM = 454,
    MSG_DROP_ITEM = 455,
    MSG_STATE_HASH = 456,         // a machine's digest of a finished round; changes nothing shared
    MSG_AI_ARMY_PLAN = 457,       // the computer player's plan for one of its armies, from the host to all
    MSG_AI_HATRED = 458,          // a computer side's hatred of each side, from the host to all
    MSG_AI_CITY_PRODUCTION = 459, // what a computer side's city builds, at home, from the host to all
    MSG_AI_SELECT_STACK = 460,    // the stack a computer side selects, from the host to all
    MSG_HERO_QUEST_EVENT = 461,   // what a hero did outside a handler, for his side's quest
    MSG_SET_SIDE_WATCH = 462,     // whose moves the side control window shows, on every machine
};

inline constexpr int16_t kFirstGameMsg = MSG_PLAYER_QUIT;
inline constexpr int16_t kLastGameMsg = MSG_SET_SIDE_WATCH;
inline constexpr int kMaxMoveSteps = 8;
inline constexpr int kMoveStepSize = 10;
inline constexpr int kSelectionSyncBytes = 41; // the SelectionRec fields before the move path
inline constexpr int kMaxLoadQueryName = 40;   // a save name and its terminator

#pragma pack(push, 1)

// One word: a value (setup values, turn timers, the load answer, a spell slot).
struct ValueMsg {
    uint16_t nValue;
};
// An army: the remove, disband and advance messages and their requests.
struct ArmyMsg {
    uint16_t nArmy;
};
// A side and a word about it: bonus, human flag, resign's keep-cities flag, the capital city, the
// other side of a war declaration, the vectoring target, the reserved word of a cleared quest.
struct SideValueMsg {
    uint16_t nSide;
    uint16_t nValue;
};
// A city or site and the side acting on it: sack, pillage and raze a site.
struct PlaceSideMsg {
    uint16_t nIndex;
    uint16_t nSide;
};
// A city and a signed word: the production slot to build, or the vectoring target (-1 none).
struct CityValueMsg {
    uint16_t nCity;
    int16_t nValue;
};
struct SeedMsg { // MSG_SETUP_READY, MSG_ALL_ENDED_TURN
    uint32_t dwSeed;
};
struct StateHashMsg { // MSG_STATE_HASH
    int16_t nRound;
    uint16_t wReserved;
    uint64_t qwDigest;
};
struct PlayerVersionMsg {
    char szVersion[32];
    uint16_t wReserved;
};
struct ScenarioChosenMsg {
    uint16_t bRandomMap; // low byte used
    char szName[16];
};
struct SideControllerMsg {
    uint16_t nSide;
    uint16_t nController; // 0xFFFF person, 0-2 computer levels, 3 off
};
struct SideNameMsg {
    uint16_t nSide;
    char szName[20];
};
struct SideShieldsMsg {
    uint16_t nSide;
    char szShield[3][9];
    uint8_t byUnset;
};
struct MoveStopMsg {
    uint16_t nSide;
    uint16_t nResult;
};
struct MoveStepsMsg { // 2 + 10 n bytes are sent
    int16_t nCount;   // 0-8
    uint8_t abStep[kMaxMoveSteps][kMoveStepSize];
};
struct AttackMsg {
    int16_t nX;
    int16_t nY;
    uint16_t nSide;
    uint16_t wUnset;
    uint32_t dwSeed;
};
struct ProdArmyMsg { // MSG_PROD_ARMY and its request
    uint16_t nCity;
    uint16_t nType;
    uint16_t nCount;
    int16_t nUpkeep; // low byte used
};
struct RazeCityMsg {
    uint16_t nCity;
    uint16_t nSide;
    int16_t nDefender; // not read
};
struct HeroItemMsg { // MSG_TAKE_ITEM and its request
    uint16_t nHero;
    uint16_t nItem;
};
struct DropItemMsg { // MSG_DROP_ITEM and its request
    uint16_t nHero;
    uint16_t nItem;
    int16_t nX;
    int16_t nY;
};
struct RuinSearchMsg { // the ruin search result, kept whole
    uint8_t abResult[40];
};
// A side's hero offer of this turn: the request names the side only, the host's answer says whether
// a hero offers and carries him.
struct HeroOfferMsg {
    uint16_t nSide;
    uint16_t bOffered;
    HeroOfferRec Offer;
};
// A side's mercenary offer of this turn, as the hero offer's: the request names the side only.
struct MercenaryOfferMsg {
    uint16_t nSide;
    uint16_t bOffered;
    MercenaryOfferRec Offer;
};
struct HeroLevelUpMsg {
    uint16_t nArmy;
    uint16_t nLevel;
    uint16_t nPoints;
};
struct HeroAbilityMsg {
    uint16_t nArmy;
    uint16_t nOption;
};
struct CastSpellMsg { // MSG_CAST_SPELL and its request
    uint16_t nCaster;
    char szName[16];
    uint16_t nCost;
    BonusRec Effect[kSpellEffects];
};
struct RegroupStackMsg {
    int16_t nArmy[8];
    uint16_t nGroup[8]; // low byte used
    uint8_t bSelect[8];
    uint8_t abWork[18]; // the stack dialog's working record, not read
    int16_t nCount;
};
struct DeployArmyMsg { // MSG_DEPLOY_ARMY and its request
    uint16_t nSide;
    uint16_t nType;
    int16_t nX;
    int16_t nY;
};
struct UndeployArmiesMsg { // MSG_UNDEPLOY_ARMIES and its request
    uint16_t nSide;
    int16_t nX;
    int16_t nY;
};
struct TimeLimitMsg {
    uint16_t nKind; // 1 minutes in tens, else turns
    uint16_t nValue;
};
struct BuyProductionMsg {
    uint16_t nCity;
    uint16_t nSide;
    uint16_t nType;
    uint16_t nSlot;
    uint16_t nDiscount;
};
struct SetQuestMsg {
    uint16_t nSide;
    QuestRec Quest;
};
struct QuestRewardMsg { // MSG_QUEST_REWARD and its request
    uint16_t nArmy;
    uint8_t abReward[8];
};
struct UpgradeCityMsg { // MSG_UPGRADE_CITY and its request
    uint16_t nCity;
    uint16_t nLevel; // low byte used
    uint16_t nPrice;
};
struct RandomMapNameMsg {
    char szName[9];
};
struct RevealRectMsg {
    uint16_t nSide;
    int16_t nX;
    int16_t nY;
    int16_t nWidth;
    int16_t nHeight;
};
struct RuinKnownMsg {
    uint16_t nSide;
    uint16_t nRuin;
    uint8_t nMode;
    char szText[63];
    uint8_t byZero;
    uint8_t byUnset;
};
struct RebuildSiteMsg { // MSG_REBUILD_SITE and its request
    uint16_t nSite;
    uint16_t nPrice;
    uint16_t nSide;
};
struct EndSideSpellsMsg {
    uint16_t nSide;
    uint16_t nAmount;
};
struct SellItemMsg {
    uint16_t nSide;
    uint16_t nItem;
    uint16_t nPrice;
};
struct BuyItemMsg {
    uint16_t nArmy;
    uint16_t nItem;
    uint16_t nPrice;
};
struct SideSetupMsg {
    uint16_t nSide;
    uint16_t wUnset;
    uint8_t abProfile[228];
};
struct DiplomacyProposalMsg {
    uint16_t nSide;
    uint16_t nOther;
    uint16_t nState; // low byte used
};
struct DiplomacyStateMsg {
    uint16_t nSide;
    uint16_t nOther;
    uint16_t nState;
    uint16_t bAnnounce;
};
struct GoldGiftMsg {
    uint16_t nGiver;
    uint16_t nReceiver;
    int16_t nAmount; // below 0 cancels
};
struct RemoveSideMsg {
    uint16_t nSide;
    uint16_t nAcceptor;
};
struct SpeedSettingsMsg {
    uint8_t nSpeed; // 0-3
    uint8_t byPref6;
    uint8_t abCombat[6];
    uint16_t wCombat[3];
};
struct GameNameMsg {
    uint16_t nKeep;
    char szName[40];
};
struct LoadQueryMsg { // only the name and its terminator are sent
    char szName[kMaxLoadQueryName];
};
struct ClaimSideMsg { // MSG_CLAIM_SIDE, MSG_SIDE_CLAIM_STATE
    uint16_t nPlayer;
    uint16_t nSide;
    uint16_t nState;
};
struct SideAssignmentMsg {
    uint8_t nState[8];
    uint8_t nPlayer[8];
};
struct SyncArmyMsg {
    int16_t nArmy;
    ArmyRec Army;
};
struct SyncCityMsg {
    int16_t nCity;
    CityRec City;
};
struct ChatToSidesMsg {
    uint16_t nSide; // a byte widened
    uint8_t bTo[8];
    char szText[64];
};
struct ArmyTypeOrderMsg {
    uint16_t nSide;
    uint16_t nOrder[15];
};
struct ChatToAllMsg {
    uint16_t nPlayer;
    char szLine[64];
    char szName[40];
};
struct ScenarioCheckMsg {
    uint16_t bFound; // low byte used
    uint16_t wUnset;
    uint32_t dwChecksum;
};
struct SyncSelectionMsg {
    uint16_t nSide;
    uint8_t abSelection[kSelectionSyncBytes];
    uint8_t byUnset;
};
struct AiDisbandArmyMsg {
    uint16_t nArmy;
    int16_t nFlag;
};
struct AiHatredMsg {
    int16_t nSide;
    uint16_t nHatred[8];
};
struct AiSelectStackMsg {
    uint16_t nSide;
    uint16_t nArmy[8];
};
struct HeroQuestEventMsg {
    int16_t nEvent;
    int16_t nArmy;
    int16_t nX;
    int16_t nY;
    int16_t nValue;
};
struct AiProgressMsg {
    int16_t nValue;
    uint16_t bRelative;
    int16_t nMaximum;
};
// One half of a side's notes image: its AiSideRec, then its hatred row.
inline constexpr int kAiSideStatePartBytes = 300;
struct AiSideStateMsg {
    uint16_t nSide;
    uint16_t nPart; // 0 or 1
    uint8_t abBytes[kAiSideStatePartBytes];
};

#pragma pack(pop)

static_assert(sizeof(ValueMsg) == 2 && sizeof(ArmyMsg) == 2 && sizeof(SideMsg) == 2);
static_assert(sizeof(SideValueMsg) == 4 && sizeof(PlaceSideMsg) == 4 && sizeof(CityValueMsg) == 4);
static_assert(sizeof(SeedMsg) == 4);
static_assert(sizeof(PlayerVersionMsg) == 34);
static_assert(sizeof(StateHashMsg) == 12);
static_assert(sizeof(ScenarioChosenMsg) == 18 && offsetof(ScenarioChosenMsg, szName) == 2);
static_assert(sizeof(SideControllerMsg) == 4);
static_assert(sizeof(SideNameMsg) == 22);
static_assert(sizeof(SideShieldsMsg) == 30 && offsetof(SideShieldsMsg, szShield[1]) == 11);
static_assert(sizeof(MoveStopMsg) == 4);
static_assert(sizeof(MoveStepsMsg) == 2 + kMaxMoveSteps * kMoveStepSize);
static_assert(sizeof(AttackMsg) == 12 && offsetof(AttackMsg, dwSeed) == 8);
static_assert(sizeof(ProdArmyMsg) == 8);
static_assert(sizeof(RazeCityMsg) == 6);
static_assert(sizeof(HeroItemMsg) == 4 && sizeof(DropItemMsg) == 8);
static_assert(sizeof(RuinSearchMsg) == 40);
static_assert(sizeof(HeroOfferMsg) == 218 && offsetof(HeroOfferMsg, Offer) == 4);
static_assert(sizeof(MercenaryOfferMsg) == 14 && offsetof(MercenaryOfferMsg, Offer) == 4);
static_assert(sizeof(HeroLevelUpMsg) == 6 && sizeof(HeroAbilityMsg) == 4);
static_assert(sizeof(CastSpellMsg) == 84 && offsetof(CastSpellMsg, nCost) == 18 &&
              offsetof(CastSpellMsg, Effect) == 20);
static_assert(sizeof(RegroupStackMsg) == 60 && offsetof(RegroupStackMsg, bSelect) == 32 &&
              offsetof(RegroupStackMsg, nCount) == 58);
static_assert(sizeof(DeployArmyMsg) == 8 && sizeof(UndeployArmiesMsg) == 6);
static_assert(sizeof(TimeLimitMsg) == 4);
static_assert(sizeof(BuyProductionMsg) == 10);
static_assert(sizeof(SetQuestMsg) == 18 && sizeof(QuestRec) == 16);
static_assert(sizeof(QuestRewardMsg) == 10);
static_assert(sizeof(UpgradeCityMsg) == 6);
static_assert(sizeof(RandomMapNameMsg) == 9);
static_assert(sizeof(RevealRectMsg) == 10);
static_assert(sizeof(RuinKnownMsg) == 70 && offsetof(RuinKnownMsg, szText) == 5 &&
              offsetof(RuinKnownMsg, byZero) == 68);
static_assert(sizeof(RebuildSiteMsg) == 6);
static_assert(sizeof(EndSideSpellsMsg) == 4);
static_assert(sizeof(SellItemMsg) == 6 && sizeof(BuyItemMsg) == 6);
static_assert(sizeof(SideSetupMsg) == 232 && offsetof(SideSetupMsg, abProfile) == 4);
static_assert(sizeof(DiplomacyProposalMsg) == 6 && sizeof(DiplomacyStateMsg) == 8);
static_assert(sizeof(GoldGiftMsg) == 6);
static_assert(sizeof(RemoveSideMsg) == 4);
static_assert(sizeof(SpeedSettingsMsg) == 14 && offsetof(SpeedSettingsMsg, wCombat) == 8);
static_assert(sizeof(GameNameMsg) == 42);
static_assert(sizeof(ClaimSideMsg) == 6);
static_assert(sizeof(SideAssignmentMsg) == 16);
static_assert(sizeof(SyncArmyMsg) == 30 && sizeof(SyncCityMsg) == 222);
static_assert(sizeof(ChatToSidesMsg) == 74 && offsetof(ChatToSidesMsg, szText) == 10);
static_assert(sizeof(ArmyTypeOrderMsg) == 32);
static_assert(sizeof(ChatToAllMsg) == 106 && offsetof(ChatToAllMsg, szName) == 66);
static_assert(sizeof(ScenarioCheckMsg) == 8 && offsetof(ScenarioCheckMsg, dwChecksum) == 4);
static_assert(sizeof(SyncSelectionMsg) == 44);
static_assert(sizeof(AiDisbandArmyMsg) == 4 && sizeof(AiHatredMsg) == 18 && sizeof(AiSelectStackMsg) == 18);
static_assert(sizeof(HeroQuestEventMsg) == 10);
static_assert(sizeof(AiProgressMsg) == 6);
static_assert(sizeof(AiSideStateMsg) == 304);
static_assert(sizeof(OptionsRec) == 42 && sizeof(HeroOfferRec) == 214);
static_assert(sizeof(AddGoldMsg) == 4 && sizeof(AddManaMsg) == 6);
static_assert(sizeof(SaveGameMsg) == 41 && sizeof(LoadGameMsg) == 42);
static_assert(sizeof(SelectStackMsg) == 4 && sizeof(SetGroupsMsg) == 38 && sizeof(SetDestinationMsg) == 6);
