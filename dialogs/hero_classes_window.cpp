/*
 * Lets the player look through the hero classes of one side and switch side and class by tabs. Two
 * file variables, gSide and gClass, say what is shown: heroListOpen sets them, onEvent changes
 * them, and the fill and paint code reads them, so both must hold valid indices before the dialog
 * opens or redraws. A tab press ends in redraw, which rewrites the class names, marks the painted
 * controls dirty and has the dialog stack draw; onPaint draws a control from the shown class
 * record. heroTableExp and heroTablePoints stand apart: they turn a level into an entry of the
 * class's level arrays.
 */
#include "dialogs/hero_classes_window.h"

#include <algorithm>
#include <string>

#include "dialogs/dialog_conventions.h"
#include "dialogs/info_windows.h"
#include "engine/control_base.h"
#include "engine/control_calls.h"
#include "engine/dialog_stack.h"
#include "engine/draw.h"
#include "engine/event.h"
#include "engine/pictures.h"
#include "mapscreen/map_paint.h"
#include "rules/ability_texts.h"
#include "rules/war_window_kit.h"
#include "world/file_record_io.h"
#include "world/game_state.h"

namespace {

// A kFirst constant starts a run with one id per side, class or badge, so the id less the start is
// the index: side tab 22 is side 3. The shields can take 11-18 and the side tabs 19-26 before the
// next run begins.
constexpr int32_t kClose = 2, kMale = 5, kFemale = 6, kFirstClassName = 7, kFirstShield = 11,
                  kFirstSideTab = 19;
constexpr int32_t kFirstClassTab = 27, kFirstBadge = 35, kLevelTable = 41, kChoices = 42;
constexpr int16_t kShownColour = 15, kOtherColour = 86, kShadow = 10;
// The side or its index is added to the first two: side 3 has shield picture 20 and background 37.
constexpr int32_t kFirstShieldPicture = 17, kFirstBackground = 34, kTablePicture = 193, kChoicesPicture = 194;
constexpr int32_t kFont = 1, kRow = 19;

int16_t gSide = 0;
int16_t gClass = 0;

const HeroClassRec& shownClass() {
    return g.HeroClass[gSide][gClass];
}

void fill() {
    for (int c = 0; c < kHeroClasses; ++c) {
        xSetLabelText(kFirstClassName + c, FieldText(g.HeroClass[gSide][c].szName).c_str());
        xSetLabelColours(kFirstClassName + c, c == gClass ? kShownColour : kOtherColour, kShadow, kShadow);
    }
    // onPaint draws these from the class record and no label setter touches them, so they must be
    // marked by hand. The shields are marked too, because the frame around one of them moves with
    // gSide.
    for (int32_t id : {kMale, kFemale, kFirstBadge, kFirstBadge + 1, kFirstBadge + 2, kFirstBadge + 3,
                       kLevelTable, kChoices})
        xMarkControlDirty(id);
    for (int s = 0; s < kPlayingSides; ++s) xMarkControlDirty(kFirstShield + s);
}

// The shown side's tab is disabled along with those of sides out of the game, so it cannot be
// picked again. The class tabs stay enabled; the shown class is told by the colour of its name.
void refresh() {
    for (int s = 0; s < kPlayingSides; ++s)
        xSetControlState(kFirstSideTab + s,
                         g.Side[s].bInGame && s != gSide ? xk_STATE_NORMAL : xk_STATE_DISABLED);
    for (int c = 0; c < kHeroClasses; ++c) xSetControlState(kFirstClassTab + c, xk_STATE_NORMAL);
    xSetControlState(kClose, xk_STATE_NORMAL);
    gDialogStack.xDrawDirty();
}

void redraw() {
    fill();
    gDialogStack.xRefresh();
    gDialogStack.xDrawDirty();
}

void text(int32_t x, int32_t y, const std::string& s, bool centred) {
    if (centred)
        xPutTextCentred(x, y, s.c_str());
    else
        xPutText(x, y, s.c_str());
}

// A panel of the picture table drawn whole from its bitmap: the controls show the pictures as
// their own, to paint over.
void drawPanel(int32_t pictureId, int32_t x, int32_t y) {
    const xcPicture* p = gPictureList.xFind(pictureId);
    if (!p) return;
    int32_t sx = 0, sy = 0, w = 0, h = 0;
    p->xGetRect(&sx, &sy, &w, &h);
    xBlitScrId(p->nBitmap, sx, sy, w, h, x, y);
}

void drawLevelTable(int32_t x, int32_t y) {
    const HeroClassRec& c = shownClass();
    drawPanel(kTablePicture, x, y);
    xSetTextStyle(kFont, kShownColour, kShadow, kShadow, 1);
    text(x + 14, y + 2, "Lvl", true);
    text(x + 33, y + 2, "Title", false);
    text(x + 218, y + 2, "XP", true);
    text(x + 262, y + 2, "AP", true);
    for (int level = 1; level <= kHeroLevels; ++level) {
        // Level 1 stands 21 below the panel's top, under the headings, and each further level 19
        // lower: level 3 is at y + 59. Titles are stored from index 0, so level 3 takes entry 2.
        const int32_t ry = y + 21 + kRow * (level - 1);
        text(x + 14, ry, std::to_string(level), true);
        text(x + 33, ry, FieldText(c.szLevelTitle[level - 1]).c_str(), false);
        text(x + 218, ry, std::to_string(heroTableExp(c, level)), true);
        text(x + 262, ry, std::to_string(heroTablePoints(c, level)), true);
    }
}

void drawChoices(int32_t x, int32_t y) {
    const HeroClassRec& c = shownClass();
    drawPanel(kChoicesPicture, x, y);
    xSetTextStyle(kFont, kShownColour, kShadow, kShadow, 1);
    int32_t line = y + 2;
    for (int i = 0; i < kHeroChoices; ++i) {
        // An empty choice leaves no gap, as line moves on only after a drawn one: if entry 1 is
        // empty, entries 0 and 2 stand at y + 2 and y + 21.
        if (!c.Choice[i].nCode) continue;
        char words[kAbilityText];
        formatAbility(c.Choice[i], false, words);
        text(x + 3, line, words, false);
        text(x + 175, line, std::to_string(c.nChoiceCost[i]), true);
        line += kRow;
    }
}

void drawBadge(int32_t x, int32_t y, const char* name, int value) {
    xFill(x, y, 60, 36, 200);
    xBevel(x, y, 60, 36, 205, 194);
    xSetTextStyle(kFont, 10, 10, 10, 0);
    text(x + 30, y + 3, name, true);
    xSetTextStyle(2, kShownColour, kShadow, kShadow, 1);
    text(x + 30, y + 16, std::to_string(value), true);
}

void onPaint(int32_t id, int32_t x, int32_t y, int32_t) {
    const HeroClassRec& c = shownClass();
    if (id == kMale || id == kFemale) {
        // The icons run in pairs from 16, male before female: the female of class 3 is 16 + 6 + 1
        // = 23.
        drawArmyIcon(static_cast<int16_t>(x), static_cast<int16_t>(y),
                     static_cast<int16_t>(16 + 2 * gClass + (id == kFemale)), static_cast<uint16_t>(gSide),
                     static_cast<int16_t>(kFirstBackground + gSide), 0, -1);
    } else if (id >= kFirstShield && id < kFirstShield + kPlayingSides) {
        const int s = id - kFirstShield;
        xDrawPicture(kFirstShieldPicture + s, x, y);
        if (s == gSide) xRect(x - 2, y - 3, 33, 38, kShownColour);
    } else if (id >= kFirstBadge && id < kFirstBadge + 4) {
        static const char* const kNames[] = {"Strength", "Hits", "Moves", "View"};
        const int values[] = {c.nStrength, c.nHits, c.nMoves, c.nView};
        drawBadge(x, y, kNames[id - kFirstBadge], values[id - kFirstBadge]);
    } else if (id == kLevelTable) {
        drawLevelTable(x, y);
    } else if (id == kChoices) {
        drawChoices(x, y);
    }
}

int16_t onEvent(const xcEvent& ev) {
    if (warWindowStandardEvent(ev)) return 0;
    if (ev.nType != xk_EV_ACTIVATED) return 0;
    if (ev.a == kClose) {
        gDialogStack.xCloseDialog();
    } else if (ev.a >= kFirstSideTab && ev.a < kFirstSideTab + kPlayingSides) {
        gSide = static_cast<int16_t>(ev.a - kFirstSideTab);
        redraw();
    } else if (ev.a >= kFirstClassTab && ev.a < kFirstClassTab + kHeroClasses) {
        gClass = static_cast<int16_t>(ev.a - kFirstClassTab);
        redraw();
    }
    return 0;
}

} // namespace

// Level 5 reads entry 4 here and in heroTablePoints, and anything below 1 reads entry 0. Only the
// upper caps differ: kHeroLevels here, one less there.
uint16_t heroTableExp(const HeroClassRec& c, int level) {
    return level <= 1 ? c.nLevelExp[0] : c.nLevelExp[std::min(level - 1, kHeroLevels)];
}

uint16_t heroTablePoints(const HeroClassRec& c, int level) {
    return level <= 1 ? c.nLevelPoints[0] : c.nLevelPoints[std::min(level - 1, kHeroLevels - 1)];
}

void heroListOpen() {
    if (!canOpenDialog() || g.nCurSide < 0 || g.nCurSide >= kPlayingSides) return;
    gSide = g.nCurSide;
    gClass = 0;
    // gSide and gClass are set before this call because the callbacks index with them. A nonzero
    // result means the dialog did not open, so nothing is redrawn.
    if (gDialogStack.xOpenDialog(kHeroClassesWindow, onEvent, refresh, warWindowHover, warWindowNotify,
                                 onPaint, -1, -1, -1, true) != 0)
        return;
    redraw();
}
