#pragma once
// One sender per game message: it packs its arguments into the id's payload and posts it. The
// posting machine's handler has run when the sender returns; the other machines run it when they
// next poll. Texts are cut to their field less one character, terminated and zero-filled.
// The senders of production, vectoring and hero joining live beside their handlers
// (rules/army_production.h, rules/side_production.h, rules/vectoring.h, rules/hero_joins.h).

#include <cstdint>

#include "world/game_messages.h"

struct SpellDefRec;

// Posts one message; false when the session refused it (over 352 bytes, or the transport).
bool postMessage(int16_t id, const void* data, int size);
// Takes in what the other machines have sent meanwhile (16 polls of the session).
void pollNetwork();

// The shown computer-turn progress, 0-99, kept by the progress handler.
extern int16_t gAiProgress;

// Set-up, lobby windows and chats.
void postPlayerQuit();
void postPlayerVersion(const char* version);
void postCloseWaitingRoom();
void postScenarioChosen(const char* name, int16_t randomMap);
void postNewGame();
void postSideController(int16_t side, uint16_t controller);
void postSideBonus(int16_t side, int16_t on);
void postSideName(int16_t side, const char* name);
void postSetupReady();
void postSetupReadyCheck();
void postSideShields(int16_t side, const char* a, const char* b, const char* c);
void postGameOptions(const OptionsRec& options);
void postOptionsPreset(int16_t preset);
void postDeployNextSide(int16_t side); // nothing is sent: the handler runs here only
void postDeployArmyRequest(int16_t side, int16_t type, int16_t x, int16_t y);
void postUndeployArmiesRequest(int16_t side, int16_t x, int16_t y);
void postTurnTimer(int16_t halfMinutes);
void postTimeLimit(int16_t kind, int16_t value);
void postVictoryCondition(int16_t condition);
void postRandomMapCancel();
void postGenerateRandomMap();
void postRandomMapName(const char* name);
void postRandomMapSeed(uint16_t seed);
void postRandomMapTerrain(uint16_t terrain);
void postRandomMapSize(uint16_t size);
void postRandomMapCities(uint16_t count);
void postRandomMapRuins(uint16_t count);
void postRandomMapSites(uint16_t count);
void postRandomMapLayout(uint16_t layout);
void postRandomMapProgress(uint16_t percent);
void postRandomMapPreview(uint16_t flag);
void postRandomMapHidden(uint16_t flag);
void postSideSetup(int16_t side, const uint8_t (&profile)[228]);
void postGameName(const char* name, int16_t keep);
void postLoadQuery(const char* name);
void postLoadAnswer(int16_t found);
void postClaimSide(int16_t player, int16_t side, int16_t state);
void postSideClaimState(int16_t player, int16_t side, int16_t state);
void postSideAssignment(const uint8_t (&states)[8], const uint8_t (&players)[8]);
void postSideAssignmentCancel();
void postChatToAll(const char* line, const char* name, int16_t player);
void postScenarioCheck(int16_t found, uint32_t checksum);
void postScenarioCheckAccept();
void postScenarioCheckCancel();
void postSideEditMode(int16_t on);

