/*
 * Shows a popup about one map square, with its city, known ruin, site or terrain, and five command
 * buttons. mapInfoOpen stores the square in gMapInfoX and gMapInfoY and resets the popup state
 * before the window opens, because the callbacks read both. Painting draws the square's pictures
 * and then the text that mapInfoLines builds. A button is enabled by game-wide flags combined with
 * what the square holds, and runMapInfoCommand tests that again before it closes the popup and
 * opens the chosen window.
 */
#include "mapscreen/map_info_popup.h"

#include <cstdio>

#include "dialogs/build_city.h"
#include "dialogs/dialog_conventions.h"
#include "dialogs/production_screen.h"
#include "dialogs/reports.h"
#include "engine/control_base.h"
#include "engine/control_calls.h"
#include "engine/dialog_stack.h"
#include "engine/event.h"
#include "engine/markup.h"
#include "mapscreen/map_action_targets.h"
#include "mapscreen/pointer_popup.h"
#include "rules/ability_texts.h"
#include "rules/vectoring_window.h"
#include "world/economy.h"
#include "world/game_state.h"
#include "world/map_records.h"
#include "world/options_records.h"
#include "world/scenario_text.h"
#include "world/state_queries.h"
#include "world/turn_sequencer.h"

namespace {

enum : int32_t { kArea = 1, kHelpLine = 8 };
// The closing 0 ends the loop in mapInfoOnRefresh, so a new id goes before it.
constexpr int32_t kButtons[] = {2, 3, 4, 5, 6, 0};
constexpr int32_t kIcons[] = {11, 10, 13, 8, 12}; // of buttons 2-6
constexpr int32_t kCityPicture = 118, kCapitalMark = 189, kEmblem = 105, kSiteCityMark = 201;
constexpr int32_t kRuinBitmap = 79, kSiteBitmap = 80;
constexpr int16_t kInk = 144, kShadow = 10;

int16_t gMapInfoX = 0, gMapInfoY = 0;
PointerPopup gMapInfo;

bool validSide(int32_t side) {
    return side >= 0 && side < kPlayingSides;
}

std::string format(const char* f, auto... args) {
    char text[160];
    std::snprintf(text, sizeof text, f, args...);
    return text;
}

// The description the record holds, cut at its field's end.
template <size_t N>
std::string field(const char (&text)[N]) {
    size_t n = 0;
    while (n < N && text[n]) ++n;
    return std::string(text, n);
}

// What the square shows: a city, a known ruin or a site by index, else the terrain (all -1).
struct Place {
    int16_t city = -1, ruin = -1, site = -1;
};
// The cell's feature decides which lookup runs, so at most one index is set; off the map none is.
Place placeAt(int16_t x, int16_t y) {
    Place p;
    const MapCell* cell = mapCellAt(x, y);
    if (!cell) return p;
    switch (cellFeature(*cell)) {
    case FEATURE_CITY:
        p.city = cityAt(x, y);
        break;
    case FEATURE_RUIN: {
        const int16_t r = ruinAt(x, y);
        // Bit nViewSide of byKnownBy tells whether that side knows the ruin: for side 2 the value
        // 4 passes. An unknown ruin leaves every index at -1, so the popup shows plain terrain and
        // does not give it away. validSide comes first because a negative shift is undefined.
        if (r >= 0 && validSide(g.nViewSide) && ((g.Ruin[r].byKnownBy >> g.nViewSide) & 1)) p.ruin = r;
        break;
    }
    case FEATURE_SITE:
        p.site = siteAt(x, y);
        break;
    default:
        break;
    }
    return p;
}

void cityLines(std::vector<MapInfoLine>& out, int16_t c, int32_t x, int32_t y) {
    const CityRec& city = g.City[c];
    const SideRec& owner = g.Side[city.nOwner % kSides];
    out.push_back({x + 130, y + 2, 3, static_cast<int16_t>(owner.nColour),
                   static_cast<int16_t>(owner.nColour2), 1, field(city.szName)});
    const auto line = [&](int32_t dy, const std::string& text) {
        out.push_back({x + 120, y + dy, 1, kInk, kShadow, 0, text});
    };
    line(30, format("Owner: %s", field(owner.szName).c_str()));
    const std::string level = field(g.szCityLevel[city.nCitySet % kCitySets][city.nLevel % 4]);
    line(50, city.nLevel ? format("Level: %s (+%d)", level.c_str(), city.nLevel)
                         : format("Level: %s", level.c_str()));
    line(70, format("Income: %s", formatMoney(city.nIncome)));
    if (optSpells(g.Options)) {
        static const char* const kKinds[] = {"None", "White", "Grey", "Black"};
        line(90, city.nMana ? format("Mana: %d (%s)", city.nMana, kKinds[city.nManaKind % 4])
                            : std::string("Mana: None"));
    }
}

void ruinLines(std::vector<MapInfoLine>& out, int16_t r, int32_t x, int32_t y) {
    const RuinRec& ruin = g.Ruin[r];
    out.push_back({x + 130, y + 2, 2, kInk, kShadow, 1, field(ruin.szName)});
    out.push_back(
        {x + 120, y + 50, 1, kInk, kShadow, 0, ruin.bExplored ? "Already Explored!" : "Unexplored!"});
}

void siteLines(std::vector<MapInfoLine>& out, int16_t s, int32_t x, int32_t y) {
    const SiteRec& site = g.Site[s];
    out.push_back({x + 130, y + 2, 2, kInk, kShadow, 1, field(site.szName)});
    const bool razable = g.SiteType[site.nType % kSiteTypes].bRazable != 0;
    out.push_back({x + 120, y + 40, 1, kInk, kShadow, 0,
                   site.bRazed ? "Razed"
                   : razable   ? "Operational (can be razed)"
                               : "Operational (can't be razed)"});
    char bonus[kAbilityText];
    formatAbility(g.SiteType[site.nType % kSiteTypes].Bonus, true, bonus, sizeof bonus);
    out.push_back({x + 120, y + 60, 1, kInk, kShadow, 0, bonus});
    if (const int16_t c = cityOfSite(s); c >= 0)
        out.push_back({x + 170, y + 80, 1, 140, kShadow, 0, field(g.City[c].szName)});
}

// The cell is dereferenced unchecked, so the caller must have made sure the square is on the map,
// as mapInfoLines does.
void terrainLines(std::vector<MapInfoLine>& out, int16_t cx, int16_t cy, int32_t x, int32_t y) {
    const MapCell& cell = *mapCellAt(cx, cy);
    AreaRec area{};
    readAreaRecord(static_cast<int16_t>(cellArea(cell)), &area);
    out.push_back({x + 130, y + 5, 2, kInk, kShadow, 1, field(area.szName)});
    const auto line = [&](int32_t dy, int16_t colour, const std::string& text) {
        out.push_back({x + 130, y + dy, 1, colour, kShadow, 1, text});
    };
    const int16_t city = nearestCity(cx, cy, kAnyOwner, true), ruin = nearestRuin(cx, cy, true),
                  site = nearestSite(cx, cy, true);
    line(50, 92,
         city >= 0 ? format("Nearest City is %s", field(g.City[city].szName).c_str())
                   : "No cities to be seen!");
    line(70, 92,
         ruin >= 0 ? format("Nearest Ruin is %s", field(g.Ruin[ruin].szName).c_str())
                   : "No ruins to be seen!");
    line(90, 92,
         site >= 0 ? format("Nearest Site is %s", field(g.Site[site].szName).c_str())
                   : "No sites to be seen!");
    // A road replaces the cost of the terrain under it, so the terrain class is not looked at.
    if (cellFeature(cell) == FEATURE_ROAD) {
        line(120, 15, "Move Cost: Road (1)");
        return;
    }
    const TerrainRec& t = gTerrainSet.Terrain[cellTerrain(cell) % kMaxTerrains];
    const std::string name = field(t.szName);
    // Classes 1, 4 and 5 have fixed texts. The others show the terrain's own cost, one higher
    // under an overlay: a cost of 2 then reads (3).
    switch (t.nClass) {
    case 1:
        line(120, 43, "Move Cost: Ships & Fliers Only (1)");
        break;
    case 5:
        line(120, 13, "Move Cost: Illegal Square");
        break;
    case 4:
        line(120, 72, "Move Cost: Fliers Only (2)");
        break;
    default:
        if (cellHasOverlay(cell))
            line(120, 59, format("Move Cost: %s & Forest (%d)", name.c_str(), t.nMoveCost + 1));
        else
            line(120, 15, format("Move Cost: %s (%d)", name.c_str(), t.nMoveCost));
        break;
    }
}

// The ruin from nine pieces of its frame, and the unexplored layer over it.
void drawRuin(const RuinRec& ruin, int32_t x, int32_t y) {
    // In the bitmap the pieces stand one pixel apart (1 + 12 = 13, the next at 14), while in the
    // window they touch (20 + 12 = 32), so the gaps vanish.
    constexpr int32_t kW[3] = {12, 48, 24}, kH[3] = {18, 48, 20}, kSx[3] = {1, 14, 63}, kSy[3] = {1, 20, 69};
    constexpr int32_t kDx[3] = {20, 32, 80}, kDy[3] = {30, 48, 96}, kLayerY[3] = {179, 198, 247};
    // Each ruin type has a column 87 wide, and explored ruins lie 89 further down: type 2,
    // explored, starts at (174, 89).
    const int32_t column = 87 * (ruin.nType % kRuinTypes), row = 89 * (ruin.bExplored ? 1 : 0);
    // An explored ruin gets the layer too when its type has nPictureKind 0.
    const bool layer = !ruin.bExplored || g.RuinType[ruin.nType % kRuinTypes].nPictureKind == 0;
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) {
            xTransScrId(kRuinBitmap, column + kSx[i], row + kSy[j], kW[i], kH[j], x + kDx[i], y + kDy[j]);
            if (layer)
                xTransScrId(kRuinBitmap, column + kSx[i], kLayerY[j], kW[i], kH[j], x + kDx[i], y + kDy[j]);
        }
}

