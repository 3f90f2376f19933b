// Senders of the set-up, the lobby's game windows and the chats; and the post itself.
#include "rules/message_post.h"

#include "engine/dice.h"
#include "setup/deployment.h"

// Hands finished payloads to the network session and takes in incoming ones; postMessage is the
// step that gives id, data and size to gNet. The set-up, lobby and chat senders below it fill a
// zeroed message record, or pass one word, two words or a bare id, and post that. Two leave the
// pattern: postDeployNextSide calls its handler directly without a message, and postLoadQuery
// sends a payload whose length depends on the text.
bool postMessage(int16_t id, const void* data, int size) {
    return gNet.xSend(id, data, size);
}

void pollNetwork() {
    // The count is fixed, so a call ends after 16 polls whatever arrives and does not wait for any
    // particular message. Code that needs an answer has to call again until it sees it.
    for (int i = 0; i < 16; ++i) gNet.xPoll();
}

// The flush follows the post so that it covers the quit message; a flush placed first could not.
void postPlayerQuit() {
    postBare(MSG_PLAYER_QUIT);
    postFlush();
}

void postPlayerVersion(const char* version) {
    PlayerVersionMsg p{};
    copyText(p.szVersion, version);
    postRecord(MSG_PLAYER_VERSION, p);
}

void postCloseWaitingRoom() {
    postBare(MSG_CLOSE_WAITING_ROOM);
}

void postScenarioChosen(const char* name, int16_t randomMap) {
    ScenarioChosenMsg p{};
    p.bRandomMap = static_cast<uint16_t>(randomMap);
    copyText(p.szName, name);
    postRecord(MSG_SCENARIO_CHOSEN, p);
}

void postNewGame() {
    postBare(MSG_NEW_GAME);
    postFlush();
}

void postSideController(int16_t side, uint16_t controller) {
    postRecord(MSG_SIDE_CONTROLLER, SideControllerMsg{static_cast<uint16_t>(side), controller});
}

void postSideBonus(int16_t side, int16_t on) {
    postWords(MSG_SIDE_BONUS, side, on);
}

void postSideName(int16_t side, const char* name) {
    SideNameMsg p{};
    p.nSide = static_cast<uint16_t>(side);
    copyText(p.szName, name);
    postRecord(MSG_SIDE_NAME, p);
}

// The clock is read once, on the posting machine, and the value travels in the message. Every
// machine that handles it thus gets the same number, which separate clock readings would not give.
// The cast keeps the low 32 bits.
void postSetupReady() {
    postRecord(MSG_SETUP_READY, SeedMsg{static_cast<uint32_t>(xGetTime())});
}

void postSetupReadyCheck() {
    postBare(MSG_SETUP_READY_CHECK);
}

// The three texts land in slots 0, 1 and 2 in argument order, each cut on its own. They have the
// same type, so a swap compiles unnoticed.
void postSideShields(int16_t side, const char* a, const char* b, const char* c) {
    SideShieldsMsg p{};
    p.nSide = static_cast<uint16_t>(side);
    copyText(p.szShield[0], a);
    copyText(p.szShield[1], b);
    copyText(p.szShield[2], c);
    postRecord(MSG_SIDE_SHIELDS, p);
}

// The record itself is the payload, with no wrapper around it. Its field order and size are
// therefore part of what machines exchange, and changing OptionsRec changes this message too.
void postGameOptions(const OptionsRec& options) {
    postRecord(MSG_GAME_OPTIONS, options);
}

void postOptionsPreset(int16_t preset) {
    postWord(MSG_OPTIONS_PRESET, preset);
}

// A plain call, so no id, payload or session limit is involved, and the handler's work is finished
// on return.
void postDeployNextSide(int16_t side) {
    msgDeployNextSide(side);
}

void postDeployArmyRequest(int16_t side, int16_t type, int16_t x, int16_t y) {
    postRecord(MSG_DEPLOY_ARMY_REQUEST,
               DeployArmyMsg{static_cast<uint16_t>(side), static_cast<uint16_t>(type), x, y});
}

void postUndeployArmiesRequest(int16_t side, int16_t x, int16_t y) {
    postRecord(MSG_UNDEPLOY_ARMIES_REQUEST, UndeployArmiesMsg{static_cast<uint16_t>(side), x, y});
}

void postTurnTimer(int16_t halfMinutes) {
    postWord(MSG_TURN_TIMER, halfMinutes);
}

void postTimeLimit(int16_t kind, int16_t value) {
    postWords(MSG_TIME_LIMIT, kind, value);
}

void postVictoryCondition(int16_t condition) {
    postWord(MSG_VICTORY_CONDITION, condition);
}

void postRandomMapCancel() {
    postBare(MSG_RANDOM_MAP_CANCEL);
}

void postGenerateRandomMap() {
    postBare(MSG_GENERATE_RANDOM_MAP);
}

void postRandomMapName(const char* name) {
    RandomMapNameMsg p{};
    copyText(p.szName, name);
    postRecord(MSG_RANDOM_MAP_NAME, p);
}

