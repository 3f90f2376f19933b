#pragma once
// The frame drawn around the map view and the mini-map, the side shield, the status line, the
// command panel highlight and the number badge shared by many windows.

#include <cstdint>

extern int16_t gScreenLayout; // 0: 640 x 480, 1: 800 x 600, 2: 1024 x 768
extern int16_t gCommandPanelX, gCommandPanelY;
extern int16_t gHighlightedCommand; // 0-5, -1 none
extern char gStatusText[32];
extern uint8_t gStatusCustom;

// The map view's post-draw callback: everything drawn into the bitmap at (px, py) + offsets.
void drawMapFrame(int16_t bitmap, int16_t px, int16_t py);
void drawStrategicMapFrame(int16_t bitmap, int16_t dx, int16_t dy, int16_t x, int16_t y, int16_t w,
                           int16_t h);
// A negative colour with no text keeps the current choice; x, y of -1 take the layout's place.
void drawStatusLine(int16_t colour, const char* text, int32_t target, int16_t x, int16_t y);
// A side's name as the status line shows it in `width` pixels: in the line's font when it fits,
// else in the small font, else cut after its last whole word that fits with an ellipsis.
struct StatusName {
    int16_t nFont = 1;
    char szText[40] = {};
};
StatusName fitStatusName(const char* name, int32_t width);
void drawSideShield(int32_t target, int16_t x, int16_t y);
// The screen point lies on the frame over the map view's edges, where no cell shows.
bool mapFrameCovers(int16_t x, int16_t y);
void drawEndTurnMarks(int32_t target, int16_t x, int16_t y);
void redrawStatusPanel(int16_t bStrip);
// n -2 draws all six normal; -1 none highlighted; nothing when n is already highlighted.
void highlightCommandButton(int16_t n);

// The glyphs of a badge (0-9 digits, 10 plus, 11 minus) for a value; 0 glyphs when only the
// background shows.
int numberBadgeGlyphs(int32_t value, bool bSigned, int glyphs[3]);
// x of the first glyph of a badge at x.
int16_t numberBadgeStartX(int16_t x, const int* glyphs, int count);
void drawNumberBadge(int16_t x, int16_t y, int32_t value, bool bHighlight, bool bSigned, bool bNumber);

inline constexpr int16_t kDigitX[12] = {32, 43, 51, 61, 71, 82, 92, 102, 112, 122, 132, 142};
inline constexpr int16_t kDigitWidth[12] = {11, 8, 10, 10, 11, 10, 10, 10, 10, 10, 10, 10};
