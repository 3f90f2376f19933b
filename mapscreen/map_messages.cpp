/*
 * Keeps short timed texts over the map in fixed arrays, where a nonzero expiry marks a busy line.
 * Posting fills a line and invalidates the map view; drawing shows it, frees it once its time is
 * up and invalidates again, so the next frame comes without it. Chat lines work alike but can hold
 * a plain duration until they are first drawn. Beside these sit a kept army-loss notice that
 * becomes a message and a log entry, the delayed follow of the selected stack, and the quit,
 * new-game and take-control prompts.
 */
#include "mapscreen/map_messages.h"

#include <cstdio>
#include <cstring>

#include "dialogs/common_dialogs.h"
#include "dialogs/event_log.h"
#include "dialogs/video_milestones.h"
#include "engine/application.h"
#include "engine/bitmap_list.h"
#include "engine/dialog_stack.h"
#include "engine/event.h"
#include "engine/font.h"
#include "engine/net_session.h"
#include "engine/text_format.h"
#include "engine/text_table.h"
#include "mapscreen/main_screen.h"
#include "mapscreen/map_view.h"
#include "net/take_control.h"
#include "platform/clock.h"
#include "rules/message_senders.h"
#include "rules/turn_sides.h"
#include "rules/war_services.h"
#include "world/game_state.h"
#include "world/selection.h"

char gMapMessage[kMapMessageLines][kMapMessageChars] = {};
uint32_t gMapMessageExpiry[kMapMessageLines] = {};
char gChatLine[kChatLines][kChatLineChars] = {};
uint32_t gChatExpiry[kChatLines] = {};
uint8_t gChatPending[kChatLines] = {};

uint8_t gArmyLossPending = 0;
int16_t gArmyLossSide = 0, gArmyLossCount = 0, gArmyLossX = 0, gArmyLossY = 0;

namespace {

constexpr int32_t kMessageFont = 3;
constexpr int16_t kMessageColour = 144, kMessageOutline = 10;
constexpr int16_t kMessageSpacing = 22, kChatSpacing = 20;
constexpr int16_t kArmyLossTenths = 20, kHostOnlyTenths = 20;
constexpr int16_t kArmiesLostText = 249, kQuitText = 252, kNewGameText = 253, kHostOnlyText = 254;
constexpr int16_t kLogArmiesLost = 25;
constexpr int16_t kArmiesLostSound = 13;

uint32_t durationOf(int16_t tenths) {
    // Callers count in tenths of a second, so 20 becomes 2000 ms. A negative value counts as 0;
    // converted to unsigned as it stands it would become a huge time.
    return static_cast<uint32_t>(tenths > 0 ? tenths : 0) * 100u;
}

// 0 marks a free line, so a deadline that lands on it moves one millisecond on.
uint32_t expiryAfter(uint32_t ms) {
    const uint32_t at = platform::msClock() + ms;
    return at ? at : 1;
}

xcBmap* target(int16_t bitmap) {
    // Bitmap 0 gives a null destination too, so the draw functions test the id as well and give up
    // just when a nonzero id was not found.
    return bitmap ? gBmapList.xFind(bitmap) : nullptr;
}

// A line just drawn for the last time is freed, and the next frame drawn without it.
void freeIfExpired(uint32_t& expiry, char* line, uint32_t now) {
    // Runs after the line was drawn, so a line posted with no duration still appears in one frame.
    if (!platform::msReached(now, expiry)) return;
    expiry = 0;
    line[0] = 0;
    gMapView.invalidateAll();
}

void askQuestion(int16_t group, ConfirmCallback answer) {
    // The box takes variants 0 to 3 of one text group as its four lines.
    auto line = [group](uint16_t variant) { return gTextTable.xGetString(group, variant); };
    confirmBoxOpen(line(0), line(1), line(2), line(3), nullptr, answer, 0, 0);
}

} // namespace

void postMapMessage(const char* text, int16_t tenths) {
    for (int i = 0; i < kMapMessageLines; ++i) {
        // The first free line is taken, so a new message can appear above older ones.
        if (gMapMessageExpiry[i]) continue;
        std::snprintf(gMapMessage[i], kMapMessageChars, "%s", text ? text : "");
        gMapMessageExpiry[i] = expiryAfter(durationOf(tenths));
        gMapView.invalidateAll();
        return;
    }
}

void drawMapMessages(int16_t bitmap, int16_t px, int16_t py, int16_t cx, int16_t cy) {
    xcBmap* dest = target(bitmap);
    if (bitmap && !dest) return;
    const uint32_t now = platform::msClock();
    gFontManager.xSetStyle(kMessageFont, kMessageColour, kMessageOutline, kMessageOutline, xk_STYLE_EMBOSSED);
    for (int i = 0; i < kMapMessageLines; ++i) {
        if (!gMapMessageExpiry[i]) continue;
        gFontManager.xDrawCentred(px + cx, py + cy + kMessageSpacing * i, gMapMessage[i], dest);
        freeIfExpired(gMapMessageExpiry[i], gMapMessage[i], now);
    }
}

void dismissMapMessages() {
    bool shown = false;
    for (int i = 0; i < kMapMessageLines; ++i) {
        shown |= gMapMessageExpiry[i] != 0;
        gMapMessageExpiry[i] = 0;
        gMapMessage[i][0] = 0;
    }
    if (shown) gMapView.invalidateAll();
}

void clearMapMessages() {
    dismissMapMessages();
    // Repaints even when no line was busy, unlike a plain dismissal.
    gMapView.invalidateAll();
}

