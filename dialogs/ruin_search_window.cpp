/*
 * Starts a ruin search for the current side's selected stack and tells its result in a window.
 * searchRuinAtStack rolls the search, opens the window with OK disabled and posts the request.
 * When the result is in, ruinSearchTell writes the lines with pauses between them, and
 * ruinSearchDone then enables OK. gWindow holds the ruin the window stands for and whether the
 * telling is over. ruinSearchTell does not look at which dialog is on top, so ruinSearchShows has
 * to be asked first.
 */
#include "dialogs/ruin_search_window.h"

#include <cctype>
#include <cstring>
#include <string>

#include "dialogs/dialog_conventions.h"
#include "dialogs/framed_pictures.h"
#include "dialogs/sage_window.h"
#include "dialogs/text_viewers.h"
#include "engine/control_base.h"
#include "engine/control_calls.h"
#include "engine/dialog_stack.h"
#include "engine/event.h"
#include "engine/text_table.h"
#include "engine/timer.h"
#include "mapscreen/map_messages.h"
#include "rules/message_senders.h"
#include "rules/ruin_search.h"
#include "rules/war_services.h"
#include "rules/war_window_kit.h"
#include "world/economy.h"
#include "world/file_folders.h"
#include "world/file_record_io.h"
#include "world/game_state.h"
#include "world/picture_binding.h"
#include "world/selection.h"
#include "world/state_queries.h"

namespace {

enum : int32_t {
    kSearchWindow = 21,
    kSearchList = 24,
    kRuinName = 1,
    kPicture = 2,
    kEncounter = 3, // 3-5: the encounter, or the allies' offer
    kGuardianLine = 4,
    kOutcome = 5,
    kOk = 6,
    kPrizeLine = 7, // 7-8
    kPrizeLine2 = 8,
};
constexpr int32_t kRuinPicture = 72;
constexpr int32_t kRuinScratchBitmap = 81;
constexpr uint8_t kTipNeutrals = 0x80;
constexpr int16_t kSoundSearch = 5, kSoundVictory = 6, kSoundSlain = 7;

struct SearchWindow {
    uint16_t ruin = 0;
    bool done = false;
};
SearchWindow gWindow;

bool onTop() {
    // The window is opened as 21, but the current id is compared with 24, so the two constants
    // cannot be swapped.
    return gDialogStack.xGetCurrentId() == kSearchList;
}

void redraw() {
    gDialogStack.xDrawDirty();
}

void wait(int16_t seconds) {
    // xDelay takes ten units for each second here: wait(2) passes 20.
    gTimer.xDelay(int16_t(seconds * 10), 0, true);
}

void sound(int16_t effect) {
    playSoundEffect(effect, 0);
}

bool startsWithVowel(const char* name) {
    // strchr also matches the closing zero, so an empty name is ruled out first or it would count
    // as a vowel. The cast is needed because tolower is undefined for negative char values.
    return name[0] != 0 && std::strchr("aeiou", std::tolower(static_cast<unsigned char>(name[0]))) != nullptr;
}

void close() {
    gDialogStack.xCloseDialog();
    if (!g.bTutorial || (g.byTipShown[1] & kTipNeutrals)) return;
    // Marked before the tip opens, so it is not shown again while the bit stays set.
    g.byTipShown[1] |= kTipNeutrals;
    tipWindowOpen("Neutrals", "T_MOVE1.TXT", FILE_KIND_SCENARIO, nullptr);
}

int16_t onEvent(const xcEvent& ev) {
    if (warWindowStandardEvent(ev)) return 0;
    // OK does nothing until ruinSearchDone has run, so it cannot close the window while the result
    // is still being told.
    if (ev.nType == xk_EV_ACTIVATED && ev.a == kOk && gWindow.done) close();
    return 0;
}

void onRefresh() {
    xSetControlState(kOk, gWindow.done ? xk_STATE_NORMAL : xk_STATE_DISABLED);
    redraw();
}

void onPaint(int32_t id, int32_t x, int32_t y, int32_t) {
    if (id == kPicture) drawFramedPicture(kRuinPicture, x, y);
}

void tellEncounter(const RuinRec& r, const RuinSearchRec& rec, const char* hero) {
    const int16_t guardian = r.nGuardian;
    // Tested first so that this special value never reaches the range test or the guardian table.
    if (guardian == kNoGuardianSageOrAllies) {
        xSetLabelTextF(kEncounter, "%s searches...", {hero});
    } else if (guardian < 0 || guardian >= kGuardians) {
        xSetLabelTextF(kEncounter, "%s encounters", {hero});
        xSetLabelText(kGuardianLine, "nothing!");
    } else {
        const FieldText name(g.Guardian[guardian].szName);
        xSetLabelTextF(kEncounter, "%s encounters", {hero});
        // A guardian named "Ogre" gives "an Ogre...", one named "Dragon" gives "a Dragon...".
        xSetLabelTextF(kGuardianLine, startsWithVowel(name.c_str()) ? "an %s..." : "a %s...", {name.c_str()});
        // Drawn before the pause, so the guardian is seen for a second before the outcome appears.
        redraw();
        wait(1);
        xSetLabelText(kOutcome, rec.bLost ? "...and is slain by it!" : "...and is victorious!");
        sound(rec.bLost ? kSoundSlain : kSoundVictory);
    }
    redraw();
    wait(1);
}

// The prize told; an unusual prize or a Sage closes the window for what follows.
void tellPrize(const RuinRec& r, const RuinSearchRec& rec, const char* hero) {
    switch (rec.nPrize) {
    case PRIZE_GOLD:
        xSetLabelTextF(kPrizeLine, "%s finds", {hero});
        xSetLabelTextF(kPrizeLine2, "%s!", {formatMoney(rec.nAmount)});
        return;
    case PRIZE_MANA:
        xSetLabelTextF(kPrizeLine, "%s finds", {hero});
        xSetLabelTextF(kPrizeLine2, "%d mana crystals", {int(rec.nAmount)});
        return;
    case PRIZE_ITEM: {
        // An argument beyond the item table falls back to item 0 instead of reading past the end.
        const FieldText item(g.Item[rec.nArg < kMaxItems ? rec.nArg : 0].szName);
        xSetLabelTextF(kPrizeLine, "%s finds the", {hero});
        xSetLabelTextF(kPrizeLine2, "%s!", {item.c_str()});
        return;
    }
    case PRIZE_ALLIES: {
        // Army types are kept per side, so the hero's army decides whose name is used. Arguments
        // from kHeroSlot upward fall back to type 0.
        const int16_t side = int16_t(armySide(g.Army[rec.nHeroArmy]));
        const FieldText type(g.ArmyType[side][rec.nArg < kHeroSlot ? rec.nArg : 0].szName);
        // The offer overwrites the three encounter lines instead of using the prize lines. With
        // nAmount 3 they read "3 units of", the type's name with "offer to", and "join" with the
        // hero's name.
        xSetLabelTextF(kEncounter, "%d units of", {int(rec.nAmount)});
        xSetLabelTextF(kGuardianLine, "%s offer to", {type.c_str()});
        xSetLabelTextF(kOutcome, "join %s!", {hero});
        return;
    }
    case PRIZE_UNUSUAL: {
        xSetLabelTextF(kPrizeLine, "%s finds something", {hero});
        xSetLabelText(kPrizeLine2, "unusual!");
        redraw();
        wait(2);
        // Once this window is gone, ruinSearchDone finds it no longer on top and leaves the
        // dialogs alone.
        gDialogStack.xCloseDialog();
        // The file is named by this machine's own ruin record, never by the message.
        std::string file;
        // A name that typeFileName refuses opens no viewer, and the search simply ends with the
        // window closed.
        if (typeFileName(file, FieldText(r.szPrize).c_str(), ".TXT"))
            textViewerOpen(FieldText(r.szName).c_str(), file.c_str(), FILE_KIND_SCENARIO);
        return;
    }
    case PRIZE_SAGE:
        xSetLabelTextF(kPrizeLine, "%s finds a Sage!", {hero});
        redraw();
        wait(2);
        gDialogStack.xCloseDialog();
        sageVisitOpen(rec.nHeroArmy, rec.nRuin);
        return;
    default:
        xSetLabelText(kPrizeLine, "But there are no prizes");
        xSetLabelText(kPrizeLine2, "to take!");
        return;
    }
}

} // namespace

