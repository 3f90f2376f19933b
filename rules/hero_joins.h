#pragma once
// A hero joins a side: it is paid for, takes a free hero record, stands in its city or at its
// cell, and brings its allies. The block comes from a peer or a scenario file.

struct HeroOfferRec;

// Handler of MSG_HERO_JOINS; an offer that can no longer be paid or placed is dropped alike on
// every machine.
void msgHeroJoins(const HeroOfferRec& offer);

void postHeroJoins(const HeroOfferRec& offer);
void postHeroJoinsRequest(const HeroOfferRec& offer);
