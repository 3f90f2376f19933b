/*
 * Runs two popups, one for an ordinary army and one for a hero, through a single set of callbacks.
 * What differs between them is a table of control ids and the function that fills the labels. The
 * opener checks the bar slot, loads the picture and calls openInfo, which sets gInfo before the
 * dialog opens because the callbacks read it. Painting looks the army up again from the slot,
 * while the labels are filled once. A command closes the popup as it acts on the stack.
 */
#include "dialogs/army_info.h"

#include <cstring>

#include "dialogs/army_facts.h"
#include "dialogs/dialog_conventions.h"
#include "dialogs/framed_pictures.h"
#include "dialogs/icon_popups.h"
#include "engine/control_base.h"
#include "engine/control_calls.h"
#include "engine/dialog_stack.h"
#include "engine/event.h"
#include "engine/text_table.h"
#include "mapscreen/map_frame.h"
#include "mapscreen/stack_panel.h"
#include "rules/ability_texts.h"
#include "rules/battle_setup.h"
#include "rules/message_senders.h"
#include "rules/war_armies.h"
#include "rules/war_window_kit.h"
#include "world/army_bar.h"
#include "world/file_folders.h"
#include "world/game_state.h"
#include "world/picture_binding.h"
#include "world/selection.h"

namespace {

constexpr int32_t kPicture = 1, kName = 2;
constexpr uint16_t kNoAbilityText = 10, kLastLevelText = 204, kExperienceText = 205, kLevelText = 206;
constexpr int32_t kScratchBitmap = 46;

// The control ids of one popup.
struct Layout {
    // nFirstCommand is the first of six consecutive ids: 9-14 in the army popup and 17-22 in the
    // hero popup.
    int32_t nWindow, nFirstCommand, nStatus;
    int32_t nBaseStrength, nEffStrength, nBaseHits, nEffHits, nMovesLeft, nAllowance;
};
// The values follow the field order, base before effective: strength 15 and 18, hits 17 and 19,
// moves left 16 and allowance 20.
constexpr Layout kArmy{kArmyInfoWindow, 9, 21, 15, 18, 17, 19, 16, 20};
constexpr Layout kHero{kHeroInfoWindow, 17, 32, 23, 24, 25, 26, 27, 28};
constexpr int32_t kLeadership = 29, kMorale = 30;

// Replaced as a whole at each opening, so no flag or popup state carries over from the popup
// before. pLayout points at one of the two constants and is not null.
struct InfoState {
    const Layout* pLayout = &kArmy;
    int16_t nSlot = 0;
    IconPopup popup;
    bool bFlags[kArmyCommands] = {};
};
InfoState gInfo;

// Reads the army bar on each call, so it gives whatever army the slot holds now, or 0 when the
// slot is outside the bar.
uint16_t shownArmy() {
    return gInfo.nSlot >= 0 && gInfo.nSlot < kStackMembers ? gArmyBar.nArmy[gInfo.nSlot] : 0;
}

bool isCommand(int32_t id) {
    return id >= gInfo.pLayout->nFirstCommand && id < gInfo.pLayout->nFirstCommand + kArmyCommands;
}

void infoRefresh() {
    // The flags are worked out afresh at each refresh, so the icons follow changes in the
    // selection and the grouping.
    getArmyCommandFlags(gInfo.nSlot, gInfo.bFlags);
    for (int k = 0; k < kArmyCommands; ++k)
        xSetControlState(gInfo.pLayout->nFirstCommand + k,
                         gInfo.bFlags[k] ? xk_STATE_NORMAL : xk_STATE_DISABLED);
    gDialogStack.xDrawDirty();
}

void runCommand(int32_t id) {
    const int k = id - gInfo.pLayout->nFirstCommand;
    // Taken before the close, so that the command no longer depends on the popup's state.
    const int16_t slot = gInfo.nSlot;
    if (k == 5) groupStackArmies(0, 1); // split comes before the close
    gDialogStack.xCloseDialog();
    // Add and take out share the toggle, since their flags are not both on for one slot. Command 5
    // has already run above and ends in the default case.
    switch (k) {
    case 0:
    case 1:
        toggleStackSlot(slot);
        break;
    case 2:
        selectStackSlot(slot);
        break;
    case 3:
        postDeselectStack(g.nCurSide);
        break;
    case 4:
        groupStackArmies(1, 0);
        break;
    default:
        break;
    }
}

int16_t infoEvent(const xcEvent& ev) {
    int32_t command = 0;
    switch (iconPopupEvent(gInfo.popup, ev, command)) {
    case IconPopupAction::Run:
        // An id outside the six commands just closes the popup.
        if (isCommand(command))
            runCommand(command);
        else
            gDialogStack.xCloseDialog();
        break;
    case IconPopupAction::Close:
        gDialogStack.xCloseDialog();
        break;
    case IconPopupAction::None:
        break;
    }
    return 0;
}

void infoHover(int32_t x, int32_t y, int32_t) {
    iconPopupHover(gInfo.popup, x, y);
}

void setAbilityLabel(int32_t id, const BonusRec& b, bool longForm) {
    char text[kAbilityText];
    formatAbility(b, longForm, text, sizeof text);
    xSetLabelText(id, text);
}

void infoPaint(int32_t id, int32_t x, int32_t y, int32_t) {
    const uint16_t army = shownArmy();
    // The slot may have changed since the popup opened, so the index is checked before it reaches
    // g.Army.
    if (!isArmyIndex(army)) return;
    const ArmyRec& a = g.Army[army];
    const Layout& l = *gInfo.pLayout;
    if (id == kPicture) {
        drawLoadedTypePicture(x, y);
        return;
    }
    if (isCommand(id)) {
        drawButtonIcon(id - l.nFirstCommand, x, y, iconPopupRow(gInfo.popup, id), id);
        return;
    }
    EffectiveStatsRec eff{};
    calcEffectiveArmyStats(static_cast<int16_t>(army), false, eff);
    // Draws at the control being painted. The last argument tells whether the number itself is
    // wanted.
    const auto badge = [&](int32_t value, bool second, bool number) {
        drawNumberBadge(static_cast<int16_t>(x), static_cast<int16_t>(y), value, second, false, number);
    };
    if (id == l.nBaseStrength) badge(armyStrength(a), false, true);
    if (id == l.nBaseHits) badge(armyHits(a), false, true);
    if (id == l.nMovesLeft) badge(armyMovesLeft(a), false, true);
    // The number is asked for when it differs from the base value: with base 5 and effective 5 the
    // flag is false, with effective 7 it is true.
    if (id == l.nEffStrength) badge(eff.nStrength, true, eff.nStrength != armyStrength(a));
    if (id == l.nEffHits) badge(eff.nHits, true, eff.nHits != armyHits(a));
    if (id == l.nAllowance) badge(armyMaxMoves(a), true, true);
    // Besides sorting out the ids, this keeps heroOfArmy from being called for an army that is not
    // a hero.
    if (l.nWindow != kHeroInfoWindow || (id != kLeadership && id != kMorale)) return;
    int16_t value = 0; // the last entry of the code counts
    for (const BonusRec& b : heroOfArmy(a).Bonus)
        if (b.nCode == (id == kLeadership ? BONUS_LEADERSHIP : BONUS_MORALE)) value = b.nValue;
    drawNumberBadge(static_cast<int16_t>(x), static_cast<int16_t>(y), value, false, true, true);
}

void fillArmy(const ArmyRec& a) {
    const ArmyTypeRec& t = typeOfArmy(a);
    // Room for 16 characters and the terminator; copyName cuts a longer name.
    char name[17];
    copyName(name, sizeof name, t.szName, sizeof t.szName);
    xSetLabelText(kName, name);
    xSetLabelText(6, moveKindName(armyMoveKind(a, true)));
    char text[kTerrainBonusText];
    armyTerrainBonusText(a, text, sizeof text);
    xSetLabelText(7, text);
    if (t.Ability.nCode == BONUS_NONE)
        xSetLabelText(8, gTextTable.xGetString(kNoAbilityText, 0));
    else
        setAbilityLabel(8, t.Ability, false);
}

void fillHero(const ArmyRec& a) {
    const HeroRec& h = heroOfArmy(a);
    const HeroClassRec& c = classOfHero(a);
    char name[17];
    copyName(name, sizeof name, h.szName, sizeof h.szName);
    xSetLabelText(kName, name);
    copyName(name, sizeof name, c.szName, sizeof c.szName);
    xSetLabelText(31, name);
    // Capped at 9 because the level indexes the class's titles and thresholds below.
    const uint8_t level = shownHeroLevel(static_cast<uint8_t>(heroLevel(h)));
    // A threshold read as negative marks a class without a next level.
    const auto next = static_cast<int16_t>(levelUpExp(c, level));
    if (level < 9 && next >= 0)
        xSetLabelTextF(9, gTextTable.xGetString(kExperienceText, 0), {h.nExp, next});
    else
        xSetLabelText(9, gTextTable.xGetString(kLastLevelText, 0));
    char title[17];
    copyName(title, sizeof title, c.szLevelTitle[level], sizeof c.szLevelTitle[level]);
    // Levels count from 0 in the record and are shown from 1, so level 0 reads as 1 beside title
    // 0.
    xSetLabelTextF(10, gTextTable.xGetString(kLevelText, 0), {level + 1, static_cast<const char*>(title)});
    xSetLabelText(11, moveKindName(armyMoveKind(a, true)));
    // Labels 13-16 take the first four abilities that are listed, and later ones are dropped. An
    // unlisted entry uses up no label.
    int32_t label = 13;
    for (const BonusRec& b : h.Bonus) {
        if (label > 16) break;
        if (!heroInfoListsAbility(b.nCode)) continue;
        setAbilityLabel(label++, b, b.nCode == BONUS_SPELL);
    }
    // Blanks what is left: with two listed abilities in 13 and 14, labels 15 and 16 become empty.
    for (; label <= 16; ++label) xSetLabelText(label, "");
}

bool openInfo(const Layout& layout, int16_t x, int16_t y, int16_t slot) {
    if (!canOpenDialog()) return false;
    // Set before xOpenDialog, since the handlers passed to it read the layout, the slot and the
    // popup state from gInfo.
    gInfo = InfoState{};
    gInfo.pLayout = &layout;
    gInfo.nSlot = slot;
    gInfo.popup.nStatusLabel = layout.nStatus;
    gInfo.popup.pfnIsCommand = isCommand;
    int32_t px = -1, py = -1;
    iconPopupPlace(layout.nWindow, x, y, px, py);
    if (gDialogStack.xOpenDialog(layout.nWindow, infoEvent, infoRefresh, infoHover, iconPopupNotify,
                                 infoPaint, px, py, -1, false) != 0)
        return false;
    // No index check here: both openers have already checked that the slot holds an army in use.
    const ArmyRec& a = g.Army[shownArmy()];
    if (layout.nWindow == kHeroInfoWindow)
        fillHero(a);
    else
        fillArmy(a);
    gDialogStack.xRefresh();
    gDialogStack.xDrawDirty();
    return true;
}

} // namespace

