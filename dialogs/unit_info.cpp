/*
 * Shows a popup describing one kind of army or hero, using a single shared record, gUnitInfo. Each
 * show function checks its indexes, resets and fills the record, and calls unitInfoOpen last,
 * because opening the window reads the values straight away. unitInfoOpen puts the texts into the
 * labels once, while the icon and the number badges are drawn from the record whenever the window
 * asks for a paint. The record must therefore keep its values for as long as the window is up.
 */
#include "dialogs/unit_info.h"

#include <cstring>
#include <initializer_list>

#include "dialogs/army_facts.h"
#include "dialogs/dialog_conventions.h"
#include "dialogs/icon_popups.h"
#include "engine/control_calls.h"
#include "engine/dialog_stack.h"
#include "engine/event.h"
#include "engine/text_table.h"
#include "mapscreen/map_frame.h"
#include "mapscreen/map_paint.h"
#include "rules/ability_texts.h"
#include "rules/battle_setup.h"
#include "rules/new_army_stats.h"
#include "rules/war_armies.h"
#include "world/economy.h"
#include "world/game_state.h"

UnitInfoRec gUnitInfo;

namespace {

// Control numbers inside the window. The name, terrain and ability controls get texts and
// kMoveKind gets a picture in unitInfoFill; the icon and the three numbers are drawn by
// unitInfoOnPaint.
enum : int32_t {
    kName = 1,
    kIcon = 2,
    kStrength = 4,
    kHits = 6,
    kMoves = 8,
    kMoveKind = 9,
    kTerrain = 10,
    kAbility = 11
};
constexpr uint16_t kNoAbilityText = 10, kTurnsText = 16, kUpkeepText = 17;
// The side is added to this to give the picture number for drawArmyIcon, so side 3 uses 37.
constexpr int16_t kSlotPicture = 34;

// Guards g.ArmyType[side][slot]: callers must pass this before they index the table with numbers
// from outside.
bool validType(int16_t side, int16_t slot) {
    return side >= 0 && side < kSides && slot >= 0 && slot < kArmyTypeSlots;
}

// Resets the whole record before copying, so call it before setting any other field. What a caller
// leaves alone stays 0, which means no medals, no status marks, and no turns or upkeep in the
// terrain line.
void fromType(const ArmyTypeRec& t, int16_t side, int16_t slot) {
    gUnitInfo = UnitInfoRec{};
    copyName(gUnitInfo.szName, sizeof gUnitInfo.szName, t.szName, sizeof t.szName);
    // Copied as raw bytes, so the field may lack a terminator when the name fills it.
    // unitInfoTerrainLine makes a terminated copy before using it as text.
    std::memcpy(gUnitInfo.szBonusTerrain, t.szBonusTerrain, sizeof gUnitInfo.szBonusTerrain);
    gUnitInfo.nTerrainBonus = t.nTerrainBonus;
    gUnitInfo.nMoveKind = t.nMoveKind;
    gUnitInfo.Ability = t.Ability;
    gUnitInfo.nPictureType = slot;
    gUnitInfo.nSide = side;
}

void unitInfoFill() {
    xSetLabelText(kName, gUnitInfo.szName);
    char text[kAbilityText];
    // A record without an ability shows a fixed text instead of going through formatAbility.
    if (gUnitInfo.Ability.nCode == BONUS_NONE)
        xSetLabelText(kAbility, gTextTable.xGetString(kNoAbilityText, 0));
    else {
        formatAbility(gUnitInfo.Ability, false, text, sizeof text);
        xSetLabelText(kAbility, text);
    }
    char line[kTerrainBonusText];
    unitInfoTerrainLine(gUnitInfo, line, sizeof line);
    xSetLabelText(kTerrain, line);
    xSetPicture(kMoveKind, moveKindPicture(gUnitInfo.nMoveKind));
}

// A screenshot key is handled first so that it does not close the popup like other keys. Timer
// events go to the standard handler; a left or right button event closes the window when ev.a is 0
// and is ignored otherwise.
int16_t unitInfoOnEvent(const xcEvent& ev) {
    if (dialogScreenshotKey(ev)) return 0;
    if (ev.nType == xk_EV_TIMER) {
        dialogStandardEvent(ev);
    } else if (ev.nType == xk_EV_KEY || ev.nType == xk_EV_RRELEASE ||
               ((ev.nType == xk_EV_LBUTTON || ev.nType == xk_EV_RBUTTON) && ev.a == 0)) {
        gDialogStack.xCloseDialog();
    }
    return 0;
}

void unitInfoOnRefresh() {
    gDialogStack.xDrawDirty();
}

void unitInfoOnHover(int32_t x, int32_t y, int32_t) {
    dialogStandardHover(x, y);
}

void unitInfoOnPaint(int32_t id, int32_t x, int32_t y, int32_t) {
    const UnitInfoRec& u = gUnitInfo;
    if (id == kIcon) {
        // The side takes part in the picture number, so one out of range draws no icon at all.
        if (u.nSide < 0 || u.nSide >= kSides) return;
        drawArmyIcon(static_cast<int16_t>(x), static_cast<int16_t>(y), u.nPictureType,
                     static_cast<uint16_t>(u.nSide), static_cast<int16_t>(kSlotPicture + u.nSide), 0, -1,
                     u.nBattleOrder, u.bBlessed, u.bDiseased, u.bPoisoned, u.bInvisible);
    } else if (id == kStrength || id == kHits || id == kMoves) {
        const int16_t value = id == kStrength ? u.nStrength : id == kHits ? u.nHits : u.nMoves;
        drawNumberBadge(static_cast<int16_t>(x), static_cast<int16_t>(y), value, false, false, true);
    }
}

void unitInfoOpen(int16_t x, int16_t y) {
    if (!canOpenDialog()) return;
    int32_t px = -1, py = -1;
    iconPopupPlace(kUnitInfoWindow, x, y, px, py);
    // A non-zero result means the window did not open, and its controls must not be touched then.
    if (gDialogStack.xOpenDialog(kUnitInfoWindow, unitInfoOnEvent, unitInfoOnRefresh, unitInfoOnHover,
                                 dialogStandardNotify, unitInfoOnPaint, px, py, -1, false) != 0)
        return;
    // These four controls are given no text or picture by unitInfoFill; marking them dirty makes
    // the draw below call unitInfoOnPaint for them.
    for (int32_t id : {kIcon, kStrength, kHits, kMoves}) xMarkControlDirty(id);
    unitInfoFill();
    gDialogStack.xRefresh();
    gDialogStack.xDrawDirty();
}

} // namespace

