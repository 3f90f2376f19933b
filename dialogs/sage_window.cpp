/*
 * Carries one visit to a Sage from the offer to the gift, with gVisit as the only state.
 * sageVisitOpen fills the visit; a computer side then chooses and applies at once, while a person
 * gets the dialog, where the radio sets the kind and the list sets the row. Both hand the same
 * visit to applySageChoice. After a change of kind, fill must run before refresh, because fill
 * resets the row from which refresh sets the Accept button.
 */
#include "dialogs/sage_window.h"

#include <string>

#include "ai/ai_player.h"
#include "dialogs/common_dialogs.h"
#include "engine/control_base.h"
#include "engine/control_calls.h"
#include "engine/dialog_stack.h"
#include "engine/event.h"
#include "rules/sage_gifts.h"
#include "rules/war_window_kit.h"
#include "world/economy.h"
#include "world/file_record_io.h"
#include "world/game_state.h"

namespace {

enum : int32_t {
    kSageWindow = 52,
    kSageList = 57,
    kAccept = 1,
    kFirstRadio = 9, // 9 gem, 10 ruin knowledge, 11 map region
    kRows = 12,
};

// The chosen row is kept as a plain index into this list, so moving a name changes the number that
// stands for it.
const char* const kRegionNames[kSageRegions] = {
    "Central Region", "Topmost Region",    "Top Right Region", "Righthand Region", "Lower Right Region",
    "Lower Region",   "Lower Left Region", "Lefthand Region",  "Top Left Region",
};

SageVisit gVisit;

std::string prizeRow(const SageRuinEntry& e) {
    switch (e.nPrize) {
    case PRIZE_GOLD:
        return "A Hoard of Treasure";
    case PRIZE_MANA:
        return "Mana Crystals";
    case PRIZE_ITEM:
        // The returned string copies the text before the temporary FieldText goes away.
        return FieldText(g.Item[e.nArg < kMaxItems ? e.nArg : 0].szName).c_str();
    case PRIZE_ALLIES:
        return "Some Allies";
    default:
        return "Something Unusual";
    }
}

void fill() {
    xClearList(kRows);
    switch (gVisit.nKind) {
    case SAGE_GEM:
        xAddListItem(kRows, (std::string("A gem worth ") + formatMoney(gVisit.nGem)).c_str());
        gVisit.nRow = 0;
        break;
    case SAGE_RUIN:
        for (int i = 0; i < gVisit.List.nCount; ++i) {
            xAddListItem(kRows, prizeRow(gVisit.List.Entry[i]).c_str());
        }
        // Ruins start with no row chosen, so Accept stays disabled until the person picks one. The
        // gem and the regions start on row 0 and can be accepted at once.
        gVisit.nRow = -1;
        break;
    default:
        for (const char* name : kRegionNames) xAddListItem(kRows, name);
        gVisit.nRow = 0;
        break;
    }
    xSetListSelection(kRows, gVisit.nRow);
}

void refresh() {
    xSetControlState(kFirstRadio, xk_STATE_NORMAL);
    // Ruin knowledge can be chosen only when the list has an entry, and a map region, below, only
    // when the hidden map option is on.
    xSetControlState(kFirstRadio + 1, gVisit.List.nCount > 0 ? xk_STATE_NORMAL : xk_STATE_DISABLED);
    xSetControlState(kFirstRadio + 2, optHiddenMap(g.Options) ? xk_STATE_NORMAL : xk_STATE_DISABLED);
    xSetControlState(kAccept, gVisit.nRow >= 0 ? xk_STATE_NORMAL : xk_STATE_DISABLED);
    gDialogStack.xDrawDirty();
}

void apply() {
    // A double-click comes here without passing the Accept button, so the row is tested again.
    if (gVisit.nRow < 0) return;
    // Tested first so that a different dialog on top is not closed by mistake.
    if (gDialogStack.xGetCurrentId() == kSageList) gDialogStack.xCloseDialog();
    applySageChoice(gVisit);
}

void listHelp(int32_t row, int32_t x, int32_t y) {
    switch (gVisit.nKind) {
    case SAGE_GEM:
        textPopupOpen(
            "A Gem",
            (std::string("This gem will add ") + formatMoney(gVisit.nGem) + " directly to your treasury")
                .c_str(),
            x, y);
        return;
    case SAGE_RUIN: {
        // The event's row is checked against the list because it indexes the entries directly.
        if (row < 0 || row >= gVisit.List.nCount) return;
        const SageRuinEntry& e = gVisit.List.Entry[row];
        switch (e.nPrize) {
        case PRIZE_GOLD:
            textPopupOpen("Gold", "There are mountains of gold to be found, if you know where to look", x, y);
            return;
        case PRIZE_MANA:
            textPopupOpen("Mana", "Mana Crystals will add to your Mana Income", x, y);
            return;
        case PRIZE_ITEM: {
            // Uses the same fallback as prizeRow, so the help describes the item that the row
            // names.
            const ItemRec& item = g.Item[e.nArg < kMaxItems ? e.nArg : 0];
            textPopupOpen(FieldText(item.szName).c_str(), FieldText(item.szDesc).c_str(), x, y);
            return;
        }
        case PRIZE_ALLIES:
            textPopupOpen("Allies", "Powerful creatures are waiting for an offer to join your army", x, y);
            return;
        default:
            textPopupOpen("A Secret", "Only the Sage knows what is here, and he's not telling!", x, y);
            return;
        }
    }
    default:
        textPopupOpen("Maps", "Uncover hidden and foggy areas of your map", x, y);
        return;
    }
}

int16_t onEvent(const xcEvent& ev) {
    if (warWindowStandardEvent(ev)) return 0;
    switch (ev.nType) {
    case xk_EV_ACTIVATED:
        if (ev.a == kAccept) apply();
        break;
    case xk_EV_LISTSELECT:
        if (ev.a == kRows) {
            gVisit.nRow = int16_t(ev.b);
            // Brings Accept in line with the new row: -1 disables it, 0 or more enables it.
            refresh();
        }
        break;
    case xk_EV_LISTDBLCLICK:
        if (ev.a == kRows) {
            gVisit.nRow = int16_t(ev.b);
            apply();
        }
        break;
    case xk_EV_RADIO:
        if (ev.a >= kFirstRadio && ev.a <= kFirstRadio + 2) {
            // The kinds follow the order of the radio buttons: 9 gives 0, 10 gives 1 and 11 gives
            // 2. sageVisitOpen turns the kind back into a button the same way.
            gVisit.nKind = int16_t(ev.a - kFirstRadio);
            fill();
            refresh();
        }
        break;
    case xk_EV_LISTRCLICK:
        if (ev.a == kRows) listHelp(ev.b, ev.c, ev.d);
        break;
    default:
        break;
    }
    return 0;
}

void onPaint(int32_t, int32_t, int32_t, int32_t) {}

} // namespace

