#pragma once
// What the A-grade stack's phases share: the record of the side being played and tests on the
// stack's members.

#include <cstdint>

#include "world/ai_side.h"

// gAiCurSide's record, null when no playing side is being played.
AiSideRec* aGradeSide();
// An army record in use of gAiCurSide.
bool aGradeOwnArmy(uint16_t army);
// Member 0 is still a hero of gAiCurSide in use.
bool aGradeHeroAlive(const AiSideRec& rec);