void unitInfoTerrainLine(const UnitInfoRec& info, char* text, int size) {
    if (!text || size <= 0) return;
    // One byte longer than the field, so a name that uses all 9 bytes still has room for its
    // terminator.
    char terrain[sizeof info.szBonusTerrain + 1];
    copyName(terrain, sizeof terrain, info.szBonusTerrain, sizeof info.szBonusTerrain);
    formatTerrainBonus(terrain, info.nTerrainBonus, text, false, static_cast<size_t>(size));
    // Each addition starts with its separator, which a line without a bonus text drops.
    const auto append = [&](const char* format, std::initializer_list<xcFormatArg> args) {
        // The length is measured again on each call, so the upkeep lands after the turns. With
        // size 40 and 12 characters written, 28 bytes remain, terminator included. On an empty
        // line, a format that starts with ", " is entered two characters in.
        const size_t used = std::strlen(text);
        if (used == 0 && std::strncmp(format, ", ", 2) == 0) format += 2;
        xFormatText(text + used, static_cast<size_t>(size) - used, format, args);
    };
    // Row 0 of the text is for exactly one turn and row 1 for more: 1 picks row 0, 5 picks row 1.
    if (info.nTurns > 0) append(gTextTable.xGetString(kTurnsText, info.nTurns == 1 ? 0 : 1), {info.nTurns});
    if (info.nUpkeep > 0) append(gTextTable.xGetString(kUpkeepText, 0), {formatMoney(info.nUpkeep)});
}

void unitInfoShowSlotType(int16_t x, int16_t y, int16_t side, int16_t slot, int16_t strength, int16_t moves,
                          int16_t hits, int16_t turns, int16_t upkeep) {
    // Checked here as well as in the callers' own rules, because the next line indexes the type
    // table.
    if (!validType(side, slot)) return;
    fromType(g.ArmyType[side][slot], side, slot);
    gUnitInfo.nStrength = strength;
    gUnitInfo.nMoves = moves;
    gUnitInfo.nHits = hits;
    gUnitInfo.nTurns = turns;
    gUnitInfo.nUpkeep = upkeep;
    unitInfoOpen(x, y);
}

void unitInfoShowSlotType(int16_t x, int16_t y, int16_t side, int16_t slot) {
    NewArmyStatsRec stats{};
    // When no stats can be worked out, nothing opens and gUnitInfo keeps its former contents.
    if (!calcNewArmyStats(-1, side, slot, &stats)) return;
    unitInfoShowSlotType(x, y, side, slot, stats.nStrength, stats.nMoves, stats.nHits, stats.nTurns,
                         stats.nUpkeep);
}

