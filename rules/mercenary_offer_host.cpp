#include "rules/mercenary_offer_host.h"

#include <array>
#include <cstring>

#include "engine/debug_log.h"
#include "rules/host_requests.h"
#include "rules/mercenaries.h"
#include "rules/message_senders.h"
#include "rules/message_table.h"
#include "rules/start_of_turn.h"
#include "rules/turn_sides.h"
#include "world/game_messages.h"
#include "world/game_state.h"
#include "world/turn_sequencer.h"

namespace {

constexpr int16_t kNever = -1;
// The turn start runs its mercenary step again, now with the host's offer at hand.
constexpr int16_t kBeforeMercenaries = int16_t{kStageMercenaries} - 1;

// The turn each side's offer was drawn in, on every machine (a new host knows who has asked).
std::array<int16_t, kPlayingSides> gAskedTurn = [] {
    std::array<int16_t, kPlayingSides> t{};
    t.fill(kNever);
    return t;
}();

// On a guest: the offer to its own side whose turn start waits for the host.
struct AskedOffer {
    int16_t nSide = -1;
    int16_t nTurn = kNever;
    bool bAnswered = false;
    bool bOffered = false; // and not shown yet
    MercenaryOfferRec offer{};
};
AskedOffer gAsked;

int16_t thisTurn() {
    return gTurnSequencer.turnNumber();
}

// Only a guest's own sides ask: the host decides its own and the computer's.
bool drawnByHost(int16_t side) {
    return isNetworkGame() && gNet.nLocalPlayer != 0 && isOwnSide(side);
}

bool drawnHere(MercenaryOfferRec* offer) {
    if (!checkMercenaryOffer(offer)) return false;
    // Only an offer the host made is answered with armies.
    if (gNet.nLocalPlayer == 0) noteMercenaryOffer(*offer);
    return true;
}

} // namespace

MercenaryOfferDraw drawMercenaryOffer(MercenaryOfferRec* offer) {
    const int16_t side = g.nCurSide;
    if (!offer) return MercenaryOfferDraw::None;
    AskedOffer& a = gAsked;
    // Asked already: the answer stands even where this machine has become the host since.
    const bool asked = a.nSide == side && a.nTurn == thisTurn();
    if (!asked && !drawnByHost(side))
        return drawnHere(offer) ? MercenaryOfferDraw::Offered : MercenaryOfferDraw::None;
    if (!asked) {
        a = AskedOffer{side, thisTurn()};
        MercenaryOfferMsg ask{};
        ask.nSide = static_cast<uint16_t>(side);
        postMessage(MSG_MERCENARY_OFFER_REQUEST, &ask, sizeof ask);
        return MercenaryOfferDraw::Asked;
    }
    if (!a.bAnswered) return MercenaryOfferDraw::Asked;
    if (!a.bOffered) return MercenaryOfferDraw::None;
    a.bOffered = false;
    *offer = a.offer;
    return MercenaryOfferDraw::Offered;
}

bool mercenaryOfferAwaited() {
    return gAsked.nSide >= 0 && gAsked.nTurn == thisTurn() && !gAsked.bAnswered;
}

const char* acceptMercenaryOfferRequest(MsgIn& in) {
    const MercenaryOfferMsg ask = in.as<MercenaryOfferMsg>();
    const auto side = static_cast<int16_t>(ask.nSide);
    // The computer's offers are the host's own, made at their turn start.
    if (!isLiveSide(side) || !isPersonSide(side))
        return "asks for a mercenary offer to no person's side in play";
    if (gAskedTurn[side] == thisTurn()) return "asks for a second mercenary offer in a turn";
    MercenaryOfferMsg answer{};
    answer.nSide = ask.nSide;
    answer.bOffered = checkSideMercenaryOffer(side, &answer.Offer) ? 1 : 0;
    std::memcpy(in.abPayload, &answer, sizeof answer);
    gAskedTurn[side] = thisTurn();
    return nullptr;
}

void msgMercenaryOffer(const MercenaryOfferMsg& answer) {
    const auto side = static_cast<int16_t>(answer.nSide);
    if (side < 0 || side >= kPlayingSides || (answer.bOffered && answer.Offer.nSide != answer.nSide)) {
        xDebugLog(0, "mercenary offer to side %u dropped: it names another side\n", answer.nSide);
        return;
    }
    gAskedTurn[side] = thisTurn();
    if (answer.bOffered) noteMercenaryOffer(answer.Offer);
    AskedOffer& a = gAsked;
    if (a.nSide != side || a.nTurn != thisTurn() || a.bAnswered) return; // not waited for here
    a.bAnswered = true;
    a.bOffered = answer.bOffered != 0;
    a.offer = answer.Offer;
    if (gTurnSequencer.currentSide() != answer.nSide) return;
    startTurn(a.bOffered ? kBeforeMercenaries : int16_t{kStageMercenaries});
}

void forgetMercenaryOfferRequests() {
    gAskedTurn.fill(kNever);
    gAsked = AskedOffer{};
}
