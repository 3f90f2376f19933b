#include "rules/mercenaries.h"

#include <algorithm>

#include "engine/dice.h"
#include "engine/net_session.h"
#include "rules/army_production.h"
#include "rules/host_requests.h"
#include "rules/mercenary_window.h"
#include "rules/message_senders.h"
#include "rules/start_of_turn.h"
#include "rules/turn_sides.h"
#include "world/economy.h"
#include "world/game_state.h"
#include "world/turn_sequencer.h"

namespace {

constexpr int16_t kOfferBelowOrAt = 8; // of 1d100
constexpr int16_t kFreeBelow = 6;      // of 1d100
constexpr int kMaxSpecialTypes = 3;

// The paid band this machine accepted, until its armies come in the same turn.
MercenaryOfferRec gAcceptedOffer{};
bool gOfferAwaited = false;
int16_t gAcceptedTurn = 0;

// The k-th (1 first) standing city of the side in index order, the last one when fewer exist.
int16_t kthCityOf(int16_t side, int k) {
    int16_t last = -1;
    for (int16_t c = 0; c < g.nCity && c < kMaxCities; ++c) {
        if (g.City[c].nOwner != side || g.City[c].nLevel == 0) continue;
        last = c;
        if (--k <= 0) break;
    }
    return last;
}

} // namespace

bool checkMercenaryOffer(MercenaryOfferRec* offer) {
    return checkSideMercenaryOffer(g.nCurSide, offer);
}

bool checkSideMercenaryOffer(int16_t side, MercenaryOfferRec* offer) {
    if (!offer || side < 0 || side >= kPlayingSides || !optMercenaries(g.Options)) return false;
    if (gTurnSequencer.turnNumber() < (g.bTutorial ? 3 : 2)) return false;
    const int specials = std::min<int>(g.nSpecialTypes[side], kMaxSpecialTypes);
    if (!g.Side[side].bHireAllies || specials < 1) return false;

    if (xRollDice(1, 100, 0) > kOfferBelowOrAt) return false;
    const int16_t type = static_cast<int16_t>(kFirstSpecialSlot + xRollDice(1, int16_t(specials), 65535));
    const int16_t count = static_cast<int16_t>(xRollDice(2, 8, 0) / 2);
    int32_t price = 0;
    const int32_t gold = g.Side[side].nGold;
    if (xRollDice(1, 100, 0) < kFreeBelow) {
        if (gold < 0) return false;
    } else {
        const int strength = std::min<int>(g.ArmyType[side][type].nStrength, 9);
        price = int32_t(kMercenaryPrice[strength]) * count;
        if (gold < price) return false;
    }
    countCitiesPerSide();
    // No city: no offer, and no roll on a die of no sides.
    if (gSideCities[side] < 1) return false;
    const int k = xRollDice(1, gSideCities[side], 0);
    const int16_t city = kthCityOf(side, k);
    if (city < 0) return false;
    *offer = {static_cast<uint16_t>(side), static_cast<uint16_t>(city), static_cast<uint16_t>(type),
              static_cast<uint16_t>(count), static_cast<uint16_t>(price)};
    return true;
}

void acceptMercenaryOffer(const MercenaryOfferRec& offer) {
    // Paid once the host sends the armies: a band it refuses costs nothing.
    gAcceptedOffer = offer;
    gOfferAwaited = offer.nPrice > 0;
    gAcceptedTurn = gTurnSequencer.nTurn;
    postProdArmyRequest(static_cast<int16_t>(offer.nCity), static_cast<int16_t>(offer.nType),
                        static_cast<int16_t>(offer.nCount), 0);
}

void mercenaryArmiesArrived(int16_t city, int16_t slot, int16_t count) {
    const MercenaryOfferRec o = gAcceptedOffer;
    if (!gOfferAwaited || gAcceptedTurn != gTurnSequencer.nTurn || o.nCity != uint16_t(city) ||
        o.nType != uint16_t(slot) || o.nCount != uint16_t(count))
        return;
    gOfferAwaited = false;
    postAddGold(static_cast<int16_t>(o.nSide), static_cast<int16_t>(-int(o.nPrice)));
}

// A person answers in the offer window, which resumes the turn start; without it the offer lapses.
void mercenaryOfferOpen(const MercenaryOfferRec& offer) {
    if (!isPersonSide(static_cast<int16_t>(offer.nSide))) {
        acceptMercenaryOffer(offer);
        return;
    }
    if (mercenaryWindowOpen(offer)) return;
    startTurn(kStageMercenaries);
}
