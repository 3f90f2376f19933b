#include "rules/start_of_turn.h"

#include <algorithm>

#include "ai/ai_hero_spells.h"
#include "dialogs/gold_gifts.h"
#include "dialogs/hero_level_up.h"
#include "dialogs/production_screen.h"
#include "dialogs/scenario_info.h"
#include "dialogs/text_viewers.h"
#include "dialogs/video_milestones.h"
#include "engine/dialog_stack.h"
#include "engine/state_guard.h"
#include "mapscreen/map_messages.h"
#include "mapscreen/map_view.h"
#include "mapscreen/move_undo.h"
#include "mapscreen/status_bar.h"
#include "mapscreen/strategic_map.h"
#include "mapscreen/turn_loop.h"
#include "mapscreen/turn_timer.h"
#include "net/game_over.h"
#include "net/turn_sync.h"
#include "rules/capital_keeping.h"
#include "rules/desertion.h"
#include "rules/diplomacy.h"
#include "rules/hero_levels.h"
#include "rules/hero_offer.h"
#include "rules/hero_offer_host.h"
#include "rules/host_requests.h"
#include "rules/item_offers.h"
#include "rules/map_reveal.h"
#include "rules/mercenaries.h"
#include "rules/mercenary_offer_host.h"
#include "rules/message_senders.h"
#include "rules/path_finding.h"
#include "rules/quest_progress.h"
#include "rules/side_production.h"
#include "rules/surrender.h"
#include "rules/time_limit_offer.h"
#include "rules/turn_moves.h"
#include "rules/turn_sides.h"
#include "world/economy.h"
#include "world/hero_offer_record.h"
#include "world/hero_summary.h"
#include "world/music.h"
#include "world/selection.h"
#include "world/turn_sequencer.h"

