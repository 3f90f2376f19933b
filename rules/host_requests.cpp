/*
 * Decides, as the host, whether a guest's request may be relayed. acceptHostRequest picks the
 * check by message id; a check returns null to accept or the reason for refusing. The checks for
 * production, mercenaries and joining heroes share gLedger, where the note functions record offers
 * and the checks record what was granted. An offer must therefore be noted before its request
 * arrives, and in the same turn.
 */
#include "rules/host_requests.h"

#include <cstring>

#include "rules/active_spells.h"
#include "rules/city_upgrade.h"
#include "rules/earned_messages.h"
#include "rules/hero_items.h"
#include "rules/hero_offer_host.h"
#include "rules/mercenaries.h"
#include "rules/mercenary_offer_host.h"
#include "rules/message_table.h"
#include "rules/quest_generation.h"
#include "rules/quest_rewards.h"
#include "rules/ruin_search.h"
#include "rules/sage_gifts.h"
#include "rules/site_rebuild.h"
#include "rules/turn_sides.h"
#include "world/game_messages.h"
#include "world/game_state.h"
#include "world/hero_offer_record.h"
#include "world/selection.h"
#include "world/turn_sequencer.h"

namespace {

constexpr int16_t kNever = -1; // no turn: nothing granted or offered

// Entries are valid by turn stamp: an offer counts only while its stamp equals the running turn.
// Nothing needs clearing when the turn changes, and the offer records may hold old data behind a
// stale stamp.
struct Ledger {
    int16_t nProductionTurn[kPlayingSides];
    int16_t nMercenaryTurn[kPlayingSides];
    MercenaryOfferRec Mercenaries[kPlayingSides];
    int16_t nHeroTurn[kPlayingSides];
    HeroOfferRec Hero[kPlayingSides];
    int16_t nHeroGrantTurn[kPlayingSides]; // a hero joined in this turn
};

Ledger freshLedger() {
    Ledger l{};
    // Zeroed stamps would read as granted or offered in turn 0, hence kNever in each of them.
    for (int s = 0; s < kPlayingSides; ++s)
        l.nProductionTurn[s] = l.nMercenaryTurn[s] = l.nHeroTurn[s] = l.nHeroGrantTurn[s] = kNever;
    return l;
}

Ledger gLedger = freshLedger();

int16_t thisTurn() {
    return gTurnSequencer.nTurn;
}

bool playingSide(unsigned side) {
    return side < unsigned(kPlayingSides);
}

// The stamp is set on acceptance, so a second request in the same turn is refused, and
// productionGrantedThisTurn reads the same stamp.
const char* sideProduction(const MsgIn& in) {
    const uint16_t side = in.as<SideMsg>().nSide;
    if (!playingSide(side)) return "names no playing side";
    if (gLedger.nProductionTurn[side] == thisTurn()) return "asks for the side's production twice in a turn";
    gLedger.nProductionTurn[side] = thisTurn();
    return nullptr;
}

// Armies asked for: only the band the host offered the city's owner this turn, once.
const char* prodArmy(const MsgIn& in) {
    const ProdArmyMsg p = in.as<ProdArmyMsg>();
    if (p.nCity >= kMaxCities) return "names no city";
    const uint8_t side = g.City[p.nCity].nOwner;
    // The offer is looked up by the city's present owner, so it no longer serves once the city has
    // passed to another side.
    if (!playingSide(side) || gLedger.nMercenaryTurn[side] != thisTurn())
        return "asks for armies nobody offered";
    const MercenaryOfferRec& o = gLedger.Mercenaries[side];
    if (o.nCity != p.nCity || o.nType != p.nType || o.nCount != p.nCount || (p.nUpkeep & 0xFF) != 0)
        return "asks for other armies than were offered";
    if (g.Side[side].nGold < o.nPrice) return "cannot pay for the armies offered";
    // Spends the offer. This comes after all the checks, so a refused request leaves it open for
    // another try in this turn.
    gLedger.nMercenaryTurn[side] = kNever;
    return nullptr;
}

// The hero the host offered (at its own sides' turn start, or drawn for a guest's), named and
// gendered as the player chose; nothing else of the block is the player's. Once, in that turn.
const char* heroJoins(MsgIn& in) {
    const HeroOfferRec asked = in.as<HeroOfferRec>();
    if (!playingSide(asked.nSide)) return "asks for a hero of no playing side";
    // A granted hero has his offer stamp reset to kNever, so the separate grant stamp tells a
    // repeated request from one that never had an offer.
    if (gLedger.nHeroTurn[asked.nSide] != thisTurn())
        return gLedger.nHeroGrantTurn[asked.nSide] == thisTurn() ? "asks for a second hero in a turn"
                                                                 : "asks for a hero nobody offered";
    HeroOfferRec hero = gLedger.Hero[asked.nSide];
    // The fields that may differ are overwritten with the host's values in a scratch copy, and
    // then the whole record is compared. A changed price, city or ally count thus fails without a
    // test of its own, and so would any field added to the record later.
    HeroOfferRec same = asked;
    std::memcpy(same.szName, hero.szName, sizeof same.szName);
    same.nGender = hero.nGender;
    same.byReserved211 = hero.byReserved211;
    if (std::memcmp(&same, &hero, sizeof hero) != 0) return "asks for another hero than was offered";
    // The host's record goes back into the payload with the player's name and gender put in, the
    // name cut to fit its terminator and the gender reduced to 0 or 1. This is why heroJoins takes
    // a message it can change.
    std::memcpy(hero.szName, asked.szName, sizeof hero.szName);
    hero.szName[sizeof hero.szName - 1] = '\0';
    hero.nGender = asked.nGender & 1;
    gLedger.nHeroTurn[asked.nSide] = kNever;
    gLedger.nHeroGrantTurn[asked.nSide] = thisTurn();
    std::memcpy(in.abPayload, &hero, sizeof hero);
    return nullptr;
}

// A reward only for a done quest of the hero's side, once, and one its table could have drawn.
const char* questReward(const MsgIn& in) {
    const QuestRewardMsg p = in.as<QuestRewardMsg>();
    QuestRewardRec reward{};
    std::memcpy(&reward, p.abReward, sizeof reward);
    if (p.nArmy == 0 || p.nArmy >= kMaxArmies) return "names no army";
    const int16_t side = static_cast<int16_t>(armySide(g.Army[p.nArmy]));
    // This check comes before g.Quest is indexed by side below.
    if (!questRewardClaimable(side, p.nArmy)) return "claims a reward for no done quest";
    if (!rewardFits(p.nArmy, reward)) return "claims a reward the quest does not give";
    // A person draws from the person's tables whoever made the quest; the computer from its own.
    const uint16_t category = g.Quest[side].nCategory;
    // Quest categories from kPersonQuestCategories up are folded back for a person:
    // kPersonQuestCategories + 2 becomes 2, while lower ones stay as they are. A computer side's
    // category is compared unchanged.
    const uint16_t table = isPersonSide(side) && category >= kPersonQuestCategories
                               ? uint16_t(category - kPersonQuestCategories)
                               : category;
    if (reward.nCategory != table) return "claims a reward of another category";
    return nullptr;
}

} // namespace

