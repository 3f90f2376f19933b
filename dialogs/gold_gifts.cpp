// Stand-in until gold gifts are built: no gift is ever held or paid.
#include "dialogs/gold_gifts.h"

bool payPendingGifts(int16_t) {
    return false;
}
void giftNoticeOpen() {}
void goldGiftOpen(int16_t) {}
void msgGoldGift(int16_t, int16_t, int16_t) {}
