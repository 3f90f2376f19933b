#pragma once
// The computer player: every phase of a computer side's turn and the queries the phases share.
// It runs on the host only and changes the game through messages every machine applies; the tables
// declared here outside g (graph, claims, evaluation, work lists) are the host's own.

#include <cstdint>

#include "world/ai_side.h"
#include "world/unit_services.h"

struct SageVisit;

// City roles (AiSideRec.nCityRole).
enum AiCityRole : uint8_t {
    AI_ROLE_NULL = 0,
    AI_ROLE_NEW = 1,
    AI_ROLE_SEARCH = 2,
    AI_ROLE_NEUTRAL = 3,
    AI_ROLE_LEAVE = 4,
    AI_ROLE_ACTIVE = 5,
    AI_ROLE_FLYER = 6,
    AI_ROLE_SIEGE = 7,
    AI_ROLE_SCOUT = 8,
    AI_ROLE_FAST = 9,
    AI_ROLE_VFAST = 10,
    AI_ROLE_ATTACK = 11,
    AI_ROLE_FLY_ATTACK = 12,
    AI_ROLE_QUEST_ATTACK = 13,
    AI_ROLE_VFAST_ATTACK = 14,
};
constexpr bool aiIsActiveRole(uint8_t role) {
    return role >= AI_ROLE_ACTIVE && role <= AI_ROLE_VFAST;
}
constexpr bool aiIsAttackRole(uint8_t role) {
    return role >= AI_ROLE_ATTACK && role <= AI_ROLE_VFAST_ATTACK;
}

// Army tasks (ArmyRec.aiTask); the three parameter bytes are ArmyRec.aiTaskArg.
enum AiTask : uint8_t {
    AI_TASK_NULL = 0,
    AI_TASK_WAIT = 1,
    AI_TASK_SEARCH = 2,
    AI_TASK_CITY_POINT = 3,  // city, x, y
    AI_TASK_CITY_DIRECT = 4, // city
    AI_TASK_CITY_MOVE = 5,   // city
    AI_TASK_TO_POINT = 6,    // 0, x, y
    AI_TASK_GATHER = 7,      // 0, x, y
    AI_TASK_RUIN = 8,        // ruin
};

// ---- Turn driver -------------------------------------------------------------------------------

// gAiCurSide (world/unit_services.h) is the side being played; every phase reads it, never g.nCurSide.

struct AiEvalRec {
    uint8_t nOwnCities; // non-razed cities of gAiCurSide, recounted every turn
};
extern AiEvalRec gAiEval;

// Called with the marker's number (1-15) between the phases when set: a place to watch a turn from.
extern void (*gAiMarkerHook)(int16_t marker);
void aiTurn(uint16_t key); // the turn loop calls it with 0, on the host
void aiRunTurn();          // the phases in their order
// clear: every side's record is marked uninitialised; always marks the city graph unbuilt;
// rebuild: builds it again at once. A new game passes (1, 1), a loaded game (1, 0).
void aiReset(uint16_t rebuild, uint16_t clear);
void aiInitSideRecords();
void aiEvaluate(uint16_t print);

// Developer trace: does nothing while gAiTraceOn is 0 (always, in play).
extern uint16_t gAiTraceOn;
void aiLog(int16_t line, const char* text); // a copy, cut to 79 characters
const char* aiLogLine(int16_t line);        // null outside lines 0-29
void aiClearLog();
void aiPause(uint32_t ms);
void aiDrawLog();
void aiDrawDebugOverlay();
void aiShowDebugLog();

// ---- City graph --------------------------------------------------------------------------------

inline constexpr int kAiCityLinks = 12;
inline constexpr uint8_t kAiNoCity = 80;
inline constexpr uint8_t kAiNoClaim = 8;

