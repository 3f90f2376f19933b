/*
 * Turns a battle log into steps for the view to draw. CombatReplay starts stopped; once bRunning
 * is set, tick counts timer ticks and calls playNext, which takes one event, updates the front
 * fighters and their shown hits, and fills a CombatStep. The other functions hold no state: they
 * work out animation frames, pauses, bonus texts and the cells of a panel.
 */
#include "rules/combat_replay.h"

#include <algorithm>
#include <cstdio>

namespace {

// Sounds of the events 0-11 (-1 none).
constexpr int16_t kEventSound[12] = {1, 2, -1, -1, 3, 4, -1, -1, 17, 15, 18, 16};

std::string format(const char* fmt, int value) {
    char text[16];
    std::snprintf(text, sizeof text, fmt, value);
    return text;
}

std::string bonusText(int value) {
    return value >= 1 ? format("+%d", value) : "-";
}

// A counter c against the bonus b it meets, and the extra label beside it.
void counterTexts(int c, int b, std::string& label, std::string& extra) {
    extra.clear();
    if (c <= 0) {
        label = "-";
    } else if (c >= 2 && c - b >= 2) {
        // A counter of at least 2 that exceeds the bonus by 2 or more shows -1 with its full size
        // beside it: 3 against 1 gives "-1" and "(-3)". 3 against 2 gives plain "-3".
        label = "-1";
        extra = format("(-%d)", c);
    } else {
        label = format("-%d", c);
    }
}

std::string modifierText(int value) {
    if (value == 0) return "";
    // A negative number brings its own minus sign.
    return format(value > 0 ? "+%d" : "%d", value);
}

} // namespace

CombatAnimPlan combatAnimPlan(CombatAnimKind kind, uint16_t delay) {
    CombatAnimPlan p;
    if (kind == COMBAT_ANIM_HIT) {
        if (delay == 0) return p;
        p.nFrames = kCombatHitFrames;
        // Hit frames start one frame in: frame 0 is at x 48 and frame 2 at 144.
        p.nX = 48;
        p.nY = 0;
        p.nWidth = p.nHeight = 48;
        p.nFrameMs = 30;
        return p;
    }
    if (kind < COMBAT_ANIM_DEATH || kind > COMBAT_ANIM_ASSASSINATION) return p;
    p.nWidth = kFighterCellWidth;
    p.nHeight = kFighterCellHeight;
    // The three death rows start at y 48, 102 and 156; the last ends at 210, the sheet's height.
    p.nY = static_cast<int16_t>(48 + (kind - COMBAT_ANIM_DEATH) * kFighterCellHeight);
    if (delay == 0) {
        p.nFrames = 1;
        // Without animation one frame stands for the whole row: x 392 is frame 8 of the plain
        // death, 539 is frame 11, the last, for the other two.
        p.nX = kind == COMBAT_ANIM_DEATH ? 392 : 539;
        return p;
    }
    p.nFrames = kCombatDeathFrames;
    // Delay 6 gives 100 ms a frame, so the 12 frames take 1.2 seconds.
    p.nFrameMs = static_cast<int16_t>((delay + 4) * 10);
    return p;
}

void CombatReplay::start(const BattleRec* battle, const BattleLogRec* log, uint16_t delay) {
    *this = CombatReplay{};
    // Only pointers are kept, so the battle and log must outlive the replay. Shown hits stay 0
    // until an entry event loads them.
    pBattle = battle;
    pLog = log;
    nDelay = delay;
}

int16_t CombatReplay::hitsOf(bool attacker, int16_t index) const {
    if (!pBattle || index < 0) return 0;
    // The recorded count is held to the array's size; an index past the last fighter yields 0
    // hits.
    const int count = attacker ? std::clamp<int>(pBattle->nAttackers, 0, kBattleAttackers)
                               : std::clamp<int>(pBattle->nDefenders, 0, kBattleDefenders);
    if (index >= count) return 0;
    return (attacker ? pBattle->Attacker : pBattle->Defender)[index].nHits;
}

void CombatReplay::advance(bool attacker, CombatStep& step) {
    int16_t& index = attacker ? nAttacker : nDefender;
    ++index;
    (attacker ? nAttackerHits : nDefenderHits) = hitsOf(attacker, index);
    const int count = attacker ? pBattle->nAttackers : pBattle->nDefenders;
    // Index 4 of 6 fighters starts a new group and slides; with only 4 fighters there is no group
    // left to bring forward.
    step.bSlide = index % 4 == 0 && index < count;
}

