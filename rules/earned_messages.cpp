#include "rules/earned_messages.h"

#include <algorithm>
#include <cstring>

#include "dialogs/gold_gifts.h"
#include "engine/debug_log.h"
#include "rules/map_reveal.h"
#include "rules/message_table.h"
#include "rules/sage_gifts.h"
#include "world/economy.h"
#include "world/game_messages.h"
#include "world/game_state.h"
#include "world/map_records.h"
#include "world/state_queries.h"

namespace {

constexpr uint8_t kNoProposal = 0xFF;

struct TurnStartNote {
    bool bGold;
    bool bMana;
    bool bItem;
    uint8_t nWorse[kSides]; // the worse state proposed towards each side when the turn began
};

TurnStartNote gTurnStart[kPlayingSides];
bool gScriptedGold = false;

TurnStartNote noNote() {
    TurnStartNote n{};
    std::fill(std::begin(n.nWorse), std::end(n.nWorse), kNoProposal);
    return n;
}

bool playingSide(unsigned side) {
    return side < unsigned(kPlayingSides);
}

template <typename T>
void rewrite(MsgIn& in, const T& payload) {
    std::memcpy(in.abPayload, &payload, sizeof payload);
}

// What a turn start gives, once, never more than the side earns as the game stands; a payment
// (below 0) is the side's own loss and always taken.
const char* dueAmount(MsgIn& in, bool& due, int earned, int16_t& amount, const char* what) {
    if (due) {
        due = false;
        if (amount > earned) {
            xDebugLog(0, "%s for side %u cut from %d to the %d it earned\n", what, in.as<SideMsg>().nSide,
                      amount, earned);
            amount = static_cast<int16_t>(std::clamp(earned, -32768, 32767));
        }
        return nullptr;
    }
    return amount < 0 ? nullptr : "gives what the side did not earn";
}

const char* gold(MsgIn& in) {
    AddGoldMsg p = in.as<AddGoldMsg>();
    const auto side = static_cast<int16_t>(p.nSide);
    if (!playingSide(p.nSide)) return p.nAmount < 0 ? nullptr : "gives gold to no playing side";
    // A Sage's gem is taken when his visit is pending, and ends it.
    if (!gTurnStart[side].bGold && takeSageGem(side, p.nAmount)) return nullptr;
    // A gift held for the side is paid once, before its escrow is cleared.
    if (!gTurnStart[side].bGold && takeGiftPayment(side, p.nAmount)) return nullptr;
    const char* fault = dueAmount(in, gTurnStart[side].bGold,
                                  gTurnStart[side].bGold ? sideGoldBalance(side) : 0, p.nAmount, "gold");
    rewrite(in, p);
    return gScriptedGold && !sageVisitPending(side) ? nullptr : fault;
}

// Mana is the turn's balance only; nothing a side posts raises its maximum.
const char* mana(MsgIn& in) {
    AddManaMsg p = in.as<AddManaMsg>();
    const auto side = static_cast<int16_t>(p.nSide);
    if (p.bPermanent) return "raises a mana maximum";
    if (!playingSide(p.nSide)) return p.nAmount < 0 ? nullptr : "gives mana to no playing side";
    const char* fault = dueAmount(in, gTurnStart[side].bMana,
                                  gTurnStart[side].bMana ? sideManaBalance(side) : 0, p.nAmount, "mana");
    rewrite(in, p);
    return fault;
}

bool stackOfSideOnSite(int16_t side, int16_t site) {
    for (int i = 1; i < std::min<int>(g.nArmy, kMaxArmies); ++i) {
        const ArmyRec& a = g.Army[i];
        if (armyInUse(a) && armySide(a) == unsigned(side) && a.nX >= 0 && siteAt(a.nX, a.nY) == site)
            return true;
    }
    return false;
}

const char* razeSite(const MsgIn& in) {
    const PlaceSideMsg p = in.as<PlaceSideMsg>();
    if (optRazing(g.Options) == 0) return "razes a site where razing is off";
    if (p.nIndex >= unsigned(std::min<int>(g.nSite, kMaxSites)) || !playingSide(p.nSide))
        return "names no site";
    if (g.Site[p.nIndex].bRazed) return "razes a site already razed";
    if (!stackOfSideOnSite(static_cast<int16_t>(p.nSide), static_cast<int16_t>(p.nIndex)))
        return "razes a site no stack of the side stands on";
    return nullptr;
}

// The whole map once the side has seen every city, or a region's rectangle during a Sage's visit.
const char* revealRect(const MsgIn& in) {
    const RevealRectMsg p = in.as<RevealRectMsg>();
    const auto side = static_cast<int16_t>(p.nSide);
    if (sageRegionFits(side, p.nWidth, p.nHeight)) return nullptr;
    const bool whole = p.nX <= 0 && p.nY <= 0 && p.nX + p.nWidth >= gMapHeader.nWidth &&
                       p.nY + p.nHeight >= gMapHeader.nHeight;
    if (whole && hasSeenAllCities(side)) return nullptr;
    return "uncovers map the side did not earn";
}

const char* ruinKnown(const MsgIn& in) {
    const RuinKnownMsg p = in.as<RuinKnownMsg>();
    if (p.nMode == 1 && sageKnowsRuin(static_cast<int16_t>(p.nSide), p.nRuin)) return nullptr;
    return "tells of a ruin no Sage told of";
}

// One row of a pair's new state. A row that changes nothing always passes (a declaration of war
// has set both rows before its own follow). The unannounced row follows its pair's first row; a
// worse first row is the side's proposal standing when its turn began, once; a better one has
// been checked against both sides' proposals with the sender.
const char* diplomacyRow(const MsgIn& in) {
    const DiplomacyStateMsg p = in.as<DiplomacyStateMsg>();
    if (!playingSide(p.nSide) || !playingSide(p.nOther) || p.nState > DIPLO_WAR)
        return nullptr; // sender rule
    const uint8_t now = g.Diplomacy[p.nSide].nState[p.nOther];
    if (p.nState == now) return nullptr;
    if (!p.bAnnounce)
        return g.Diplomacy[p.nOther].nState[p.nSide] == p.nState ? nullptr
                                                                 : "is a pair's second row without its first";
    if (p.nState < now) return nullptr;
    uint8_t& worse = gTurnStart[p.nSide].nWorse[p.nOther];
    if (worse != p.nState) return "makes a worse state than the side proposed before its turn";
    worse = kNoProposal;
    return nullptr;
}

} // namespace