#pragma pack(push, 1)
struct CityLinkPass {
    uint8_t x, y, cost; // cost 0: the pass did not get there
};
struct CityLinkRec {
    uint8_t nCity; // 80: empty slot
    uint8_t nQuadrant;
    CityLinkPass Pass[4];
};
#pragma pack(pop)
static_assert(sizeof(CityLinkRec) == 14);

extern uint16_t gCityGraphBuilt;
extern uint8_t gCityClaim[80];                  // side holding or claiming each city, 8 none
extern CityLinkRec gCityLink[80][kAiCityLinks]; // best first

void aiBuildCityGraph();

// ---- City roles and shared queries -------------------------------------------------------------

void aiUpdateCityRoles(uint16_t grow);
int16_t aiIsHostile(int16_t side);
int16_t aiIsAttackableSide(int16_t side);
int16_t aiIsAttackTarget(int16_t city);
int16_t aiCellSeenBy(int16_t x, int16_t y, uint8_t side);
int16_t aiIsCityUnseen(int16_t city);
uint16_t aiNearestEnemyArmy(int16_t x, int16_t y, uint16_t* other);
int16_t aiArmiesInCity(int16_t city, uint16_t armies[8]);
void aiDeclareWarOn(int16_t side);
void aiSetDiplomacyState(int16_t side, uint16_t state);
void aiRecordGoldGift(int16_t giver, int16_t receiver, int16_t amount);

// ---- Attack planning ---------------------------------------------------------------------------

void aiBalanceAttacks();
void aiCheckCitiesForAttack();
void aiDecrementAndCheckAttacks();
int16_t aiFormAttack();
void aiDeleteAttack();
// 1 when a pair was found: *from, *target (-1 none).
int16_t aiChooseAttack(int16_t* from, int16_t* target);
void aiReverseAttack(int16_t* target, int16_t* from);
// Sends the city's armies at its best target: 0 none, else the city attacked plus 100. phase 1 only
// takes targets the stack reaches this turn; flag has no effect.
int16_t aiCheckCityForAttack(int16_t city, uint16_t phase, uint16_t flag);

// ---- Army moves, city attacks and razing -------------------------------------------------------

void aiMoveArmies(uint16_t phase);
// Moves the side's selected stack toward (x, y), fighting blockers and resolving its city task, then
// deselects it. 0 when the cell is off the map or no valid stack of the side is selected (nothing
// moves); else 1, which says nothing about how far the stack got. flag has no effect.
int16_t aiPlayStack(int16_t x, int16_t y, uint16_t flag);
// 0 to go, else the armies that would stand on (x, y); list gets the army and those sharing its task.
int16_t aiGatherTaskStack(int16_t army, int16_t x, int16_t y, uint16_t list[8]);
// Task statuses: 0 move on toward (x, y), 1 in the task city, 2 task over, 3 the city is now the
// side's own, 4 a City Move's city was lost, 5 next to the city or on the task cell.
int16_t aiCheckCityTarget(int16_t army, uint16_t task, int16_t* x, int16_t* y);
int16_t aiCheckCityMove(int16_t army, int16_t* x, int16_t* y);
int16_t aiSwitchToCityMove(int16_t army, int16_t* x, int16_t* y);
int16_t aiSwitchToCityDirect(int16_t army, int16_t* x, int16_t* y);
int16_t aiIsNextToCity(int16_t city, int16_t x, int16_t y);
void aiResolveCityTask();
int16_t aiAttackBlocker(uint16_t list[8]);
void aiAttackCity(int16_t city, int16_t x, int16_t y);
void aiMaybeStartRazing();
// 1 to raze; a roll of 1 raises the side's razing mode first, and the raised mode counts.
int16_t aiShouldRazeCity(int16_t city, uint16_t heroInAStack);

// ---- Rescue of idle armies ---------------------------------------------------------------------

