/*
 * Reads the campaign scenario's rules file, one line per side in side order, and adds the deltas
 * to the army types of the sides still playing. The deltas go onto the current values, so a second
 * call on the same game would add them again.
 */
#include "world/campaign_rules.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "engine/text_file.h"
#include "world/campaign_state.h"
#include "world/file_folders.h"
#include "world/game_state.h"
#include "world/scenario_load_services.h"
#include "world/text_sections.h"

namespace {
constexpr int kRuleLineMax = 79;
} // namespace

void parseCampaignRuleLine(const char* line, CampaignRuleRec& rule) {
    const std::size_t length = std::strlen(line);
    for (std::size_t k = 0; k < length; ++k) {
        // "=56471" gives strength 0, hits +1, moves -1, turns +2 and reveal 1, as '5' stands for
        // no change.
        if (line[k] != '=' || k + 5 >= length) continue; // five characters must follow
        rule.nStrength = line[k + 1] - '5';
        rule.nHits = line[k + 2] - '5';
        rule.nMoves = line[k + 3] - '5';
        rule.nTurns = line[k + 4] - '5';
        rule.nReveal = line[k + 5] - '0';
    }
}

uint8_t applyRuleDelta(uint8_t value, int delta, int lo, int hi) {
    // Strength 8 with delta +3 gives 11 and is cut to 9.
    return static_cast<uint8_t>(std::clamp(static_cast<int>(value) + delta, lo, hi));
}

void applyCampaignRules() {
    if (gCampaign[0] == '\0') return;
    CampaignRuleRec rules[kPlayingSides] = {};

    char name[32];
    std::snprintf(name, sizeof name, "RULES%d.INI", g.nCampaignScenario);
    xcTextFile file(name, xcFile::kRead, FILE_KIND_CAMPAIGN, kRuleLineMax + 1);
    if (!file.xOpen(name, xcFile::kRead, FILE_KIND_CAMPAIGN)) return;
    char line[kRuleLineMax + 1];
    for (int side = 0; side < kPlayingSides; ++side) {
        // Sides from here on keep their zero deltas.
        if (readTextLine(file, line, kRuleLineMax) <= 0) break;
        parseCampaignRuleLine(line, rules[side]);
    }
    file.xClose();

    for (int16_t side = 0; side < kPlayingSides; ++side) {
        const SideRec& s = g.Side[side];
        // Skipped only after reading, so each line still belongs to its own side.
        if (!s.bInGame || !s.bAlive) continue;
        const CampaignRuleRec& rule = rules[side];
        for (ArmyTypeRec& type : g.ArmyType[side]) {
            // Clamping would otherwise raise the zeros of an empty slot to the minimums.
            if (type.szFile[0] == '\0') continue;
            type.nStrength = applyRuleDelta(type.nStrength, rule.nStrength, 1, 9);
            type.nHits = applyRuleDelta(type.nHits, rule.nHits, 1, 4);
            type.nMoves = applyRuleDelta(type.nMoves, rule.nMoves, 8, 50);
            type.nTurns = applyRuleDelta(type.nTurns, rule.nTurns, 1, 5);
        }
        if (rule.nReveal != 0) revealWholeMapTo(side);
    }
}
