#include "rules/state_hash.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <type_traits>

#include "rules/quest_progress.h"
#include "rules/turn_sequencer.h"
#include "world/game_state.h"
#include "world/map_records.h"

namespace {

template <typename T>
constexpr size_t elementSize() {
    if constexpr (std::is_array_v<T>)
        return sizeof(std::remove_extent_t<T>);
    else
        return sizeof(T);
}

template <typename T>
constexpr size_t elementCount() {
    if constexpr (std::is_array_v<T>)
        return std::extent_v<T>;
    else
        return 1;
}

#define DV3_MEMBER(m, local)                                                                                 \
    StateMember {                                                                                            \
#m, offsetof(GameRec, m), elementSize < decltype(GameRec::m)>(),                                     \
            elementCount < decltype(GameRec::m)>(), local                                                    \
    }

constexpr bool kShared = false;
// This machine's own: its current and viewed side and view modes, its players' end of play and its
// game-over window due (every machine finds the end of the game from the shared records), the
// tips, arrival report, medal notices and reports it showed, its video milestones, hero summaries, mana note
// and idle heroes' count made at its own sides' turn starts, and the host's computer players' notes.
constexpr bool kLocal = true;

std::vector<StateMember> buildMembers() {
    return {
        DV3_MEMBER(Side, kShared),
        DV3_MEMBER(nCurSide, kLocal),
        DV3_MEMBER(szCityLevel, kShared),
        DV3_MEMBER(nCity, kShared),
        DV3_MEMBER(City, kShared),
        DV3_MEMBER(Options, kShared),
        DV3_MEMBER(bDeployDone, kShared),
        DV3_MEMBER(byUnused22467, kShared),
        DV3_MEMBER(nStdTypes, kShared),
        DV3_MEMBER(nSpecialTypes, kShared),
        DV3_MEMBER(nAllyTypes, kShared),
        DV3_MEMBER(nExtraTypes, kShared),
        DV3_MEMBER(nHeroClasses, kShared),
        DV3_MEMBER(ArmyType, kShared),
        DV3_MEMBER(HeroClass, kShared),
        DV3_MEMBER(nArmy, kShared),
        DV3_MEMBER(Army, kShared),
        DV3_MEMBER(Hero, kShared),
        DV3_MEMBER(nRuin, kShared),
        DV3_MEMBER(Ruin, kShared),
        DV3_MEMBER(RuinType, kShared),
        DV3_MEMBER(nSite, kShared),
        DV3_MEMBER(Site, kShared),
        DV3_MEMBER(SiteType, kShared),
        DV3_MEMBER(nItem, kShared),
        DV3_MEMBER(Item, kShared),
        DV3_MEMBER(Guardian, kShared),
        DV3_MEMBER(Quest, kShared),
        DV3_MEMBER(nQuestStatus, kShared),
        DV3_MEMBER(Diplomacy, kShared),
        DV3_MEMBER(szCitySet, kShared),
        DV3_MEMBER(Spell, kShared),
        DV3_MEMBER(nArrival, kLocal),
        DV3_MEMBER(nArrivalSide, kLocal),
        DV3_MEMBER(Arrival, kLocal),
        DV3_MEMBER(HeroSummary, kLocal),
        DV3_MEMBER(nKillCount, kShared),
        DV3_MEMBER(nGoldGift, kShared),
        DV3_MEMBER(bAdvanceNotice, kLocal),
        DV3_MEMBER(nAdvancedArmy, kLocal),
        DV3_MEMBER(bNoMoveAnim, kShared),
        DV3_MEMBER(bSurrenderOffer, kShared),
        DV3_MEMBER(nSurrenderSide, kShared),
        DV3_MEMBER(bSurrenderDone, kShared),
        DV3_MEMBER(bVictory, kLocal),
        DV3_MEMBER(bGameEnded, kLocal),
        DV3_MEMBER(szMoneyPrefix, kShared),
        DV3_MEMBER(szMoneySuffix, kShared),
        DV3_MEMBER(byUnused151447, kShared),
        DV3_MEMBER(nBonusCap, kShared),
        DV3_MEMBER(byUnused151450, kShared),
        DV3_MEMBER(dwEmailGameId, kShared),
        DV3_MEMBER(bRandomMap, kShared),
        DV3_MEMBER(bManaShort, kLocal),
        DV3_MEMBER(szEmailGame, kShared),
        DV3_MEMBER(szPlayerName, kShared),
        DV3_MEMBER(szEmailAddr, kShared),
        DV3_MEMBER(byUnused152235, kShared),
        DV3_MEMBER(nEmailCodeA, kShared),
        DV3_MEMBER(nEmailCodeB, kShared),
        DV3_MEMBER(szPassword, kShared),
        DV3_MEMBER(nViewSide, kLocal),
        DV3_MEMBER(szPictureSet, kShared),
        DV3_MEMBER(bTutorial, kShared),
        DV3_MEMBER(byTipShown, kLocal),
        DV3_MEMBER(byUnused152657, kShared),
        DV3_MEMBER(nSurrenderMode, kShared),
        DV3_MEMBER(byUnused152659, kShared),
        DV3_MEMBER(nSurrenderCities, kShared),
        DV3_MEMBER(nSurrenderCity, kShared),
        DV3_MEMBER(nSurrenderSides, kShared),
        DV3_MEMBER(nSurrenderSideList, kShared),
        DV3_MEMBER(szSurrenderOffer, kShared),
        DV3_MEMBER(szSurrenderRefuse, kShared),
        DV3_MEMBER(nViewMode, kLocal),
        DV3_MEMBER(nWatchMode, kLocal),
        DV3_MEMBER(nLimitKind, kShared),
        DV3_MEMBER(nLimitValue, kShared),
        DV3_MEMBER(nVictoryCond, kShared),
        DV3_MEMBER(nQuestIdle, kLocal),
        DV3_MEMBER(EventFilter, kLocal),
        DV3_MEMBER(Event, kLocal),
        DV3_MEMBER(VideoMilestone, kLocal),
        DV3_MEMBER(bCampaign, kShared),
        DV3_MEMBER(szCampaign, kShared),
        DV3_MEMBER(nCampaignScenario, kShared),
        DV3_MEMBER(AiSide, kLocal),
    };
}

#undef DV3_MEMBER

// The display bits of a cell (what this machine's view has explored, and fog) are its own.
constexpr uint16_t kLocalFeatureBits = (1u << 11) | (1u << 12) | (1u << 13);

MapCell sharedCell(const MapCell& c) {
    MapCell s = c;
    s.wFeature = static_cast<uint16_t>(s.wFeature & ~kLocalFeatureBits);
    return s;
}

int mapCellCount() {
    return std::clamp<int>(gMapHeader.nCells, 0, kMapMaxCells);
}

// The sequencer's shared part: its valid flag, both orders, the turn and the turn limit. Which side
// this machine plays, its waiting flag and the clock values are its own.
struct SharedSequencer {
    uint8_t bValid;
    int16_t nOrder[8];
    int16_t nOrderCount;
    int16_t nNextOrder[8];
    int16_t nNextCount;
    int16_t nTurn;
    int16_t nLastTurn;
};

SharedSequencer sharedSequencer() {
    SharedSequencer s{};
    const TurnSequencer& q = gTurnSequencer;
    s.bValid = q.bValid;
    std::copy(std::begin(q.nOrder), std::end(q.nOrder), s.nOrder);
    s.nOrderCount = q.nOrderCount;
    std::copy(std::begin(q.nNextOrder), std::end(q.nNextOrder), s.nNextOrder);
    s.nNextCount = q.nNextCount;
    s.nTurn = q.nTurn;
    s.nLastTurn = q.nLastTurn;
    return s;
}

// A neutral army's home city, and the mark that it is set or (any other side's army) that the army
// moved in this computer phase, are the host's computer players' notes: the copies of an army the
// host sends in a phase carry the mark, which the host alone clears.
ArmyRec sharedArmy(const ArmyRec& a) {
    ArmyRec s = a;
    if (armySide(s) == unsigned(kNeutralSide)) s.nHomeCity = 0;
    s.byAiFlags = static_cast<uint8_t>(s.byAiFlags & ~2u);
    return s;
}

// The notice that a side's diplomacy changed is cleared where its player closes the panel.
DiplomacyRec sharedDiplomacy(const DiplomacyRec& d) {
    DiplomacyRec s = d;
    s.bChanged = 0;
    return s;
}

// The idle heroes' reminder is set where the side's turn starts, for the machine that shows it.
uint8_t sharedQuestStatus(uint8_t status) {
    return status == QUEST_STATUS_IDLE ? uint8_t{QUEST_STATUS_NONE} : status;
}

// Hands every shared record to `fn(name, index, bytes, size)` in a fixed order.
template <typename Fn>
void forSharedRecords(Fn fn) {
    const auto* base = reinterpret_cast<const uint8_t*>(&g);
    for (const StateMember& m : gameStateMembers()) {
        if (m.bLocal) continue;
        for (size_t i = 0; i < m.nCount; ++i) {
            const uint8_t* bytes = base + m.nOffset + i * m.nElementSize;
            ArmyRec army{};
            DiplomacyRec diplomacy{};
            uint8_t status = 0;
            if (m.nOffset == offsetof(GameRec, Army)) {
                army = sharedArmy(g.Army[i]);
                bytes = reinterpret_cast<const uint8_t*>(&army);
            } else if (m.nOffset == offsetof(GameRec, Diplomacy)) {
                diplomacy = sharedDiplomacy(g.Diplomacy[i]);
                bytes = reinterpret_cast<const uint8_t*>(&diplomacy);
            } else if (m.nOffset == offsetof(GameRec, nQuestStatus)) {
                status = sharedQuestStatus(g.nQuestStatus[i]);
                bytes = &status;
            }
            fn(m.szName, m.nCount > 1 ? static_cast<long>(i) : -1L, bytes, m.nElementSize);
        }
    }
    fn("gMapHeader", -1L, reinterpret_cast<const uint8_t*>(&gMapHeader), sizeof gMapHeader);
    for (int i = 0; i < mapCellCount(); ++i) {
        const MapCell c = sharedCell(gMapCell[i]);
        fn("gMapCell", static_cast<long>(i), reinterpret_cast<const uint8_t*>(&c), sizeof c);
    }
    const SharedSequencer q = sharedSequencer();
    fn("gTurnSequencer", -1L, reinterpret_cast<const uint8_t*>(&q), sizeof q);
}

} // namespace

