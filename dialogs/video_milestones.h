#pragma once
// Narrator video milestones: the checks at a side's turn start, and their reset for a new game.

#include <cstdint>

#include "world/video_milestone_records.h"

// Clears every side's record for a new game.
void resetVideoMilestones();
// At a side's turn start, on every machine: true when a milestone video was chosen.
bool checkVideoMilestones(int16_t side);
