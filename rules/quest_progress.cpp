/*
 * Settles when a side's quest is done or failed, has that result reported once, and ends the
 * quest. checkSideQuest is the centre: it hands an event to checkEvent, or the turn-start look to
 * checkStanding, and stores the answer in g.nQuestStatus. reportQuestResultOf turns a stored
 * status into a window, a posted message or both: for a computer side right away or after the
 * message being applied, for a person when asked. msgClearQuestStatus, the handler of the clearing
 * message, then ends the quest and lets the next result be reported. The turn-start question and
 * the idle reminder work through the same status array.
 */
#include "rules/quest_progress.h"

#include <algorithm>

#include "dialogs/common_dialogs.h"
#include "dialogs/quest_reward_window.h"
#include "engine/text_table.h"
#include "rules/dispatcher.h"
#include "rules/message_senders.h"
#include "rules/quest_generation.h"
#include "rules/quest_rewards.h"
#include "rules/start_of_turn.h"
#include "rules/turn_sides.h"
#include "world/game_state.h"
#include "world/state_queries.h"

namespace {

// Limits a stored record count to the table's size, so an index below the answer lies inside the
// array. A negative count gives 0 and refuses every index.
int upTo(int16_t n, int table) {
    return std::clamp<int>(n, 0, table);
}

bool armyOfSide(int16_t army, int16_t side) {
    return army > 0 && army < kMaxArmies && armyInUse(g.Army[army]) && int(armySide(g.Army[army])) == side;
}

bool heroArmyOfSide(int16_t army, int16_t side) {
    return armyOfSide(army, side) && armySlot(g.Army[army]) == kHeroSlot;
}

// A city covers two by two cells from nX, nY. For a city at 10, 20 a margin of 0 accepts x 10 to
// 11 and y 20 to 21; a margin of 1 adds the ring around it, x 9 to 12 and y 19 to 22.
bool onCity(uint16_t city, int16_t x, int16_t y, int16_t margin) {
    if (city >= upTo(g.nCity, kMaxCities)) return false;
    const CityRec& c = g.City[city];
    return x >= c.nX - margin && x <= c.nX + 1 + margin && y >= c.nY - margin && y <= c.nY + 1 + margin;
}

bool cityOwnedBy(uint16_t city, int16_t side) {
    return city < upTo(g.nCity, kMaxCities) && g.City[city].nOwner == side;
}

// The start-of-turn check: what the game as it stands says of the quest.
QuestStatus checkStanding(const QuestRec& q, int16_t side) {
    // nArmy is used as an index without a test here, so callers first confirm the hero with
    // heroArmyOfSide.
    const ArmyRec& hero = g.Army[q.nArmy];
    switch (q.nKind) {
    case QUEST_EXPLORE_RUIN:
        if (q.nTarget >= upTo(g.nRuin, kMaxRuins) || g.Ruin[q.nTarget].bExplored) return QUEST_STATUS_FAILED;
        break;
    case QUEST_OCCUPY_CITY:
    case QUEST_RAZE_CITY:
        if (cityOwnedBy(q.nTarget, side)) return QUEST_STATUS_FAILED;
        break;
    case QUEST_RAZE_SITE:
        if (q.nTarget >= upTo(g.nSite, kMaxSites) || g.Site[q.nTarget].bRazed) return QUEST_STATUS_FAILED;
        break;
    case QUEST_FIND_ITEM:
        if (q.nTarget >= upTo(g.nItem, kMaxItems) || itemState(g.Item[q.nTarget]) == ITEM_UNPLACED)
            return QUEST_STATUS_FAILED;
        break;
    case QUEST_KILL_ARMIES:
    case QUEST_KILL_TYPE:
        if (q.nTargetSide >= kSides || !g.Side[q.nTargetSide].bAlive) return QUEST_STATUS_FAILED;
        break;
    case QUEST_KILL_HERO:
        // nTarget is an army number for this kind. The quest fails once that number is unused,
        // belongs to another side or no longer holds a hero.
        if (!heroArmyOfSide(int16_t(q.nTarget), int16_t(q.nTargetSide))) return QUEST_STATUS_FAILED;
        break;
    case QUEST_VISIT_CITY:
        // The one case here that can answer done; msgClearQuestStatus depends on it when it looks
        // at the quest again.
        if (onCity(q.nTarget, hero.nX, hero.nY, 0)) return QUEST_STATUS_DONE;
        break;
    default:
        break;
    }
    return QUEST_STATUS_NONE;
}

// What one event does to the quest; counters go up here.
QuestStatus checkEvent(QuestRec& q, int16_t event, int16_t x, int16_t y, int16_t value) {
    // Adds up in int and stops at 65535, so the 16-bit counter cannot wrap round to a small
    // number. q is the side's stored record, so the count lasts from event to event.
    const auto reached = [&q](int progress) {
        q.nProgress = uint16_t(std::min(progress, 65535));
        return q.nProgress >= q.nGoal ? QUEST_STATUS_DONE : QUEST_STATUS_NONE;
    };
    const bool isTarget = value >= 0 && uint16_t(value) == q.nTarget;
    // Event and kind are packed into one number: moved (5) with visit city (1) gives 5 * 16 + 1 =
    // 81. Pairs stay distinct while kinds are below 16, and a pair without a case leaves the quest
    // alone.
    switch (event * 16 + q.nKind) {
    case QUEST_EVENT_ITEM_TAKEN * 16 + QUEST_FIND_ITEM: {
        if (!isTarget || q.nTarget >= upTo(g.nItem, kMaxItems)) break;
        const ItemRec& item = g.Item[q.nTarget];
        // The item must already be recorded as carried when the event arrives. nHolder is a hero
        // index, not an army number, hence the conversion.
        if (itemState(item) == ITEM_CARRIED && item.nHolder == int16_t(armyHeroIndex(g.Army[q.nArmy])))
            return QUEST_STATUS_DONE;
        break;
    }
    case QUEST_EVENT_ARMY_KILLED * 16 + QUEST_KILL_TYPE:
    case QUEST_EVENT_ARMY_KILLED * 16 + QUEST_KILL_ARMIES: {
        if (value <= 0 || value >= kMaxArmies) break;
        // Side and slot are read from the dead army's own record, so the event has to come before
        // that record is wiped or reused.
        const ArmyRec& killed = g.Army[value];
        if (armySide(killed) != q.nTargetSide) break;
        if (q.nKind == QUEST_KILL_TYPE && armySlot(killed) != q.nTarget) break;
        return reached(q.nProgress + 1);
    }
    case QUEST_EVENT_ARMY_KILLED * 16 + QUEST_KILL_HERO:
    case QUEST_EVENT_CITY_OCCUPIED * 16 + QUEST_OCCUPY_CITY:
    case QUEST_EVENT_CITY_RAZED * 16 + QUEST_RAZE_CITY:
    case QUEST_EVENT_SITE_RAZED * 16 + QUEST_RAZE_SITE:
    case QUEST_EVENT_RUIN_SEARCHED * 16 + QUEST_EXPLORE_RUIN:
        return isTarget ? QUEST_STATUS_DONE : QUEST_STATUS_NONE;
    case QUEST_EVENT_CITY_OCCUPIED * 16 + QUEST_RAZE_CITY:
    case QUEST_EVENT_CITY_RAZED * 16 + QUEST_OCCUPY_CITY:
        // Occupying a city that was to be razed, or razing one that was to be occupied, spoils the
        // quest.
        return isTarget ? QUEST_STATUS_FAILED : QUEST_STATUS_NONE;
    case QUEST_EVENT_MOVED * 16 + QUEST_VISIT_CITY:
        return onCity(q.nTarget, x, y, 0) ? QUEST_STATUS_DONE : QUEST_STATUS_NONE;
    case QUEST_EVENT_MOVED * 16 + QUEST_SCOUT_CITY:
        return onCity(q.nTarget, x, y, 1) ? QUEST_STATUS_DONE : QUEST_STATUS_NONE;
    case QUEST_EVENT_MOVED * 16 + QUEST_VISIT_SITE:
        return q.nTarget < upTo(g.nSite, kMaxSites) && g.Site[q.nTarget].nX == x && g.Site[q.nTarget].nY == y
                   ? QUEST_STATUS_DONE
                   : QUEST_STATUS_NONE;
    case QUEST_EVENT_GOLD_TAKEN * 16 + QUEST_GATHER_GOLD:
        // A negative amount counts as 0. With 300 gathered towards 500, an event of 200 finishes
        // the quest, while one of -50 leaves it at 300.
        return reached(q.nProgress + std::max<int16_t>(value, 0));
    default:
        break;
    }
    return QUEST_STATUS_NONE;
}

// Sides whose result this machine has reported and whose clearing message is on its way.
bool gReported[kPlayingSides] = {};
// Computer sides whose result was found inside a message, to be reported after it.
bool gDue[kPlayingSides] = {};

// The side the quest is aimed at, for the keep question; -1 none.
int16_t questTargetSide(const QuestRec& q) {
    switch (q.nKind) {
    case QUEST_OCCUPY_CITY:
    case QUEST_RAZE_CITY:
        return q.nTarget < upTo(g.nCity, kMaxCities) ? int16_t(g.City[q.nTarget].nOwner) : int16_t(-1);
    case QUEST_FIND_ITEM: {
        if (q.nTarget >= upTo(g.nItem, kMaxItems) || itemState(g.Item[q.nTarget]) != ITEM_CARRIED) return -1;
        const int16_t holder = armyOfHero(g.Item[q.nTarget].nHolder);
        return holder > 0 ? int16_t(armySide(g.Army[holder])) : int16_t(-1);
    }
    case QUEST_KILL_HERO:
        return int16_t(q.nTargetSide);
    default:
        return -1;
    }
}

const char* text(uint16_t group, uint16_t variant) {
    return gTextTable.xGetString(group, variant);
}

} // namespace

