#pragma once
// The activity report: what enemies did to the stacks and cities of a person's side since that side
// last ended its turn. The entries live in g.Event and g.EventFilter, so they are saved with the game;
// they change only in handlers.

#include <cstdint>

struct BattleRec;
struct BattleLogRec;

void resetAttackReports();
// A battle against a person's side: kept when the defender's filter wants it and an entry is free.
void addAttackReport(const BattleRec& battle, const BattleLogRec& log);
// The side's turn ended: its own reports go, and those of sides no longer played by a person.
void clearAttackReports(int16_t side);
// The side's reports in entry order: the number, and the entry of a page (-1 none).
int16_t attackReportCount(int16_t side);
int16_t attackReportEntry(int16_t side, int16_t page);
// The page of the side's report nearest to the cell (Chebyshev, the first wins ties), -1 none.
int16_t nearestAttackReport(int16_t side, int16_t x, int16_t y);

// Installs the report into the war rules, the turn loop and the scenario loader.
void installAttackReportServices();