const char* acceptEarnedMessage(MsgIn& in) {
    switch (in.nId) {
    case MSG_ADD_GOLD:
        return gold(in);
    case MSG_ADD_MANA:
        return mana(in);
    case MSG_RAZE_SITE:
        return razeSite(in);
    case MSG_REVEAL_RECT:
        return revealRect(in);
    case MSG_RUIN_KNOWN:
        return ruinKnown(in);
    case MSG_DIPLOMACY_STATE:
        return diplomacyRow(in);
    default:
        return nullptr;
    }
}

void noteTurnStart(int16_t side) {
    if (!playingSide(static_cast<unsigned>(side))) return;
    TurnStartNote& n = gTurnStart[side];
    n = noNote();
    n.bGold = n.bMana = n.bItem = true;
    const DiplomacyRec& d = g.Diplomacy[side];
    for (int t = 0; t < kSides; ++t)
        if (d.nProposal[t] > d.nState[t]) n.nWorse[t] = d.nProposal[t];
}

bool takeItemOffer(int16_t side) {
    if (!playingSide(static_cast<unsigned>(side)) || !gTurnStart[side].bItem) return false;
    gTurnStart[side].bItem = false;
    return true;
}

ScriptedGoldScope::ScriptedGoldScope() {
    gScriptedGold = true;
}

ScriptedGoldScope::~ScriptedGoldScope() {
    gScriptedGold = false;
}

void forgetEarnedMessages() {
    std::fill(std::begin(gTurnStart), std::end(gTurnStart), noNote());
    forgetGiftPayments();
}
