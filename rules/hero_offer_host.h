#pragma once
// The host draws the hero offers of the sides whose turns start on other machines: at stage 30 of
// its turn start a guest's own side asks (MSG_HERO_OFFER_REQUEST), the host draws the offer once a
// turn with its dice as the turn start would and answers every machine (MSG_HERO_OFFER), and the
// guest's turn start goes on from the answer. The host then takes a hire only as it offered it.

#include <cstdint>

struct HeroOfferRec;
struct HeroOfferMsg;
struct MsgIn;

// The offer of the current side's turn start: decided here, or for a guest's own side asked of the
// host, and the turn start waits (Asked) until the answer shows the offer or goes on without one.
enum class HeroOfferDraw : uint8_t { None, Offered, Asked };
HeroOfferDraw drawHeroOffer(HeroOfferRec* offer);
// This machine waits for the host's offer to the side whose turn starts here.
bool heroOfferAwaited();

// The host's check of a guest's request: the side's offer is drawn here, once a turn, into the
// payload. Null when accepted.
const char* acceptHeroOfferRequest(MsgIn& in);
// Handler of the host's answer on every machine: the offer may be hired in this turn; where the
// side's turn start waits for it, it goes on.
void msgHeroOffer(const HeroOfferMsg& answer);
// A game starts or is loaded: no side has asked.
void forgetHeroOfferRequests();
