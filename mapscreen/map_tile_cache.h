#pragma once
// What one tile of the map view shows in a frame, and how a side's selected stack is drawn. Two
// frames' records are compared whole to find the tiles to repaint, so the records have no padding.

#include <cstdint>
#include <type_traits>

#pragma pack(push, 1)
struct TileCacheRec {
    uint8_t bOffMap;   // beyond the map's edge (a map smaller than the view): colour 10
    uint8_t nTerrain;  // terrain index
    uint8_t nVariant;  // tile variant 0-31
    uint8_t nFeature;  // FeatureKind
    uint8_t bOverlay;  // the cell carries an overlay picture
    uint8_t bHero;     // a hero is among the armies shown
    uint8_t bFly;      // the armies shown fly
    uint8_t bArmies;   // armies present
    uint8_t nPicture;  // picture index of the army shown
    uint8_t nSlot;     // its army-type slot (16 hero)
    uint8_t nCount;    // armies on the tile, at most 15
    uint8_t bSpell;    // the army shown casts a spell
    uint8_t nSide;     // side of the army shown
    uint8_t bItem;     // an item lies here
    uint8_t nItem;     // its icon
    uint8_t nPathCode; // toward the next path cell: 1 N .. 8 NW clockwise, 9 last cell, 0 none
    uint8_t bReach;    // this path step lies within this turn's reach
    uint8_t nPathIn;   // direction of the previous path cell, 0 N .. 7 NW
    uint8_t bSelected; // a selected stack is drawn here
    uint8_t nSelSide;
    uint8_t bAllInvisible; // every army here is invisible (also when there is none)
    uint8_t bQuest;        // the side's quest hero stands here
    int8_t nFogPiece;      // fog edge piece, -1 none
    int8_t nDarkPiece;     // unexplored edge piece, -1 none
    uint8_t byArea;
    uint16_t wOverlay; // the cell's overlay word, when bOverlay
    uint16_t wCity;    // the cell's feature word, when it has a feature
    uint8_t bCityPiece;
    uint8_t nCityPiece; // 0-15 of the 4 x 4 city block
    uint8_t nCityOwner;
    uint8_t nCityLevel;  // 0 razed
    uint8_t bCityArmies; // armies stand on the quarter that produced the piece
    uint8_t nCitySet;
    uint8_t bRuinPiece;
    uint8_t nRuinPiece; // 0-8 of the 3 x 3 ruin block
    uint8_t bRuinExplored;
    uint8_t nRuinType;
    int16_t nKeyX, nKeyY; // the tile's cell; a city piece carries the city's top-left cell
};

struct StackViewRec {
    uint8_t bShown;
    uint8_t bSpell;
    int16_t nDrawX, nDrawY; // view column and row of the tile the stack is drawn from
    int16_t nOffX, nOffY;   // pixel offsets of the slide
    int16_t nFrame;
    int16_t nFacing;
    int16_t nTypeSlot;
    int16_t nPicture;
    int16_t nCount;
    uint8_t bHero, bAir, bInvisible, bCarried, bQuest;
    uint32_t nBitmap;
    int16_t nMaxX, nMaxY, nCurX, nCurY, nPrevX, nPrevY; // view-relative
};
#pragma pack(pop)
static_assert(std::has_unique_object_representations_v<TileCacheRec>); // compared with memcmp
