/*
 * Decides at a side's turn start whether something notable has happened since its last check, and
 * which video marks it. checkVideoMilestones counts the side's present state, compares it with the
 * record saved in g, and then overwrites that record, so the choice must come before the update.
 * Random draws are part of the shared game state, which makes the order and number of rolls matter
 * as much as the result.
 */
#include "dialogs/video_milestones.h"

#include <cstdio>
#include <cstring>

#include "engine/debug_log.h"
#include "engine/dice.h"
#include "engine/state_guard.h"
#include "world/army_records.h"
#include "world/economy.h"
#include "world/game_state.h"
#include "world/turn_sequencer.h"

namespace {

constexpr uint16_t kPersonController = 0xFFFF;

bool shareReached(int32_t cities, int32_t total, int k) {
    // The division rounds down: of 40 cities, share 7 needs 40 * 7 / 16 = 17.
    return total > 0 && cities >= total * k / 16; // with no standing city no share is reached
}

MilestoneCounts countFor(int16_t side) {
    MilestoneCounts c{};
    const SideRec& s = g.Side[side];
    c.nGold = s.nGold;
    c.bBankrupt = s.bBankrupt != 0;
    // Refreshes gSideCities, which the next line reads.
    countCitiesPerSide();
    c.nCities = gSideCities[side];
    for (int i = 0; i < g.nCity && i < kMaxCities; ++i)
        if (g.City[i].nLevel > 0) ++c.nTotal;
    for (int i = 1; i < g.nArmy && i < kMaxArmies; ++i) {
        const ArmyRec& a = g.Army[i];
        if (armyInUse(a) && armySide(a) == static_cast<unsigned>(side) && armySlot(a) == kHeroSlot)
            ++c.nHeroes;
    }
    // War is read from the other side's attitude towards this one.
    for (int other = 0; other < kPlayingSides; ++other)
        if (other != side && g.Side[other].bInGame && g.Side[other].bAlive &&
            g.Diplomacy[other].nState[side] == DIPLO_WAR)
            ++c.nEnemies;
    return c;
}

struct EventVideo {
    int16_t nNumber;
    const char* pszPattern; // "%d" for the variant, or a plain name
    int32_t nVariants;      // 0: a plain name
};
// The numbers match what chooseMilestoneVideo returns. Each pattern is a printf format, so one
// with variants needs exactly one %d.
constexpr EventVideo kEventVideos[] = {
    {2, "GOT10_%d.SMK", 3}, {4, "GOT20_%d.SMK", 3}, {6, "GOT30_%d.SMK", 4}, {7, "GOT35_%d.SMK", 2},
    {8, "GOLD%d.SMK", 4},   {9, "NGOLD%d.SMK", 6},  {10, "HERO%d.SMK", 3},  {11, "NHERO%d.SMK", 3},
    {12, "LCITY%d.SMK", 3}, {13, "ENEMY%d.SMK", 3}, {14, "KEY.SMK", 0},     {15, "RANDOM%d.SMK", 7},
    {16, "WIN%d.SMK", 2},   {17, "LOST%d.SMK", 2},  {18, "BYE.SMK", 0},     {19, "TURN80.SMK", 0},
};

} // namespace

void resetVideoMilestones() {
    std::memset(g.VideoMilestone, 0, sizeof g.VideoMilestone);
}

// The first test that holds wins, so the order is the priority. A roll sits behind && and is drawn
// when its condition holds; moving a test changes how many dice are used.
int16_t chooseMilestoneVideo(const VideoMilestoneRec& rec, const MilestoneCounts& c, int32_t turn,
                             const std::function<int32_t()>& roll) {
    // A share's video has the share's number.
    for (const int k : {7, 6, 4, 2})
        if (!rec.bCityShare[k - 1] && shareReached(c.nCities, c.nTotal, k)) return static_cast<int16_t>(k);
    const int32_t lost = rec.nCities - c.nCities;
    // Losing 4 is certain; losing 2 or 3 needs a roll of 1 to 19 on 1d100.
    if (lost >= 4 || (lost >= 2 && roll() < 20)) return 12;
    const int32_t gain = c.nGold - rec.nGold;
    if (gain >= 2000 || (gain >= 1000 && roll() < 20)) return 8;
    // With 60 gold now and before, a failed first roll is followed by a second. Bankruptcy is
    // tested last, after those dice.
    if ((c.nGold < 75 && rec.nGold < 75 && roll() < 50) ||
        (c.nGold < 100 && rec.nGold < 100 && roll() < 20) || c.bBankrupt)
        return 9;
    if (c.nHeroes >= 3 && rec.nHeroes < c.nHeroes) return 10;
    if (c.nHeroes == 0 && rec.nHeroes > 0 && roll() < 50) return 11;
    // Negative when enemies were gained: from 1 to 3 gives -2, which needs no roll.
    const int32_t d = rec.nEnemies - c.nEnemies;
    if (d <= -2 || (d == -1 && roll() < 10)) return 13;
    if (turn == 80) return 19;
    if (turn % 7 == 0 && roll() < 33) return 15;
    return 0;
}

void updateMilestoneRecord(VideoMilestoneRec& rec, const MilestoneCounts& c) {
    rec.nCities = static_cast<uint16_t>(c.nCities);
    rec.nEnemies = static_cast<uint16_t>(c.nEnemies);
    rec.nGold = c.nGold;
    rec.nHeroes = static_cast<uint16_t>(c.nHeroes);
    for (int k = 7; k >= 1; --k)
        if (shareReached(c.nCities, c.nTotal, k)) rec.bCityShare[k - 1] = 1;
}

bool checkVideoMilestones(int16_t side) {
    if (side < 0 || side >= kPlayingSides) return false;
    const xcSharedStateWriter alike("the video milestones, on every machine");
    const MilestoneCounts counts = countFor(side);
    VideoMilestoneRec& rec = g.VideoMilestone[side];
    int16_t video = 0;
    const int32_t turn = gTurnSequencer.nTurn;
    // When this fails no dice are drawn, but the record is still updated below, so a later check
    // compares with the latest turn.
    if (turn >= 2 && g.Side[side].nController == kPersonController && !g.bVictory && !g.bGameEnded &&
        !g.bSurrenderOffer)
        video = chooseMilestoneVideo(rec, counts, turn,
                                     [] { return static_cast<int32_t>(xRollDice(1, 100, 0)); });
    updateMilestoneRecord(rec, counts);
    if (video) xDebugLog(xk_LOG_TRACE, "video milestone %d for side %d at turn %d\n", video, side, turn);
    if (video) playEventVideo(video);
    return video != 0;
}

std::string eventVideoFile(int16_t number, const std::function<int32_t(int32_t)>& variant) {
    for (const EventVideo& v : kEventVideos) {
        if (v.nNumber != number) continue;
        // A plain name returns before variant is called, so it uses no draw.
        if (v.nVariants == 0) return v.pszPattern;
        char name[24];
        std::snprintf(name, sizeof name, v.pszPattern, static_cast<int>(variant(v.nVariants)));
        return name;
    }
    return {};
}