void drawCityPictures(const CityRec& city, int16_t index, int32_t x, int32_t y) {
    xDrawPicture(kCityPicture + city.nCitySet % 4, x + 12, y + 26);
    for (int s = 0; s < kPlayingSides; ++s) {
        const SideRec& side = g.Side[s];
        // The capital mark and a side's emblem appear when a side that is in the game and alive
        // has this city as its home, whoever owns the city now.
        if (side.bInGame && side.bAlive && side.nHomeCity == index) {
            xDrawPicture(kCapitalMark, x + 22, y + 60);
            xDrawPicture(kEmblem + s, x + 35, y + 84);
        }
    }
    xDrawPicture(kEmblem + city.nOwner % kSides, x + 2, y + 6);
    xDrawPicture(kEmblem + city.nOwner % kSides, x + 247, y + 6);
    xDrawFormattedText(x + 8, y + 110, 244, 50, field(city.szDesc).c_str(), 1, kInk, kShadow, 0, 0);
}

// Looks the square up again on each paint, so the window follows changes in the game. The pictures
// come first because the lines are written over them; terrain has text alone.
void paintArea(int32_t x, int32_t y) {
    const Place p = placeAt(gMapInfoX, gMapInfoY);
    if (p.city >= 0) {
        drawCityPictures(g.City[p.city], p.city, x, y);
    } else if (p.ruin >= 0) {
        drawRuin(g.Ruin[p.ruin], x, y);
        xDrawFormattedText(x + 8, y + 108, 244, 50, field(g.Ruin[p.ruin].szDesc).c_str(), 1, kInk, kShadow, 0,
                           0);
    } else if (p.site >= 0) {
        const SiteRec& site = g.Site[p.site];
        // Types lie 48 apart and the razed pictures 192 down, so type 3 razed is read from (144,
        // 192).
        xTransScrId(kSiteBitmap, 48 * (site.nType % kSiteTypes), site.bRazed ? 192 : 0, 48, 48, x + 32,
                    y + 40);
        if (cityOfSite(p.site) >= 0) xDrawPicture(kSiteCityMark, x + 150, y + 80);
        xDrawFormattedText(x + 8, y + 100, 244, 48, field(site.szDesc).c_str(), 1, kInk, kShadow, 0, 0);
    }
    for (const MapInfoLine& l : mapInfoLines(gMapInfoX, gMapInfoY, x, y)) {
        xSetTextStyle(l.font, l.colour, l.outline, 0, 0);
        if (l.align)
            xPutTextCentred(l.x, l.y, l.text.c_str());
        else
            xPutText(l.x, l.y, l.text.c_str());
    }
}

