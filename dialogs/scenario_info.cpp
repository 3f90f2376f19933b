// Stand-in until the scenario information windows are built: no introduction is shown.
#include "dialogs/scenario_info.h"

bool hasIntroText() {
    return false;
}
void showIntroduction(bool) {}
