#pragma once
// The host draws the mercenary offers of the sides whose turns start on other machines, as it draws
// their hero offers: at stage 45 of its turn start a guest's own side asks
// (MSG_MERCENARY_OFFER_REQUEST), the host draws the offer once a turn with its dice and answers every
// machine (MSG_MERCENARY_OFFER), and the guest's turn start goes on from the answer. Every machine
// notes the offer, so that whoever hosts sends the armies only for that band, once.

#include <cstdint>

struct MercenaryOfferRec;
struct MercenaryOfferMsg;
struct MsgIn;

// The offer of the current side's turn start: decided here, or for a guest's own side asked of the
// host, and the turn start waits (Asked) until the answer shows the offer or goes on without one.
enum class MercenaryOfferDraw : uint8_t { None, Offered, Asked };
MercenaryOfferDraw drawMercenaryOffer(MercenaryOfferRec* offer);
// This machine waits for the host's offer to the side whose turn starts here.
bool mercenaryOfferAwaited();

// The host's check of a guest's request: the side's offer is drawn here, once a turn, into the
// payload. Null when accepted.
const char* acceptMercenaryOfferRequest(MsgIn& in);
// Handler of the host's answer on every machine.
void msgMercenaryOffer(const MercenaryOfferMsg& answer);
// A game starts or is loaded: no side has asked.
void forgetMercenaryOfferRequests();