void getArmyCommandFlags(int16_t slot, bool out[kArmyCommands]) {
    // Cleared first, so the early return below leaves all six commands disabled.
    for (int k = 0; k < kArmyCommands; ++k) out[k] = false;
    const int16_t side = g.nCurSide;
    // The side's range is tested before it indexes gSelection.
    if (side < 0 || side >= kPlayingSides || !gSelection[side].nLeader) return;
    // The bar's arrays are read up to this count, so it is held to kStackMembers.
    const int16_t count = gArmyBar.nCount > kStackMembers ? int16_t(kStackMembers) : gArmyBar.nCount;
    const bool selected = slot >= 0 && slot < count && gArmyBar.bSelected[slot];
    // Groups 1, 1, 2 give neighbours without oneGroup, so grouping and splitting are both offered.
    // Groups 1, 2, 3 offer grouping alone, and 2, 2, 2 splitting alone. A single member skips the
    // loop and offers neither. Just adjacent slots are compared for a shared group.
    bool oneGroup = true, neighbours = false;
    for (int i = 1; i < count; ++i) {
        oneGroup = oneGroup && gArmyBar.nGroupNo[i] == gArmyBar.nGroupNo[0];
        neighbours = neighbours || gArmyBar.nGroupNo[i] == gArmyBar.nGroupNo[i - 1];
    }
    out[0] = !selected;
    // Taking out needs a second member in the bar, so a lone army cannot be removed from its own
    // stack here.
    out[1] = selected && count >= 2;
    out[2] = !selected;
    out[3] = true;
    out[4] = !oneGroup;
    out[5] = neighbours;
}