bool CombatReplay::playNext(CombatStep& step) {
    step = CombatStep{};
    if (!pLog || !pBattle || bEnded) return false;
    // A hit that leaves its fighter without hits is shown by the death that follows it.
    while (nNext < kBattleEvents) {
        // A fighter with 2 hits shows the first loss, going down to 1; the second is skipped here
        // and the death event plays in its place.
        const uint8_t e = pLog->byEvent[nNext];
        if ((e == BATTLE_ATTACKER_HITS && nDefenderHits < 2) ||
            (e == BATTLE_DEFENDER_HITS && nAttackerHits <= 1))
            ++nNext;
        else
            break;
    }
    // Running off the end of the log sets bEnded but not bFinished, as no result event has been
    // played.
    if (nNext >= kBattleEvents) {
        bEnded = true;
        return false;
    }
    const uint8_t e = pLog->byEvent[nNext++];
    step.nEvent = e;
    // The test on e also keeps the index inside the 12-entry table.
    if (e < 12 && nDelay > 0) step.nSound = kEventSound[e];
    switch (e) {
    case BATTLE_ATTACKER_HITS:
        --nDefenderHits;
        step.anim = COMBAT_ANIM_HIT;
        step.nFighter = nDefender;
        break;
    case BATTLE_DEFENDER_HITS:
        --nAttackerHits;
        step.anim = COMBAT_ANIM_HIT;
        step.bOnAttacker = true;
        step.nFighter = nAttacker;
        break;
    case BATTLE_ATTACKER_ENTERS:
        // Entry loads the hits that later hit events count down; the index itself moves only when
        // a fighter falls.
        nAttackerHits = hitsOf(true, nAttacker);
        step.bOnAttacker = true;
        step.nFighter = nAttacker;
        break;
    case BATTLE_DEFENDER_ENTERS:
        nDefenderHits = hitsOf(false, nDefender);
        step.nFighter = nDefender;
        break;
    case BATTLE_ATTACKER_DIES:
    case BATTLE_DEFENDER_MISSILE_KILLS:
    case BATTLE_DEFENDER_ASSASSINATES:
        step.anim = e == BATTLE_ATTACKER_DIES            ? COMBAT_ANIM_DEATH
                    : e == BATTLE_DEFENDER_MISSILE_KILLS ? COMBAT_ANIM_MISSILE_DEATH
                                                         : COMBAT_ANIM_ASSASSINATION;
        step.bOnAttacker = true;
        // Read before advance moves the index, so the step names the fighter who fell and not the
        // next one.
        step.nFighter = nAttacker;
        advance(true, step);
        break;
    case BATTLE_DEFENDER_DIES:
    case BATTLE_ATTACKER_MISSILE_KILLS:
    case BATTLE_ATTACKER_ASSASSINATES:
        step.anim = e == BATTLE_DEFENDER_DIES            ? COMBAT_ANIM_DEATH
                    : e == BATTLE_ATTACKER_MISSILE_KILLS ? COMBAT_ANIM_MISSILE_DEATH
                                                         : COMBAT_ANIM_ASSASSINATION;
        // As for the attacker, the index must be read before advance.
        step.nFighter = nDefender;
        advance(false, step);
        break;
    default: // 6, 7 and anything a log should not hold: the end
        step.bEnded = true;
        // Both flags stop tick and playNext from taking further events.
        bFinished = bEnded = true;
        break;
    }
    return true;
}

bool CombatReplay::tick(CombatStep& step) {
    if (!bRunning || bFinished || bEnded) return false;
    // With delay 6, six ticks are counted and the seventh plays an event; with 0 every tick plays
    // one. Lowering nDelay during a count takes effect on the next tick.
    if (nTick < nDelay) {
        ++nTick;
        return false;
    }
    nTick = 0;
    return playNext(step);
}

int16_t combatPauseTenths(uint16_t pause, bool start, bool alone, bool person) {
    (void)start; // both pauses follow one table
    // Network games never wait, nor does setting 3. Otherwise a higher setting means a shorter
    // wait: setting 1 gives a person 3 seconds, setting 2 gives 1.5.
    if (pause >= 3 || !alone) return 0;
    if (pause == 0) return person ? -1 : 10;
    if (pause == 1) return person ? 30 : 10;
    return person ? 15 : 5;
}

CombatBonusLabels combatBonusLabels(const BattleBonusRec& a, const BattleBonusRec& d, const BattleModRec& m) {
    CombatBonusLabels l;
    auto at = [&](int id) -> std::string& { return l[static_cast<size_t>(id - kCombatFirstBonusLabel)]; };
    at(20) = modifierText(m.nAttackStrength);
    at(21) = modifierText(m.nDefendStrength);
    const int own[2][3] = {{a.nLeadership, a.nMorale, a.nFortify}, {d.nLeadership, d.nMorale, d.nFortify}};
    // Each counter comes from the opposing side and stands in the same column as the bonus it
    // meets: the defender's chaos against the attacker's leadership.
    const int counter[2][3] = {{d.nChaos, d.nFear, d.nSiege}, {a.nChaos, a.nFear, a.nSiege}};
    for (int s = 0; s < 2; ++s) {
        // The attacker's bonuses go to 22-24, the counters it meets to 25-27 and their extras to
        // 39-41; the defender's to 28-30, 31-33 and 45-47. The labels not written stay empty.
        const int base = s == 0 ? 22 : 28, extra = s == 0 ? 39 : 45;
        for (int k = 0; k < 3; ++k) {
            at(base + k) = bonusText(own[s][k]);
            counterTexts(counter[s][k], own[s][k], at(base + 3 + k), at(extra + k));
        }
    }
    return l;
}

int16_t combatBonusCodeAt(int32_t x, int32_t y) {
    constexpr int16_t kCodes[6] = {1, 2, 3, 4, 6, 5};
    const bool column = (x >= 20 && x <= 119) || (x >= 500 && x <= 599);
    if (!column || y < 190 || y > 429) return 0;
    // y 355 gives 165 / 40 = 4, the fifth row, which is code 6.
    return kCodes[std::min<int32_t>((y - 190) / 40, 5)];
}

CombatPanelPage combatPanelPage(int16_t current, int16_t count, bool attackers) {
    CombatPanelPage page;
    if (current < 0) current = 0;
    // Clearing the low two bits finds the group's start: fighter 5 belongs to the group from 4.
    const int16_t first = static_cast<int16_t>(current & ~3);
    for (int i = 0; i < 8; ++i) {
        const int16_t f = static_cast<int16_t>(first + i);
        if (f >= count) break;
        // The fallen are skipped but their rows stay empty, so survivors do not move up. With 5 in
        // front of 7 fighters, the cells are 5 and 6 in rows 1 and 2.
        if (f < current) continue;
        const int16_t column = static_cast<int16_t>(i / 4);
        page.cells[page.nCells++] = {f, static_cast<int16_t>(i % 4),
                                     static_cast<int16_t>(attackers ? 1 - column : column)};
    }
    return page;
}
