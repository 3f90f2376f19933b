#pragma once
// Gold gifts between sides, held in escrow in g.nGoldGift until the receiver's turn.

#include <cstdint>

inline constexpr int32_t kGoldGiftWindow = 86;
inline constexpr int32_t kGiftNoticeWindow = 87;
inline constexpr int32_t kGoldGiftList = 686, kGiftNoticeList = 687; // their ids on the dialog stack
inline constexpr int16_t kGoldGiftCap = 20000;

// The most the giver can hold in escrow for one receiver: its gold and what it has already given
// there, at most 20,000.
int16_t goldGiftLimit(int16_t giver, int16_t pending);

// Pays the gifts held for the side: true when a person's side was paid one (its notice follows and
// resumes the turn start at stage 150); a computer side takes every gift in one call.
bool payPendingGifts(int16_t side);
void giftNoticeOpen();
void goldGiftOpen(int16_t to); // from the diplomacy panel

// The giver pays the difference to what it held for the receiver (lowering gives gold back), never
// more than its gold; a negative amount clears the escrow without paying anything back.
void msgGoldGift(int16_t from, int16_t to, int16_t amount);

// The receiver's gold posted at its turn start may be a gift held for it: true (and that escrow
// marked paid until it is cleared or changed) when an unpaid one of exactly that amount is held.
bool takeGiftPayment(int16_t side, int16_t amount);
void forgetGiftPayments();

// The giver and amount of the gift the notice shows.
struct GiftNotice {
    int16_t nGiver = -1;
    int16_t nAmount = 0;
};
const GiftNotice& lastGiftNotice();
