#pragma once
// What the sides start with: heroes (HERO.INI), armies (ARMY.INI or by the start mode) and city
// garrisons; the side flags and the quests.

// 1, or 0 on a short file or a hero record with a class, level, ability code or cell out of range.
int loadHeroIni();
// 1, or 0 on a short file or an army record with a side or cell out of range.
int loadArmyIni();
// The flag picture of every side in the game and the neutral side; always true.
bool bindSideFlags();
// Clears every playing side's quest, quest status and idle count; returns 1.
int clearQuests();