namespace {

bool gMusicStarted = false;

struct TurnContext {
    int16_t side;
    bool person;
    bool leftToHost; // a computer side on a machine that is not the host
    // On the host, a computer side whose turn began this round on the machine of its player, who
    // has left since: the computer plays the turn on and does not begin it again.
    bool begun;
};

// This machine posts the side's turn start (the rest every machine does alike).
bool postsTurnStart(const TurnContext& t) {
    return !t.leftToHost && !t.begun;
}

void showTip(uint8_t& bits, uint8_t bit, const char* title, const char* file) {
    if (bits & bit) return;
    tipWindowOpen(title, file, 1, nullptr);
    bits = static_cast<uint8_t>(bits | bit);
}

// Nothing of this machine's own plays now: it watches through a beaten side and hands on at once.
void nothingToPlay() {
    int16_t watch = -1;
    for (int16_t s = 0; s < kPlayingSides && watch < 0; ++s)
        if (isBeatenOwnSide(s)) watch = s;
    g.nCurSide = watch;
    g.nViewSide = watch;
    resetPathCaches();
    gStatusBar.update(1);
    gStatusBar.draw();
    endTurn(0);
}

// What every machine changes alike at a turn's start, wherever the side is played (see
// startWatchedTurn); the rest of the turn's start is posted.
template <typename Fn>
void onEveryMachine(Fn fn) {
    const xcSharedStateWriter alike("the turn's start on every machine");
    fn();
}

void startOfTurnWork(const TurnContext& t) {
    const int16_t s = t.side;
    if (g.bTutorial && t.person) showTip(g.byTipShown[0], 0x01, "Turn 1", "T_TURN1.TXT");
    gMusicStarted = false;
    const int persons = countLivePersonSides();
    g.nCurSide = s;
    if (t.person || persons == 0 || optHotSeatView(g.Options)) g.nViewSide = s;
    if (t.person) gTurnSequencer.bHumanTurnSeen = 1;
    // The capital is posted once, by the machine that plays the side's turn.
    if (postsTurnStart(t)) checkCapital(s);
    if (gTurnSequencer.nTurn == 1) fillHeroSummary(s);
    if (postsTurnStart(t)) runSideProduction(s);
    if (t.person || gNet.nLocalPlayer == 0) postClearSingleGroups(s);
    if (postsTurnStart(t)) refreshSideMoves(s);
    // Every machine clears the stacks' marks, at a computer side's turn start too: they live in
    // the army records, which every machine must keep alike.
    onEveryMachine(resetStackSelections);
    // Every machine counts the heroes' idle turns, a computer side's too.
    onEveryMachine([s] { tickQuestIdle(s); });
    clearMapMessages();
    if (t.person) clearChatLines();
    onEveryMachine(updateInvisibility);
    discardMoveUndo();
    computeGoldIncome();
    computeGoldUpkeep();
    if (postsTurnStart(t)) postAddGold(s, static_cast<int16_t>(gSideIncome[s] - gSideUpkeep[s]));
    computeManaIncome();
    onEveryMachine(markArmiesWithSpells);
    g.bManaShort = 0;
    if (postsTurnStart(t)) {
        const int income = gSideManaIncome[s], upkeep = gSideManaUpkeep[s];
        if (g.Side[s].nMana - upkeep + income < 0) {
            postEndSideSpells(s, static_cast<int16_t>(upkeep - g.Side[s].nMana - income));
            g.bManaShort = 1;
        }
        postAddMana(s, static_cast<int16_t>(income - upkeep), 0);
    }
    resetPathCaches();
    beginLevelUpScan(s);
    // A computer side's hero choices are made once, by the machine that plays its turn.
    if (postsTurnStart(t) && !t.person) aiCastHeroSpells(s);
    if (postsTurnStart(t)) diplomacyTurnStart(s);
    gStatusBar.update(1);
    gStatusBar.draw();
    checkVideoMilestones(s);
}

// The optional steps; each answers whether the sequence stops here for a window.
bool introductionStep(const TurnContext& t) {
    // Where no window opens (the headless driver) the turn start goes straight on.
    return gTurnSequencer.nTurn == 1 && t.person && hasIntroText() && showIntroduction(true);
}

bool surrenderStep(const TurnContext& t) {
    if (!g.bSurrenderOffer || g.nSurrenderSide != static_cast<uint16_t>(t.side)) return false;
    surrenderOfferOpen();
    g.bSurrenderOffer = 0;
    g.bSurrenderDone = 1;
    return true;
}

bool gameOverStep(const TurnContext&) {
    if (!g.bVictory) return false;
    gameOverOpen(true);
    return true;
}

bool heroOfferStep(const TurnContext& t) {
    HeroOfferRec offer{};
    const HeroOfferDraw draw = drawHeroOffer(&offer);
    if (draw != HeroOfferDraw::Offered) return draw == HeroOfferDraw::Asked;
    // Only an offer the host made is answered with a hero.
    if (gNet.nLocalPlayer == 0) noteHeroOffer(offer);
    heroOfferOpen(&offer);
    if (!t.person) return false;
    playMusic(3, -1, true);
    gMusicStarted = true;
    return true;
}

bool keepQuestStep(const TurnContext& t) {
    return askKeepQuest(t.side) && t.person;
}

bool mercenaryStep(const TurnContext& t) {
    MercenaryOfferRec offer{};
    const MercenaryOfferDraw draw = drawMercenaryOffer(&offer);
    if (draw != MercenaryOfferDraw::Offered) return draw == MercenaryOfferDraw::Asked;
    mercenaryOfferOpen(offer);
    return t.person;
}

bool levelUpStep(const TurnContext& t) {
    while (findNextLevelUp()) {
        if (t.person)
            playMusic(8, -1, true);
        else
            playMusic(2, -1, false);
        heroNewLevelOpen();
        if (t.person) return true;
    }
    if (t.person && !gMusicStarted)
        playMusic(1, -1, true);
    else if (!t.person)
        playMusic(2, -1, false);
    return false;
}

bool itemOfferStep(const TurnContext& t) {
    ItemOfferRec offer{};
    if (!decideItemOffer(&offer)) return false;
    itemOfferOpen(&offer);
    return t.person;
}

bool mapRevealedStep(const TurnContext& t) {
    if (!hasSeenAllCities(t.side)) return false;
    revealWholeMap(t.side);
    if (!t.person) return false;
    mapRevealedOpen();
    return true;
}

bool goldGiftStep(const TurnContext& t) {
    if (!payPendingGifts(t.side) || !t.person) return false;
    giftNoticeOpen();
    return true;
}

bool desertionStep(const TurnContext& t) {
    if (!checkBankrupt(t.side)) return false;
    desertArmies(t.side);
    if (!t.person) return false;
    desertionOpen();
    return true;
}

bool turnTimerStep(const TurnContext&) {
    return checkTurnTimerOffer();
}

bool productionStep(const TurnContext& t) {
    if (!t.person || gTurnSequencer.nTurn != 1) return false;
    const int16_t capital = g.Side[t.side].nCapital;
    if (capital < 0 || capital >= kMaxCities) return false;
    // Nothing opened: nothing will resume the turn start, so it goes on now.
    return productionOpen(g.City[capital].nX, g.City[capital].nY, 1);
}

struct StagedStep {
    int16_t nBelow; // runs while the stage is below this
    bool (*pfnRun)(const TurnContext&);
};

constexpr StagedStep kSteps[] = {
    {kStageIntroduction, introductionStep},
    {kStageSurrender, surrenderStep},
    {20, gameOverStep},
    {kStageHeroOffer, heroOfferStep},
    {kStageKeepQuest, keepQuestStep},
    {kStageMercenaries, mercenaryStep},
    {kStageLevelUp + 1, levelUpStep},
    {kStageItemOffer, itemOfferStep},
    {kStageMapRevealed, mapRevealedStep},
    {kStageGoldGift + 1, goldGiftStep},
    {kStageDesertion, desertionStep},
    {kStageTurnTimer, turnTimerStep},
    {kStageProduction, productionStep},
};

void personTurnBegins() {
    if (isNetworkGame())
        turnWaitOpen();
    else if (optTurnTimer(g.Options) != 0)
        startTurnTimer();
    gMapView.render();
    gStrategicMap.draw(1, -1, -1);
    gDialogStack.xRefresh();
    gDialogStack.xDrawDirty();
    if (!g.bTutorial) return;
    showTip(g.byTipShown[0], 0x08, "Select Army", "T_SELECT.TXT");
    if (gTurnSequencer.nTurn >= 2) showTip(g.byTipShown[1], 0x08, "Turn 2", "T_TURN2.TXT");
}

} // namespace

