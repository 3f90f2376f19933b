// Senders of the turn, stacks, movement, combat and production.
#include "rules/message_post.h"

#include <algorithm>

#include "engine/dice.h"
#include "rules/ai_side_copy.h"
#include "world/side_records.h"

// Posts the messages that drive a turn, from stack selection and moves to combat, cities and the
// computer sides. Most senders just forward their arguments, but some decide first: the army, city
// and computer-side copies are sent only with more than one player, and list senders limit what
// they copy. The progress value is the state shared here: postAiProgress reads it to drop unwanted
// updates but does not write it, relying on the handler having run before the next call. Messages
// that carry a seed take it from the poster's clock.
int16_t gAiProgress = 0;

namespace {

// Used by postAllEndedTurn and postAttack. The reading is taken while the message is built and
// sent inside it, so all machines work from one number; reading the clock in a handler would give
// each its own.
uint32_t seedNow() {
    return static_cast<uint32_t>(xGetTime());
}

} // namespace

void postAllEndedTurn() {
    postRecord(MSG_ALL_ENDED_TURN, SeedMsg{seedNow()});
}

// The request senders and their plain counterparts below carry the same single word, the side; the
// id alone separates them, so take care which one is called.
void postNextStackRequest(int16_t side) {
    postWord(MSG_NEXT_STACK_REQUEST, side);
}
void postSkipStackRequest(int16_t side) {
    postWord(MSG_SKIP_STACK_REQUEST, side);
}
void postStackDoneRequest(int16_t side) {
    postWord(MSG_STACK_DONE_REQUEST, side);
}
void postNextStack(int16_t side) {
    postWord(MSG_NEXT_STACK, side);
}
void postSkipStack(int16_t side) {
    postWord(MSG_SKIP_STACK, side);
}
void postStackDone(int16_t side) {
    postWord(MSG_STACK_DONE, side);
}
void postDeselectStack(int16_t side) {
    postWord(MSG_DESELECT_STACK, side);
}

void postSelectStack(int16_t side, int16_t army) {
    postWords(MSG_SELECT_STACK, side, army);
}

void postSetGroups(int16_t side, int16_t count, const uint16_t* armies, const uint16_t* groups,
                   int16_t army) {
    SetGroupsMsg p{};
    p.nSide = static_cast<uint16_t>(side);
    p.nCount = count;
    // Bounds the copies below: a negative count copies nothing, and one above kStackMembers copies
    // just kStackMembers entries, so neither the caller's arrays nor the message's are overrun on
    // that account.
    const int n = std::clamp<int>(count, 0, kStackMembers);
    // Either array may be null; its part of the message then stays zero, because p starts out
    // zeroed. A non-null array must hold at least n entries.
    if (armies) std::copy(armies, armies + n, p.nArmy);
    if (groups) std::copy(groups, groups + n, p.nGroup);
    p.nSelect = static_cast<uint16_t>(army);
    postRecord(MSG_SET_GROUPS, p);
}

void postSetDestination(int16_t side, int16_t x, int16_t y) {
    postRecord(MSG_SET_DESTINATION, SetDestinationMsg{static_cast<uint16_t>(side), x, y});
}

void postMoveStart(int16_t side) {
    postWord(MSG_MOVE_START, side);
}

void postMoveSteps(int16_t n, const uint8_t (*steps)[kMoveStepSize]) {
    MoveStepsMsg p{};
    // A null steps pointer counts as no steps whatever n says, so the copy below never reads from
    // null.
    const int count = steps ? std::clamp<int>(n, 0, kMaxMoveSteps) : 0;
    p.nCount = static_cast<int16_t>(count);
    if (count > 0) std::memcpy(p.abStep, steps, static_cast<size_t>(count) * kMoveStepSize);
    // Sends the count word and the filled steps, not the whole record: 3 steps make 2 + 30 = 32
    // bytes, a request for 12 is cut to 8 and makes 82, and none makes 2. This needs nCount to be
    // the first two bytes with abStep directly behind it.
    postMessage(MSG_MOVE_STEPS, &p, 2 + count * kMoveStepSize);
}

void postRefreshMoves(int16_t side) {
    postWord(MSG_REFRESH_MOVES, side);
}

void postAttack(int16_t side, int16_t x, int16_t y) {
    // The target comes first and the side after it, unlike most senders here; the 0 fills the
    // field before the seed.
    postRecord(MSG_ATTACK, AttackMsg{x, y, static_cast<uint16_t>(side), 0, seedNow()});
}

void postAttackResult(int16_t side) {
    postWord(MSG_ATTACK_RESULT, side);
}

// The amount stays signed, so the same message can take gold away: -50 is sent as -50.
void postAddGold(int16_t side, int16_t amount) {
    postRecord(MSG_ADD_GOLD, AddGoldMsg{static_cast<uint16_t>(side), amount});
}

void postCityProduction(int16_t city, int16_t type) {
    postWords(MSG_CITY_PRODUCTION, city, type);
}

void postRazeCity(int16_t city, int16_t side, int16_t defender) {
    postRecord(MSG_RAZE_CITY,
               RazeCityMsg{static_cast<uint16_t>(city), static_cast<uint16_t>(side), defender});
    postFlush();
}

void postSackCity(int16_t city, int16_t side) {
    postWords(MSG_SACK_CITY, city, side);
    postFlush();
}

void postPillageCity(int16_t city, int16_t side) {
    postWords(MSG_PILLAGE_CITY, city, side);
    postFlush();
}

void postClearSingleGroups(int16_t side) {
    postWord(MSG_CLEAR_SINGLE_GROUPS, side);
    postFlush();
}