// A city to take found by a rescue scan: the cell next to it and the path cost to that cell.
struct RescueTargetRec {
    int16_t nCity; // -1 none
    int16_t nCost; // 10000 none
    int16_t nOdds; // per cent of trial battles won there
    int16_t nX, nY;
};
// The result of one rescue scan, kept only for the call.
struct RescueInfoRec {
    int16_t nOwnCity; // -1 none
    int16_t nOwnCost; // path cost less the city's threat, 10000 none
    RescueTargetRec Neutral, Foreign;
};

void doInitialRescue();
int16_t aiScanRescueTargets(int16_t x, int16_t y, RescueInfoRec* info, uint16_t extend);
void aiMoveRescue(RescueInfoRec* info);
int16_t aiCityThreat(int16_t city);

// ---- City exposure, neutral-city roles and search armies ---------------------------------------

void aiExposeHiddenCities(int16_t side); // clears the hidden mark of cities whose area the side explored
void aiNeutralCitiesPhase();
void aiExposeCity(int16_t city, int16_t side);
int16_t aiCityAreaSeenBy(int16_t city, uint8_t side);
void aiSearchWithArmy(int16_t army, int16_t city);
int16_t aiMoveSearchArmy(int16_t army, int16_t city, uint16_t wide);
int16_t scanSearchMap(int16_t army, int16_t* x, int16_t* y, uint16_t wide);
int16_t aiSearchCrowding(int16_t x, int16_t y);
int16_t aiTestForAttackCity(int16_t army);

// ---- Neutral-city capture ----------------------------------------------------------------------

// Work lists of the neutral phase, rebuilt for each city it looks at.
struct AiNeutralTargetRec {
    int16_t nCity;         // -1 none
    uint8_t nX, nY, nCost; // the link's cell next to the city and its cost
    uint8_t bHidden;       // still hidden from the side
    uint8_t bWeak;         // neutral, defended by a strength below 8
};
extern AiNeutralTargetRec gAiNeutralTarget[kAiCityLinks];
extern uint16_t gAiCityArmy[kStackMembers]; // the city's armies, most maximum moves first; 0 ends it

int16_t aiRunNeutralPhase();
int16_t neutralPhase(uint16_t pass, uint8_t committed[80], uint16_t strength[80]);
void aiHomeNeutralArmies(uint16_t strength[80]);
int16_t aiCityArmyLists(int16_t city);
void aiSortCityArmyLists();
int16_t aiCollectNeutralTargets(int16_t city, uint16_t strength[80]);
int16_t aiIsLinkUsable(int16_t city, int16_t link);
void aiSendNeutralAttacks(int16_t city, uint8_t committed[80]);
void aiSendSearchArmies(int16_t city);

// ---- City clean-up and garrisons ---------------------------------------------------------------

void aiCleanUpCities();
void cleanUpCity(int16_t city, uint16_t flag);
int16_t aiGarrisonSize(int16_t city);
void aiPlaceArmy(int16_t army, int8_t task, int16_t x, int16_t y, int8_t home);
void aiOrderGarrisonList(int16_t garrison);
void aiTakeFromGarrisonList(int16_t army);
void aiHeroTakeCityItems(int16_t city, int16_t hero);
void aiReleaseArmy(int16_t army, int16_t city);
void aiDisbandArmy(int16_t army);
void aiCleanUpCrowdedCities();

// ---- Vectoring between own cities --------------------------------------------------------------

void aiVectorPhase();
void aiVectorFromCities(uint16_t second, uint16_t toNeutral);
void aiSendArmiesToCity(int16_t count, int16_t city, uint16_t flag);
int16_t aiHeroBoundForCity(int16_t city);
void aiVectorArmy(int16_t army, uint16_t city);

// ---- A-grade stack: forming and membership -----------------------------------------------------

