/*
 * Lets a person answer a hero's offer in a dialog. heroOfferWindowOpen copies the offer into
 * gOffer, loads the portrait, opens the dialog and fills in its texts; the event callback then
 * writes changes of name and gender back into that copy. close posts the copy as a join request if
 * the hero was accepted, and either way sends the turn start on from the hero offer stage. gOffer
 * also marks the window as open, so a failed opening and the closed notification both clear it.
 */
#include "rules/hero_offer_window.h"

#include <memory>
#include <new>
#include <string>

#include "dialogs/text_viewers.h"
#include "dialogs/unit_info.h"
#include "engine/control_base.h"
#include "engine/control_calls.h"
#include "engine/dialog.h"
#include "engine/dialog_stack.h"
#include "engine/event.h"
#include "engine/text_table.h"
#include "rules/hero_joins.h"
#include "rules/hero_offer.h"
#include "rules/start_of_turn.h"
#include "rules/war_window_kit.h"
#include "world/economy.h"
#include "world/file_folders.h"
#include "world/file_record_io.h"
#include "world/game_state.h"
#include "world/hero_offer_record.h"
#include "world/picture_binding.h"
#include "world/side_type_files.h"

namespace {

enum : int32_t {
    kMiniMap = 1,
    kPicture = 3,
    kFigure = 4,
    kFirstAlly = 5, // 5-7
    kFirstLine = 8, // 8-12
    kName = 13,
    // The radio ids are 14 for gender 0 and 15 for gender 1; event subtracts kMale to get the
    // gender back.
    kMale = 14, // 14 + gender
    kAccept = 16,
    kDecline = 17,
    kClassInfo = 18,
    kAllyInfo = 19,
};
constexpr int32_t kMiniW = 200, kMiniH = 250;
constexpr int kMaxAllyCells = 3;

std::unique_ptr<HeroOfferRec> gOffer; // the window's copy, while it is open

// The remainders keep both indices inside g.HeroClass whatever the offer holds.
const HeroClassRec& classOf(const HeroOfferRec& o) {
    return g.HeroClass[o.nSide % kPlayingSides][o.nClass % kHeroClasses];
}

// paint draws the loaded picture without naming a file, so this has to run again whenever the
// gender changes.
void loadPicture(const HeroOfferRec& o) {
    loadBitmapFile(kUnitScratchBitmap, FieldText(classOf(o).szPicture[o.nGender & 1]).c_str(),
                   FILE_KIND_HERO);
}

void fill(bool first) {
    if (!gOffer) return;
    const HeroOfferRec& o = *gOffer;
    if (first) {
        xSetEditText(kName, FieldText(o.szName).c_str());
        xSelectRadio(kMale + (o.nGender & 1));
    }
    const std::string cls = FieldText(classOf(o).szName).c_str();
    const std::string city =
        o.nCity >= 0 && o.nCity < kMaxCities ? std::string(FieldText(g.City[o.nCity].szName).c_str()) : "";
    if (o.nPrice > 0) {
        xSetLabelTextF(kFirstLine, gTextTable.xGetString(259, 0), {cls});
        xSetLabelTextF(kFirstLine + 1, gTextTable.xGetString(259, 1), {city});
        xSetLabelText(kFirstLine + 2, gTextTable.xGetString(259, 2));
        xSetLabelTextF(kFirstLine + 3, gTextTable.xGetString(259, 3), {std::string(formatMoney(o.nPrice))});
        xSetLabelTextF(kFirstLine + 4, gTextTable.xGetString(259, 4),
                       {std::string(formatMoney(g.Side[o.nSide % kPlayingSides].nGold))});
    } else {
        xSetLabelTextF(kFirstLine + 1, gTextTable.xGetString(258, 0), {cls});
        xSetLabelTextF(kFirstLine + 2, gTextTable.xGetString(258, 1), {city});
    }
}

void refresh() {
    if (!gOffer) return;
    for (int32_t id :
         {int32_t(kName), int32_t(kMale), int32_t(kMale + 1), int32_t(kAccept), int32_t(kClassInfo)})
        xSetControlState(id, xk_STATE_NORMAL);
    // A price of 0 marks the free start hero, who cannot be declined; event tests the price again
    // before it closes.
    xSetControlState(kDecline, gOffer->nPrice == 0 ? xk_STATE_DISABLED : xk_STATE_NORMAL);
    xSetControlState(kAllyInfo, gOffer->nAllies > 0 ? xk_STATE_NORMAL : xk_STATE_DISABLED);
    gDialogStack.xDrawDirty();
}

// Closing the dialog brings the closed notification, which frees gOffer, so the offer is copied
// out first. The join request is posted before the turn start goes on.
void close(bool accept) {
    const HeroOfferRec offer = *gOffer;
    gDialogStack.xCloseDialog();
    if (accept) postHeroJoinsRequest(offer);
    startTurn(kStageHeroOffer);
}

// Draws a new name to suit the gender, replacing one the player has typed. The portrait is loaded
// before the two picture controls are marked dirty, so the redraw shows the new one.
void setGender(uint16_t gender) {
    HeroOfferRec& o = *gOffer;
    o.nGender = gender;
    char name[16] = {};
    pickHeroName(int16_t(o.nSide), int16_t(o.nClass), gender, name);
    std::memcpy(o.szName, name, sizeof o.szName);
    o.szName[sizeof o.szName - 1] = '\0';
    xSetEditText(kName, FieldText(o.szName).c_str());
    loadPicture(o);
    xMarkControlDirty(kPicture);
    xMarkControlDirty(kFigure);
    gDialogStack.xDrawDirty();
}

int16_t event(const xcEvent& ev) {
    if (!gOffer) return 0;
    const HeroOfferRec& o = *gOffer;
    // The info presses are handled ahead of warWindowStandardEvent, since an event that function
    // takes goes no further.
    if (ev.nType == xk_EV_RPRESS && ev.a == kClassInfo) {
        unitInfoShowHeroClass(int16_t(ev.c), int16_t(ev.d), int16_t(o.nSide), int16_t(o.nClass),
                              int16_t(o.nGender));
        return 0;
    }
    if (ev.nType == xk_EV_RPRESS && ev.a == kAllyInfo && o.nAllies > 0) {
        unitInfoShowArmyType(int16_t(ev.c), int16_t(ev.d), int16_t(o.nSide), int16_t(o.nAllyType));
        return 0;
    }
    if (warWindowStandardEvent(ev)) return 0;
    switch (ev.nType) {
    case xk_EV_EDITCHANGED:
        // Each edit goes straight into the copy, so close posts the name as it stands without
        // reading the control again.
        if (ev.a == kName) {
            char name[16] = {};
            xGetEditText(kName, name, sizeof name);
            std::memcpy(gOffer->szName, name, sizeof name);
            gOffer->szName[sizeof gOffer->szName - 1] = '\0';
        }
        break;
    case xk_EV_RADIO:
        if (ev.a == kMale || ev.a == kMale + 1) setGender(uint16_t(ev.a - kMale));
        break;
    case xk_EV_ACTIVATED:
        if (ev.a == kAccept)
            close(true);
        else if (ev.a == kDecline && o.nPrice > 0)
            close(false);
        break;
    default:
        break;
    }
    return 0;
}

void notify(int32_t state) {
    // Without this reset heroOfferWindowOpen would refuse the next offer, taking the window for
    // still open.
    if (state == xk_NOTIFY_CLOSED) gOffer.reset();
    warWindowNotify(state);
}

void paint(int32_t id, int32_t x, int32_t y, int32_t) {
    if (!gOffer) return;
    const HeroOfferRec& o = *gOffer;
    const int16_t side = int16_t(o.nSide % kPlayingSides);
    if (id == kMiniMap) drawDialogMiniMap(x, y, kMiniW, kMiniH, kMiniMapCity, o.nCity);
    if (id == kPicture) drawLoadedTypePicture(x, y);
    // Hero figures come in pairs per class from 16 on: class 2 with gender 1 gives 16 + 4 + 1 =
    // 21.
    if (id == kFigure)
        drawArmyCell(side, int16_t(16 + 2 * (o.nClass % kHeroClasses) + (o.nGender & 1)), x, y, false, false);
    // With two allies, cells 5 and 6 get the ally type and cell 7 gets -1.
    if (id >= kFirstAlly && id < kFirstAlly + kMaxAllyCells)
        drawArmyCell(side, id - kFirstAlly < o.nAllies ? int16_t(o.nAllyType) : int16_t(-1), x, y, false,
                     false);
}

} // namespace

// The copy and the portrait are ready before the dialog opens, because its callbacks use them. On
// false nothing stays open and the turn start has not been moved on; the caller has to do that.
bool heroOfferWindowOpen(const HeroOfferRec& offer) {
    if (!warWindowCanOpen() || gOffer) return false;
    gOffer.reset(new (std::nothrow) HeroOfferRec(offer));
    if (!gOffer) return false;
    loadPicture(*gOffer);
    if (gDialogStack.xOpenDialog(kHeroOfferDialog, event, refresh, warWindowHover, notify, paint, -1, -1, -1,
                                 false) != 0) {
        gOffer.reset();
        return false;
    }
    fill(true);
    gDialogStack.xRefresh();
    gDialogStack.xDrawDirty();
    // buildHeroOffer tests the same bit to give the tutorial its fixed first hero. Setting it
    // here, after that offer was built, shows the tip once and lets later heroes be drawn
    // normally.
    if (g.bTutorial && !(g.byTipShown[0] & 0x04)) {
        g.byTipShown[0] |= 0x04;
        tipWindowOpen("A Hero!", "T_HERO.TXT", FILE_KIND_SCENARIO, nullptr);
    }
    return true;
}