const char* acceptHostRequest(MsgIn& in) {
    switch (in.nId) {
    case MSG_SIDE_PRODUCTION_REQUEST:
        return sideProduction(in);
    case MSG_PROD_ARMY_REQUEST:
        return prodArmy(in);
    case MSG_HERO_OFFER_REQUEST:
        return acceptHeroOfferRequest(in);
    case MSG_MERCENARY_OFFER_REQUEST:
        return acceptMercenaryOfferRequest(in);
    case MSG_HERO_JOINS_REQUEST:
        return heroJoins(in);
    case MSG_QUEST_REWARD_REQUEST:
        return questReward(in);
    case MSG_RUIN_SEARCH_REQUEST:
        return acceptRuinSearchRequest(in);
    case MSG_CAST_SPELL_REQUEST:
        return acceptCastSpellRequest(in);
    case MSG_TAKE_ITEM_REQUEST:
    case MSG_DROP_ITEM_REQUEST:
        return acceptItemRequest(in);
    case MSG_UPGRADE_CITY_REQUEST:
        return acceptUpgradeCityRequest(in);
    case MSG_REBUILD_SITE_REQUEST:
        return acceptRebuildSiteRequest(in);
    // Ids without a case are accepted here as they are.
    default:
        return nullptr;
    }
}

bool productionGrantedThisTurn(int16_t side) {
    // A negative side turns into a huge unsigned number and fails the range test before it can
    // index the ledger.
    return playingSide(static_cast<unsigned>(side)) && gLedger.nProductionTurn[side] == thisTurn();
}

void noteMercenaryOffer(const MercenaryOfferRec& offer) {
    if (!playingSide(offer.nSide)) return;
    gLedger.Mercenaries[offer.nSide] = offer;
    gLedger.nMercenaryTurn[offer.nSide] = thisTurn();
}

// A later offer to the same side replaces the earlier one. msgHeroOffer calls this wherever the
// host's answer is handled, so those machines hold the offer too.
void noteHeroOffer(const HeroOfferRec& offer) {
    if (!playingSide(offer.nSide)) return;
    gLedger.Hero[offer.nSide] = offer;
    gLedger.nHeroTurn[offer.nSide] = thisTurn();
}

// Turn numbers can repeat in another game, so a stamp left from the last one could pass for a
// grant or offer of the running turn.
void forgetHostRequests() {
    gLedger = freshLedger();
    forgetQuestClaims();
    forgetRuinSearchClaims();
    forgetHeroOfferRequests();
    forgetMercenaryOfferRequests();
    forgetSageVisits();
    forgetEarnedMessages();
}