void sageVisitOpen(uint16_t army, uint16_t sage) {
    // Army 0 stands for none. Both limits are tested before the number indexes the armies.
    if (army == 0 || army >= kMaxArmies) return;
    gVisit = SageVisit{};
    gVisit.nSide = int16_t(armySide(g.Army[army]));
    if (gVisit.nSide >= kPlayingSides) return;
    gVisit.nArmy = army;
    gVisit.nSage = sage;
    // The host drew the gem with the search result; every machine noted it.
    gVisit.nGem = sageGemOf(gVisit.nSide);
    // Built before the computer chooses and before the dialog opens, since refresh needs the count
    // for the ruin radio.
    buildSageRuinList(sage, gVisit.List);
    if (g.Side[gVisit.nSide].nController != kControllerPerson) {
        aiChooseSageGift(gVisit);
        applySageChoice(gVisit);
        // Looks at the kind only after aiChooseSageGift has had the visit to fill in.
        if (gVisit.nKind == SAGE_REGION) aiExposeHiddenCities(gVisit.nSide);
        return;
    }
    // Without a main screen (the headless driver) the person takes the gem.
    if (!warWindowCanOpen() || gDialogStack.xOpenDialog(kSageWindow, onEvent, refresh, warWindowHover,
                                                        warWindowNotify, onPaint, -1, -1, -1, false) != 0) {
        // fill has not run on this path, so the row is set by hand.
        gVisit.nRow = 0;
        applySageChoice(gVisit);
        return;
    }
    fill();
    // The radio is matched to the kind the visit starts with, whose rows fill has just listed.
    xSelectRadio(kFirstRadio + gVisit.nKind);
    gDialogStack.xRefresh();
    gDialogStack.xDrawDirty();
}
