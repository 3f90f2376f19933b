// Messages of the turn, the stacks, movement, combat, production and the records the host copies.
#include "rules/message_table.h"

#include "engine/dice.h"
#include "mapscreen/game_menu.h"
#include "mapscreen/turn_loop.h"
#include "net/chat.h"
#include "net/state_check.h"
#include "net/turn_sync.h"
#include "rules/ai_plans.h"
#include "rules/ai_side_copy.h"
#include "rules/army_production.h"
#include "rules/attack_requests.h"
#include "rules/buy_production.h"
#include "rules/city_capture.h"
#include "rules/hero_quest_event.h"
#include "rules/mercenaries.h"
#include "rules/movement.h"
#include "rules/sage_gifts.h"
#include "rules/side_production.h"
#include "rules/time_limit_offer.h"
#include "rules/turn_moves.h"
#include "rules/vectoring.h"
#include "setup/deployment.h"
#include "world/army_alloc.h"
#include "world/economy.h"
#include "world/game_state.h"
#include "world/selection.h"
#include "world/stack_primitives.h"
#include "world/state_queries.h"
#include "world/unit_services.h"

#include "dialogs/production_screen.h"

namespace {

using W = MsgWho;
// Also used on rows for what the computer player does, such as MSG_AI_ARMY_PLAN: there the host
// runs the handler like everyone else. The MSG_SYNC rows use MsgAct::HostCopy instead, and the
// host passes over those.
constexpr auto All = MsgAct::All;
// The checks on a request are about the asker: he must play the side, army or city. The outcome is
// then posted by the host under the second id, and the handler of that row makes the change.
constexpr auto Host = MsgAct::HostRequest;

// Reads the side from a payload whose first word it is. It also serves longer messages that begin
// with a side, as long as only that word is wanted.
int16_t side(const MsgIn& in) {
    return static_cast<int16_t>(in.as<SideMsg>().nSide);
}
// The city or site and the side of the capture choices and razings.
int16_t place(const MsgIn& in) {
    return static_cast<int16_t>(in.as<PlaceSideMsg>().nIndex);
}
// MSG_RAZE_CITY is 6 bytes long and the sack and pillage messages 4, but the same two words come
// first in all three, so this pair of readers serves them all. The side is the second word, hence
// offset 2 in their rows.
int16_t side2(const MsgIn& in) {
    return static_cast<int16_t>(in.as<PlaceSideMsg>().nSide);
}
// The index of the army is made signed here, so 0xFFFF reads as -1.
int16_t army(const MsgIn& in) {
    return static_cast<int16_t>(in.as<ArmyMsg>().nArmy);
}

// The host's copies of records its computer player changed; written only inside their tables.
// The records are checked as a save's would be before they replace anything.
void onSyncArmy(const MsgIn& in) {
    // The host skips this message, as its own record is the one that was copied. On the other
    // machines the whole army record is replaced, not merged field by field.
    const SyncArmyMsg p = in.as<SyncArmyMsg>();
    msgSyncArmy(p.nArmy, p.Army);
}
// Uses the same payload as onSyncArmy, but its row is marked All: the host gets the plan through
// this handler as well, so the two must not be merged into one row.
void onAiArmyPlan(const MsgIn& in) {
    const SyncArmyMsg p = in.as<SyncArmyMsg>();
    msgAiArmyPlan(p.nArmy, p.Army);
}
void onAiHatred(const MsgIn& in) {
    // The 18 bytes hold one side and its whole list of hatred values, so a side's list is replaced
    // in one go.
    const AiHatredMsg p = in.as<AiHatredMsg>();
    msgAiHatred(p.nSide, p.nHatred);
}
void onAiCityProduction(const MsgIn& in) {
    // CityValueMsg is shared with MSG_CITY_PRODUCTION and MSG_CITY_VECTOR. Those are checked
    // against the city's owner; this one is taken from the host alone and goes to a handler of its
    // own.
    const CityValueMsg p = in.as<CityValueMsg>();
    msgAiCityProduction(static_cast<int16_t>(p.nCity), p.nValue);
}
void onSyncCity(const MsgIn& in) {
    const SyncCityMsg p = in.as<SyncCityMsg>();
    msgSyncCity(p.nCity, p.City);
}
void onSyncSelection(const MsgIn& in) {
    // The selection travels as bytes and the side comes with it, so the handler knows whose
    // selection the bytes replace.
    const SyncSelectionMsg p = in.as<SyncSelectionMsg>();
    msgSyncSelection(p.abSelection, p.nSide);
}
void onStateHash(const MsgIn& in) {
    // Any machine may send its digest, and it is filed by sender and round. The round is needed
    // because digests can arrive when the receiver is at another point of the game; only digests
    // of the same round can be compared.
    const StateHashMsg p = in.as<StateHashMsg>();
    gStateCheck.received(in.nSender, p.nRound, p.qwDigest);
}
void onAiSideState(const MsgIn& in) {
    // One message carries one part of a side's state. nPart says which, so a state larger than the
    // 304-byte payload can be sent in pieces.
    const AiSideStateMsg p = in.as<AiSideStateMsg>();
    msgAiSideState(static_cast<int16_t>(p.nSide), p.nPart, p.abBytes);
}

// Offsets other than 0 mark payloads where the checked field is not first: 4 for the side in
// MSG_ATTACK, 2 for the city messages and for the army in MSG_HERO_QUEST_EVENT, which follows the
// event number. MSG_MOVE_STEPS is the one row with a varying size: a count word, then up to
// kMaxMoveSteps steps.
const MessageRule kRules[] = {
    {MSG_ALL_ENDED_TURN, "MSG_ALL_ENDED_TURN", 4, 4, All, W::Host, 0, 0, 0,
     [](const MsgIn& in) {
         // The host's seed is set first, so that dice thrown while the turn passes come out alike
         // on every machine. With the two calls swapped, each machine would throw from whatever
         // state its own dice were in.
         xSetRandomSeed(in.as<SeedMsg>().dwSeed);
         msgAllEndedTurn();
     }},
    {MSG_NEXT_STACK_REQUEST, "MSG_NEXT_STACK_REQUEST", 2, 2, Host, W::Side, 0, 0, MSG_NEXT_STACK, nullptr},
    {MSG_SKIP_STACK_REQUEST, "MSG_SKIP_STACK_REQUEST", 2, 2, Host, W::Side, 0, 0, MSG_SKIP_STACK, nullptr},
    {MSG_STACK_DONE_REQUEST, "MSG_STACK_DONE_REQUEST", 2, 2, Host, W::Side, 0, 0, MSG_STACK_DONE, nullptr},
    {MSG_NEXT_STACK, "MSG_NEXT_STACK", 2, 2, All, W::Host, 0, 0, 0,
     [](const MsgIn& in) { msgNextStack(side(in)); }},
    {MSG_SKIP_STACK, "MSG_SKIP_STACK", 2, 2, All, W::Host, 0, 0, 0,
     [](const MsgIn& in) { msgSkipStack(side(in)); }},
    {MSG_STACK_DONE, "MSG_STACK_DONE", 2, 2, All, W::Host, 0, 0, 0,
     [](const MsgIn& in) { msgStackDone(side(in)); }},
    {MSG_DESELECT_STACK, "MSG_DESELECT_STACK", 2, 2, All, W::Side, 0, 0, 0,
     [](const MsgIn& in) { msgDeselectStack(side(in)); }},
    {MSG_SELECT_STACK, "MSG_SELECT_STACK", 4, 4, All, W::Side, 0, 0, 0,
     [](const MsgIn& in) {
         auto p = in.as<SelectStackMsg>();
         msgSelectStack(static_cast<int16_t>(p.nSide), static_cast<int16_t>(p.nArmy), true, true, true, false);
     }},
    {MSG_SET_GROUPS, "MSG_SET_GROUPS", 38, 38, All, W::Side, 0, 0, 0,
     [](const MsgIn& in) {
         const SetGroupsMsg p = in.as<SetGroupsMsg>();
         // The count goes along with the arrays because they have a fixed size in the payload;
         // entries past nCount carry no meaning.
         msgSetGroups(static_cast<int16_t>(p.nSide), p.nCount, p.nArmy, p.nGroup, p.nSelect);
     }},
    {MSG_SET_DESTINATION, "MSG_SET_DESTINATION", 6, 6, All, W::Side, 0, 0, 0,
     [](const MsgIn& in) {
         auto p = in.as<SetDestinationMsg>();
         msgSetDestination(static_cast<int16_t>(p.nSide), p.nX, p.nY);
     }},
    {MSG_MOVE_START, "MSG_MOVE_START", 2, 2, All, W::Side, 0, 0, 0,
     [](const MsgIn& in) { msgMoveStart(side(in)); }},
    {MSG_MOVE_STOP, "MSG_MOVE_STOP", 4, 4, All, W::Host, 0, 0, 0,
     [](const MsgIn& in) {
         auto p = in.as<MoveStopMsg>();
         // The result is decided by the host, which alone may post the stop, while MSG_MOVE_START
         // comes from the side that moves.
         msgMoveStop(static_cast<int16_t>(p.nSide), p.nResult);
     }},
    {MSG_MOVE_STEPS, "MSG_MOVE_STEPS", 2, 2 + kMaxMoveSteps * kMoveStepSize, All, W::Host, 0, 0, 0,
     [](const MsgIn& in) {
         const MoveStepsMsg p = in.as<MoveStepsMsg>();
         MoveStepRec steps[kMaxMoveSteps];
         // The whole array is copied whatever the count, so with nCount 3 only steps[0] to
         // steps[2] mean anything. The bytes are copied into real records, so MoveStepRec must
         // stay plain data of kMoveStepSize bytes.
         std::memcpy(steps, p.abStep, sizeof steps);
         msgMoveSteps(p.nCount, steps); // the count was checked against the size on receipt
     }},
    {MSG_REFRESH_MOVES, "MSG_REFRESH_MOVES", 2, 2, All, W::Side, 0, 0, 0,
     [](const MsgIn& in) { msgRefreshMoves(side(in)); }},
    {MSG_ATTACK, "MSG_ATTACK", 12, 12, All, W::Side, 4, 0, 0,
     [](const MsgIn& in) {
         auto p = in.as<AttackMsg>();
         // The target is given by its map position and not by an army index; the attacker is known
         // from the side alone.
         msgAttack(static_cast<int16_t>(p.nSide), p.nX, p.nY);
     }},
    // Only the attacker's own machine reports the end of its battle: the host frees the target once.
    {MSG_ATTACK_RESULT, "MSG_ATTACK_RESULT", 2, 2, All, W::Side, 0, 0, 0,
     [](const MsgIn& in) { msgAttackResult(side(in)); }},
    {MSG_ADD_GOLD, "MSG_ADD_GOLD", 4, 4, All, W::Side, 0, 0, 0,
     [](const MsgIn& in) {
         auto p = in.as<AddGoldMsg>();
         // The amount is passed as it stands, without the cast that the side gets.
         msgAddGold(static_cast<int16_t>(p.nSide), p.nAmount);
     }},
    {MSG_PROD_ARMY_REQUEST, "MSG_PROD_ARMY_REQUEST", 8, 8, Host, W::City, 0, 0, MSG_PROD_ARMY, nullptr},
    {MSG_CITY_PRODUCTION, "MSG_CITY_PRODUCTION", 4, 4, All, W::City, 0, 0, 0,
     [](const MsgIn& in) {
         auto p = in.as<CityValueMsg>();
         msgCityProduction(static_cast<int16_t>(p.nCity), p.nValue);
     }},
    {MSG_SIDE_PRODUCTION_REQUEST, "MSG_SIDE_PRODUCTION_REQUEST", 2, 2, Host, W::Side, 0, 0,
     MSG_SIDE_PRODUCTION, nullptr},
    {MSG_CITY_VECTOR, "MSG_CITY_VECTOR", 4, 4, All, W::City, 0, 0, 0,
     [](const MsgIn& in) {
         auto p = in.as<CityValueMsg>();
         msgCityVector(static_cast<int16_t>(p.nCity), p.nValue);
     }},
    {MSG_RAZE_CITY, "MSG_RAZE_CITY", 6, 6, All, W::Side, 2, 0, 0,
     [](const MsgIn& in) { msgRazeCity(place(in), side2(in)); }},
    {MSG_SACK_CITY, "MSG_SACK_CITY", 4, 4, All, W::Side, 2, 0, 0,
     [](const MsgIn& in) { msgSackCity(place(in), side2(in)); }},
    {MSG_PILLAGE_CITY, "MSG_PILLAGE_CITY", 4, 4, All, W::Side, 2, 0, 0,
     [](const MsgIn& in) { msgPillageCity(place(in), side2(in)); }},
    {MSG_CLEAR_SINGLE_GROUPS, "MSG_CLEAR_SINGLE_GROUPS", 2, 2, All, W::Side, 0, 0, 0,
     [](const MsgIn& in) { msgClearSingleGroups(side(in)); }},
    {MSG_END_TURN, "MSG_END_TURN", 2, 2, All, W::SideOrNone, 0, 0, 0,
     [](const MsgIn& in) {
         // The order matters: the selection is dropped and the visit closed while it is still this
         // side's turn, and only then is the turn ended. The row allows a message that names no
         // side, so both calls may be given a value that is no side.
         msgDeselectStack(side(in));
         endSageVisit(side(in)); // a visit's gift is posted before the turn ends, or never
         // What ends is the turn of the player at that connection, so the slot is passed and not
         // the side.
         msgEndTurn(in.nSender);
     }},
    {MSG_READY_FOR_TURN, "MSG_READY_FOR_TURN", 0, 0, All, W::Anyone, 0, 0, 0,
     [](const MsgIn& in) { msgReadyForTurn(in.nSender); }},
    {MSG_ALL_READY_FOR_TURN, "MSG_ALL_READY_FOR_TURN", 0, 0, All, W::Host, 0, 0, 0,
     [](const MsgIn&) { msgAllReadyForTurn(); }},
    {MSG_BUY_PRODUCTION, "MSG_BUY_PRODUCTION", 10, 10, All, W::City, 0, 0, 0,
     [](const MsgIn& in) {
         auto p = in.as<BuyProductionMsg>();
         // The row checks nCity, the first field, against the sender. nSide comes second and is
         // not looked at by that check.
         msgBuyProduction(static_cast<int16_t>(p.nCity), static_cast<int16_t>(p.nSide), static_cast<int16_t>(p.nType),
                          static_cast<int16_t>(p.nSlot), static_cast<int16_t>(p.nDiscount));
     }},
    {MSG_VECTOR_STACK, "MSG_VECTOR_STACK", 2, 2, All, W::Side, 0, 0, 0,
     [](const MsgIn& in) { msgVectorStack(side(in)); }},
    {MSG_REMOVE_ARMY_REQUEST, "MSG_REMOVE_ARMY_REQUEST", 2, 2, Host, W::Army, 0, 0, MSG_REMOVE_ARMY, nullptr},
    {MSG_DISBAND_ARMY_REQUEST, "MSG_DISBAND_ARMY_REQUEST", 2, 2, Host, W::Army, 0, 0, MSG_DISBAND_ARMY,
     nullptr},
    {MSG_RESIGN_REQUEST, "MSG_RESIGN_REQUEST", 4, 4, Host, W::Side, 0, 0, MSG_RESIGN, nullptr},
    {MSG_SYNC_ARMY, "MSG_SYNC_ARMY", 30, 30, MsgAct::HostCopy, W::Host, 0, 0, 0, onSyncArmy},
    {MSG_SYNC_CITY, "MSG_SYNC_CITY", 222, 222, MsgAct::HostCopy, W::Host, 0, 0, 0, onSyncCity},
    {MSG_AI_TURNS_DONE, "MSG_AI_TURNS_DONE", 0, 0, All, W::Host, 0, 0, 0, [](const MsgIn&) { msgAiTurnsDone(); }},
    {MSG_STATE_HASH, "MSG_STATE_HASH", 12, 12, All, W::Anyone, 0, 0, 0, onStateHash},
    {MSG_AI_WAIT_CLEAR, "MSG_AI_WAIT_CLEAR", 0, 0, MsgAct::Ignored, W::Anyone, 0, 0, 0, nullptr},
    {MSG_AI_TURNS_BEGIN, "MSG_AI_TURNS_BEGIN", 0, 0, All, W::Anyone, 0, 0, 0,
     [](const MsgIn& in) { msgAiTurnsBegin(in.nSender); }},
    {MSG_AI_TURNS_END, "MSG_AI_TURNS_END", 0, 0, All, W::Anyone, 0, 0, 0,
     [](const MsgIn& in) { msgAiTurnsEnd(in.nSender); }},
    {MSG_CHAT_TO_SIDES, "MSG_CHAT_TO_SIDES", 74, 74, All, W::Side, 0, 0, 0,
     [](const MsgIn& in) {
         ChatToSidesMsg p = in.as<ChatToSidesMsg>();
         // The text is closed before it is handed on, since a line that fills its field brings no
         // zero of its own.
         terminateText(p.szText);
         msgChatToSides(static_cast<int16_t>(p.nSide & 0xFF), p.bTo, p.szText);
     }},
    {MSG_COMBAT_VIEW_READY, "MSG_COMBAT_VIEW_READY", 0, 0, All, W::Anyone, 0, 0, 0,
     [](const MsgIn& in) { msgCombatViewReady(in.nSender); }},
    {MSG_COMBAT_VIEW_DONE, "MSG_COMBAT_VIEW_DONE", 0, 0, All, W::Anyone, 0, 0, 0,
     [](const MsgIn& in) { msgCombatViewDone(in.nSender); }},
    {MSG_PROD_ARMY, "MSG_PROD_ARMY", 8, 8, All, W::Host, 0, 0, 0,
     [](const MsgIn& in) {
         auto p = in.as<ProdArmyMsg>();
         // Upkeep is the low byte read as signed: 0x00FE gives -2, and 0x0105 gives 5.
         msgProdArmy(static_cast<int16_t>(p.nCity), static_cast<int16_t>(p.nType), static_cast<int16_t>(p.nCount),
                     static_cast<int8_t>(p.nUpkeep & 0xFF));
         // Told about the same city, type and count after the armies have been made, so that it
         // finds them in place. Every production passes through here, whether or not mercenaries
         // were hired.
         mercenaryArmiesArrived(static_cast<int16_t>(p.nCity), static_cast<int16_t>(p.nType),
                                static_cast<int16_t>(p.nCount));
     }},
    {MSG_DEPLOY_ARMY, "MSG_DEPLOY_ARMY", 8, 8, All, W::Host, 0, 0, 0,
     [](const MsgIn& in) {
         auto p = in.as<DeployArmyMsg>();
         msgDeployArmy(static_cast<int16_t>(p.nSide), static_cast<int16_t>(p.nType), p.nX, p.nY);
     }},
    {MSG_UNDEPLOY_ARMIES, "MSG_UNDEPLOY_ARMIES", 6, 6, All, W::Host, 0, 0, 0,
     [](const MsgIn& in) {
         auto p = in.as<UndeployArmiesMsg>();
         msgUndeployArmies(static_cast<int16_t>(p.nSide), p.nX, p.nY);
     }},
    {MSG_SIDE_PRODUCTION, "MSG_SIDE_PRODUCTION", 2, 2, All, W::Host, 0, 0, 0,
     [](const MsgIn& in) { msgSideProduction(side(in)); }},
    {MSG_REMOVE_ARMY, "MSG_REMOVE_ARMY", 2, 2, All, W::Host, 0, 0, 0,
     [](const MsgIn& in) { msgRemoveArmy(army(in), false); }},
    {MSG_RESIGN, "MSG_RESIGN", 4, 4, All, W::Host, 0, 0, 0,
     [](const MsgIn& in) {
         auto p = in.as<SideValueMsg>();
         // Both fields repeat what the resigning side put in its request; this is the step at
         // which the machines carry it out.
         msgResign(static_cast<int16_t>(p.nSide), static_cast<int16_t>(p.nValue));
     }},
    {MSG_VECTOR_STACK_TO, "MSG_VECTOR_STACK_TO", 4, 4, All, W::Side, 0, 0, 0,
     [](const MsgIn& in) {
         auto p = in.as<SideValueMsg>();
         msgVectorStackTo(static_cast<int16_t>(p.nSide), static_cast<int16_t>(p.nValue));
     }},
    {MSG_SYNC_SELECTION, "MSG_SYNC_SELECTION", 44, 44, MsgAct::HostCopy, W::Host, 0, 0, 0, onSyncSelection},
    {MSG_AI_SIDE_STATE, "MSG_AI_SIDE_STATE", 304, 304, MsgAct::HostCopy, W::Host, 0, 0, 0, onAiSideState},
    // The computer player's disbanding, of its own armies or of others on its cities: the host's alone.
    {MSG_AI_DISBAND_ARMY, "MSG_AI_DISBAND_ARMY", 4, 4, All, W::Host, 0, 0, 0,
     [](const MsgIn& in) {
         auto p = in.as<AiDisbandArmyMsg>();
         // The flag must be exactly 1 to count as true; 0 or 2 both give false, which is what
         // MSG_REMOVE_ARMY passes. The occupancy rebuild has to follow the removal, or it would
         // still count the army.
         msgRemoveArmy(static_cast<int16_t>(p.nArmy), p.nFlag == 1);
         rebuildMapOccupancy(); // the cell it stood on shows what is left there, on every machine
     }},
    {MSG_AI_ARMY_PLAN, "MSG_AI_ARMY_PLAN", 30, 30, All, W::Host, 0, 0, 0, onAiArmyPlan},
    {MSG_AI_HATRED, "MSG_AI_HATRED", 18, 18, All, W::Host, 0, 0, 0, onAiHatred},
    {MSG_AI_CITY_PRODUCTION, "MSG_AI_CITY_PRODUCTION", 4, 4, All, W::Host, 0, 0, 0, onAiCityProduction},
    {MSG_HERO_QUEST_EVENT, "MSG_HERO_QUEST_EVENT", 10, 10, All, W::Army, 2, 0, 0,
     [](const MsgIn& in) {
         const HeroQuestEventMsg p = in.as<HeroQuestEventMsg>();
         // The event is checked by army and not by side, so the sender must control nArmy for the
         // event to count.
         msgHeroQuestEvent(p.nEvent, p.nArmy, p.nX, p.nY, p.nValue);
     }},
    {MSG_AI_SELECT_STACK, "MSG_AI_SELECT_STACK", 18, 18, All, W::Host, 0, 0, 0,
     [](const MsgIn& in) {
         const AiSelectStackMsg p = in.as<AiSelectStackMsg>();
         // The whole list of armies is passed on, whereas MSG_SELECT_STACK names a single one. The
         // sender must be the host, which plays the computer's sides.
         msgAiSelectStack(p.nSide, p.nArmy);
     }},
    {MSG_ADJUST_TURN_TIMER, "MSG_ADJUST_TURN_TIMER", 2, 2, All, W::Host, 0, 0, 0,
     [](const MsgIn& in) { msgAdjustTurnTimer(in.as<ValueMsg>().nValue); }},
    {MSG_NOP, "MSG_NOP", 0, 0, MsgAct::Ignored, W::Anyone, 0, 0, 0, nullptr},
    {MSG_AI_PROGRESS, "MSG_AI_PROGRESS", 6, 6, All, W::Host, 0, 0, 0,
     [](const MsgIn& in) {
         auto p = in.as<AiProgressMsg>();
         // bRelative goes along so that the handler can tell a step forward from a position;
         // nMaximum is sent each time, and the bar needs no earlier message to know its length.
         msgAiProgress(p.nValue, static_cast<int16_t>(p.bRelative), p.nMaximum);
     }},
    {MSG_DISBAND_ARMY, "MSG_DISBAND_ARMY", 2, 2, All, W::Host, 0, 0, 0,
     [](const MsgIn& in) { msgDisbandArmy(in.as<ArmyMsg>().nArmy); }},
};

} // namespace

// The pointer stays valid for the whole run, and the count follows the array by itself. An id must
// not stand in two tables with different rules, since each row settles alone who may send the
// message.
MessageRuleSpan turnMessageRules() {
    return {kRules, static_cast<int>(sizeof kRules / sizeof kRules[0])};
}
