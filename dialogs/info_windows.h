#pragma once
// The information windows of the in-game menu: the lists of armies, heroes and items and the game's
// options.

void armyListOpen();
void heroListOpen();
void itemListOpen();