namespace {

// One side's quest after the event; a computer side's result is reported at once.
void checkSideQuest(int16_t side, int16_t event, int16_t army, int16_t x, int16_t y, int16_t value) {
    QuestRec& q = g.Quest[side];
    if (!q.bActive) return;
    // Tested before the event's army, so a lost hero fails the quest whichever army of the side
    // the event names.
    if (!heroArmyOfSide(int16_t(q.nArmy), side)) {
        g.nQuestStatus[side] = QUEST_STATUS_FAILED;
    } else {
        if (event != QUEST_EVENT_CHECK && army != int16_t(q.nArmy)) return;
        const QuestStatus status =
            event == QUEST_EVENT_CHECK ? checkStanding(q, side) : checkEvent(q, event, x, y, value);
        // NONE means nothing new happened; storing it would wipe a result that still waits to be
        // reported.
        if (status != QUEST_STATUS_NONE) g.nQuestStatus[side] = status;
    }
    if (isPersonSide(side)) return;
    if (applyingMessage())
        gDue[side] = true;
    else
        reportQuestResultOf(side);
}

} // namespace

void checkQuestProgress(int16_t event, int16_t army, int16_t x, int16_t y, int16_t value) {
    // Sides play their turns at once in a network game, and the current side is each machine's
    // own: an event names the side through its army, and a check inside a handler covers every side.
    if (event == QUEST_EVENT_CHECK && army < 0) {
        for (int16_t side = 0; side < kPlayingSides; ++side) checkSideQuest(side, event, 0, 0, 0, 0);
        return;
    }
    const int16_t side = event > 0 ? (army > 0 && army < kMaxArmies && armyInUse(g.Army[army])
                                          ? int16_t(armySide(g.Army[army]))
                                          : int16_t(-1))
                                   : g.nCurSide;
    if (side < 0 || side >= kPlayingSides) return;
    checkSideQuest(side, event, army, x, y, value);
}