// The turn, stacks, movement, combat and production.
void postAllEndedTurn();
void postNextStackRequest(int16_t side);
void postSkipStackRequest(int16_t side);
void postStackDoneRequest(int16_t side);
void postNextStack(int16_t side);
void postSkipStack(int16_t side);
void postStackDone(int16_t side);
void postDeselectStack(int16_t side);
void postSelectStack(int16_t side, int16_t army);
void postSetGroups(int16_t side, int16_t count, const uint16_t* armies, const uint16_t* groups, int16_t army);
void postSetDestination(int16_t side, int16_t x, int16_t y);
void postMoveStart(int16_t side);
// n steps of 10 bytes; n of 0 or less sends the count word alone, more than 8 is cut to 8.
void postMoveSteps(int16_t n, const uint8_t (*steps)[kMoveStepSize]);
void postRefreshMoves(int16_t side);
void postAttack(int16_t side, int16_t x, int16_t y);
void postAttackResult(int16_t side);
void postAddGold(int16_t side, int16_t amount);
void postCityProduction(int16_t city, int16_t type);
void postRazeCity(int16_t city, int16_t side, int16_t defender);
void postSackCity(int16_t city, int16_t side);
void postPillageCity(int16_t city, int16_t side);
void postClearSingleGroups(int16_t side);
void postEndTurn(int16_t side);
void postReadyForTurn();
void postAllReadyForTurn();
void postBuyProduction(int16_t city, int16_t side, int16_t type, int16_t slot, int16_t discount);
void postRemoveArmyRequest(int16_t army);
void postDisbandArmyRequest(int16_t army);
void postResignRequest(int16_t side, int16_t keepCities);
void postSyncArmy(int16_t army, const ArmyRec& record); // nothing with one player
void postSyncCity(int16_t city, const CityRec& record); // nothing with one player
void postAiTurnsDone();
void postAiTurnsBegin();
void postAiTurnsEnd();
void postChatToSides(int16_t side, const uint8_t (&recipients)[8], const char* text);
void postCombatViewReady();
void postCombatViewDone();
void postDeployArmy(int16_t side, int16_t type, int16_t x, int16_t y);
void postUndeployArmies(int16_t side, int16_t x, int16_t y);
void postRemoveArmy(int16_t army);
void postResign(int16_t side, int16_t keepCities);
void postSyncSelection(const SelectionRec& record, int16_t side);
void postAiDisbandArmy(int16_t army, int8_t flag);
void postAdjustTurnTimer(int16_t halfMinutes);
// The computer turn's progress bar: never backwards except to 0; a relative step only below the
// maximum. The others see it move as the posts reach them, in the turn's order: nothing waits.
void postAiProgress(int16_t value, int16_t relative, int16_t maximum);
void postDisbandArmy(int16_t army);
// The host sends the computer side's notes to the other machines (a network game only).
void postAiSideState(int16_t side);

// Heroes, items, ruins, quests, spells, cities and sites, diplomacy and saved games.
void postTakeItemRequest(int16_t hero, int16_t item);
void postDropItemRequest(int16_t hero, int16_t item, int16_t x, int16_t y);
void postRuinSearchRequest(const RuinSearchMsg& result);
void postHeroLevelUp(int16_t army, int16_t level, int16_t points);
void postHeroAbility(int16_t army, int16_t option);
void postCastSpellRequest(int16_t caster, const SpellDefRec& definition);
void postRegroupStack(const RegroupStackMsg& record);
void postSetQuest(int16_t side, const QuestRec& quest);
void postClearQuest(int16_t side, int16_t word);
void postQuestRewardRequest(int16_t army, const uint8_t (&reward)[8]);
void postSaveGame(const char* name, uint8_t flag);
void postLoadGame(const char* name, uint16_t kind);
void postUpgradeCityRequest(int16_t city, int16_t level, int16_t price);
void postRevealRect(int16_t side, int16_t x, int16_t y, int16_t width, int16_t height);
void postRuinKnown(int16_t side, int16_t ruin, uint8_t mode, const char* text); // text may be null
void postRazeSite(int16_t site, int16_t side);
void postRebuildSiteRequest(int16_t site, int16_t price, int16_t side);
void postAddMana(int16_t side, int16_t amount, int16_t raiseMaximum);
void postEndSpell(int16_t slot);
void postEndSideSpells(int16_t side, int16_t amount);
void postSellItem(int16_t side, int16_t item, int16_t price);
void postBuyItem(int16_t army, int16_t item, int16_t price);
void postDiplomacyProposal(int16_t side, int16_t other, int16_t state);
void postDiplomacyState(int16_t side, int16_t other, int16_t state, int16_t announce);
void postGoldGift(int16_t giver, int16_t receiver, int16_t amount);
void postArmyAdvanced(int16_t army);
void postKeepQuest(int16_t side);
void postRemoveSide(int16_t side, int16_t acceptor);
void postSetSideHuman(int16_t side, int16_t on);
void postSetSideWatch(int16_t side, int16_t on);
void postSpeedSettings(const SpeedSettingsMsg& block);
void postRuinSearch(const RuinSearchMsg& result);
void postQuestReward(int16_t army, const uint8_t (&reward)[8]);
void postCastSpell(int16_t caster, const CastSpellMsg& block); // the 82 bytes behind the caster, as they are
void postArmyTypeOrder(int16_t side, const uint16_t (&order)[15]);
void postDeclareWar(int16_t side, int16_t other);
void postSetCapital(int16_t side, int16_t city);
void postUpgradeCity(int16_t city, int16_t level, int16_t price);
void postRebuildSite(int16_t site, int16_t price, int16_t side);
void postTakeItem(int16_t hero, int16_t item);
void postDropItem(int16_t hero, int16_t item, int16_t x, int16_t y);
