#pragma once
// The game options: window 7 edits a working copy of the options block and sends it whole on OK;
// window 110 shows the block in force. Windows 8 and 9 (side_options.h) edit the copy per side.

#include <cstdint>

#include "world/options_records.h"

inline constexpr int32_t kGameOptionsWindow = 7;
inline constexpr int32_t kGameOptionsViewWindow = 110;
inline constexpr int32_t kGameOptionsList = 607, kGameOptionsViewList = 115; // their ids on the stack

// The bit a check box of window 7 (or a picture of window 110) shows; false for another control.
bool gameOptionsBit(const OptionsRec& o, int32_t control, bool view = false);
void setGameOptionsBit(OptionsRec& o, int32_t control, bool on);
// The combat die kept in its five bits: slider position + 18, and back.
uint8_t combatDieAt(int32_t position);
int32_t combatDiePosition(uint8_t die);

// The value every side taking part shares (side 0's), or -1 when one differs: the sides' own values.
int32_t sharedSideValue(const uint8_t values[8]);
int32_t sharedSideValue(const uint16_t values[8]);

void gameOptionsOpen();
// The working copy while window 7 is open.
const OptionsRec& gameOptionsWorkingCopy();
void gameOptionsViewOpen();
// The block changed by message: window 110 on top shows the new values at once.
void gameOptionsViewRefresh();
