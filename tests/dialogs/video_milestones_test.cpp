/*
 * Checks which milestone video a side earns by comparing its present counts with a record of its
 * earlier ones, and which file an event number stands for. A record is made by updating an empty
 * one with the earlier counts; the chooser then gets that record, the new counts, the turn and a
 * die. The die is scripted and its draws are counted, so a test sees the outcome as well as
 * whether chance was asked at all.
 */
#include "dialogs/video_milestones.h"

#include <deque>
#include <gtest/gtest.h>

namespace {

// Counts of a side that reach nothing new: a steady purse, no heroes, no enemies, 16 cities.
MilestoneCounts steady(int32_t cities) {
    return {cities, 16, 0, 500, 0, false};
}
// Starts from an empty record and updates it once, as if the side had ended its last turn with
// these counts.
VideoMilestoneRec recordOf(const MilestoneCounts& counts) {
    VideoMilestoneRec rec{};
    updateMilestoneRecord(rec, counts);
    return rec;
}

struct Choice {
    int16_t video;
    size_t draws;
};
Choice choose(const VideoMilestoneRec& rec, const MilestoneCounts& now, int32_t turn,
              std::deque<int32_t> rolls) {
    // Rolls are handed out from the front. Once they run out the die gives 100, too high for the
    // chance rules tested here, so an unplanned draw shows in the count without starting a video.
    size_t draws = 0;
    const int16_t video = chooseMilestoneVideo(rec, now, turn, [&] {
        ++draws;
        const int32_t r = rolls.empty() ? 100 : rolls.front();
        if (!rolls.empty()) rolls.pop_front();
        return r;
    });
    return {video, draws};
}

TEST(VideoMilestones, TheFirstMatchingRuleChoosesAndItsDieIsDrawnOnlyWhenItsTestIsReached) {
    MilestoneCounts heroes3 = steady(5), heroes0 = steady(5), poor = steady(5), broke = steady(5),
                    rich = steady(5), war = steady(5);
    heroes3.nHeroes = 3;
    poor.nGold = 50;
    broke.bBankrupt = true;
    rich.nGold = 2600;
    war.nEnemies = 1;
    MilestoneCounts hadHeroes = steady(5), hadTwo = steady(5), poorBefore = steady(5), hadThree = steady(5);
    hadHeroes.nHeroes = 1;
    hadTwo.nHeroes = 2;
    hadThree.nHeroes = 3;
    poorBefore.nGold = 60;
    // Each row compares before with now. Nine cities falling to 5 loses 4 and plays without a
    // draw, while 8 falling to 5 needs a roll: 19 plays, 20 does not. Gold going from 500 to 2600
    // is a gain of 2100 and counts as a windfall. Turn 77 is a multiple of 7, where 32 plays and
    // 33 misses.
    const struct {
        const char* what;
        MilestoneCounts before, now;
        int32_t turn;
        std::deque<int32_t> rolls;
        Choice expected;
    } cases[] = {
        {"5 of 16 at the start set the flags of 2 and 4", steady(5), steady(5), 3, {}, {0, 0}},
        {"reaching 6 later plays 6", steady(5), steady(6), 3, {}, {6, 0}},
        {"7 of 16 is checked first", steady(5), steady(7), 3, {}, {7, 0}},
        {"losing 4 always plays", steady(9), steady(5), 3, {}, {12, 0}},
        {"losing 3 plays on a roll below 20", steady(8), steady(5), 3, {19}, {12, 1}},
        {"losing 3 with a roll of 20 goes on", steady(8), steady(5), 3, {20}, {0, 1}},
        {"a windfall of 2000", steady(5), rich, 3, {}, {8, 0}},
        {"poor twice: the second die decides", poorBefore, poor, 3, {50, 19}, {9, 2}},
        {"bankrupt", steady(5), broke, 3, {}, {9, 0}},
        {"3 heroes that had 2", hadTwo, heroes3, 3, {}, {10, 0}},
        {"3 heroes that had 3", hadThree, heroes3, 3, {}, {0, 0}},
        {"the last hero lost, on a roll below 50", hadHeroes, heroes0, 3, {49}, {11, 1}},
        {"one new enemy, on a roll below 10", steady(5), war, 3, {9}, {13, 1}},
        {"turn 80 without a roll", steady(5), steady(5), 80, {}, {19, 0}},
        {"every seventh turn by chance", steady(5), steady(5), 77, {32}, {15, 1}},
        {"every seventh turn, missed", steady(5), steady(5), 77, {33}, {0, 1}},
    };
    for (const auto& c : cases) {
        const Choice got = choose(recordOf(c.before), c.now, c.turn, c.rolls);
        EXPECT_EQ(got.video, c.expected.video) << c.what;
        // A rule that rolled before its own test was met would use up a number meant for a later
        // rule, so the draws matter as much as the video.
        EXPECT_EQ(got.draws, c.expected.draws) << c.what;
    }
}

TEST(VideoMilestones, WithoutStandingCitiesNoShareIsReachedAndFlagsAreOnlySet) {
    MilestoneCounts none = steady(0);
    none.nTotal = 0;
    // With a total of 0 there is nothing to take a share of, and no rule may treat 0 of 0 as
    // reached.
    EXPECT_EQ(choose(VideoMilestoneRec{}, none, 3, {}).video, 0);
    const VideoMilestoneRec empty = recordOf(none);
    for (uint8_t flag : empty.bCityShare) EXPECT_EQ(flag, 0);

    // Seven of 16 sets all seven flags. The second update, with one city, lowers nCities to 1 but
    // clears no flag, so a share once reached is not celebrated again.
    VideoMilestoneRec rec = recordOf(steady(7));
    updateMilestoneRecord(rec, steady(1)); // cities lost: the flags stay
    for (int k = 1; k <= 7; ++k) EXPECT_EQ(rec.bCityShare[k - 1], 1) << k;
    EXPECT_EQ(rec.nCities, 1);
}

TEST(VideoMilestones, EachEventHasItsFileAndVariantsCountFromZero) {
    const struct {
        int16_t number;
        int32_t variants;
        const char* file;
    } cases[] = {{2, 3, "GOT10_2.SMK"}, {7, 2, "GOT35_1.SMK"}, {9, 6, "NGOLD5.SMK"},  {15, 7, "RANDOM6.SMK"},
                 {14, 0, "KEY.SMK"},    {18, 0, "BYE.SMK"},    {19, 0, "TURN80.SMK"}, {3, 0, ""}};
    for (const auto& c : cases) {
        // Stays 0 when the picker is not called, which is what the events with a single file, or
        // none, expect. Otherwise the picker returns the last variant: asked for 3, it gives 2,
        // hence GOT10_2.SMK.
        int32_t asked = 0;
        const std::string file = eventVideoFile(c.number, [&](int32_t n) {
            asked = n;
            return n - 1;
        });
        EXPECT_EQ(file, c.file) << c.number;
        EXPECT_EQ(asked, c.variants) << c.number;
    }
}

} // namespace
