#pragma once
// Narrator video milestones: the choice of a video at a person's turn start (each side's record,
// saved inside g, is in world/video_milestone_records.h), and the event videos' files.

#include <cstdint>

#include "world/video_milestone_records.h"

#include <functional>
#include <string>

// Clears every side's record for a new game.
void resetVideoMilestones();
// At a side's turn start, on every machine: true when a milestone video was chosen. Its dice are
// drawn alike everywhere; only a single-player game plays the video.
bool checkVideoMilestones(int16_t side);

// What a check counts for the side; total is the standing cities.
struct MilestoneCounts {
    int32_t nCities, nTotal, nHeroes, nGold, nEnemies;
    bool bBankrupt;
};
// The video a check chooses (0: none) for a side played by a person past turn 1; `roll` draws
// 1d100 and is called only where a test needs it. No share of no cities counts.
int16_t chooseMilestoneVideo(const VideoMilestoneRec& rec, const MilestoneCounts& counts, int32_t turn,
                             const std::function<int32_t()>& roll);
// The record after a check: the counts, and every share reached flagged (never cleared).
void updateMilestoneRecord(VideoMilestoneRec& rec, const MilestoneCounts& counts);

// An event video's file ("GOLD2.SMK") with its variant drawn by `variant(n)` (0 to n - 1); empty
// for a number without one.
std::string eventVideoFile(int16_t number, const std::function<int32_t(int32_t)>& variant);
// Plays an event video when videos are on, in a single-player game.
void playEventVideo(int16_t number);