// The side's armies that may join its A-grade stack, by class of type slot: flying allies (the
// ally slots 8-11 in use), mercenaries (the special slots 12-15 in use), every other non-hero slot.
// A list keeps the first 8 armies found; its count goes on past 8.
enum AGradeClass : uint8_t { AGRADE_ALLIES = 0, AGRADE_MERCS = 1, AGRADE_ARMIES = 2, AGRADE_CLASSES = 3 };
struct AGradeListRec {
    uint16_t nArmy[8];
    int16_t nCount;
};
struct AGradeCandidatesRec {
    AGradeListRec List[AGRADE_CLASSES];
};
extern AGradeCandidatesRec gAGradeCandidates;

void aiCheckAGradeFlyers();
int16_t aiGatherAGradeCandidates(int16_t x, int16_t y, int16_t city, int16_t fly, int16_t excludeBusy,
                                 int16_t range);
void aiFormAGradeStack(int16_t hero);
void aiResetAGradeStack();
bool aiIsInAGradeStack(int16_t army); // a member of gAiCurSide's stack
void aiTestFormAGradeStack();
void aiTryAGradeStackWithHero(int16_t hero);
int16_t aiCompactAGradeStack();
void aiCallReinforcements(int16_t x, int16_t y);
void aiRecruitInCity(int16_t x, int16_t y);
int16_t aiJoinAGradeStack(int16_t army, int16_t x, int16_t y);

// ---- A-grade stack: target evaluation ----------------------------------------------------------

// Task kinds of the A-grade stack (AiSideRec.nTargetKind and the favoured AiSideRec.nBias).
enum AGradeKind : uint16_t {
    AGRADE_NONE = 0,
    AGRADE_FORM = 1,         // own city
    AGRADE_RUIN = 2,         // ruin
    AGRADE_NEUTRAL_CITY = 3, // city
    AGRADE_ITEM = 4,         // item
    AGRADE_HERO = 5,         // army
    AGRADE_QUEST_CITY = 6,   // city
    AGRADE_QUEST_HERO = 7,   // army, in the open
    AGRADE_ENEMY_CITY = 8,   // city
    AGRADE_SITE = 9,         // site
};

// The best candidate of each kind around the stack; index -1 none. The cost is a path distance.
struct AGradeCandidate {
    int16_t nIndex;
    int16_t nCost;
    int16_t nOpportunities;
};
struct AGradeTargetsRec {
    AGradeCandidate Ruin, Site, Hero, FormCity, NeutralCity, EnemyCity, Item;
    int16_t nEnemyCityValue; // 1, or 20 / 50 when its owner holds 2 / 1 live cities
    int16_t nQuestCity;      // -1 for a hero in the open
    int16_t nQuestHero;      // -1 for a city quest
    int16_t nQuestCost;
    int16_t nMembers; // members besides the hero
};
extern AGradeTargetsRec gAGradeTargets;

void aiClearAGradeTargets();
void aiEvaluateAGradeTargets();
int16_t aiCountNearbyOpportunities(int16_t x, int16_t y);
void aiRateRuinTarget();
void aiRateSiteTarget();
void aiRateHeroTarget();
void aiRateFormCityTarget();
void aiRateNeutralCityTarget();
void aiRateEnemyCityTarget();
void aiRateQuestTarget();
void aiRateItemTarget();
void aiChooseAGradeTask(uint16_t* kind, uint16_t* target);

// ---- A-grade stack: tasks ----------------------------------------------------------------------

void aiContinueAGradeStack();
void aiReleaseAGradeStack();
void aiRunAGradeTask();
int16_t aiMoveAGradeStack(int16_t x, int16_t y);
int16_t aiAGradeTaskForm(int16_t city);
int16_t aiAGradeTaskRuin(int16_t ruin);
int16_t aiAGradeTaskCity(int16_t city, uint16_t kind);
int16_t aiAGradeTaskItem(int16_t item);
int16_t aiAGradeTaskHero(int16_t army);
int16_t aiAGradeTaskChaseHero(int16_t army);
int16_t aiAGradeTaskSite(int16_t site);
void aiTakeItemsAt(int16_t heroArmy, int16_t x, int16_t y);

// ---- Ruins and the Sage ------------------------------------------------------------------------