// The cast to int16_t only carries the bits through postWord: a seed of 40000 goes in as -25536,
// the same 0x9C40. A reader has to take the word as unsigned to get 40000 back. The random-map
// senders below do likewise.
void postRandomMapSeed(uint16_t seed) {
    postWord(MSG_RANDOM_MAP_SEED, static_cast<int16_t>(seed));
}
void postRandomMapTerrain(uint16_t terrain) {
    postWord(MSG_RANDOM_MAP_TERRAIN, static_cast<int16_t>(terrain));
}
void postRandomMapSize(uint16_t size) {
    postWord(MSG_RANDOM_MAP_SIZE, static_cast<int16_t>(size));
}
void postRandomMapCities(uint16_t count) {
    postWord(MSG_RANDOM_MAP_CITIES, static_cast<int16_t>(count));
}
void postRandomMapRuins(uint16_t count) {
    postWord(MSG_RANDOM_MAP_RUINS, static_cast<int16_t>(count));
}
void postRandomMapSites(uint16_t count) {
    postWord(MSG_RANDOM_MAP_SITES, static_cast<int16_t>(count));
}
void postRandomMapLayout(uint16_t layout) {
    postWord(MSG_RANDOM_MAP_LAYOUT, static_cast<int16_t>(layout));
}
void postRandomMapProgress(uint16_t percent) {
    postWord(MSG_RANDOM_MAP_PROGRESS, static_cast<int16_t>(percent));
}
void postRandomMapPreview(uint16_t flag) {
    postWord(MSG_RANDOM_MAP_PREVIEW, static_cast<int16_t>(flag));
}
void postRandomMapHidden(uint16_t flag) {
    postWord(MSG_RANDOM_MAP_HIDDEN, static_cast<int16_t>(flag));
}

void postSideSetup(int16_t side, const uint8_t (&profile)[228]) {
    SideSetupMsg p{};
    p.nSide = static_cast<uint16_t>(side);
    // Copies the size of the message's field; abProfile must stay at 228 bytes or fewer to remain
    // within the caller's array.
    std::memcpy(p.abProfile, profile, sizeof p.abProfile);
    postRecord(MSG_SIDE_SETUP, p);
}

void postGameName(const char* name, int16_t keep) {
    GameNameMsg p{};
    p.nKeep = static_cast<uint16_t>(keep);
    copyText(p.szName, name);
    postRecord(MSG_GAME_NAME, p);
}

void postLoadQuery(const char* name) {
    LoadQueryMsg p{};
    copyText(p.szName, name);
    // Sends just the text and its terminator, not the whole field: "abc" makes 4 bytes, an empty
    // name 1. The length is measured on the cut copy, never on the argument, so an overlong name
    // cannot carry the send past the record. This counts from the start of p, so szName has to
    // remain its first member.
    postMessage(MSG_LOAD_QUERY, &p, static_cast<int>(std::strlen(p.szName) + 1));
}

void postLoadAnswer(int16_t found) {
    postWord(MSG_LOAD_ANSWER, found);
}

void postClaimSide(int16_t player, int16_t side, int16_t state) {
    postRecord(MSG_CLAIM_SIDE, ClaimSideMsg{static_cast<uint16_t>(player), static_cast<uint16_t>(side),
                                            static_cast<uint16_t>(state)});
}

// Same record and field order as postClaimSide; only the id tells the two messages apart.
void postSideClaimState(int16_t player, int16_t side, int16_t state) {
    postRecord(MSG_SIDE_CLAIM_STATE, ClaimSideMsg{static_cast<uint16_t>(player), static_cast<uint16_t>(side),
                                                  static_cast<uint16_t>(state)});
}

// Each array reference admits exactly 8 entries, and the copies are sized by the message fields,
// so nState and nPlayer must not exceed 8 bytes apiece.
void postSideAssignment(const uint8_t (&states)[8], const uint8_t (&players)[8]) {
    SideAssignmentMsg p{};
    std::memcpy(p.nState, states, sizeof p.nState);
    std::memcpy(p.nPlayer, players, sizeof p.nPlayer);
    postRecord(MSG_SIDE_ASSIGNMENT, p);
}

void postSideAssignmentCancel() {
    postBare(MSG_SIDE_ASSIGNMENT_CANCEL);
}

// The line comes before the name; both are plain texts, and each is cut to its own field.
void postChatToAll(const char* line, const char* name, int16_t player) {
    ChatToAllMsg p{};
    p.nPlayer = static_cast<uint16_t>(player);
    copyText(p.szLine, line);
    copyText(p.szName, name);
    postRecord(MSG_CHAT_TO_ALL, p);
}

void postScenarioCheck(int16_t found, uint32_t checksum) {
    // Keeps only the low byte of found: 1 stays 1, -1 becomes 255 and 256 becomes 0. The literal 0
    // fills the field between found and the checksum.
    postRecord(MSG_SCENARIO_CHECK, ScenarioCheckMsg{static_cast<uint16_t>(found & 0xFF), 0, checksum});
}

void postScenarioCheckAccept() {
    postBare(MSG_SCENARIO_CHECK_ACCEPT);
}

void postScenarioCheckCancel() {
    postBare(MSG_SCENARIO_CHECK_CANCEL);
}

void postSideEditMode(int16_t on) {
    postWord(MSG_SIDE_EDIT_MODE, on);
}