// Leadership and morale are left out, as infoPaint draws them as badges of their own.
bool heroInfoListsAbility(int16_t code) {
    switch (code) {
    case BONUS_CHAOS:
    case BONUS_FEAR:
    case BONUS_SIEGE:
    case BONUS_FORTIFY:
    case BONUS_INCOME:
    case BONUS_ENGINEER:
    case BONUS_SPEED:
    case BONUS_INVISIBLE:
    case BONUS_ASSASSIN:
    case BONUS_MISSILES:
    case BONUS_SPELL:
        return true;
    default:
        return false;
    }
}

uint8_t shownHeroLevel(uint8_t level) {
    return level > 9 ? 9 : level;
}

void armyInfoOpen(int16_t x, int16_t y, int16_t slot) {
    // Both limits are needed: nCount tells how many slots are filled, and kStackMembers bounds the
    // array if nCount is larger.
    if (slot < 0 || slot >= kStackMembers || slot >= gArmyBar.nCount) return;
    const uint16_t army = gArmyBar.nArmy[slot];
    if (!isArmyIndex(army) || !armyInUse(g.Army[army])) return;
    const ArmyRec& a = g.Army[army];
    // Heroes leave here, before their slot number is used to load a type picture.
    if (armySlot(a) == kHeroSlot) {
        heroInfoOpen(x, y, slot);
        return;
    }
    // Loaded before the popup opens, because infoPaint draws the loaded picture without saying
    // which army it belongs to.
    loadTypePicture(sideOfArmy(a), static_cast<int16_t>(armySlot(a)));
    openInfo(kArmy, x, y, slot);
}

void heroInfoOpen(int16_t x, int16_t y, int16_t slot) {
    if (slot < 0 || slot >= kStackMembers || slot >= gArmyBar.nCount) return;
    const uint16_t army = gArmyBar.nArmy[slot];
    if (!isArmyIndex(army) || !armyInUse(g.Army[army]) || !isHeroArmy(g.Army[army])) return;
    const ArmyRec& a = g.Army[army];
    const HeroClassRec& c = classOfHero(a);
    char picture[10];
    // The hero's female flag is the index that picks one of the class's pictures.
    copyName(picture, sizeof picture, c.szPicture[heroFemale(heroOfArmy(a))], sizeof c.szPicture[0]);
    // With an empty picture name nothing is loaded and the popup still opens.
    if (picture[0]) loadBitmapFile(kScratchBitmap, picture, FILE_KIND_HERO);
    openInfo(kHero, x, y, slot);
}