void aiRuinsPhase();
void aiHeroSeekRuins(int16_t hero);
int16_t aiGoSearchRuin(int16_t ruin, int16_t hero);
void aiContinueRuinStack(int16_t army);
void aiClearRuinStack(int16_t army);
// The gift a computer side's hero takes from a Sage: sets the visit's kind and row. Runs on every
// machine from the visit's own side.
void aiChooseSageGift(SageVisit& visit);
// The half-size of a Sage region as the computer player guesses it: a fifteenth of the map, at least
// 4 x 5.
void aiSageRegionSize(int16_t* w, int16_t* h);
void aiCountHiddenSections(uint16_t counts[9]);
int16_t aiCountHiddenCitiesNear(int16_t x, int16_t y, int16_t w, int16_t h);

// ---- Quest planning ----------------------------------------------------------------------------

void aiPlanQuests();
void aiPursueHardQuests();
void aiTryHardQuestAtCity(int16_t hero, int16_t city);
int16_t aiRequestQuest(int16_t hero, uint16_t category, uint16_t strict);
int16_t aiHardQuestsNotNeeded();
int16_t aiPursueCityVisitQuest();
uint16_t aiChooseQuestStagingCity(int16_t current, int16_t questCity);
void aiSetQuestAttackRole(int16_t city, int16_t questCity);
void aiClearQuestAttackRoles();

// ---- Production and city spending --------------------------------------------------------------

extern uint16_t gAiUpgradeDone; // a city was upgraded this turn (once per turn, quests excepted)

// Production classes of the standard types 0-7 of side gAiClassSide (the others have none).
enum AiArmyClass : uint16_t {
    AI_CLASS_QUICK_FLYER = 1,
    AI_CLASS_STRONG_FLYER = 2,
    AI_CLASS_QUICK = 4,
    AI_CLASS_STRONG = 8,
    AI_CLASS_SIEGE = 16,
    AI_CLASS_BOTH_TERRAINS = 32,
    AI_CLASS_ABILITY = 64,
    AI_CLASS_FAST = 128,
    AI_CLASS_VERY_FAST = 256,
};
inline constexpr uint16_t kAiNoArmyType = 65535;
extern uint16_t gAiTypeClass[8];
extern uint16_t gAiClassUnion;
extern int16_t gAiClassSide; // -1 before the first classification

void aiPrepareProduction();
void aiClassifyArmyTypes();
void aiDefineSearchingArmy();
void aiResetUpgradeFlag();
void prodCity();
int16_t aiChooseProductionSlot(int16_t city, int16_t* slot);
uint16_t adviceArmy(uint16_t mask);
int16_t aiArmyTypeValue(int16_t type, int16_t random);
// type 128: the type adviceArmy(mask) advises. 1 only when the city gained the type.
int16_t aiBuyAdvisedProduction(int16_t city, uint16_t mask, uint16_t type);
int16_t aiBuyProductionSlot(int16_t city, int16_t type); // 1 when the city gained the type
// reason: 1 too little gold left, 2 no hero and a city without production, 3 a city young in its
// role, 4 the last turns of a victory-points game, 5 a most-money game.
int16_t spendOk(int32_t cost, int16_t city, uint16_t forQuest, int16_t* reason);
int16_t aiUpgradeCityForQuest(int16_t city, uint16_t level, uint16_t forQuest);
void aiBuildUpCityPhase();

// ---- Diplomacy ---------------------------------------------------------------------------------

void aiInitDiplomacy(); // once the diplomacy matrix of a new game is filled
void aiComputeHatred(int16_t side, uint16_t trace);
int16_t aiChooseEnemy();
void aiUpdateDiplomacy();
void aiRecordIncident(int16_t kind, int16_t side, int16_t other, int16_t amount);
// The war rules count incidents (wars declared, razings) through aiRecordIncident on every machine.
void installAiIncidentCounts();
