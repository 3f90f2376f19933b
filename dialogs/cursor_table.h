#pragma once
// The game's mouse pointers: 36 types cut from bitmap 133 in cells of 32 x 25. Type 1 is the
// ordinary pointer, 3 the pointer over an enabled button, 17-36 the countdown of the last 20
// seconds of a turn (16 + seconds left); the map screen uses the others for its map actions.

#include <cstdint>

inline constexpr int32_t kCursorBitmap = 133;
inline constexpr int32_t kCursorCellWidth = 32;
inline constexpr int32_t kCursorCellHeight = 25;
inline constexpr int32_t kCursorTypes = 36;

struct CursorTypeRec {
    int32_t nType;
    int32_t nHotX, nHotY;
    int32_t nFrames;
    int32_t nPeriod; // tenths of a second
    int32_t nSourceX, nSourceY;
};

// The table in definition order; the data compiler draws bitmap 133 from the same table.
const CursorTypeRec* gameCursorTable();

// Defines every type with the animated cursor and makes type 1 current: 0, or -1 at the first
// definition that fails (the types after it stay undefined and the current type is kept).
int8_t defineGameCursors();
