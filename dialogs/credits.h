#pragma once
// The credits: DATA\CREDITS.TXT over the whole screen, each line faded in from dark; any key or
// click ends the show.

#include <array>
#include <cstdint>

class xcBmap;

enum class CreditKind : uint8_t { Heading, Title, SubLine, Blank, Page, End, Other };
struct CreditLine {
    CreditKind kind;
    const char* text; // after the tag
};
// "#H:", "#T:", "#S:", "#B:", "#P:", "#E:"; any other beginning is Other (skipped).
CreditLine parseCreditLine(const char* line);

// Where a line of the kind is drawn from the current y and where the next one goes; the page's
// top is y0.
struct CreditStep {
    int32_t nDrawY, nNextY;
};
CreditStep creditStep(CreditKind kind, int32_t y, int32_t y0);

using DarkenTable = std::array<uint8_t, 256>;
// For each entry the game colour (10-245) nearest to its colour at three quarters brightness,
// weighing red 3, green 4, blue 2; 0 where none is nearer than 30000. From 256 x 3 6-bit values.
DarkenTable darkenTableFor(const uint8_t* rgb6);
DarkenTable buildDarkenTable(); // from the current palette
// Every pixel p of the rectangle becomes table[p]; nothing when the rectangle is not in the bitmap.
void darkenRect(xcBmap& bitmap, int32_t x, int32_t y, int32_t w, int32_t h, const DarkenTable& table);

void showCredits();
