/*
 * Ranks the live sides by the victory condition and turns a ranking into the lines of a results
 * text. A single function chooses the value to compare, and both the sorting and the search for
 * ties use it, so order and places cannot disagree. The text gives the players' addresses, then
 * the limit, then one line per side in the order of the rows handed in.
 */
#include "net/game_results.h"

#include <algorithm>

#include "engine/text_format.h"
#include "engine/text_table.h"
#include "rules/turn_sides.h"
#include "world/economy.h"
#include "world/file_record_io.h"
#include "world/game_state.h"

namespace {

enum : uint16_t { kLimitTexts = 156, kHeadTexts = 160, kRowTexts = 161, kComputerText = 162 };

const char* text(uint16_t group, uint16_t variant) {
    const char* t = gTextTable.xGetString(group, variant);
    return t ? t : "";
}

int32_t sortValue(const GameResultRow& r) {
    switch (g.nVictoryCond) {
    case 1:
        return r.nCities;
    case 3:
        return r.nGold;
    default:
        return r.nScore;
    }
}

} // namespace

std::vector<GameResultRow> rankGameResults() {
    // Has to run before gSideScore and gSideCities are read into the rows.
    computeSideScores();
    std::vector<GameResultRow> rows;
    for (int16_t s = 0; s < kPlayingSides; ++s)
        if (isLiveSide(s)) rows.push_back({s, 0, gSideScore[s], gSideCities[s], g.Side[s].nGold});
    std::stable_sort(rows.begin(), rows.end(), [](const GameResultRow& a, const GameResultRow& b) {
        return sortValue(a) > sortValue(b);
    });
    // Comparing with the row above is enough, since equal values are adjacent after sorting.
    // Values 50, 40, 40, 30 get places 1, 2, 0, 4: the place after a tie counts the tied rows.
    for (std::size_t i = 0; i < rows.size(); ++i)
        rows[i].nPlace =
            i > 0 && sortValue(rows[i]) == sortValue(rows[i - 1]) ? 0 : static_cast<int16_t>(i + 1);
    return rows;
}

std::vector<std::string> gameResultLines(const std::vector<GameResultRow>& rows) {
    std::vector<std::string> lines = {text(kHeadTexts, 0), text(kHeadTexts, 1), text(kHeadTexts, 2), ""};
    // Sides without an address are left out here but still appear in the ranking below.
    for (const GameResultRow& r : rows)
        if (g.szEmailAddr[r.nSide][0])
            lines.push_back(xFormatString(text(kHeadTexts, 3), {FieldText(g.szPlayerName[r.nSide]).c_str(),
                                                                FieldText(g.szEmailAddr[r.nSide]).c_str()}));
    lines.insert(lines.end(), {"", ""});
    // Unlike the window, which goes by the turn counter, this takes the number of turns from the
    // limit itself.
    if (g.nLimitKind == 1)
        lines.push_back(xFormatString(text(kLimitTexts, 1), {g.nLimitValue * 10}));
    else if (g.nLimitValue == 1)
        lines.emplace_back(text(kLimitTexts, 2));
    else
        lines.push_back(xFormatString(text(kLimitTexts, 3), {g.nLimitValue}));
    lines.emplace_back("");
    for (const GameResultRow& r : rows) {
        const FieldText name(g.Side[r.nSide].szName);
        // Kept as a string, not a pointer, because the FieldText it comes from is gone after this
        // statement.
        const std::string player =
            isPersonSide(r.nSide) ? FieldText(g.szPlayerName[r.nSide]).c_str() : text(kComputerText, 0);
        lines.push_back(r.nPlace ? xFormatString(text(kRowTexts, 0), {r.nPlace, name.c_str(), player,
                                                                      r.nScore, r.nCities, r.nGold})
                                 : xFormatString(text(kRowTexts, 1),
                                                 {name.c_str(), player, r.nScore, r.nCities, r.nGold}));
    }
    lines.emplace_back("");
    return lines;
}
