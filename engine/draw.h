// Plain 8-bit drawing: pixels, lines, outlines, fills and bevels on the screen (target 0, points
// relative to the current dialog, under the screen access rule) or on a bitmap of the bitmap list
// (bitmap pixels, no lock). A shape not wholly inside its surface, a negative size or an unknown
// bitmap id draws nothing.
#pragma once
#include <cstdint>

#include "engine/rect.h"

void xSetColour(int16_t colour);
int16_t xGetColour();

void xPlotOn(int32_t target, int32_t x, int32_t y, int16_t colour);
void xPlot(int32_t x, int32_t y, int16_t colour);

// Both ends drawn; the same pixels whichever end comes first.
void xLineOn(int32_t target, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int16_t colour);
void xLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int16_t colour);
void xLineOnCurrent(int32_t target, int32_t x1, int32_t y1, int32_t x2, int32_t y2);

// Outline: top, left, right, bottom lines in that order.
void xRectOn(int32_t target, int32_t x, int32_t y, int32_t w, int32_t h, int16_t colour);
void xRect(int32_t x, int32_t y, int32_t w, int32_t h, int16_t colour);

void xFillOn(int32_t target, int32_t x, int32_t y, int32_t w, int32_t h, int16_t colour);
void xFill(int32_t x, int32_t y, int32_t w, int32_t h, int16_t colour);
void xFillOnCurrent(int32_t target, int32_t x, int32_t y, int32_t w, int32_t h);
// Corners inclusive.
void xFillRect(const xcRect& corners, int16_t colour);
void xFillRectCurrent(const xcRect& corners);

// Top and left in the light colour, right and bottom in the dark one.
void xBevelOn(int32_t target, int32_t x, int32_t y, int32_t w, int32_t h, int16_t light, int16_t dark);
void xBevel(int32_t x, int32_t y, int32_t w, int32_t h, int16_t light, int16_t dark);