void startWatchedTurn() {
    const xcSharedStateWriter alike("the turn's start on every machine");
    int16_t watch = -1;
    for (int16_t s = 0; s < kPlayingSides && watch < 0; ++s)
        if (isBeatenOwnSide(s)) watch = s;
    g.nCurSide = watch;
    g.nViewSide = watch;
    resetStackSelections();
    updateInvisibility();
    discardMoveUndo();
    markArmiesWithSpells();
    resetPathCaches();
}

void startTurn(int16_t stage) {
    const uint16_t current = gTurnSequencer.currentSide();
    if (isNetworkGame() && current == 0xFFFF && gTurnSequencer.isWaiting()) return nothingToPlay();
    if (current >= kPlayingSides) return;
    TurnContext t;
    t.side = static_cast<int16_t>(current);
    t.person = isPersonSide(t.side);
    t.leftToHost = !t.person && gNet.nLocalPlayer != 0;
    // (a step that resumes the turn start after its window comes after this turn's production)
    t.begun = stage <= 0 && !t.person && !t.leftToHost && productionGrantedThisTurn(t.side);

    if (stage <= 0) startOfTurnWork(t);
    if (postsTurnStart(t))
        for (const StagedStep& step : kSteps) {
            const xcGuardedStep guarded("turn start's step", -1, step.nBelow, -1, "below stage");
            if (stage < step.nBelow && step.pfnRun(t)) return;
        }
    if (t.person) personTurnBegins();
}