bool enabledHere(int32_t button) {
    return mapInfoButtonEnabled(gMapInfoX, gMapInfoY, button);
}

void mapInfoOnRefresh() {
    for (const int32_t* b = kButtons; *b; ++b)
        xSetControlState(*b, enabledHere(*b) ? xk_STATE_NORMAL : xk_STATE_DISABLED);
    gDialogStack.xDrawDirty();
}

void mapInfoOnPaint(int32_t control, int32_t x, int32_t y, int32_t) {
    if (control == kArea) paintArea(x, y);
    if (control >= 2 && control <= 6) drawPopupIcon(gMapInfo, control, kIcons[control - 2], x, y);
}

void mapInfoOnHover(int32_t x, int32_t y, int32_t) {
    pointerPopupHover(gMapInfo, x, y, kButtons, kHelpLine);
}

int16_t mapInfoOnEvent(const xcEvent& ev) {
    pointerPopupEvent(gMapInfo, ev);
    return 0;
}

} // namespace

// Game-wide conditions for mapInfoButtonEnabled: flag 0 serves button 3, flag 1 button 6, flag 2
// button 4, flag 3 button 5 and flag 4 button 2. They stay 0 while the sequencer waits, which
// disables all five.
void mapInfoFlags(uint8_t out[kMapInfoFlags]) {
    for (int i = 0; i < kMapInfoFlags; ++i) out[i] = 0;
    if (gTurnSequencer.isWaiting()) return;
    // Has to run before gSideCities is read, or the counts could date from an earlier state.
    countCitiesPerSide();
    const int own = validSide(g.nCurSide) ? gSideCities[g.nCurSide] : 0;
    out[0] = own > 0;
    out[1] = own > 1;
    out[2] = g.nRuin >= 1;
    out[3] = g.nSite >= 1;
    out[4] = own >= 1;
}

