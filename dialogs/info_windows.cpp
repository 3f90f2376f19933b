// Stand-in until the army and hero lists and the options view are built: their openers open nothing.
#include "dialogs/info_windows.h"

void armyListOpen() {}
