/*
 * Decides whether a message acts on this machine. checkGameMessage tests the message's rule,
 * sender slot, payload size and place of action in turn, then lets senderFault compare the side,
 * army, city, hero or spell it names with what the sender controls. The answer is Reject with a
 * reason, Pass when this machine is not to act on it, or Apply. Ownership is read from the current
 * game state, so the same message can be judged differently once a city changes hands.
 */
#include "rules/message_authority.h"

#include <cstring>

#include "dialogs/stack_dialog.h"
#include "rules/diplomacy.h"
#include "world/army_bar.h"
#include "world/game_state.h"
#include "world/state_queries.h"

namespace {

constexpr uint16_t kNoSide = 0xFFFF;

uint16_t wordAt(const MsgIn& in, uint8_t at) {
    uint16_t w;
    // Copied bytewise because the offset into the payload need not be aligned for a 16-bit read.
    std::memcpy(&w, in.abPayload + at, sizeof w);
    return w;
}

bool sizeFits(const MessageRule& r, const MsgIn& in) {
    if (in.nSize < r.nMinSize || in.nSize > r.nMaxSize) return false;
    if (r.nId == MSG_MOVE_STEPS) {
        // 2 + 10 n with n the count word, 0-8.
        const int16_t n = static_cast<int16_t>(wordAt(in, 0));
        // Three steps need exactly 32 bytes. The count is read as signed, so 0xFFFF becomes -1 and
        // is refused.
        return n >= 0 && n <= kMaxMoveSteps && in.nSize == 2 + n * kMoveStepSize;
    }
    // A zero byte must lie inside the received bytes, so that reading the text stops before the
    // payload ends.
    if (r.nId == MSG_LOAD_QUERY) return std::memchr(in.abPayload, 0, in.nSize) != nullptr;
    return true;
}

int16_t sideOfArmy(uint16_t army) {
    if (army < 1 || army >= kMaxArmies || !armyInUse(g.Army[army])) return -1;
    return static_cast<int16_t>(armySide(g.Army[army]));
}

int16_t sideOfCity(uint16_t city) {
    return city < kMaxCities ? static_cast<int16_t>(g.City[city].nOwner) : -1;
}

int16_t sideOfHero(uint16_t hero) {
    // A result of -1 from armyOfHero becomes 65535 in the cast, which sideOfArmy turns back into
    // -1 as out of range.
    return hero < kMaxHeroes ? sideOfArmy(static_cast<uint16_t>(armyOfHero(static_cast<int16_t>(hero)))) : -1;
}

int16_t sideOfSpell(uint16_t slot) {
    if (slot >= kMaxSpells || !g.Spell[slot].bActive) return -1;
    return sideOfArmy(static_cast<uint16_t>(g.Spell[slot].nCaster));
}

MsgCheck reject(const char* why) {
    return {MsgVerdict::Reject, why};
}

// Who may send it, for this sender.
const char* senderFault(const MessageRule& r, const MsgIn& in, int16_t players) {
    const int16_t from = in.nSender;
    // The lookups return -1 for an index out of range or an army or spell not in use;
    // senderControlsSide refuses -1, so such messages are faulted without a test of their own.
    auto controls = [&](int16_t side) { return senderControlsSide(from, side, players); };
    const uint16_t w = wordAt(in, r.byAt);
    switch (r.who) {
    case MsgWho::Anyone:
        return nullptr;
    case MsgWho::Host:
        return from == 0 ? nullptr : "only the host sends it";
    case MsgWho::Side:
        return controls(static_cast<int16_t>(w)) ? nullptr : "names a side the sender does not play";
    case MsgWho::SideOrNone:
        return w == kNoSide || controls(static_cast<int16_t>(w)) ? nullptr
                                                                 : "names a side the sender does not play";
    case MsgWho::EitherSide:
        return controls(static_cast<int16_t>(w)) || controls(static_cast<int16_t>(wordAt(in, r.byAt2)))
                   ? nullptr
                   : "names two sides the sender does not play";
    case MsgWho::Army:
        return controls(sideOfArmy(w)) ? nullptr : "names an army the sender does not command";
    case MsgWho::City:
        return controls(sideOfCity(w)) ? nullptr : "names a city the sender does not hold";
    case MsgWho::Hero:
        return controls(sideOfHero(w)) ? nullptr : "names a hero the sender does not command";
    case MsgWho::Spell:
        return controls(sideOfSpell(w)) ? nullptr : "names a spell the sender did not cast";
    case MsgWho::SetupSide: {
        if (w >= kSides) return "names no side";
        const SideRec& s = g.Side[w];
        // With several players, anyone may set up a side until a person has it; from then on only
        // that person's player may.
        return players <= 1 || s.nController != kControllerPerson || s.nPlayer == from
                   ? nullptr
                   : "names a side another player has taken";
    }
    case MsgWho::SelfPlayer:
        return players <= 1 || w == static_cast<uint16_t>(from) ? nullptr : "speaks for another player";
    case MsgWho::Stack: {
        ArmyBarRec record;
        static_assert(sizeof record <= kNetMaxPayload);
        std::memcpy(&record, in.abPayload, sizeof record);
        return controls(regroupStackSide(record)) ? nullptr
                                                  : "names armies not of one side the sender commands";
    }
    case MsgWho::Diplomacy: {
        const auto p = in.as<DiplomacyStateMsg>();
        return diplomacyStateFault(p.nSide, p.nOther, p.nState, p.bAnnounce,
                                   controls(static_cast<int16_t>(p.nSide)),
                                   controls(static_cast<int16_t>(p.nOther)));
    }
    case MsgWho::GoldGift: {
        const auto p = in.as<GoldGiftMsg>();
        // The giver's player may send any amount. With a negative one, such as -50, control of the
        // receiver is enough too.
        if (controls(static_cast<int16_t>(p.nGiver))) return nullptr;
        return p.nAmount < 0 && controls(static_cast<int16_t>(p.nReceiver))
                   ? nullptr
                   : "gives from a side the sender does not play";
    }
    }
    return "has no sender rule";
}

} // namespace

