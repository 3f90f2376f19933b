/*
 * Lets the current side set gold aside for another side, and hands it over when the receiver's
 * turn starts. The dialog only posts the new total; msgGoldGift moves the difference between the
 * giver's gold and the escrow in g.nGoldGift. payPendingGifts later credits the receiver and
 * empties the escrow, stopping after one gift when a person must read the notice. Closing that
 * notice, or failing to open it, restarts the turn start at the gift stage, so the turn goes on
 * either way. gPaid marks gifts already matched to a payment, so that one escrow does not account
 * for two.
 */
#include "dialogs/gold_gifts.h"

#include <algorithm>

#include "ai/ai_player.h"
#include "dialogs/dialog_conventions.h"
#include "dialogs/framed_pictures.h"
#include "engine/control_base.h"
#include "engine/control_calls.h"
#include "engine/dialog_stack.h"
#include "engine/event.h"
#include "engine/text_table.h"
#include "rules/message_senders.h"
#include "rules/start_of_turn.h"
#include "rules/turn_sides.h"
#include "rules/war_window_kit.h"
#include "world/economy.h"
#include "world/game_state.h"

namespace {

enum : int32_t { kGive = 2, kAmountLabel = 3, kSlider = 4, kGoldLeftLabel = 5 };
enum : int32_t { kNoticeOk = 1, kNoticeHeading = 3, kNoticeGiver = 4, kNoticeAmount = 5, kNoticePicture = 6 };
enum : int32_t { kNoticeShieldRight = 7, kNoticeShieldLeft = 8 };
constexpr uint16_t kGiftTexts = 173, kNoticeTexts = 174;
constexpr int32_t kFirstShieldPicture = 17, kGiftPicture = 175;

// nStart is what the escrow held when the dialog opened and stays fixed; nAmount follows the
// slider. Both are totals for the receiver, not additions.
struct GiftDialog {
    int16_t nTo = 0;
    int16_t nAmount = 0;
    int16_t nStart = 0;
};
GiftDialog gGift;
GiftNotice gNotice;
bool gPaid[kPlayingSides][kPlayingSides] = {}; // [from][to]: paid at the turn start, not yet cleared

// Guards every use of a side as an index into g.Side, g.nGoldGift and gPaid, including sides that
// arrive in messages.
bool playingSide(int16_t side) {
    return side >= 0 && side < kPlayingSides;
}

int16_t pending(int16_t from, int16_t to) {
    return static_cast<int16_t>(g.nGoldGift[from][to]);
}

void sideLabelColours(int32_t id, int16_t side, int16_t shadow) {
    const SideRec& s = g.Side[side];
    xSetLabelColours(id, static_cast<int16_t>(s.nColour), static_cast<int16_t>(s.nColour2), shadow);
}

// The range and position are set only on the first fill; later fills come from the slider itself
// and change just the labels.
void giftFill(bool first) {
    const int16_t giver = g.nCurSide;
    if (first) {
        xSetSliderRange(kSlider, 0, goldGiftLimit(giver, gGift.nStart));
        xSetSliderPos(kSlider, gGift.nAmount);
    }
    for (int32_t id : {kAmountLabel, kGoldLeftLabel})
        sideLabelColours(id, gGift.nTo, static_cast<int16_t>(g.Side[gGift.nTo].nColour2));
    xSetLabelTextF(kAmountLabel, gTextTable.xGetString(kGiftTexts, 0),
                   {g.Side[gGift.nTo].szName, formatMoney(gGift.nAmount)});
    // The gold already in escrow has left nGold, so it is added back: with 500 gold, 100 held at
    // the start and 250 chosen, 350 is left.
    xSetLabelTextF(kGoldLeftLabel, gTextTable.xGetString(kGiftTexts, 1),
                   {formatMoney(g.Side[giver].nGold - gGift.nAmount + gGift.nStart)});
}

void giftRefresh() {
    xSetControlState(kSlider, xk_STATE_NORMAL);
    xSetControlState(kGive, xk_STATE_NORMAL);
    gDialogStack.xDrawDirty();
}

void redraw() {
    gDialogStack.xRefresh();
    gDialogStack.xDrawDirty();
}

int16_t giftOnEvent(const xcEvent& ev) {
    if (dialogStandardEvent(ev)) return 0;
    if (ev.nType == xk_EV_SLIDER && ev.a == kSlider) {
        gGift.nAmount = xGetSliderPos(kSlider);
        giftFill(false);
        redraw();
    } else if (ev.nType == xk_EV_ACTIVATED && ev.a == kGive) {
        // Copied before the close, and posted only when the total differs from the one the dialog
        // opened with.
        const GiftDialog gift = gGift;
        gDialogStack.xCloseDialog();
        if (gift.nAmount != gift.nStart) postGoldGift(g.nCurSide, gift.nTo, gift.nAmount);
    }
    return 0;
}

void giftOnHover(int32_t x, int32_t y, int32_t) {
    dialogStandardHover(x, y);
}

void noticeFill() {
    const int16_t giver = gNotice.nGiver;
    for (int32_t id : {kNoticeHeading, kNoticeGiver, kNoticeAmount}) sideLabelColours(id, giver, -1);
    xSetLabelText(kNoticeHeading, gTextTable.xGetString(kNoticeTexts, 0));
    xSetLabelTextF(kNoticeGiver, gTextTable.xGetString(kNoticeTexts, 1), {g.Side[giver].szName});
    xSetLabelTextF(kNoticeAmount, gTextTable.xGetString(kNoticeTexts, 2), {formatMoney(gNotice.nAmount)});
    xSetPicture(kNoticeShieldLeft, kFirstShieldPicture + giver);
    xSetPicture(kNoticeShieldRight, kFirstShieldPicture + giver);
}

int16_t noticeOnEvent(const xcEvent& ev) {
    if (ev.nType == xk_EV_TIMER) return 0; // the notice waits for its reader
    if (dialogStandardEvent(ev)) return 0;
    if (ev.nType == xk_EV_ACTIVATED && ev.a == kNoticeOk) {
        // The notice closes before the turn start resumes, because that stage may have another
        // gift to show in the same window.
        gDialogStack.xCloseDialog();
        startTurn(kStageGoldGift);
    }
    return 0;
}

void noticeOnRefresh() {
    xSetControlState(kNoticeOk, xk_STATE_NORMAL);
    gDialogStack.xDrawDirty();
}

void noticeOnPaint(int32_t id, int32_t x, int32_t y, int32_t) {
    if (id == kNoticePicture) drawFramedPicture(kGiftPicture, x, y);
}

} // namespace