void checkTurnStartQuest(int16_t side) {
    if (side >= 0 && side < kPlayingSides) checkSideQuest(side, QUEST_EVENT_CHECK, 0, 0, 0, 0);
}

void reportDueQuestResults() {
    for (int16_t side = 0; side < kPlayingSides; ++side) {
        if (!gDue[side]) continue;
        gDue[side] = false;
        if (!isPersonSide(side)) reportQuestResultOf(side);
    }
}

bool reportQuestResult() {
    return reportQuestResultOf(g.nCurSide);
}

bool reportQuestResultOf(int16_t side) {
    if (side < 0 || side >= kPlayingSides) return false;
    const uint8_t status = g.nQuestStatus[side];
    if (status == QUEST_STATUS_NONE || gReported[side]) return false;
    const bool person = isPersonSide(side);
    // A person's result is his machine's to report; a computer side's is the host's.
    if (person ? !isOwnSide(side) : gNet.nLocalPlayer != 0) return false;
    // Marked before anything is posted. The clearing handler removes the mark, so setting it after
    // the post could leave it standing once the quest is over and silence the side's next result.
    gReported[side] = true;
    switch (status) {
    case QUEST_STATUS_IDLE:
        if (person) messageBoxOpen(text(50, 0), text(50, 1));
        return true;
    case QUEST_STATUS_DONE:
        // The clearing message goes first: it is what lets the host grant the reward asked next.
        postClearQuest(side, 1);
        if (person)
            questRewardOpen(side);
        else
            aiQuestReward(side);
        return true;
    default:
        if (person) messageBoxOpen(text(49, 0), nullptr);
        postClearQuest(side, 0);
        return true;
    }
}

