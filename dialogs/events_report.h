#pragma once
// The events report's turn pages: the blocks of loadHistoryEvents walked within the buffer, and the
// text of one history event.

#include <cstdint>
#include <string>
#include <vector>

struct HistoryEventRec;

inline constexpr int kEventsPerPage = 11;

// The events of turn index k (0 = turn 1): each block is skipped by its length, never past the
// buffer's end; a block whose length is too small for its header, or that runs past the end, ends
// the walk. The events are copied out, at most kEventsPerPage; none when the turn has no block.
std::vector<HistoryEventRec> historyEventsOfTurn(const std::vector<uint8_t>& blocks, int turnIndex);

// The line of one event from the text groups 120-138; an index in the event that names no city,
// item or side gives the empty string (the line shows the shield alone).
std::string historyEventText(const HistoryEventRec& e);

// The turn (1-based) a strip or slider of `width` points picks at offset `at`: turns x at / width,
// clamped to the turns there are. The events slider is 255 wide, the graph and ranking strips 235.
int16_t turnAtOffset(int turns, int at, int width);

// The events report (window 68, eventsReportOpen) does not open without a history to read.
// The page of the chosen turn at a window point, and one event's line (its side's shield and text).
void drawEventsPage(int32_t x, int32_t y);
void drawHistoryEvent(int32_t x, int32_t y, const HistoryEventRec& e);
