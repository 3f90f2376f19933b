#pragma once
// Why the last load of a saved game or a scenario, or the last save, was refused: the short file,
// the count or index past its table, the block or the scenario file. msgLoadGame, loadScenario and
// msgSaveGame empty it when they start and fill it when they fail; a window that reports the
// failure, or the headless driver, shows it to the player.

#include <string>

// Empty after a load or save that worked (or before any).
const std::string& lastGameFileError();

void clearGameFileError();
void setGameFileError(const std::string& reason);
