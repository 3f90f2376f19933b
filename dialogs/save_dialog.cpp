// Stand-in until the save dialog is built: the dialog is cancelled at once.
#include "dialogs/save_dialog.h"

void saveGameOpen(int16_t) {}
