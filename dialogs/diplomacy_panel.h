#pragma once
// The diplomacy panel (window 85): a row for each other side in play with the proposals, the state
// and how the side feels; and the overview (window 83), the grid of every pair's state. Each can
// open the other.

#include <cstdint>

#include "rules/diplomacy.h"

inline constexpr int32_t kDiplomacyPanelList = 90;
inline constexpr int32_t kDiplomacyOverviewList = 88;

void diplomacyOpen();
void diplomacyOverviewOpen();
// A handler changed the pair's proposal or state: the panel on top refills when its side is either.
void diplomacyPanelChanged(int16_t from, int16_t to);

// For each row of buildDiplomacyRows(g.nCurSide, 1): what the row's side proposes to the current
// side, and what the current side proposes to it; -1 where the proposal is the state.
void pendingProposals(const DiplomacyRowsRec& rows, int16_t (&theirs)[kDiplomacyRows],
                      int16_t (&mine)[kDiplomacyRows]);

// Row k of a window's rows: the side's picture (pictureBase + side) in picture control pictureId and
// how the rows' side and it feel (the hatred text in its level's colour) in label labelId; a row
// past the count shows neither.
void showFeelingRow(const DiplomacyRowsRec& rows, int k, int32_t pictureId, int32_t pictureBase,
                    int32_t labelId);

// The pictures of the states: 172 war, 173 peace, 174 allied.
int32_t diplomacyStatePicture(uint8_t state);
// The overview's grid at a screen point: the lines, the side headers and every pair's state.
void drawDiplomacyGrid(int32_t x, int32_t y);
