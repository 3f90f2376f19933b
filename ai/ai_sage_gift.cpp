// Stand-in until the computer player's Sage choice is built: it takes the gem and notes nothing.
#include "ai/ai_sage_gift.h"

#include "rules/sage_gifts.h"

void aiChooseSageGift(SageVisit& visit) {
    visit.nKind = SAGE_GEM;
    visit.nRow = 0;
}

void aiExposeHiddenCities(int16_t) {}
