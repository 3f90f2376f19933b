#pragma once
// The computer sides' surrender offer to the last person side, and its acceptance.

#include <cstdint>

// The offer window (stage 10 of the turn start); it rereads the surrender rules first.
void surrenderOfferOpen();
// Accept: every live side not allied with the current side is removed and its cities go to the
// current side, which wins. Refuse: play goes on. Both resume the turn start at stage 10.
void surrenderAccept();
void surrenderRefuse();
// Handler of MSG_REMOVE_SIDE. Honoured only for the side the surrender was offered to, and only
// for a live side it is not allied with.
void msgRemoveSide(int16_t side, int16_t acceptor);
