/*
 * Holds the pointer definitions as one table and hands them, row by row, to the animated cursor,
 * which must exist before defineGameCursors is called.
 */
#include "dialogs/cursor_table.h"

#include "engine/anim_cursor.h"

namespace {

// Columns are type, hot spot x and y, frames, period, source x and y. Sources are multiples of the
// 32 by 25 cell, and an animated type's frames take neighbouring cells: type 2 fills x 32 to 159,
// so type 9 can start at 160. Type 16 stands sixth, so a row's index is not always its type less
// 1.
constexpr CursorTypeRec kTable[kCursorTypes] = {
    {1, 0, 0, 1, 1, 0, 0},
    {2, 7, 12, 4, 2, 32, 0},
    {3, 3, 0, 1, 1, 0, 25},
    {4, 6, 11, 1, 1, 64, 25},
    {5, 13, 11, 4, 1, 0, 50},
    {16, 13, 11, 4, 1, 128, 75},
    {6, 12, 11, 1, 1, 32, 25},
    {7, 12, 11, 1, 1, 96, 25},
    {8, 9, 9, 1, 1, 128, 25},
    {9, 9, 12, 4, 1, 160, 0},
    {10, 7, 12, 1, 1, 128, 50},
    {11, 13, 13, 4, 1, 0, 75},
    {12, 13, 10, 1, 1, 160, 25},
    {13, 10, 11, 1, 1, 192, 25},
    {14, 10, 11, 1, 1, 224, 25},
    {15, 10, 11, 1, 1, 256, 25},
    // The countdown, 20 seconds left first.
    {17, 0, 0, 1, 1, 256, 125},
    {18, 0, 0, 1, 1, 224, 125},
    {19, 0, 0, 1, 1, 192, 125},
    {20, 0, 0, 1, 1, 160, 125},
    {21, 0, 0, 1, 1, 128, 125},
    {22, 0, 0, 1, 1, 96, 125},
    {23, 0, 0, 1, 1, 64, 125},
    {24, 0, 0, 1, 1, 32, 125},
    {25, 0, 0, 1, 1, 0, 125},
    {26, 0, 0, 1, 1, 256, 100},
    {27, 0, 0, 1, 1, 224, 100},
    {28, 0, 0, 1, 1, 192, 100},
    {29, 0, 0, 1, 1, 160, 100},
    {30, 0, 0, 1, 1, 128, 100},
    {31, 0, 0, 1, 1, 96, 100},
    {32, 0, 0, 1, 1, 64, 100},
    {33, 0, 0, 1, 1, 32, 100},
    {34, 0, 0, 1, 1, 0, 100},
    {35, 0, 0, 1, 1, 256, 75},
    {36, 0, 0, 1, 1, 256, 50},
};

} // namespace

const CursorTypeRec* gameCursorTable() {
    return kTable;
}

int8_t defineGameCursors() {
    if (!gAnimCursor) return -1;
    for (const CursorTypeRec& t : kTable)
        if (gAnimCursor->xCreateType(t.nType, kCursorBitmap, kCursorCellWidth, kCursorCellHeight, t.nHotX,
                                     t.nHotY, t.nFrames, t.nPeriod, t.nSourceX, t.nSourceY) != 0)
            return -1;
    gAnimCursor->xSetType(1);
    return 0;
}
