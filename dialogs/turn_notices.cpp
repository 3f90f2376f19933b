// The turn notices: the turn banner (11), the side out of the game (13), the map revealed (15) and
// the desertion notice (54). The banner, map and desertion notices resume the turn start when they
// close; the side notice closes by itself.
#include "rules/turn_notices.h"
#include "dialogs/dialog_conventions.h"
#include "dialogs/notice_window.h"
#include "engine/control_base.h"
#include "engine/control_calls.h"
#include "engine/dialog_stack.h"
#include "engine/dice.h"
#include "engine/event.h"
#include "engine/text_table.h"
#include "engine/timer.h"
#include "mapscreen/turn_timer.h"
#include "rules/desertion.h"
#include "rules/map_reveal.h"
#include "rules/start_of_turn.h"
#include "rules/turn_sides.h"
#include "rules/war_services.h"
#include "world/game_state.h"
#include "world/turn_sequencer.h"

namespace {

enum : int32_t { kBannerWindow = 11, kSideOutWindow = 13, kMapWindow = 15, kDesertionWindow = 54 };
// The banner and the side notice share the first two ids, which lets sideColours fill either
// window.
enum : int32_t { kNameLabel = 1, kLineLabel = 2, kFirstShield = 3, kSecondShield = 4 };
enum : int32_t { kMapOk = 6, kDesertionOk = 2, kDesertionHeading = 4, kDesertionCount = 5 };
constexpr int16_t kBannerSound = 10;
constexpr uint16_t kBannerTexts = 18, kSideOutTexts = 153, kDesertionHeadingText = 94, kDesertionTexts = 95;
// The side's number is added: side 2 shows picture 19.
constexpr int32_t kFirstShieldPicture = 17;
// The side notice stays 3 s in a game at one machine, 1.8 s without the engine tick in a network
// game, where every machine waits the same while the game's messages queue behind it.
constexpr int16_t kSideOutWait = 30, kSideOutNetWait = 18;

// Expects a side already checked against kPlayingSides, as it indexes g.Side directly; both
// callers test it first.
void sideColours(int16_t side) {
    const SideRec& s = g.Side[side];
    for (int32_t label : {kNameLabel, kLineLabel})
        xSetLabelColours(label, static_cast<int16_t>(s.nColour), static_cast<int16_t>(s.nColour2),
                         static_cast<int16_t>(s.nColour2));
    xSetLabelText(kNameLabel, s.szName);
}

void plainRefresh() {
    gDialogStack.xDrawDirty();
}

void pointerOnly(int32_t, int32_t, int32_t) {
    setCursorType(kCursorPointer);
}

// The window closes before the turn start resumes, because the next stage may open a notice of its
// own.
void closeAndResume(int16_t stage) {
    gDialogStack.xCloseDialog();
    startTurn(stage);
}

// Turn banner.
int16_t bannerOnEvent(const xcEvent& ev) {
    // Tested first, since any other key closes the banner.
    if (dialogScreenshotKey(ev)) return 0;
    if (ev.nType == xk_EV_KEY) {
        closeAndResume(0);
    } else if ((ev.nType == xk_EV_LBUTTON || ev.nType == xk_EV_RBUTTON) && ev.a == 1) {
        // A click on control 1 also cuts the banner's sound short; a key press leaves it playing.
        stopSoundEffect(kBannerSound);
        closeAndResume(0);
    }
    return 0;
}

// Side out of the game: it takes no input.
int16_t sideOutOnEvent(const xcEvent&) {
    // Nothing here closes the window; sideEliminatedOpen does so itself after its wait.
    return 0;
}

// Map revealed.
int16_t mapOnEvent(const xcEvent& ev) {
    if (dialogStandardEvent(ev)) return 0;
    // Any key the standard handling did not take counts as OK.
    if ((ev.nType == xk_EV_ACTIVATED && ev.a == kMapOk) || ev.nType == xk_EV_KEY)
        closeAndResume(kStageMapRevealed);
    return 0;
}
void mapOnRefresh() {
    xSetControlState(kMapOk, xk_STATE_NORMAL);
    gDialogStack.xDrawDirty();
}

// Desertion.
int16_t desertionOnEvent(const xcEvent& ev) {
    if (dialogStandardEvent(ev)) return 0;
    // Unlike the map notice, a key event is not taken as OK here.
    if (ev.nType == xk_EV_ACTIVATED && ev.a == kDesertionOk) closeAndResume(kStageDesertion);
    return 0;
}
void desertionOnRefresh() {
    xSetControlState(kDesertionOk, xk_STATE_NORMAL);
    gDialogStack.xDrawDirty();
}

} // namespace

