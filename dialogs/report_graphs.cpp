/*
 * Draws the report's two graphs: a bar per side for one set of values, and a line per side over
 * the recorded turns. Both take their scale from reportScale and place everything relative to the
 * given corner. The history graph can also redraw just the turn marker, leaving the curves as they
 * are.
 */
#include "dialogs/report_graphs.h"

#include <algorithm>
#include <string>

#include "engine/control_calls.h"
#include "engine/dialog_stack.h"
#include "engine/draw.h"
#include "engine/text_format.h"
#include "world/game_state.h"

namespace {

constexpr int32_t kShieldPicture = 105, kMarkerBitmap = 121;
constexpr int16_t kAxisColour = 15, kTextColour = 144, kOutline = 10;

void textStyle() {
    xSetTextStyle(1, kTextColour, kOutline, kOutline, 1);
}

std::string number(int32_t n) {
    return xFormatString("%ld", {n});
}

} // namespace

// The result is at least 2 and even, so the middle label, half of it, is a whole number: a highest
// value of 7 gives 8 and a label of 4.
int32_t reportScale(const int32_t* values, std::size_t count) {
    int32_t top = 2;
    for (std::size_t i = 0; i < count; ++i) top = std::max(top, values[i]);
    return top % 2 ? top + 1 : top;
}

// Spreads the rows over 225 pixels: four rows fall at 40, 115, 190 and 265. A single row would
// divide by zero and gets 40.
int32_t graphPointX(int32_t row, int32_t rows) {
    return rows > 1 ? 40 + row * 225 / (rows - 1) : 40;
}

// Multiplied in 64 bits so large values do not overflow; 0 lands at 239 and the full scale at 9.
int32_t graphPointY(int32_t value, int32_t scale) {
    return 239 - static_cast<int32_t>(int64_t{value} * 230 / std::max(scale, 1));
}

void drawSideBars(int32_t x, int32_t y, const SideValues& values) {
    const int32_t top = reportScale(values.data(), values.size());
    textStyle();
    xLine(x + 20, y + 240, x + 270, y + 240, kAxisColour);
    for (int tick : {20, 145, 270}) xLine(x + tick, y + 240, x + tick, y + 244, kAxisColour);
    xLine(x + 20, y + 10, x + 20, y + 240, kAxisColour);
    xPutTextCentred(x + 20, y + 246, "0");
    xPutTextCentred(x + 145, y + 246, number(top / 2).c_str());
    xPutTextCentred(x + 260, y + 246, number(top).c_str());
    for (int s = 0; s < kPlayingSides; ++s) {
        if (!g.Side[s].bInGame || !g.Side[s].bAlive) continue;
        xDrawPicture(kShieldPicture + s, x + 1, y + 10 + 29 * s);
        // The highest scale value fills 248 pixels, so 4 on a scale of 8 is 124 long; negative
        // values count as 0.
        const int32_t length = static_cast<int32_t>(int64_t{std::max(values[s], 0)} * 248 / top);
        // The bar in the side's colours, its lower edge in the second colour.
        if (length <= 0) continue;
        xFill(x + 22, y + 13 + 29 * s, length, 8, static_cast<int16_t>(g.Side[s].nColour));
        xLine(x + 22, y + 20 + 29 * s, x + 21 + length, y + 20 + 29 * s,
              static_cast<int16_t>(g.Side[s].nColour2));
    }
}

void drawHistoryGraph(int32_t x, int32_t y, const std::vector<SideValues>& rows, bool markerOnly,
                      int32_t turn) {
    if (rows.size() < 2) return;
    const auto last = static_cast<int32_t>(rows.size()) - 1;
    textStyle();
    int32_t top = 2;
    // One scale serves every row and side, so the curves can be compared.
    for (const SideValues& row : rows) top = std::max(top, reportScale(row.data(), row.size()));
    if (markerOnly) {
        const xcRect strip{x, y + 244, x + 279, y + 259};
        gDialogStack.xRepaintBackground(&strip);
    } else {
        xLine(x + 40, y + 10, x + 40, y + 240, kAxisColour);
        for (int tick : {10, 125, 240}) xLine(x + 38, y + tick, x + 40, y + tick, kAxisColour);
        xPutTextRight(x + 36, y + 3, number(top).c_str());
        xPutTextRight(x + 36, y + 118, number(top / 2).c_str());
        xPutTextRight(x + 36, y + 233, "0");
    }
    xLine(x + 40, y + 240, x + 270, y + 240, kAxisColour);
    for (int tick : {40, 153, 265}) xLine(x + tick, y + 240, x + tick, y + 242, kAxisColour);
    xPutTextCentred(x + 40, y + 244, "1");
    xPutTextCentred(x + 260, y + 244, number(last + 1).c_str());
    // The marker is 24 wide, so 28 instead of 40 centres it on its point: turn 2 of 4 gives 75 +
    // 28 = 103, with its middle at 115.
    const int32_t mx = x + (std::clamp(turn, 1, last + 1) - 1) * 225 / last + 28;
    xTransScrId(kMarkerBitmap, 128, 96, 24, 16, mx, y + 244);
    xSetTextStyle(4, 10, 10, 10, 0);
    xPutTextCentred(mx + 12, y + 249, xFormatString("%d", {turn}).c_str());
    if (markerOnly) return;
    for (int s = 0; s < kPlayingSides; ++s) {
        if (!g.Side[s].bInGame) continue;
        const auto colour = static_cast<int16_t>(g.Side[s].nColour);
        for (int32_t r = 1; r <= last; ++r)
            xLine(x + graphPointX(r - 1, last + 1), y + graphPointY(rows[r - 1][s], top),
                  x + graphPointX(r, last + 1), y + graphPointY(rows[r][s], top), colour);
    }
}
