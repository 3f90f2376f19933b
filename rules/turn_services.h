#pragma once
// Installs the turn rules where the world's modules ask for them (the scenario loader starts the
// turn sequencer; the records ask for the view mode between turns).

void installTurnServices();
