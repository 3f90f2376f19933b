#include "rules/hero_offer.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "engine/dice.h"
#include "engine/file.h"
#include "rules/hero_joins.h"
#include "rules/hero_offer_window.h"
#include "rules/start_of_turn.h"
#include "rules/turn_sides.h"
#include "world/economy.h"
#include "world/file_folders.h"
#include "world/game_state.h"
#include "world/hero_offer_record.h"
#include "world/name_rules.h"
#include "world/turn_sequencer.h"

namespace {

constexpr int kHeroes = 5;         // a side's heroes
constexpr int kHeroesWithHalf = 6; // with half of all cities or more
constexpr int kOfferChance = 20;   // in 100
constexpr int kHeroIdRecord = 20;  // u16 gender, u16 class, char name[16]
constexpr int kNameDraws = 102;
constexpr const char* kDefaultName = "Aronar";

struct UnansweredOffer {
    HeroOfferRec offer;
    int nTurn = -1;
};
UnansweredOffer gUnanswered;

struct HeroCounts {
    int all = 0, side = 0;
};

// Hero records of every army record, whatever their side or in-use bit: a removed hero's record
// keeps its type until it is reused.
HeroCounts countHeroes(int side) {
    HeroCounts n;
    for (int i = 0; i < std::clamp<int>(g.nArmy, 0, kMaxArmies); ++i) {
        const ArmyRec& a = g.Army[i];
        if (armySlot(a) != kHeroSlot) continue;
        ++n.all;
        if (int(armySide(a)) == side) ++n.side;
    }
    return n;
}

// The k-th city of the side with a level above 0 in index order, the last when there are fewer;
// -1 none.
int16_t kthStandingCity(int side, int k) {
    int16_t last = -1;
    for (int16_t c = 0; c < std::clamp<int16_t>(g.nCity, 0, kMaxCities); ++c) {
        if (g.City[c].nOwner != side || g.City[c].nLevel == 0) continue;
        last = c;
        if (--k <= 0) return c;
    }
    return last;
}

// One record of the side's HEROID file; false when there is no usable file (none, no records, a
// short file or values out of range), and the offer is then made up.
bool readHeroId(int16_t side, uint16_t& gender, uint16_t& cls, char (&name)[16]) {
    char file[24];
    std::snprintf(file, sizeof file, "HEROID%d.DAT", side);
    xcFile f;
    if (!f.xOpen(file, xcFile::kRead, FILE_KIND_SCENARIO)) return false;
    uint16_t count = 0;
    if (f.xRead(&count, sizeof count) != sizeof count || count == 0) return false;
    const int16_t pick = xRollDice(1, int16_t(std::min<int>(count, 32767)), 65535);
    uint8_t rec[kHeroIdRecord];
    if (f.xSeek(2 + pick * kHeroIdRecord, 0) != uint32_t(2 + pick * kHeroIdRecord) ||
        f.xRead(rec, sizeof rec) != sizeof rec)
        return false;
    std::memcpy(&gender, rec, 2);
    std::memcpy(&cls, rec + 2, 2);
    if (gender > 1 || cls >= kHeroClasses) return false;
    std::memcpy(name, rec + 4, sizeof name);
    name[sizeof name - 1] = '\0';
    return true;
}

void copyName(char (&out)[16], const char* name) {
    std::memset(out, 0, sizeof out);
    std::snprintf(out, sizeof out, "%.15s", name);
}

} // namespace

void pickHeroName(int16_t side, int16_t cls, uint16_t gender, char* out) {
    const char* made = generateHeroName(side, gender);
    if (made && *made) {
        std::snprintf(out, 16, "%s", made);
        return;
    }
    const HeroClassRec& c =
        g.HeroClass[std::clamp<int>(side, 0, kPlayingSides - 1)][std::clamp<int>(cls, 0, 3)];
    int i = 0;
    for (int draw = 0; draw < kNameDraws; ++draw) {
        i = xRollDice(1, kHeroNames, 65535);
        if (c.nHeroGender[i] == gender) break;
    }
    std::snprintf(out, 16, "%.15s", c.szHeroName[i]);
}