int16_t goldGiftLimit(int16_t giver, int16_t held) {
    if (!playingSide(giver)) return 0;
    // The sum is made in 32 bits and clamped before it is narrowed: 19500 gold with 1000 held
    // gives 20000, and a negative sum gives 0.
    return static_cast<int16_t>(std::clamp<int32_t>(g.Side[giver].nGold + held, 0, kGoldGiftCap));
}

void msgGoldGift(int16_t from, int16_t to, int16_t amount) {
    if (!playingSide(from) || !playingSide(to) || from == to) return;
    // Any change or clearing makes the escrow payable again, so a later gift of the same amount
    // can be matched.
    gPaid[from][to] = false;
    if (amount < 0) {
        g.nGoldGift[from][to] = 0;
        return;
    }
    // The giver can give what it holds and what it already gave, no more: gold clamped at 0 by
    // the payment while the escrow kept the whole amount would be gold made from nothing.
    const int16_t held = pending(from, to);
    // With 300 gold and 200 held, asking for 600 gives 500 and takes the remaining 300. Asking for
    // 50 gives 50 and returns 150. Negative gold counts as 0, so what is held can still be kept or
    // lowered.
    const auto given =
        static_cast<int16_t>(std::min<int32_t>(amount, std::max(0, g.Side[from].nGold) + held));
    if (given != held) msgAddGold(from, static_cast<int16_t>(held - given));
    g.nGoldGift[from][to] = static_cast<uint16_t>(given);
}

bool takeGiftPayment(int16_t side, int16_t amount) {
    if (!playingSide(side) || amount <= 0) return false;
    for (int16_t giver = 0; giver < kPlayingSides; ++giver) {
        // Skipping paid entries lets equal gifts match one by one: if sides 2 and 5 each hold 100
        // for the receiver, the first payment of 100 marks 2, the second marks 5 and a third is
        // refused.
        if (giver == side || !g.Side[giver].bInGame || gPaid[giver][side] || pending(giver, side) != amount)
            continue;
        gPaid[giver][side] = true;
        return true;
    }
    return false;
}

void forgetGiftPayments() {
    for (auto& row : gPaid)
        for (bool& paid : row) paid = false;
}

bool payPendingGifts(int16_t side) {
    if (!playingSide(side)) return false;
    for (int16_t giver = 0; giver < kPlayingSides; ++giver) {
        if (giver == side || !g.Side[giver].bInGame) continue;
        const int16_t amount = pending(giver, side);
        if (amount <= 0) continue;
        // Set before the posts, since the amount is gone from the escrow by the time
        // giftNoticeOpen reads it here.
        gNotice = {giver, amount};
        // Posts apply at once: the escrow is empty before the notice shows it.
        postAddGold(side, amount);
        // Cleared after the payment: takeGiftPayment matches a payment against gold still in
        // escrow. The -1 empties it without refunding the giver.
        postGoldGift(giver, side, -1);
        // Later givers wait for the next call, which finds this escrow at 0 and moves on to them.
        if (isPersonSide(side)) return true;
        aiRecordGoldGift(giver, side, amount);
    }
    return false;
}

const GiftNotice& lastGiftNotice() {
    return gNotice;
}

void giftNoticeOpen() {
    // The gift is already paid at this point, so going on without a notice loses no gold. The
    // default giver of -1 also ends here.
    if (!playingSide(gNotice.nGiver) || !warWindowCanOpen() ||
        gDialogStack.xOpenDialog(kGiftNoticeWindow, noticeOnEvent, noticeOnRefresh, dialogButtonHover,
                                 dialogStandardNotify, noticeOnPaint, -1, -1, -1, false) != 0) {
        startTurn(kStageGoldGift); // nobody to read it: the turn start goes on
        return;
    }
    noticeFill();
    redraw();
}

void goldGiftOpen(int16_t to) {
    const int16_t from = g.nCurSide;
    if (!playingSide(from) || !playingSide(to) || from == to || !canOpenDialog()) return;
    // Amount and start both begin at what is held, so pressing Give without moving the slider
    // posts nothing.
    gGift = {to, pending(from, to), pending(from, to)};
    if (gDialogStack.xOpenDialog(kGoldGiftWindow, giftOnEvent, giftRefresh, giftOnHover, dialogStandardNotify,
                                 nullptr, -1, -1, -1, false) != 0)
        return;
    giftFill(true);
    redraw();
}