const std::vector<StateMember>& gameStateMembers() {
    static const std::vector<StateMember> members = buildMembers();
    return members;
}

uint64_t gameStateHash() {
    uint64_t h = 14695981039346656037ull; // FNV-1a
    forSharedRecords([&h](const char*, long, const uint8_t* bytes, size_t size) {
        for (size_t i = 0; i < size; ++i) {
            h ^= bytes[i];
            h *= 1099511628211ull;
        }
    });
    return h;
}

void gameStateBytes(std::string& out) {
    out.clear();
    forSharedRecords([&out](const char*, long, const uint8_t* bytes, size_t size) {
        out.append(reinterpret_cast<const char*>(bytes), size);
    });
}

std::string gameStateDifference(const std::string& before, const std::string& after) {
    size_t at = 0;
    while (at < before.size() && at < after.size() && before[at] == after[at]) ++at;
    std::string where = "no difference";
    size_t start = 0;
    forSharedRecords([&](const char* name, long index, const uint8_t*, size_t size) {
        if (at < start || at >= start + size) {
            start += size;
            return;
        }
        char line[96];
        if (index >= 0)
            std::snprintf(line, sizeof line, "%s[%ld]@%zu changed", name, index, at - start);
        else
            std::snprintf(line, sizeof line, "%s@%zu changed", name, at - start);
        where = line;
        start += size;
    });
    return where;
}

std::vector<std::string> gameStateDump() {
    std::vector<std::string> lines;
    forSharedRecords([&lines](const char* name, long index, const uint8_t* bytes, size_t size) {
        for (size_t at = 0; at < size; at += 16) {
            char line[128];
            int n = index >= 0 ? std::snprintf(line, sizeof line, "%s[%ld]@%zu", name, index, at)
                               : std::snprintf(line, sizeof line, "%s@%zu", name, at);
            for (size_t i = at; i < std::min(size, at + 16) && n < static_cast<int>(sizeof line) - 4; ++i)
                n += std::snprintf(line + n, sizeof line - static_cast<size_t>(n), " %02x", bytes[i]);
            lines.emplace_back(line);
        }
    });
    return lines;
}
