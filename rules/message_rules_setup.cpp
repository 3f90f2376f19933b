// Messages of the new-game set-up, the random map, the lobby's game windows and the chats.
#include "rules/message_table.h"

#include "engine/dice.h"
#include "net/chat.h"
#include "net/lobby_names.h"
#include "net/net_game_name.h"
#include "net/scenario_check.h"
#include "net/turn_sync.h"
#include "net/waiting_room.h"
#include "setup/deployment.h"
#include "setup/game_options.h"
#include "setup/game_setup.h"
#include "setup/load_browser.h"
#include "setup/main_menu.h"
#include "setup/random_map_setup.h"
#include "world/current_scenario.h"
#include "world/file_names.h"
#include "world/game_state.h"

namespace {

using W = MsgWho;
// Rows that differ from the usual kind spell out their MsgAct in full: the two deployment requests
// go to the host, MSG_DEPLOY_NEXT_SIDE is OwnMachine, and MSG_FLUSH is Ignored and so has no
// handler.
constexpr auto All = MsgAct::All;

// Stores the scenario the host chose, then opens the next window. The name and both flags are set
// before either window opens, since these are the globals that describe the chosen scenario.
void onScenarioChosen(const MsgIn& in) {
    ScenarioChosenMsg p = in.as<ScenarioChosenMsg>();
    // The name becomes a folder name: at most 11 characters, and a plain name.
    std::memset(gScenario, 0, sizeof gScenario);
    // One byte less than the buffer is copied, so the last zero from the memset stays as the
    // terminator even when the name fills its field. That is why terminateText is not needed on
    // p.szName.
    std::memcpy(gScenario, p.szName, sizeof gScenario - 1);
    sanitiseFileName(gScenario, sizeof gScenario);
    g.bTutorial = 0;
    // Only the low byte is kept: 0x0101 is stored as 1.
    g.bRandomMap = static_cast<uint8_t>(p.bRandomMap & 0xFF);
    // With two or more players the scenario check comes first, as the machines may not all have
    // the same files. Alone there is nobody to compare with, and the set-up opens at once.
    if (gNet.nPlayers > 1)
        scenarioCheckOpen();
    else
        gameSetupOpen();
}

// Takes the three shield layer names of one side, makes each fit to be a file name, and passes
// them on together.
void onSideShields(const MsgIn& in) {
    SideShieldsMsg p = in.as<SideShieldsMsg>();
    // The loop variable is a reference, so the names are changed inside p and the call below sees
    // the results. Each is terminated first because the test and the clean-up both read it as a
    // string.
    for (auto& name : p.szShield) {
        terminateText(name);
        if (name[0]) sanitiseFileName(name, sizeof name); // an empty layer stays empty
    }
    // The three pointers lead into the local p and are valid only during this call.
    msgSideShields(static_cast<int16_t>(p.nSide), p.szShield[0], p.szShield[1], p.szShield[2]);
}

// Unlike the scenario name, this one is not put through sanitiseFileName here. It is only
// terminated, so that the handler can read it as a string.
void onRandomMapName(const MsgIn& in) {
    RandomMapNameMsg p = in.as<RandomMapNameMsg>();
    terminateText(p.szName);
    msgRandomMapName(p.szName); // kept to [A-Za-z0-9_-] there: the name may be empty while typed
}

// Reads the single word of the messages made by postWord. Used where the number is unsigned, such
// as the random map settings: 0xFFFF stays 65535.
uint16_t value(const MsgIn& in) {
    return in.as<ValueMsg>().nValue;
}
// The signed reading of the same word, for values that may be negative: 0xFFFF becomes -1.
int16_t svalue(const MsgIn& in) {
    return static_cast<int16_t>(value(in));
}

// The sizes are the exact length of the payload when both are equal, which holds for every row
// here but MSG_LOAD_QUERY. Window commands come from the host, a side's own details go by
// W::SetupSide, and reports that every machine makes for itself are open to Anyone. For those the
// handler is mostly given in.nSender, so a report counts for the connection it came by.
const MessageRule kRules[] = {
    {MSG_PLAYER_QUIT, "MSG_PLAYER_QUIT", 0, 0, All, W::Anyone, 0, 0, 0,
     [](const MsgIn& in) { msgPlayerQuit(in.nSender); }},
    {MSG_PLAYER_VERSION, "MSG_PLAYER_VERSION", 34, 34, All, W::Anyone, 0, 0, 0,
     [](const MsgIn& in) {
         PlayerVersionMsg p = in.as<PlayerVersionMsg>();
         terminateText(p.szVersion);
         // The payload holds no player number. The slot comes from the connection, so a machine
         // can state the version of its own player only.
         msgPlayerVersion(in.nSender, p.szVersion);
     }},
    {MSG_CLOSE_WAITING_ROOM, "MSG_CLOSE_WAITING_ROOM", 0, 0, All, W::Host, 0, 0, 0,
     [](const MsgIn&) { netWaitingRoomClose(); }},
    {MSG_FLUSH, "MSG_FLUSH", 0, 0, MsgAct::Ignored, W::Anyone, 0, 0, 0, nullptr},
    {MSG_SCENARIO_CHOSEN, "MSG_SCENARIO_CHOSEN", 18, 18, All, W::Host, 0, 0, 0, onScenarioChosen},
    {MSG_NEW_GAME, "MSG_NEW_GAME", 0, 0, All, W::Host, 0, 0, 0, [](const MsgIn&) { mainMenuOpen(); }},
    {MSG_SIDE_CONTROLLER, "MSG_SIDE_CONTROLLER", 4, 4, All, W::SetupSide, 0, 0, 0,
     [](const MsgIn& in) {
         auto p = in.as<SideControllerMsg>();
         // The sender goes along with the side, because the payload says which controller is
         // wanted but not which player asks for it.
         msgSideController(in.nSender, static_cast<int16_t>(p.nSide), p.nController);
     }},
    {MSG_SIDE_BONUS, "MSG_SIDE_BONUS", 4, 4, All, W::SetupSide, 0, 0, 0,
     [](const MsgIn& in) {
         auto p = in.as<SideValueMsg>();
         msgSideBonus(static_cast<int16_t>(p.nSide), static_cast<int16_t>(p.nValue));
     }},
    {MSG_SIDE_NAME, "MSG_SIDE_NAME", 22, 22, All, W::SetupSide, 0, 0, 0,
     [](const MsgIn& in) {
         auto p = in.as<SideNameMsg>();
         terminateText(p.szName);
         msgSideName(static_cast<int16_t>(p.nSide), p.szName);
     }},
    {MSG_SETUP_READY, "MSG_SETUP_READY", 4, 4, All, W::Anyone, 0, 0, 0,
     [](const MsgIn& in) {
         // Everyone sends a payload of the same size, but only the seed from slot 0 is taken. If
         // each arrival set the seed, the last one to come in would decide it, and machines that
         // received them in a different order would roll different dice.
         if (in.nSender == 0) xSetRandomSeed(in.as<SeedMsg>().dwSeed);
         // Called after the seed is set, so anything that starts from this player's readiness
         // already rolls from the shared seed. MSG_SETUP_READY_CHECK calls the same function with
         // -1, which is no player's slot.
         msgSetupReady(in.nSender);
     }},
    {MSG_SETUP_READY_CHECK, "MSG_SETUP_READY_CHECK", 0, 0, All, W::Host, 0, 0, 0,
     [](const MsgIn&) { msgSetupReady(-1); }},
    {MSG_SETUP_CANCEL, "MSG_SETUP_CANCEL", 0, 0, All, W::Host, 0, 0, 0, [](const MsgIn&) { msgSetupCancel(); }},
    {MSG_SIDE_SHIELDS, "MSG_SIDE_SHIELDS", 30, 30, All, W::SetupSide, 0, 0, 0, onSideShields},
    {MSG_GAME_OPTIONS, "MSG_GAME_OPTIONS", 42, 42, All, W::Host, 0, 0, 0,
     [](const MsgIn& in) { msgGameOptions(in.as<OptionsRec>()); }},
    {MSG_OPTIONS_PRESET, "MSG_OPTIONS_PRESET", 2, 2, All, W::Host, 0, 0, 0,
     [](const MsgIn& in) { msgOptionsPreset(svalue(in)); }},
    {MSG_DEPLOY_NEXT_SIDE, "MSG_DEPLOY_NEXT_SIDE", 2, 2, MsgAct::OwnMachine, W::Anyone, 0, 0, 0,
     [](const MsgIn& in) { msgDeployNextSide(static_cast<int16_t>(in.as<SideMsg>().nSide)); }},
    {MSG_DEPLOY_ARMY_REQUEST, "MSG_DEPLOY_ARMY_REQUEST", 8, 8, MsgAct::HostRequest, W::Side, 0, 0,
     MSG_DEPLOY_ARMY, nullptr},
    {MSG_UNDEPLOY_ARMIES_REQUEST, "MSG_UNDEPLOY_ARMIES_REQUEST", 6, 6, MsgAct::HostRequest, W::Side, 0, 0,
     MSG_UNDEPLOY_ARMIES, nullptr},
    {MSG_TURN_TIMER, "MSG_TURN_TIMER", 2, 2, All, W::Host, 0, 0, 0,
     [](const MsgIn& in) { msgTurnTimer(svalue(in)); }},
    {MSG_TIME_LIMIT, "MSG_TIME_LIMIT", 4, 4, All, W::Host, 0, 0, 0,
     [](const MsgIn& in) {
         auto p = in.as<TimeLimitMsg>();
         msgTimeLimit(static_cast<int16_t>(p.nKind), static_cast<int16_t>(p.nValue));
     }},
    {MSG_VICTORY_CONDITION, "MSG_VICTORY_CONDITION", 2, 2, All, W::Host, 0, 0, 0,
     [](const MsgIn& in) { msgVictoryCondition(svalue(in)); }},
    {MSG_OPEN_RANDOM_MAP, "MSG_OPEN_RANDOM_MAP", 0, 0, All, W::Host, 0, 0, 0,
     [](const MsgIn&) { msgOpenRandomMap(); }},
    {MSG_RANDOM_MAP_CANCEL, "MSG_RANDOM_MAP_CANCEL", 0, 0, All, W::Host, 0, 0, 0,
     [](const MsgIn&) { msgRandomMapCancel(); }},
    {MSG_GENERATE_RANDOM_MAP, "MSG_GENERATE_RANDOM_MAP", 0, 0, All, W::Host, 0, 0, 0,
     [](const MsgIn&) { msgGenerateRandomMap(); }},
    {MSG_RANDOM_MAP_NAME, "MSG_RANDOM_MAP_NAME", 9, 9, All, W::Host, 0, 0, 0, onRandomMapName},
    {MSG_RANDOM_MAP_SEED, "MSG_RANDOM_MAP_SEED", 2, 2, All, W::Host, 0, 0, 0,
     [](const MsgIn& in) { msgRandomMapSeed(value(in)); }},
    {MSG_RANDOM_MAP_TERRAIN, "MSG_RANDOM_MAP_TERRAIN", 2, 2, All, W::Host, 0, 0, 0,
     [](const MsgIn& in) { msgRandomMapTerrain(value(in)); }},
    {MSG_RANDOM_MAP_SIZE, "MSG_RANDOM_MAP_SIZE", 2, 2, All, W::Host, 0, 0, 0,
     [](const MsgIn& in) { msgRandomMapSize(value(in)); }},
    {MSG_RANDOM_MAP_CITIES, "MSG_RANDOM_MAP_CITIES", 2, 2, All, W::Host, 0, 0, 0,
     [](const MsgIn& in) { msgRandomMapCities(value(in)); }},
    {MSG_RANDOM_MAP_RUINS, "MSG_RANDOM_MAP_RUINS", 2, 2, All, W::Host, 0, 0, 0,
     [](const MsgIn& in) { msgRandomMapRuins(value(in)); }},
    {MSG_RANDOM_MAP_SITES, "MSG_RANDOM_MAP_SITES", 2, 2, All, W::Host, 0, 0, 0,
     [](const MsgIn& in) { msgRandomMapSites(value(in)); }},
    {MSG_RANDOM_MAP_LAYOUT, "MSG_RANDOM_MAP_LAYOUT", 2, 2, All, W::Host, 0, 0, 0,
     [](const MsgIn& in) { msgRandomMapLayout(value(in)); }},
    // The writer and the generator run on every machine, and each reports its progress.
    {MSG_RANDOM_MAP_PROGRESS, "MSG_RANDOM_MAP_PROGRESS", 2, 2, All, W::Anyone, 0, 0, 0,
     [](const MsgIn& in) { msgRandomMapProgress(value(in)); }},
    {MSG_RANDOM_MAP_PREVIEW, "MSG_RANDOM_MAP_PREVIEW", 2, 2, All, W::Host, 0, 0, 0,
     [](const MsgIn& in) { msgRandomMapPreview(value(in)); }},
    {MSG_SIDE_SETUP, "MSG_SIDE_SETUP", 232, 232, All, W::SetupSide, 0, 0, 0,
     [](const MsgIn& in) {
         const SideSetupMsg p = in.as<SideSetupMsg>();
         // The profile is passed on as raw bytes, with nothing terminated or checked at this
         // point; any text inside it has to be treated as possibly unterminated.
         msgSideSetup(static_cast<int16_t>(p.nSide), p.abProfile);
     }},
    {MSG_GAME_NAME, "MSG_GAME_NAME", 42, 42, All, W::Host, 0, 0, 0,
     [](const MsgIn& in) {
         auto p = in.as<GameNameMsg>();
         terminateText(p.szName);
         msgGameName(p.szName, static_cast<int16_t>(p.nKeep));
     }},
    {MSG_LOAD_QUERY, "MSG_LOAD_QUERY", 1, kMaxLoadQueryName, All, W::Host, 0, 0, 0,
     [](const MsgIn& in) {
         auto p = in.as<LoadQueryMsg>();
         // This payload may be as short as one byte, so the sender need not have included a
         // closing zero. Terminating the field bounds the string whatever length arrived.
         terminateText(p.szName);
         msgLoadQuery(p.szName);
     }},
    {MSG_LOAD_ANSWER, "MSG_LOAD_ANSWER", 2, 2, All, W::Anyone, 0, 0, 0,
     [](const MsgIn& in) { msgLoadAnswer(in.nSender, svalue(in)); }},
    {MSG_CLAIM_SIDE, "MSG_CLAIM_SIDE", 6, 6, All, W::SelfPlayer, 0, 0, 0,
     [](const MsgIn& in) {
         auto p = in.as<ClaimSideMsg>();
         // W::SelfPlayer with offset 0 holds nPlayer against the sender, so a player can claim a
         // side for himself but not in another's name.
         msgClaimSide(static_cast<int16_t>(p.nPlayer), static_cast<int16_t>(p.nSide),
                      static_cast<int16_t>(p.nState));
     }},
    {MSG_SIDE_CLAIM_STATE, "MSG_SIDE_CLAIM_STATE", 6, 6, All, W::Host, 0, 0, 0,
     [](const MsgIn& in) {
         auto p = in.as<ClaimSideMsg>();
         // The same record as in MSG_CLAIM_SIDE, but from the host, which may state the claim of
         // any player. Hence W::Host and not W::SelfPlayer.
         msgSideClaimState(static_cast<int16_t>(p.nPlayer), static_cast<int16_t>(p.nSide),
                           static_cast<int16_t>(p.nState));
     }},
    {MSG_SIDE_ASSIGNMENT, "MSG_SIDE_ASSIGNMENT", 16, 16, All, W::Host, 0, 0, 0,
     [](const MsgIn& in) {
         const SideAssignmentMsg p = in.as<SideAssignmentMsg>();
         // The state and player fields carry the assignment as a whole, in one message, so no
         // machine shows it half changed.
         msgSideAssignment(p.nState, p.nPlayer);
     }},
    {MSG_SIDE_ASSIGNMENT_CANCEL, "MSG_SIDE_ASSIGNMENT_CANCEL", 0, 0, All, W::Host, 0, 0, 0,
     [](const MsgIn&) { msgSideAssignmentCancel(); }},
    {MSG_CHAT_TO_ALL, "MSG_CHAT_TO_ALL", 106, 106, All, W::SelfPlayer, 0, 0, 0,
     [](const MsgIn& in) {
         auto p = in.as<ChatToAllMsg>();
         // Both texts are terminated, even though the name may not be used, because it is the
         // fallback when the lobby has none.
         terminateText(p.szLine);
         terminateText(p.szName);
         // The line is the connection's player's: his name as the lobby knew it, when it did.
         const int16_t from = in.nSender;
         // The range is tested before the array is read, and the order matters: a slot of -1 or of
         // kLobbyRows stops the test early and the name in the message is used. A row that exists
         // but is empty counts as unknown too.
         const bool known = from >= 0 && from < kLobbyRows && gLobbyNames[from][0];
         msgChatToAll(p.szLine, known ? gLobbyNames[from] : p.szName, from);
     }},
    {MSG_SCENARIO_CHECK, "MSG_SCENARIO_CHECK", 8, 8, All, W::Anyone, 0, 0, 0,
     [](const MsgIn& in) {
         auto p = in.as<ScenarioCheckMsg>();
         // Only the low byte of bFound is read, so 0x0001 gives 1. The answer is filed under the
         // sender's slot, and the checksum goes along whole for the comparison.
         msgScenarioCheck(in.nSender, static_cast<int16_t>(p.bFound & 0xFF), p.dwChecksum);
     }},
    {MSG_SCENARIO_CHECK_ACCEPT, "MSG_SCENARIO_CHECK_ACCEPT", 0, 0, All, W::Host, 0, 0, 0,
     [](const MsgIn&) { msgScenarioCheckAccept(); }},
    {MSG_SCENARIO_CHECK_CANCEL, "MSG_SCENARIO_CHECK_CANCEL", 0, 0, All, W::Host, 0, 0, 0,
     [](const MsgIn&) { msgScenarioCheckCancel(); }},
    {MSG_SIDE_EDIT_MODE, "MSG_SIDE_EDIT_MODE", 2, 2, All, W::Anyone, 0, 0, 0,
     [](const MsgIn& in) { msgSideEditMode(svalue(in)); }},
    {MSG_RANDOM_MAP_HIDDEN, "MSG_RANDOM_MAP_HIDDEN", 2, 2, All, W::Host, 0, 0, 0,
     [](const MsgIn& in) { msgRandomMapHidden(value(in)); }},
};

} // namespace

// Hands out this file's table by pointer and count. The table has the same name in the other rule
// files, which causes no clash because each sits in an unnamed namespace.
MessageRuleSpan setupMessageRules() {
    return {kRules, static_cast<int>(sizeof kRules / sizeof kRules[0])};
}
