#pragma once
// A Sage's gifts to a visiting hero: a gem worth gold, the knowledge of a nearby ruin, or a region
// of the map uncovered; and what every machine knows of a visit, so the gem's gold is taken only
// as the Sage gave it.

#include <cstddef>
#include <cstdint>

inline constexpr int kSageRuins = 16;
inline constexpr int kSageReach = 25; // ruins nearer than this, by the larger axis
inline constexpr int kSageRegions = 9;

enum SageGift : int16_t { SAGE_GEM = 0, SAGE_RUIN = 1, SAGE_REGION = 2 };

struct SageRuinEntry {
    uint16_t nPrize;
    uint16_t nRuin;
    uint16_t nArg;
};
struct SageRuinList {
    uint16_t nCount;
    SageRuinEntry Entry[kSageRuins];
};

struct SageVisit {
    int16_t nKind = SAGE_GEM;
    int16_t nRow = -1;
    int16_t nSide = 0; // the visiting army's side
    uint16_t nArmy = 0;
    uint16_t nSage = 0;
    int16_t nGem = 0;
    SageRuinList List{};
};

struct RevealArea {
    int16_t nX, nY, nWidth, nHeight;
};

// Known-at-start, unexplored ruins with a prize other than nothing or a Sage, near the Sage, in
// index order, at most 16.
void buildSageRuinList(uint16_t sage, SageRuinList& list);
// The rectangle of region row 0-8 (centre, top, then clockwise from the top right), drawn with the
// dice.
RevealArea sageRegionArea(int16_t row);
// The line told of the list entry, e.g. "Seek magic in Greyring".
void sageRuinLine(const SageRuinEntry& entry, char* out, size_t size);
// Posts the chosen gift.
void applySageChoice(const SageVisit& visit);

// Every machine notes a Sage's visit from the search result; the visit ends with its gift.
void noteSageVisit(int16_t side, uint16_t army, uint16_t sage, int16_t gem);
// The gem the side's pending visit offers, 0 when none.
int16_t sageGemOf(int16_t side);
bool sageVisitPending(int16_t side);
// The side's pending visit gives this gold: the gem, taken once (the visit ends).
bool takeSageGem(int16_t side, int16_t amount);
// The side's pending visit could give this: a ruin its Sage knows of, a region's rectangle.
bool sageKnowsRuin(int16_t side, uint16_t ruin);
bool sageRegionFits(int16_t side, int16_t width, int16_t height);
void endSageVisit(int16_t side);
void forgetSageVisits();