void unitInfoShowArmy(int16_t x, int16_t y, int16_t army) {
    // The index test has to come first, since the second test already reads g.Army[army].
    if (!isArmyIndex(army) || !armyInUse(g.Army[army])) return;
    const ArmyRec& a = g.Army[army];
    const auto side = static_cast<int16_t>(armySide(a));
    if (side >= kSides) return;
    // A hero has no army type to copy from: the name comes from the hero's own record, the terrain
    // bonus from the class, and the way of moving from both. The fields are set by hand here,
    // after the same reset that fromType does.
    if (isHeroArmy(a)) {
        const HeroRec& h = heroOfArmy(a);
        const HeroClassRec& c = classOfHero(a);
        gUnitInfo = UnitInfoRec{};
        copyName(gUnitInfo.szName, sizeof gUnitInfo.szName, h.szName, sizeof h.szName);
        std::memcpy(gUnitInfo.szBonusTerrain, c.szBonusTerrain, sizeof gUnitInfo.szBonusTerrain);
        gUnitInfo.nTerrainBonus = c.nTerrainBonus;
        gUnitInfo.nMoveKind = heroMoveKind(h, c.nMoveKind, true);
        // The popup has room for one ability, so a hero shows the first bonus.
        gUnitInfo.Ability = h.Bonus[0];
        // Hero pictures follow the 16 type slots in pairs, one per gender: class 3 and female
        // gives 16 + 6 + 1 = 23.
        gUnitInfo.nPictureType = static_cast<int16_t>(16 + 2 * heroClass(h) + heroFemale(h));
        gUnitInfo.nSide = side;
    } else {
        // The remainder keeps the picture number within the type slots.
        fromType(typeOfArmy(a), side, static_cast<int16_t>(armySlot(a) % kArmyTypeSlots));
    }
    // From here heroes and ordinary armies are alike. nTurns is left at 0, so a live army's line
    // never mentions production.
    gUnitInfo.nStrength = static_cast<int16_t>(armyStrength(a));
    gUnitInfo.nHits = static_cast<int16_t>(armyHits(a));
    gUnitInfo.nMoves = static_cast<int16_t>(armyMaxMoves(a));
    gUnitInfo.nUpkeep = static_cast<int16_t>(armyUpkeep(a));
    gUnitInfo.nBattleOrder = static_cast<uint8_t>(armyMedals(a));
    gUnitInfo.bBlessed = static_cast<uint8_t>(armyBlessed(a));
    gUnitInfo.bDiseased = static_cast<uint8_t>(armyDiseased(a));
    gUnitInfo.bPoisoned = static_cast<uint8_t>(armyPoisoned(a));
    gUnitInfo.bInvisible = static_cast<uint8_t>(armyInvisible(a));
    unitInfoOpen(x, y);
}

// Takes the numbers as they stand in the type table, whereas the short unitInfoShowSlotType asks
// calcNewArmyStats for them.
void unitInfoShowArmyType(int16_t x, int16_t y, int16_t side, int16_t slot) {
    if (!validType(side, slot)) return;
    const ArmyTypeRec& t = g.ArmyType[side][slot];
    fromType(t, side, slot);
    gUnitInfo.nStrength = t.nStrength;
    gUnitInfo.nHits = t.nHits;
    gUnitInfo.nMoves = t.nMoves;
    gUnitInfo.nUpkeep = t.nUpkeep;
    gUnitInfo.nTurns = t.nTurns;
    unitInfoOpen(x, y);
}

void unitInfoShowHeroClass(int16_t x, int16_t y, int16_t side, int16_t heroClass, int16_t gender) {
    // The limit is kPlayingSides and not kSides, because this indexes the hero class table.
    if (side < 0 || side >= kPlayingSides || heroClass < 0 || heroClass >= kHeroClasses) return;
    const HeroClassRec& c = g.HeroClass[side][heroClass];
    gUnitInfo = UnitInfoRec{};
    copyName(gUnitInfo.szName, sizeof gUnitInfo.szName, c.szName, sizeof c.szName);
    std::memcpy(gUnitInfo.szBonusTerrain, c.szBonusTerrain, sizeof gUnitInfo.szBonusTerrain);
    gUnitInfo.nTerrainBonus = c.nTerrainBonus;
    gUnitInfo.nMoveKind = c.nMoveKind;
    gUnitInfo.nStrength = c.nStrength;
    gUnitInfo.nHits = c.nHits;
    gUnitInfo.nMoves = c.nMoves;
    gUnitInfo.Ability = BonusRec{BONUS_LEADERSHIP, 1, 0, {}};
    // Any non-zero gender counts as 1, so the number stays within the class's pair: class 2 with
    // gender 1 gives 21.
    gUnitInfo.nPictureType = static_cast<int16_t>(16 + 2 * heroClass + (gender ? 1 : 0));
    gUnitInfo.nSide = side;
    unitInfoOpen(x, y);
}