void searchRuinAtStack() {
    const int16_t side = g.nCurSide;
    if (side < 0 || side >= kPlayingSides) return;
    const SelectionRec& sel = gSelection[side];
    // Zero means no leader or no hero in the selection, and then nothing is searched.
    if (!sel.nLeader || !sel.nHeroArmy) return;
    if (sel.nMovesLeft <= 0) {
        postMapMessage(gTextTable.xGetString(190, 0), 25);
        postMapMessage(gTextTable.xGetString(190, 1), 30);
        return;
    }
    const ArmyRec& leader = g.Army[sel.nLeader];
    const int16_t ruin = ruinAt(leader.nX, leader.nY);
    // A ruin already explored is passed over silently, as is a square without one.
    if (ruin < 0 || g.Ruin[ruin].bExplored) return;
    // Set before the window opens, because onRefresh reads done to keep OK disabled.
    gWindow = SearchWindow{uint16_t(ruin), false};
    rollRuinSearch(uint16_t(ruin));
    const RuinRec& r = g.Ruin[ruin];
    if (r.nType < kRuinTypes)
        loadBitmapFile(kRuinScratchBitmap, FieldText(g.RuinType[r.nType].szPicture).c_str(), FILE_KIND_RUINS);
    // The window is only for show: when it cannot open, the request below is still posted.
    if (warWindowCanOpen() && gDialogStack.xOpenDialog(kSearchWindow, onEvent, onRefresh, warWindowHover,
                                                       warWindowNotify, onPaint, -1, -1, -1, false) == 0) {
        gDialogStack.xRefresh();
        redraw();
    }
    RuinSearchMsg m{};
    // The message's array sets the number of bytes copied, so gRuinSearch must be at least that
    // large.
    std::memcpy(m.abResult, &gRuinSearch, sizeof m.abResult);
    postRuinSearchRequest(m);
}

bool ruinSearchShows(uint16_t ruin) {
    return onTop() && gWindow.ruin == ruin;
}

void ruinSearchTell(const RuinSearchRec& rec, const char* hero) {
    const RuinRec& r = g.Ruin[rec.nRuin];
    xSetLabelText(kRuinName, FieldText(r.szName).c_str());
    redraw();
    sound(kSoundSearch);
    tellEncounter(r, rec, hero);
    // A slain hero gets no prize lines.
    if (!rec.bLost) tellPrize(r, rec, hero);
}

void ruinSearchDone() {
    // The prize may have closed the window already, or another dialog may cover it.
    if (!onTop()) return;
    gWindow.done = true;
    gDialogStack.xRefresh();
    redraw();
}
