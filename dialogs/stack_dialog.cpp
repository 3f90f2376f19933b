// Stand-in until the stack dialog is built: regrouping changes nothing.
#include "dialogs/stack_dialog.h"

void msgRegroupStack(const ArmyBarRec&) {}

void stackDialogOpen() {}
