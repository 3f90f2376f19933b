#pragma once
// The campaign's "RULES%d.INI": per side, deltas to the strength, hits, moves and production time
// of its army types, and whether the whole map is revealed to it.

#include <cstdint>

struct CampaignRuleRec {
    int nStrength; // delta, -5 to +4
    int nHits;
    int nMoves;
    int nTurns;
    int nReveal; // not 0: the side sees the whole map
};

// Reads one line of the file into the side's rule: every "=" followed by five characters sets all
// five values (a later one wins); an "=" with fewer than five characters after it is passed over.
void parseCampaignRuleLine(const char* line, CampaignRuleRec& rule);
// Adds a delta to an army type value, in int so that a negative sum cannot wrap, and clamps it to
// lo..hi.
uint8_t applyRuleDelta(uint8_t value, int delta, int lo, int hi);

// In a campaign game: reads the rules file of the campaign scenario (a missing file changes nothing)
// and applies it to every side that takes part and is alive.
void applyCampaignRules();
