#pragma once
// Gold gifts between sides, held in escrow in g.nGoldGift until the receiver's turn.

#include <cstdint>

bool payPendingGifts(int16_t side); // true when a person's side was paid a gift (the notice follows)
void giftNoticeOpen();
void goldGiftOpen(int16_t to); // the gift window, from the diplomacy panel              // its close resumes
                               // the turn start at stage 150
void msgGoldGift(int16_t from, int16_t to, int16_t amount);