bool senderControlsSide(int16_t sender, int16_t side, int16_t players) {
    if (side < 0 || side >= kSides) return false;
    // With one player, slot 0 controls every side from 0 to kSides - 1. With more, a person's
    // playing side belongs to its nPlayer, while computer sides and those from kPlayingSides up
    // answer to slot 0, the host.
    if (players <= 1) return sender == 0;
    const SideRec& s = g.Side[side];
    if (side < kPlayingSides && s.nController == kControllerPerson) return s.nPlayer == sender;
    return sender == 0;
}

MsgCheck checkGameMessage(const MessageRule* rule, const MsgIn& in, int16_t local, int16_t players) {
    if (!rule) return reject("has no such id");
    if (rule->act == MsgAct::Ignored) return {MsgVerdict::Pass, nullptr};
    if (in.nSender < 0 || in.nSender >= kNetPlayerSlots || (players > 1 && in.nSender >= players))
        return reject("comes from no player of the session");
    // The size is settled before senderFault runs, since that copies words and whole records out
    // of the payload.
    if (!sizeFits(*rule, in)) return reject("has the wrong size");
    // Requests act on the host only, copies everywhere else; what does not act here is not checked.
    if (rule->act == MsgAct::HostRequest && local != 0) return {MsgVerdict::Pass, nullptr};
    if (rule->act == MsgAct::HostCopy && local == 0) return {MsgVerdict::Pass, nullptr};
    if (rule->act == MsgAct::OwnMachine && in.nSender != local) return {MsgVerdict::Pass, nullptr};
    if (const char* fault = senderFault(*rule, in, players)) return reject(fault);
    return {MsgVerdict::Apply, nullptr};
}
