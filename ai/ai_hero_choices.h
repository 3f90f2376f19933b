#pragma once
// The computer player's hero choices: a new level taken at once and the ability points spent on
// the class's level-up choices. They post the messages a person's windows post; the caller runs
// them on the one machine that plays the side's turn (the host for a computer side).

#include <cstdint>

struct LevelUpRec;

void aiHeroLevelUp(const LevelUpRec& levelUp);
void aiChooseAbilities(int16_t army);
