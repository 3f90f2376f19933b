#pragma once
// The stack dialog: regrouping the armies of the selected stack's cell. It works on a copy of
// gArmyBar whose nGroupNo holds each row's real group id (ArmyRec::nGroup: 0 none, 1, 2-254
// player groups) rather than the bar's running ordinal; nothing changes in the game before OK.

#include <cstdint>

struct ArmyBarRec;

inline constexpr int16_t kStackDialogWindow = 14;
inline constexpr int16_t kStackDialogEmptyPicture = 42;
inline constexpr int16_t kStackDialogGroupPicture = 34;    // + running ordinal of the row's group
inline constexpr int16_t kStackDialogSelectedPicture = 43; // + the current side

// The dialog's copy of gArmyBar: real group ids, sorted and marked.
void stackDialogLoadRows(ArmyBarRec& rows);
// Rows with a larger group id first, a selected row ahead of a larger group, and within a group
// the side's higher ranked army types first.
void stackDialogSortRows(ArmyBarRec& rows);
void stackDialogMarkRows(ArmyBarRec& rows);
// The smallest group id 2-254 that no army of the current side on the map and no row uses; 0 when
// all are taken.
uint8_t newGroupId(const ArmyBarRec& rows);

// A selected row comes out (group 0) only while another stays selected; an unselected one joins the
// first selected row's group (a new group when that is 0 or 1).
void stackDialogToggleRow(ArmyBarRec& rows, int16_t row);
// Selects the row's group, or the row alone when it has none.
void stackDialogSelectGroup(ArmyBarRec& rows, int16_t row);
// Puts every row into one group, or when all are selected splits them, leaving row 0 selected.
void stackDialogGroupAll(ArmyBarRec& rows);
// The background picture of row `row`: empty, selected, or the row's group by its running ordinal.
int16_t stackDialogRowPicture(const ArmyBarRec& rows, int16_t row);

// The side of every listed army, -1 unless the count is 1-8 and each army is in use and of one side.
int16_t regroupStackSide(const ArmyBarRec& record);
// Sets the group ids of the listed armies and re-forms the side's selection on the first selected
// one. A record that regroupStackSide refuses changes nothing.
void msgRegroupStack(const ArmyBarRec& record);

// Window 14 (control list 17) on the current side's selected stack's cell; nothing without one.
inline constexpr int32_t kStackDialogList = 17;
void stackDialogOpen();
// Closes the window, on top, once the army bar no longer holds the rows it shows.
void stackDialogOnStackChanged();
// A battle at (x, y) closes the window when its first army stands there: at once on top, else when
// it is uncovered.
void stackDialogOnTileChanged(int16_t x, int16_t y);
// The window's rows while it is open; null otherwise.
const ArmyBarRec* stackDialogRows();