// A button needs its game-wide flag and a fitting square. Button 2 takes the current side's own
// city or a razed site, while button 6 needs an own city and at least two cities held.
bool mapInfoButtonEnabled(int16_t x, int16_t y, int32_t button) {
    const MapCell* cell = mapCellAt(x, y);
    if (!cell) return false;
    uint8_t f[kMapInfoFlags];
    mapInfoFlags(f);
    const unsigned feature = cellFeature(*cell);
    const bool ownCity = feature == FEATURE_CITY && static_cast<int16_t>(cellOwner(*cell)) == g.nCurSide;
    switch (button) {
    case 2:
        return f[4] && (ownCity || (feature == FEATURE_SITE && siteCellRazed(*cell)));
    case 3:
        return f[0] && ownCity;
    case 4:
        return f[2] && feature == FEATURE_RUIN;
    case 5:
        return f[3] && feature == FEATURE_SITE;
    case 6:
        return f[1] && ownCity;
    default:
        return false;
    }
}

// cx, cy is the map cell; x, y is the origin added to each line's position. The order of tests
// matches paintArea, so text and picture speak of the same thing. Off the map the list is empty.
std::vector<MapInfoLine> mapInfoLines(int16_t cx, int16_t cy, int32_t x, int32_t y) {
    std::vector<MapInfoLine> out;
    if (!mapCellAt(cx, cy)) return out;
    const Place p = placeAt(cx, cy);
    if (p.city >= 0)
        cityLines(out, p.city, x, y);
    else if (p.ruin >= 0)
        ruinLines(out, p.ruin, x, y);
    else if (p.site >= 0)
        siteLines(out, p.site, x, y);
    else
        terrainLines(out, cx, cy, x, y);
    return out;
}

void mapInfoOpen(int16_t sx, int16_t sy, int16_t x, int16_t y) {
    if (!canOpenDialog() || !mapCellAt(x, y)) return;
    // A fresh PointerPopup clears what an earlier popup left. The two function pointers then tie
    // the shared popup code to this window's rules and commands.
    gMapInfo = PointerPopup{};
    gMapInfo.arming.nTicksNeeded = 0;
    gMapInfo.pfnEnabled = enabledHere;
    gMapInfo.pfnRun = runMapInfoCommand;
    gMapInfoX = x;
    gMapInfoY = y;
    int32_t px = -1, py = -1;
    if (sx >= 0 && sy >= 0) xPlaceDialogAt(kMapInfoWindow, sx, sy, &px, &py);
    if (gDialogStack.xOpenDialog(kMapInfoWindow, mapInfoOnEvent, mapInfoOnRefresh, mapInfoOnHover,
                                 dialogStandardNotify, mapInfoOnPaint, px, py, -1, false) != 0)
        return;
    gDialogStack.xRefresh();
    gDialogStack.xDrawDirty();
}

// Tests again because the game may have changed since the button was last drawn. The popup closes
// before the next window opens, and the square is still in the globals after that.
void runMapInfoCommand(int32_t button) {
    if (!enabledHere(button)) return;
    closePointerPopup();
    const int16_t x = gMapInfoX, y = gMapInfoY;
    switch (button) {
    case 2:
        // Button 2 is enabled on an own city or a razed site, so finding a site here tells which
        // window is meant.
        if (siteAt(x, y) >= 0)
            rebuildSiteOpen(siteAt(x, y));
        else
            buildCityOpen(x, y);
        break;
    case 3:
        productionOpen(x, y, 0);
        break;
    case 4:
        ruinReportOpen(x, y);
        break;
    case 5:
        sitesReportOpen(x, y);
        break;
    case 6:
        vectoringOpen();
        break;
    default:
        break;
    }
}