void postChatLine(int16_t side, const char* text, int16_t tenths) {
    // The side is also the line's index, so a side's new text replaces its previous one.
    if (side < 0 || side >= kChatLines) return;
    // The side's name and the peer's text are both bounded; what does not fit the line is cut.
    std::snprintf(gChatLine[side], kChatLineChars, "%.31s:  ", g.Side[side].szName);
    const size_t used = std::strlen(gChatLine[side]);
    // A 31-character name takes 34 characters with the colon and spaces, leaving 62 bytes, or 61
    // characters and the end mark. Names of up to 29 characters leave room for the full 63.
    std::snprintf(gChatLine[side] + used, kChatLineChars - used, "%.63s", text ? text : "");
    if (gDialogStack.xGetCurrentId() == kMainScreenListId) {
        gChatExpiry[side] = expiryAfter(durationOf(tenths));
        gChatPending[side] = 0;
    } else {
        // Another dialog is on top, so the field holds the duration, not a deadline. It is at
        // least 1 because 0 would mark the line free and it would not be drawn.
        gChatExpiry[side] = durationOf(tenths) ? durationOf(tenths) : 1;
        gChatPending[side] = 1;
    }
    gMapView.invalidateAll();
}

void drawChatLines(int16_t bitmap, int16_t px, int16_t py, int16_t cx, int16_t cy) {
    xcBmap* dest = target(bitmap);
    if (bitmap && !dest) return;
    const uint32_t now = platform::msClock();
    for (int i = 0; i < kChatLines; ++i) {
        if (!gChatExpiry[i]) continue;
        if (gChatPending[i]) {
            // The first draw turns the kept duration into a deadline. The flag must be cleared
            // with it, or the next frame would take the deadline for a duration.
            gChatExpiry[i] = expiryAfter(gChatExpiry[i]);
            gChatPending[i] = 0;
        }
        const SideRec& s = g.Side[i];
        gFontManager.xSetStyle(kMessageFont, static_cast<int16_t>(s.nColour),
                               static_cast<int16_t>(s.nColour2), static_cast<int16_t>(s.nColour2),
                               xk_STYLE_EMBOSSED);
        gFontManager.xDrawLeft(px + cx, py + cy + kChatSpacing * i, gChatLine[i], dest);
        freeIfExpired(gChatExpiry[i], gChatLine[i], now);
    }
}

void clearChatLines() {
    for (int i = 0; i < kChatLines; ++i) {
        gChatLine[i][0] = 0;
        gChatExpiry[i] = 0;
        gChatPending[i] = 0;
    }
    gMapView.invalidateAll();
}

void deferArmyLossNotice(int16_t side, int16_t count, int16_t x, int16_t y) {
    // Sides that are neither viewed nor on turn get no message, so their loss goes to the log at
    // once.
    if (side != g.nViewSide && side != g.nCurSide) {
        gEventLogPanel.addEvent(kLogArmiesLost, side, count, "", x, y);
        return;
    }
    gArmyLossSide = side;
    gArmyLossCount = count;
    gArmyLossX = x;
    gArmyLossY = y;
    gArmyLossPending = 1;
}

void showDeferredArmyLoss() {
    if (!gArmyLossPending) return;
    gArmyLossPending = 0;
    // The sides are compared again because the turn or the view may have changed since the notice
    // was kept. The log entry is made either way.
    if (gArmyLossSide == g.nCurSide || gArmyLossSide == g.nViewSide) {
        char notice[kMapMessageChars];
        xFormatText(notice, sizeof notice,
                    gTextTable.xGetString(kArmiesLostText, gArmyLossCount == 1 ? 0 : 1), {gArmyLossCount});
        postMapMessage(notice, kArmyLossTenths);
        playSoundEffect(kArmiesLostSound, -1);
    }
    gEventLogPanel.addEvent(kLogArmiesLost, gArmyLossSide, gArmyLossCount, "", gArmyLossX, gArmyLossY);
}

void followSelectedStack(int16_t tenths) {
    const int16_t side = g.nCurSide;
    if (tenths > 0 && isPersonSide(side)) {
        // A person's view waits: the main flag and time are set here and no move is made. For
        // other sides, or without a delay, the view follows at once.
        gFollowPending = 1;
        gFollowTime = platform::msClock() + durationOf(tenths);
        return;
    }
    if (side < 0 || side >= kPlayingSides) return;
    const uint16_t leader = gSelection[side].nLeader;
    // Leader 0 means that no stack is selected; the upper bound protects the army table.
    if (leader == 0 || leader >= kMaxArmies) return;
    followMove(side, g.Army[leader].nX, g.Army[leader].nY, false);
}

void confirmQuit() {
    askQuestion(kQuitText, quitGameIfYes);
}

void quitGameIfYes(int16_t bYes) {
    if (!bYes) return;
    // The network session is left before the video plays, and quitting comes last.
    gNet.xLeave();
    playEventVideo(18);
    gVorn.xQuit(false);
}

void confirmNewGame() {
    // Local player 0 is the host.
    if (gNet.nLocalPlayer == 0)
        askQuestion(kNewGameText, newGameIfYes);
    else
        postMapMessage(gTextTable.xGetString(kHostOnlyText, 0), kHostOnlyTenths);
}

void newGameIfYes(int16_t bYes) {
    if (bYes) postNewGame();
}

bool offerTakeControlOnKey() {
    if (gNet.nLocalPlayer != 0) return false;
    for (int16_t s = 0; s < kPlayingSides; ++s)
        if (isLiveSide(s) && isPersonSide(s)) return false;
    gVorn.xPumpOnce(false);
    while (const xcEvent* ev = xGetNextEvent()) {
        // Events before the key are taken from the queue and dropped; those after it stay queued.
        if (ev->nType != xk_EV_KEY) continue;
        takeControlOpen();
        return true;
    }
    return false;
}
