/*
 * Checks a posted quest event against the game state and passes it to checkQuestProgress, or logs
 * and refuses it.
 */
#include "rules/hero_quest_event.h"

#include "engine/debug_log.h"
#include "rules/message_post.h"
#include "rules/quest_progress.h"
#include "world/game_state.h"

bool msgHeroQuestEvent(int16_t event, int16_t army, int16_t x, int16_t y, int16_t value) {
    const bool walk = event == QUEST_EVENT_MOVED;
    const bool city = event == QUEST_EVENT_CITY_OCCUPIED || event == QUEST_EVENT_CITY_RAZED;
    const bool used = army >= 1 && army < kMaxArmies && armyInUse(g.Army[army]);
    // The army record is read only once its index has proved valid; otherwise kSides stands in for
    // the side.
    const unsigned side = used ? armySide(g.Army[army]) : unsigned(kSides);
    if (!used || side >= unsigned(kPlayingSides) ||
        !(walk || (city && g.Side[side].nController != kControllerPerson))) {
        xDebugLog(0, "quest event %d of army %d refused\n", event, army);
        return false;
    }
    // A walk ignores the posted place and value and takes the army's own position.
    if (walk) {
        x = g.Army[army].nX;
        y = g.Army[army].nY;
        value = 0;
    }
    checkQuestProgress(event, army, x, y, value);
    return true;
}

void postHeroQuestEvent(int16_t event, int16_t army, int16_t x, int16_t y, int16_t value) {
    postRecord(MSG_HERO_QUEST_EVENT, HeroQuestEventMsg{event, army, x, y, value});
}