void turnBannerOpen() {
    suspendTurnTimer();
    // Drops input queued before the banner, so that an old click or key cannot dismiss it unseen;
    // the flush after drawing does the same for input that came in while it was being set up.
    xFlushEvents();
    playSoundEffect(kBannerSound, -1);
    const uint16_t side = gTurnSequencer.currentSide();
    if (side >= kPlayingSides || !openNotice(kBannerWindow, bannerOnEvent, plainRefresh, pointerOnly)) {
        // An invalid side or a failed open resumes the turn just as closing the banner would, so
        // the turn start never waits for a window that is not there.
        startTurn(0);
        return;
    }
    sideColours(static_cast<int16_t>(side));
    const TurnBannerText t = turnBannerText();
    const char* format = gTextTable.xGetString(kBannerTexts, t.nVariant);
    // The text of variant 0 takes the turn number alone; the others take a second value as well.
    if (t.nVariant == 0)
        xSetLabelTextF(kLineLabel, format, {t.nTurn});
    else
        xSetLabelTextF(kLineLabel, format, {t.nTurn, t.nValue});
    redrawNotice();
    xFlushEvents();
}

void sideEliminatedOpen(int16_t side) {
    if (side < 0 || side >= kPlayingSides ||
        !openNotice(kSideOutWindow, sideOutOnEvent, plainRefresh, noticeHover))
        return;
    sideColours(side);
    const int32_t variants = gTextTable.xGetVariantCount(kSideOutTexts);
    xSetLabelText(kLineLabel,
                  gTextTable.xGetString(kSideOutTexts, xCosmeticRandom(static_cast<uint16_t>(variants))));
    xSetPicture(kFirstShield, kFirstShieldPicture + side);
    xSetPicture(kSecondShield, kFirstShieldPicture + side);
    redrawNotice();
    if (isNetworkGame())
        gTimer.xDelay(kSideOutNetWait, 0, false);
    else
        gTimer.xDelay(kSideOutWait, 0, true);
    // The delay above blocks, so the caller gets control back only when the notice has gone.
    gDialogStack.xCloseDialog();
}

void mapRevealedOpen() {
    if (!openNotice(kMapWindow, mapOnEvent, mapOnRefresh, noticeHover)) {
        // The same stage as on closing, so the turn start continues from the same point whether or
        // not the notice was shown.
        startTurn(kStageMapRevealed);
        return;
    }
    redrawNotice();
}

void desertionOpen() {
    if (!openNotice(kDesertionWindow, desertionOnEvent, desertionOnRefresh, noticeHover)) {
        startTurn(kStageDesertion);
        return;
    }
    xSetLabelText(kDesertionHeading, gTextTable.xGetString(kDesertionHeadingText, 0));
    // The number of deserters picks the text; only variant 0 has a place for the number itself, so
    // the others are set without formatting.
    const uint16_t variant = desertionTextVariant(gDesertedCount);
    const char* count = gTextTable.xGetString(kDesertionTexts, variant);
    if (variant == 0)
        xSetLabelTextF(kDesertionCount, count, {gDesertedCount});
    else
        xSetLabelText(kDesertionCount, count);
    redrawNotice();
}
