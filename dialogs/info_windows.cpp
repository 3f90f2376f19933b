// Stand-in until the information windows are built: every opener opens nothing.
#include "dialogs/info_windows.h"

void aboutScenarioOpen() {}
void aboutGameOpen() {}
void armyListOpen() {}
