#pragma once
// The information windows of the in-game menu: about the scenario and the game, the lists of armies,
// heroes and items and the game's options.

void aboutScenarioOpen();
void aboutGameOpen();
void armyListOpen();
void heroListOpen();
void itemListOpen();
