#pragma once
// A hero offers to join the side whose turn starts: a free start hero at the capital on turn 1,
// later a hero for gold now and then, sometimes with allies. A person answers in window 16; a
// computer side accepts at once. A guest's own sides have their offers drawn by the host
// (rules/hero_offer_host.h).

#include <cstdint>

struct HeroOfferRec;

inline constexpr int kMaxHeroArmies = 40; // hero records of all sides together

// True when a hero offers to join the current side; fills *offer. Changes nothing in g.
bool decideHeroOffer(HeroOfferRec* offer);
// The same for the side named (the host's draw for a side whose turn starts on another machine).
bool decideSideHeroOffer(int16_t side, HeroOfferRec* offer);
// The hero part of an offer: name, gender and class (from the side's HEROID file when it has one),
// no level, experience or abilities, the class's own strength, moves, hits and view.
void buildHeroOffer(HeroOfferRec* offer);
// A name of the gender for a new hero of the side's class, into out (16 bytes).
void pickHeroName(int16_t side, int16_t cls, uint16_t gender, char* out);

// Shows the offer to a person, or accepts it for a computer side; the start of turn resumes at
// stage 30 whenever it does not wait for the player.
void heroOfferOpen(const HeroOfferRec* offer);
// A paid offer to a person that no window could show (the headless driver), once and only in the
// turn it was made: true with the offer, which is then forgotten.
bool takeUnansweredHeroOffer(int16_t side, HeroOfferRec* offer);
