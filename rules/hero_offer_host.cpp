#include "rules/hero_offer_host.h"

#include <array>
#include <cstring>

#include "engine/debug_log.h"
#include "rules/hero_offer.h"
#include "rules/host_requests.h"
#include "rules/message_senders.h"
#include "rules/message_table.h"
#include "rules/start_of_turn.h"
#include "rules/turn_sides.h"
#include "world/game_messages.h"
#include "world/game_state.h"
#include "world/hero_offer_record.h"
#include "world/turn_sequencer.h"

namespace {

constexpr int16_t kNever = -1;
// The turn start runs its hero offer step again, now with the host's offer at hand.
constexpr int16_t kBeforeHeroOffer = int16_t{kStageHeroOffer} - 1;

using SideTurns = std::array<int16_t, kPlayingSides>;

SideTurns noTurns() {
    SideTurns t;
    t.fill(kNever);
    return t;
}

// The turn each side's offer was drawn in, on every machine (a new host knows who has asked).
SideTurns gAskedTurn = noTurns();

// On a guest: the offer to its own side whose turn start waits for the host.
struct HostOffer {
    int16_t nSide = -1;
    int16_t nTurn = kNever;
    bool bAnswered = false;
    bool bOffered = false; // and not shown yet
    HeroOfferRec offer{};
};
HostOffer gHostOffer;

int16_t thisTurn() {
    return gTurnSequencer.turnNumber();
}

// Only a guest's own sides ask: the host decides its own and the computer's, and alone every
// machine is the host.
bool drawnByHost(int16_t side) {
    return isNetworkGame() && gNet.nLocalPlayer != 0 && isOwnSide(side);
}

} // namespace

HeroOfferDraw drawHeroOffer(HeroOfferRec* offer) {
    const int16_t side = g.nCurSide;
    if (!offer) return HeroOfferDraw::None;
    HostOffer& h = gHostOffer;
    // Asked already: the answer stands even where this machine has become the host since.
    const bool asked = h.nSide == side && h.nTurn == thisTurn();
    if (!asked && !drawnByHost(side))
        return decideHeroOffer(offer) ? HeroOfferDraw::Offered : HeroOfferDraw::None;
    if (!asked) {
        h = HostOffer{side, thisTurn()};
        HeroOfferMsg ask{};
        ask.nSide = static_cast<uint16_t>(side);
        postMessage(MSG_HERO_OFFER_REQUEST, &ask, sizeof ask);
        return HeroOfferDraw::Asked;
    }
    if (!h.bAnswered) return HeroOfferDraw::Asked;
    if (!h.bOffered) return HeroOfferDraw::None;
    h.bOffered = false;
    *offer = h.offer;
    return HeroOfferDraw::Offered;
}

bool heroOfferAwaited() {
    return gHostOffer.nSide >= 0 && gHostOffer.nTurn == thisTurn() && !gHostOffer.bAnswered;
}

const char* acceptHeroOfferRequest(MsgIn& in) {
    const HeroOfferMsg ask = in.as<HeroOfferMsg>();
    const auto side = static_cast<int16_t>(ask.nSide);
    // The computer's offers are the host's own, made at their turn start.
    if (!isLiveSide(side) || !isPersonSide(side)) return "asks for a hero offer to no person's side in play";
    if (gAskedTurn[side] == thisTurn()) return "asks for a second hero offer in a turn";
    HeroOfferMsg answer{};
    answer.nSide = ask.nSide;
    answer.bOffered = decideSideHeroOffer(side, &answer.Offer) ? 1 : 0;
    std::memcpy(in.abPayload, &answer, sizeof answer);
    gAskedTurn[side] = thisTurn();
    return nullptr;
}

void msgHeroOffer(const HeroOfferMsg& answer) {
    const auto side = static_cast<int16_t>(answer.nSide);
    if (side < 0 || side >= kPlayingSides || (answer.bOffered && answer.Offer.nSide != answer.nSide)) {
        xDebugLog(0, "hero offer to side %u dropped: it names another side\n", answer.nSide);
        return;
    }
    gAskedTurn[side] = thisTurn();
    if (answer.bOffered) noteHeroOffer(answer.Offer);
    HostOffer& h = gHostOffer;
    if (h.nSide != side || h.nTurn != thisTurn() || h.bAnswered) return; // not waited for here
    h.bAnswered = true;
    h.bOffered = answer.bOffered != 0;
    h.offer = answer.Offer;
    if (gTurnSequencer.currentSide() != answer.nSide) return;
    startTurn(h.bOffered ? kBeforeHeroOffer : int16_t{kStageHeroOffer});
}

void forgetHeroOfferRequests() {
    gAskedTurn = noTurns();
    gHostOffer = HostOffer{};
}