void buildHeroOffer(HeroOfferRec* offer) {
    HeroOfferRec& o = *offer;
    copyName(o.szName, kDefaultName);
    o.nGender = o.nClass = o.nLevel = o.nExp = 0;
    o.bFlies = o.bMoveBonus = 0;
    for (BonusRec& b : o.Bonus) b.nCode = 0;
    o.nStrength = o.nMoves = o.nHits = o.nView = -1;
    const int16_t side = int16_t(o.nSide);
    // The tutorial's first hero is the one its text speaks of.
    if (g.bTutorial && !(g.byTipShown[0] & 0x04) && isPersonSide(side)) return;
    if (readHeroId(side, o.nGender, o.nClass, o.szName)) return;
    const int16_t roll = xRollDice(1, 10, 0);
    o.nClass = roll <= 4 ? 0 : roll <= 7 ? 1 : roll <= 9 ? 2 : 3;
    o.nGender = uint16_t(xRollDice(1, 2, 65535));
    const char* made = generateHeroName(side, o.nGender);
    if (made && *made) {
        copyName(o.szName, made);
        return;
    }
    const HeroClassRec& c = g.HeroClass[side][o.nClass];
    const int16_t i = xRollDice(1, kHeroNames, 65535);
    char name[17];
    std::snprintf(name, sizeof name, "%.16s", c.szHeroName[i]);
    copyName(o.szName, name);
    o.nGender = c.nHeroGender[i] & 1;
}

bool decideHeroOffer(HeroOfferRec* offer) {
    return decideSideHeroOffer(g.nCurSide, offer);
}

bool decideSideHeroOffer(int16_t side, HeroOfferRec* offer) {
    if (!offer || side < 0 || side >= kPlayingSides) return false;
    HeroOfferRec o{};
    o.nSide = uint16_t(side);
    o.nHeroId = uint16_t(xRollDice(1, 30000, 0));
    const SideRec& s = g.Side[side];
    if (gTurnSequencer.turnNumber() <= 1) {
        // A free start hero at the capital; without a capital there is nowhere to place him.
        if (!s.bStartHero || s.nCapital < 0 || s.nCapital >= std::min<int>(g.nCity, kMaxCities)) return false;
        o.nCity = s.nCapital;
        buildHeroOffer(&o);
        *offer = o;
        return true;
    }
    countCitiesPerSide();
    const int limit = gSideCities[side] >= g.nCity / 2 ? kHeroesWithHalf : kHeroes;
    const HeroCounts heroes = countHeroes(side);
    if (heroes.all >= kMaxHeroArmies || heroes.side >= limit) return false;
    const int16_t price = heroes.side > 0 ? xRollDice(1, 600, 1000) : xRollDice(1, 400, 300);
    if (s.nGold < price) return false;
    if (xRollDice(1, 100, 0) > kOfferChance) return false;
    if (gSideCities[side] < 1) return false; // no die of no sides
    const int16_t city = kthStandingCity(side, xRollDice(1, gSideCities[side], 0));
    if (city < 0) return false;
    buildHeroOffer(&o);
    o.nPrice = uint16_t(price);
    o.nCity = city;
    const int allyTypes = g.nAllyTypes[side];
    if (allyTypes >= 1) {
        const int a = xRollDice(1, 100, 0), b = xRollDice(1, 100, 0), c = xRollDice(1, 100, 0);
        o.nAllies = a >= 90 ? 3 : a >= 66 ? 2 : 1;
        if (b >= 75)
            o.nAllyType = c >= 75 && allyTypes >= 4 ? 11 : c < 75 && allyTypes >= 3 ? 10 : 8;
        else
            o.nAllyType = c < 66 || allyTypes < 2 ? 8 : 9;
    }
    *offer = o;
    return true;
}

void heroOfferOpen(const HeroOfferRec* offer) {
    if (!offer) {
        startTurn(kStageHeroOffer);
        return;
    }
    if (!isPersonSide(int16_t(offer->nSide))) {
        postHeroJoinsRequest(*offer);
        return;
    }
    if (heroOfferWindowOpen(*offer)) return;
    // Nobody to answer here: a free hero, whom nobody may decline, joins; a paid offer waits for
    // the side's scripted answer and lapses with the turn.
    if (offer->nPrice == 0)
        postHeroJoinsRequest(*offer);
    else
        gUnanswered = {*offer, gTurnSequencer.turnNumber()};
    startTurn(kStageHeroOffer);
}

bool takeUnansweredHeroOffer(int16_t side, HeroOfferRec* offer) {
    if (gUnanswered.nTurn != gTurnSequencer.turnNumber() || gUnanswered.offer.nSide != uint16_t(side))
        return false;
    *offer = gUnanswered.offer;
    gUnanswered = {};
    return true;
}
