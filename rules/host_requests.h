#pragma once
// What the host answers of the requests it relays: each only when the game's state earned it. The
// table's checks have already made sure the sender plays what the request names; these look at
// the game: a side's production once per turn, mercenaries only as the host offered them, a hero
// only as the host offered him. The host keeps its own record of what it granted and offered; a
// new host starts with none (it then grants each side's production of the running turn once more).

#include <cstdint>

struct MsgIn;
struct MercenaryOfferRec;
struct HeroOfferRec;

// Null when the host relays the request; else why it refuses. A hero's request is rewritten to
// the host's own offer with the player's choice of name and gender, which is all he may change.
// What is granted is noted here.
const char* acceptHostRequest(MsgIn& in);

// This machine, as the host, granted the side's production in the running turn: its turn began.
bool productionGrantedThisTurn(int16_t side);

// An offer this machine made as the host; it may be accepted once, in the turn it was made.
void noteMercenaryOffer(const MercenaryOfferRec& offer);
void noteHeroOffer(const HeroOfferRec& offer);

// A game starts or is loaded: nothing granted or offered before counts.
void forgetHostRequests();
