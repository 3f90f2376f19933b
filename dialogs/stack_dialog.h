#pragma once
// The stack dialog: regrouping the armies of the selected stack's cell.

struct ArmyBarRec;

// Sets the group ids of the listed armies and re-forms the side's selection.
void msgRegroupStack(const ArmyBarRec& record);

void stackDialogOpen(); // the window on the selected stack's cell
