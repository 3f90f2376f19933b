#pragma once
// The shared painter of an army picture with its status marks, used by the map and by dialogs.

#include <cstdint>

// With side 0xFFFF the third argument is an army (its side, picture and marks come from the
// record); otherwise a picture index of that side. A background other than -1 is a picture-table
// entry drawn first. Target 0 is the screen (a point relative to the current dialog), else a
// bitmap id. Mode -1 colour-keyed, 0 through the shadow table, 1 through the dim table. Marks:
// battle order, blessed, diseased, poisoned, invisible.
void drawArmyIcon(int16_t x, int16_t y, int16_t armyOrPicture, uint16_t side, int16_t background,
                  int32_t target, int16_t mode, int16_t mark1 = 0, int16_t mark2 = 0, int16_t mark3 = 0,
                  int16_t mark4 = 0, int16_t mark5 = 0);
// The picture index of an army: its type slot, a hero's class picture (class x 2 + gender after
// the type slots), or the ship while aboard.
int16_t armyPictureIndex(int slot, bool hero, int heroPicture, bool aboard);
