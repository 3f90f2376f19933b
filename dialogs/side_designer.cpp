/*
 * Edits a side profile against a points limit. Opening loads the profile and the type lists into
 * gWork; the controls then change gWork, and update rewrites the labels, the total and the control
 * states from it. Slot buttons go through the list pick, whose answer comes back in picked and
 * lands in the slot remembered by openPick. OK is enabled only while sideDesignSaves accepts the
 * design, and it saves before the window closes, since closing empties gWork.
 */
#include "dialogs/side_designer.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "dialogs/dialog_conventions.h"
#include "dialogs/list_pick.h"
#include "engine/control_base.h"
#include "engine/control_calls.h"
#include "engine/dialog_stack.h"
#include "engine/event.h"
#include "setup/side_profile.h"

namespace {

enum : int32_t { kOk = 2, kCancel = 3, kTotal = 16, kStackValue = 34, kStackSlider = 35 };
enum : int32_t { kHireAllies = 36, kSellItems = 37, kHirePoints = 38, kSellPoints = 39 };
enum : int32_t { kGoldValue = 42, kGoldSlider = 43, kFirstManaKind = 44, kManaKindLabel = 48 };
enum : int32_t { kManaMaxValue = 51, kManaValue = 52, kManaMaxSlider = 53, kManaSlider = 54 };
enum : int32_t { kFirstSlotButton = 55, kLastSlotButton = 74 };
constexpr int32_t kStandardLabel = 6, kSpecialLabel = 17, kAllyLabel = 21, kExtraLabel = 26, kHeroLabel = 28;
constexpr int32_t kManaMaxTop = 30, kGoldTop = 32000;

// One designer at a time: the work data lives while the window is open.
SideDesignWork gWork;

constexpr SlotScale kPlain[8] = {{1, 1, 0, 1}, {1, 1, 0, 1}, {1, 1, 0, 1}, {1, 1, 0, 1},
                                 {1, 1, 0, 1}, {1, 1, 0, 1}, {1, 1, 0, 1}, {1, 1, 0, 1}};

// A slot button's group: its list, chosen indexes, the profile's name fields and the pick's scale.
struct SlotGroup {
    int32_t firstButton;
    int32_t count;
    std::vector<TypeChoiceRec> SideDesignWork::*list;
    int16_t* chosen;
    char (*names)[9];
    const SlotScale* scale;
    bool blankable;
};

// The button ranges join up from 55 to 74. The standard, special and ally slots all choose from
// the army list and differ in scale; the ship and the heroes cannot be left blank.
std::vector<SlotGroup> groups() {
    SideProfileRec& p = gWork.profile;
    return {{55, 8, &SideDesignWork::armies, gWork.standard, p.szStandard, kPlain, true},
            {63, 3, &SideDesignWork::armies, gWork.special, p.szSpecial, kSpecialSlotScale, true},
            {66, 4, &SideDesignWork::armies, gWork.ally, p.szAlly, kAllySlotScale, true},
            {70, 1, &SideDesignWork::ships, &gWork.extra, &p.szExtra, kPlain, false},
            {71, 4, &SideDesignWork::heroes, gWork.hero, p.szHero, kHeroSlotScale, false}};
}

// The slot being picked for, while the list pick is open.
int16_t* gPickSlot = nullptr;
// Both pointers aim into gWork. openPick sets them before the list opens and picked clears them,
// so an answer with no pick pending is ignored.
char* gPickName = nullptr;

// The index must be valid, which slotLabel checks first. The buffer is one longer than the field,
// so a name that fills it still ends in a terminator.
std::string choiceName(const std::vector<TypeChoiceRec>& list, int16_t index) {
    char name[sizeof list[0].szName + 1] = {};
    std::memcpy(name, list[static_cast<size_t>(index)].szName, sizeof list[0].szName);
    return name;
}

bool filled(const std::vector<TypeChoiceRec>& list, int16_t index) {
    return index >= 0 && static_cast<size_t>(index) < list.size();
}

// Slots count from 0 in the code and from 1 on screen. A filled slot reads like "2. Name (5)", an
// empty one that costs points like "3. *Penalty* (5)", and any other empty one is just its number.
void slotLabel(int32_t id, int slot, const std::vector<TypeChoiceRec>& list, int16_t index, int32_t points,
               bool penalty) {
    if (filled(list, index))
        xSetLabelTextF(id, "%d. %s (%d)", {slot + 1, choiceName(list, index), points});
    else if (penalty)
        xSetLabelTextF(id, "%d. *Penalty* (%d)", {slot + 1, points});
    else
        xSetLabelTextF(id, "%d.", {slot + 1});
}

void fillSlots() {
    const SideDesignWork& w = gWork;
    for (int i = 0; i < 8; ++i)
        slotLabel(kStandardLabel + i, i, w.armies, w.standard[i], choicePoints(w.armies, w.standard[i]),
                  false);
    // Special and ally slots can cost points while empty, so their helpers return a penalty flag
    // with the points.
    for (int i = 0; i < 3; ++i) {
        const SlotPoints s = specialSlotPoints(w, i);
        slotLabel(kSpecialLabel + i, i, w.armies, w.special[i], s.points, s.penalty);
    }
    for (int i = 0; i < 4; ++i) {
        const SlotPoints s = allySlotPoints(w, i);
        slotLabel(kAllyLabel + i, i, w.armies, w.ally[i], s.points, s.penalty);
    }
    slotLabel(kExtraLabel, 0, w.ships, w.extra, choicePoints(w.ships, w.extra), false);
    for (int i = 0; i < 4; ++i)
        slotLabel(kHeroLabel + i, i, w.heroes, w.hero[i], heroSlotPoints(w, i), false);
}

// With first set, the controls are also put to the loaded values. Later calls leave them where the
// player moved them and rewrite only the labels.
void fill(bool first) {
    const SideProfileRec& p = gWork.profile;
    if (first) {
        // The slider counts from 0 and the stack limit from 4, so a limit of 8 is position 4.
        xSetSliderPos(kStackSlider, p.nStackMax - 4);
        // The minimum is taken while the value is unsigned, so a very large amount cannot turn
        // negative in the cast.
        xSetSliderPos(kGoldSlider, static_cast<int32_t>(std::min<uint32_t>(p.nGold, kGoldTop)));
        if (p.nManaKind < 4) xSelectRadio(kFirstManaKind + p.nManaKind);
        xSetCheck(kHireAllies, p.bHireAllies ? 1 : 0);
        xSetCheck(kSellItems, p.bSellItems ? 1 : 0);
        // The mana slider's range ends at the profile's maximum and is set before its position.
        xSetSliderRange(kManaSlider, 0, p.nManaMax);
        xSetSliderPos(kManaMaxSlider, p.nManaMax);
        xSetSliderPos(kManaSlider, p.nMana);
    }
    fillSlots();
    // The points table starts at a limit of 4; a value outside 4 to 8 would index past it and
    // shows 0 instead.
    const int32_t stack = p.nStackMax >= 4 && p.nStackMax <= 8 ? kStackMaxPoints[p.nStackMax - 4] : 0;
    xSetLabelTextF(kStackValue, "%d  (%d)", {p.nStackMax, stack});
    xSetLabelTextF(kGoldValue, "%d  (%d)", {p.nGold, p.nGold});
    xSetLabelTextF(kManaKindLabel, "(%d)", {p.nManaKind < 4 ? kManaKindPoints[p.nManaKind] : 0});
    xSetLabelTextF(kHirePoints, "(%d)", {p.bHireAllies ? kHireAlliesPoints : 0});
    xSetLabelTextF(kSellPoints, "(%d)", {p.bSellItems ? kSellItemsPoints : 0});
    // A mana maximum counts six points per unit, so 5 shows as "5  (30)"; gold and starting mana
    // count one each.
    xSetLabelTextF(kManaMaxValue, "%d  (%d)", {p.nManaMax, 6 * p.nManaMax});
    xSetLabelTextF(kManaValue, "%d  (%d)", {p.nMana, p.nMana});
    xSetLabelTextF(kTotal, "%d / %d", {sideDesignPoints(gWork), kSideDesignMaxPoints});
}

void refresh() {
    for (int32_t id = kFirstSlotButton; id <= kLastSlotButton; ++id) xSetControlState(id, xk_STATE_NORMAL);
    xEnableSlider(kStackSlider);
    xEnableSlider(kGoldSlider);
    // Kind 0 means no mana, so both mana sliders are disabled with it.
    if (gWork.profile.nManaKind != 0) {
        xEnableSlider(kManaMaxSlider);
        xEnableSlider(kManaSlider);
    } else {
        xDisableSlider(kManaMaxSlider);
        xDisableSlider(kManaSlider);
    }
    for (int32_t id = kFirstManaKind; id < kFirstManaKind + 4; ++id) xSetControlState(id, xk_STATE_NORMAL);
    for (int32_t id : {int32_t{kHireAllies}, int32_t{kSellItems}, int32_t{kCancel}})
        xSetControlState(id, xk_STATE_NORMAL);
    xSetControlState(kOk, sideDesignSaves(gWork) ? xk_STATE_NORMAL : xk_STATE_DISABLED);
    gDialogStack.xDrawDirty();
}

// The labels are set before the redraw, and the states come last, since OK depends on the changed
// design.
void update() {
    fill(false);
    gDialogStack.xRefresh();
    refresh();
}

// A blank answer empties the slot with index -1. The name is cleared over its 9 bytes and at most
// 8 are copied, so it stays terminated.
void picked(uint16_t index, const char* key) {
    if (!gPickSlot || !gPickName) return;
    *gPickSlot = index == kListPickBlank ? int16_t{-1} : static_cast<int16_t>(index);
    std::memset(gPickName, 0, 9);
    std::strncpy(gPickName, key ? key : "", 8);
    gPickSlot = nullptr;
    gPickName = nullptr;
    update(); // the designer is on top again before the answer comes
}

void openPick(int32_t button) {
    for (const SlotGroup& grp : groups()) {
        // The slot is the offset within the group: button 64 misses the first group (slot 9 of 8)
        // and becomes slot 1 of the second.
        const int slot = button - grp.firstButton;
        if (slot < 0 || slot >= grp.count) continue;
        const std::vector<TypeChoiceRec>& list = gWork.*grp.list;
        std::vector<ListPickRec> rows(list.size());
        for (size_t i = 0; i < list.size(); ++i) {
            std::memcpy(rows[i].szKey, list[i].szFile, sizeof rows[i].szKey);
            std::memcpy(rows[i].szName, list[i].szName, sizeof rows[i].szName);
            // Costs are held between 1 and what 16 bits can carry: 0 becomes 1, and 40000 becomes
            // 32767.
            rows[i].nValue =
                static_cast<int16_t>(std::min<int32_t>(std::max<int32_t>(list[i].nCost, 1), INT16_MAX));
        }
        const SlotScale& scale = grp.scale[slot];
        // A slot may be blanked only if it is the group's last or the next one is empty, so
        // blanking opens no gap: with slots 0 to 2 filled, only slot 2 can go. The test for the
        // last slot comes first and keeps chosen[slot + 1] inside the array.
        const bool blank = grp.blankable && (slot == grp.count - 1 || grp.chosen[slot + 1] < 0);
        gPickSlot = &grp.chosen[slot];
        gPickName = grp.names[slot];
        listPickOpen(rows.data(), static_cast<int16_t>(rows.size()), blank, scale.numerator,
                     scale.denominator, scale.threshold, scale.multiplier, grp.chosen[slot], grp.names[slot],
                     picked);
        return;
    }
}

// Kind 0 drops the mana. Going from none to a kind starts with a maximum of 5 and none in store,
// while changing between two kinds keeps the amounts. nManaKind is written last because the branch
// tests the old kind.
void setManaKind(int16_t kind) {
    SideProfileRec& p = gWork.profile;
    if (kind == 0) {
        p.nManaMax = 0;
        p.nMana = 0;
    } else if (p.nManaKind == 0) {
        xSetSliderRange(kManaMaxSlider, 0, kManaMaxTop);
        xSetSliderRange(kManaSlider, 0, kManaMaxTop);
        p.nManaMax = 5;
        p.nMana = 0;
        xSetSliderPos(kManaMaxSlider, p.nManaMax);
        xSetSliderPos(kManaSlider, p.nMana);
    }
    p.nManaKind = static_cast<uint16_t>(kind);
}

// Turns a slider position into a profile value, clamped to its limits; an unknown slider returns
// without an update.
void slider(int32_t id, int32_t pos) {
    SideProfileRec& p = gWork.profile;
    if (id == kStackSlider) {
        p.nStackMax = static_cast<uint16_t>(std::clamp(pos, 0, 4) + 4);
    } else if (id == kGoldSlider) {
        p.nGold = static_cast<uint32_t>(std::clamp(pos, 0, kGoldTop));
    } else if (id == kManaMaxSlider) {
        p.nManaMax = static_cast<uint16_t>(std::clamp(pos, 0, kManaMaxTop));
        // Starting mana may not exceed the maximum: with 12 in store, lowering the maximum to 8
        // brings the store to 8 and ends its slider there.
        if (p.nMana > p.nManaMax) p.nMana = p.nManaMax;
        xSetSliderRange(kManaSlider, 0, p.nManaMax);
        xSetSliderPos(kManaSlider, p.nMana);
    } else if (id == kManaSlider) {
        p.nMana = static_cast<uint16_t>(std::clamp<int32_t>(pos, 0, p.nManaMax));
    } else {
        return;
    }
    update();
}

int16_t onEvent(const xcEvent& ev) {
    if (dialogStandardEvent(ev)) return 0;
    switch (ev.nType) {
    case xk_EV_ACTIVATED:
        if (ev.a == kOk) {
            // Tested again here, so that saving does not rest on the button's state alone.
            if (!sideDesignSaves(gWork)) break;
            saveSideDesign(gWork); // a profile that cannot be written is left as it was
            gDialogStack.xCloseDialog();
        } else if (ev.a == kCancel) {
            gDialogStack.xCloseDialog();
        } else if (ev.a >= kFirstSlotButton && ev.a <= kLastSlotButton) {
            openPick(ev.a);
        }
        break;
    case xk_EV_SLIDER:
        slider(ev.a, ev.b);
        break;
    case xk_EV_CHECKED:
        if (ev.a == kHireAllies) gWork.profile.bHireAllies = ev.b ? 1 : 0;
        if (ev.a == kSellItems) gWork.profile.bSellItems = ev.b ? 1 : 0;
        update();
        break;
    case xk_EV_RADIO:
        if (ev.a >= kFirstManaKind && ev.a < kFirstManaKind + 4) {
            setManaKind(static_cast<int16_t>(ev.a - kFirstManaKind));
            update();
        }
        break;
    default:
        break;
    }
    return 0;
}

void onNotify(int32_t code) {
    // Covers the return from the list pick, when the designer is on top again.
    if (code == xk_NOTIFY_UNCOVERED) {
        update();
    } else if (code == xk_NOTIFY_CLOSED) {
        gWork = SideDesignWork{};
    } else {
        dialogStandardNotify(code);
    }
}

void onPaint(int32_t, int32_t, int32_t, int32_t) {}

} // namespace

void sideDesignerOpen(const char* profileFile) {
    // The load fills gWork before the window exists, because refresh already reads it.
    if (!canOpenDialog() || !loadSideDesigner(profileFile, gWork)) return;
    if (gDialogStack.xOpenDialog(kSideDesignerWindow, onEvent, refresh, dialogButtonHover, onNotify, onPaint,
                                 -1, -1, -1, false) != 0) {
        // The window never opened, so the loaded data is dropped here and not by the closed
        // notice.
        gWork = SideDesignWork{};
        return;
    }
    // The range must be in place before fill sets the slider's position.
    xSetSliderRange(kManaMaxSlider, 0, kManaMaxTop);
    fill(true);
    gDialogStack.xRefresh();
    refresh();
}