bool askKeepQuest(int16_t side) {
    if (side < 0 || side >= kPlayingSides) return false;
    const QuestRec& q = g.Quest[side];
    if (g.nQuestStatus[side] != QUEST_STATUS_NONE || !q.bActive || q.bKeep) return false;
    const int16_t target = questTargetSide(q);
    if (target < 0 || target >= kSides) return false;
    const uint8_t state = g.Diplomacy[side].nState[target];
    if (state != DIPLO_PEACE && state != DIPLO_ALLIED) return false;
    // A computer side is not asked: its quest against a side at peace or allied with it is
    // dropped, and only the host posts that.
    if (!isPersonSide(side)) {
        if (gNet.nLocalPlayer == 0) postClearQuest(side, 0);
        return false;
    }
    if (!isOwnSide(side)) return false;
    confirmBoxOpen(text(67, 0), text(67, 1), text(67, 2), text(67, state == DIPLO_PEACE ? 3 : 4), text(67, 5),
                   onKeepQuestAnswer, 1, 0);
    return true;
}

void onKeepQuestAnswer(int16_t answer) {
    // The question is asked at the side's own turn start, on its own machine.
    const int16_t side = g.nCurSide;
    if (side >= 0 && side < kPlayingSides) {
        if (answer)
            postClearQuest(side, 0);
        else
            postKeepQuest(side);
    }
    // Reached after either answer, and even for a side out of range, so the start of turn is not
    // left hanging at the question.
    startTurn(kStageKeepQuest);
}

bool tickQuestIdle(int16_t side) {
    if (side < 0 || side >= kPlayingSides) return false;
    // Last turn's reminder has been shown where it was due.
    if (g.nQuestStatus[side] == QUEST_STATUS_IDLE) {
        g.nQuestStatus[side] = QUEST_STATUS_NONE;
        gReported[side] = false;
    }
    // The old reminder is removed above this test, so it goes away even when bit 64 of the rules
    // is off. With the bit off the counter keeps its value.
    if (!(g.Options.byRules & 64) || g.bGameEnded || g.bVictory) return false;
    if (g.Quest[side].bActive) {
        g.nQuestIdle[side] = 0;
        return false;
    }
    bool hasHero = false;
    for (int i = 1; i < upTo(g.nArmy, kMaxArmies) && !hasHero; ++i)
        hasHero = heroArmyOfSide(int16_t(i), side);
    if (!hasHero) {
        g.nQuestIdle[side] = 0;
        return false;
    }
    // Nine turn starts only count. The tenth raises the counter from 9 to 10, sets the reminder
    // and restarts at 0, so another needs ten more; a quest or the lack of a hero also restarts
    // it.
    if (++g.nQuestIdle[side] < 10) return false;
    g.nQuestStatus[side] = QUEST_STATUS_IDLE;
    g.nQuestIdle[side] = 0;
    return true;
}

void msgKeepQuest(int16_t side) {
    if (side >= 0 && side < kPlayingSides && g.Quest[side].bActive) g.Quest[side].bKeep = 1;
}

void msgClearQuestStatus(int16_t side, uint16_t done) {
    if (side < 0 || side >= kPlayingSides) return;
    // A quest done at its side's turn start was found done on that side's machine only; every
    // machine sees it done again from the game as it stands.
    const QuestRec& q = g.Quest[side];
    const bool finished =
        g.nQuestStatus[side] == QUEST_STATUS_DONE ||
        (heroArmyOfSide(int16_t(q.nArmy), side) && checkStanding(q, side) == QUEST_STATUS_DONE);
    // Runs before bActive is cleared, because q refers to the same record. The sender's done is
    // not enough by itself: the quest must be active and found done on this machine too.
    noteQuestCleared(side, done == 1 && q.bActive && finished);
    // Only the flag is dropped. nArmy and nCategory stay in the record, where aiQuestReward reads
    // them after the clearing message was posted.
    g.Quest[side].bActive = 0;
    // The reminder belongs to no quest, so it outlives this message until the side's next
    // tickQuestIdle.
    if (g.nQuestStatus[side] != QUEST_STATUS_IDLE) g.nQuestStatus[side] = QUEST_STATUS_NONE;
    gReported[side] = false;
}