void postEndTurn(int16_t side) {
    postWord(MSG_END_TURN, side);
}

void postReadyForTurn() {
    postBare(MSG_READY_FOR_TURN);
}

void postAllReadyForTurn() {
    postBare(MSG_ALL_READY_FOR_TURN);
}

void postBuyProduction(int16_t city, int16_t side, int16_t type, int16_t slot, int16_t discount) {
    postRecord(MSG_BUY_PRODUCTION, BuyProductionMsg{static_cast<uint16_t>(city), static_cast<uint16_t>(side),
                                                    static_cast<uint16_t>(type), static_cast<uint16_t>(slot),
                                                    static_cast<uint16_t>(discount)});
}

void postRemoveArmyRequest(int16_t army) {
    postWord(MSG_REMOVE_ARMY_REQUEST, army);
}

void postDisbandArmyRequest(int16_t army) {
    postWord(MSG_DISBAND_ARMY_REQUEST, army);
}

void postResignRequest(int16_t side, int16_t keepCities) {
    postWords(MSG_RESIGN_REQUEST, side, keepCities);
}

void postSyncArmy(int16_t army, const ArmyRec& record) {
    // With a single player there is no other machine to bring into line, so nothing is posted.
    // Otherwise the whole record travels behind its number, and the two together must fit the
    // session's 352 bytes. postSyncCity works the same way.
    if (gNet.nPlayers > 1) postRecord(MSG_SYNC_ARMY, SyncArmyMsg{army, record});
}

void postSyncCity(int16_t city, const CityRec& record) {
    if (gNet.nPlayers > 1) postRecord(MSG_SYNC_CITY, SyncCityMsg{city, record});
}

void postAiTurnsDone() {
    postBare(MSG_AI_TURNS_DONE);
}
void postAiTurnsBegin() {
    postBare(MSG_AI_TURNS_BEGIN);
}
void postAiTurnsEnd() {
    postBare(MSG_AI_TURNS_END);
}

void postChatToSides(int16_t side, const uint8_t (&recipients)[8], const char* text) {
    ChatToSidesMsg p{};
    // The side is a single byte here, not a word as in most messages: -1 would arrive as 255.
    p.nSide = static_cast<uint8_t>(side);
    std::memcpy(p.bTo, recipients, sizeof p.bTo);
    copyText(p.szText, text);
    postRecord(MSG_CHAT_TO_SIDES, p);
}

void postCombatViewReady() {
    postBare(MSG_COMBAT_VIEW_READY);
}
void postCombatViewDone() {
    postBare(MSG_COMBAT_VIEW_DONE);
}

void postDeployArmy(int16_t side, int16_t type, int16_t x, int16_t y) {
    postRecord(MSG_DEPLOY_ARMY,
               DeployArmyMsg{static_cast<uint16_t>(side), static_cast<uint16_t>(type), x, y});
}

void postUndeployArmies(int16_t side, int16_t x, int16_t y) {
    postRecord(MSG_UNDEPLOY_ARMIES, UndeployArmiesMsg{static_cast<uint16_t>(side), x, y});
}

void postRemoveArmy(int16_t army) {
    postWord(MSG_REMOVE_ARMY, army);
}

void postResign(int16_t side, int16_t keepCities) {
    postWords(MSG_RESIGN, side, keepCities);
}

void postSyncSelection(const SelectionRec& record, int16_t side) {
    SyncSelectionMsg p{};
    p.nSide = static_cast<uint16_t>(side);
    // Copies the raw bytes of the selection, so its memory layout is what the other machines
    // receive. The length is that of the message field, which must not be larger than
    // SelectionRec.
    std::memcpy(p.abSelection, &record, sizeof p.abSelection);
    postRecord(MSG_SYNC_SELECTION, p);
}

void postAiSideState(int16_t side) {
    // An out-of-range side is dropped before it reaches packAiSideState. Whether this machine is
    // the host is not tested, so the caller has to see to that.
    if (gNet.nPlayers <= 1 || side < 0 || side >= kPlayingSides) return;
    // The notes go out as several messages, and each carries its part number so that the receiver
    // can tell which piece it holds. The record is built afresh with zeroed bytes each round, so
    // nothing of one part can linger in the next.
    for (uint16_t part = 0; part < kAiSideStateParts; ++part) {
        AiSideStateMsg p{static_cast<uint16_t>(side), part, {}};
        packAiSideState(side, part, p.abBytes);
        postRecord(MSG_AI_SIDE_STATE, p);
    }
}

void postAiDisbandArmy(int16_t army, int8_t flag) {
    postRecord(MSG_AI_DISBAND_ARMY, AiDisbandArmyMsg{static_cast<uint16_t>(army), flag});
}

void postAdjustTurnTimer(int16_t halfMinutes) {
    postWord(MSG_ADJUST_TURN_TIMER, halfMinutes);
}

void postAiProgress(int16_t value, int16_t relative, int16_t maximum) {
    // An absolute value below the shown one is dropped, except 0, which restarts the bar. With 40
    // shown, 30 is dropped, while 40, 55 and 0 are posted.
    if (relative == 0 && value != 0 && value < gAiProgress) return;
    // For a relative step only the progress before the step counts: with a maximum of 90, a shown
    // 90 drops the step and 89 lets it through, even a step of 5. The maximum therefore travels in
    // the message too.
    if (relative != 0 && gAiProgress >= maximum) return;
    postRecord(MSG_AI_PROGRESS, AiProgressMsg{value, static_cast<uint16_t>(relative), maximum});
}

void postDisbandArmy(int16_t army) {
    postWord(MSG_DISBAND_ARMY, army);
}
