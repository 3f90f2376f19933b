// Scripts of the headless driver drawn from a seed: for every round and side a few of a player's
// commands (marches and attacks, production, buying, vectoring, diplomacy, quests, hires, items,
// spells, levels, ruins), as a person at that machine might give them. The same seed gives the same
// script on every machine and build: the generator is our own (no library distributions).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace lockstep {

// SplitMix64: small, fast and the same everywhere.
class SeedDice {
public:
    explicit SeedDice(uint64_t seed) : state_(seed) {}
    uint64_t next() {
        uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // 0 .. n-1 (n > 0); the slight bias of the remainder does not matter here.
    int below(int n) { return static_cast<int>(next() % static_cast<uint64_t>(n)); }
    int between(int lo, int hi) { return lo + below(hi - lo + 1); }
    bool chance(int percent) { return below(100) < percent; }

private:
    uint64_t state_;
};

struct ScriptCell {
    int x, y;
};

// What the generator knows of the scenario's start: its map, its cities and each side's.
struct ScriptWorld {
    int width = 0, height = 0;
    std::vector<ScriptCell> cities; // by city index
    struct Side {
        int side;
        std::vector<int> cities; // the side's cities at the start
        ScriptCell hero;         // where the side's first hero stands at the start
        ScriptCell ruin;         // a ruin near him ({-1, -1} none)
    };
    std::vector<Side> sides;
    int armyTypes = 4; // standard army types a city may buy
};

namespace detail {

inline void line(std::string& out, int round, int side, const std::string& command) {
    out += std::to_string(round) + " " + std::to_string(side) + " " + command + "\n";
}

inline long cellArgument(int x, int y) {
    return long(x) * 1000 + y;
}

inline ScriptCell clampCell(const ScriptWorld& w, int x, int y) {
    return {x < 0 ? 0 : (x >= w.width ? w.width - 1 : x), y < 0 ? 0 : (y >= w.height ? w.height - 1 : y)};
}

// A city of the side's start, or any city (one it may have taken since).
inline int someCity(const ScriptWorld& w, const ScriptWorld::Side& s, SeedDice& d) {
    if (!s.cities.empty() && d.chance(75))
        return s.cities[static_cast<size_t>(d.below(int(s.cities.size())))];
    return d.below(int(w.cities.size()));
}

// One of the player's commands, drawn; its lines appended to `out`.
inline void drawCommand(const ScriptWorld& w, const ScriptWorld::Side& s, int round, SeedDice& d,
                        std::string& out) {
    const int side = s.side;
    auto say = [&](const std::string& c) { line(out, round, side, c); };
    const auto cellAt = [&](ScriptCell c) { say("cell " + std::to_string(cellArgument(c.x, c.y))); };
    switch (d.below(13)) {
    case 0: // the plain opponent's march on its nearest city, with every stack
        if (d.chance(50)) say("capture " + std::to_string(d.below(4)));
        say("advance");
        return;
    case 1: { // a stack of one of its cities walks a few cells, and may attack beside where it stops
        const ScriptCell from = w.cities[static_cast<size_t>(someCity(w, s, d))];
        cellAt(from);
        say("select");
        const ScriptCell to = clampCell(w, from.x + d.between(-6, 6), from.y + d.between(-6, 6));
        cellAt(to);
        say("move");
        if (d.chance(60)) {
            say("capture " + std::to_string(d.below(4)));
            cellAt(clampCell(w, to.x + d.between(-1, 1), to.y + d.between(-1, 1)));
            say("attack");
        }
        return;
    }
    case 2: // production
        say("city " + std::to_string(someCity(w, s, d)));
        say("produce " + std::to_string(d.between(-1, 3)));
        return;
    case 3: // buying
        say("city " + std::to_string(someCity(w, s, d)));
        say("buy " + std::to_string(d.below(w.armyTypes)));
        return;
    case 4: // a city's vectoring
        say("city " + std::to_string(someCity(w, s, d)));
        say("vector " + std::to_string(d.chance(20) ? -1 : d.below(int(w.cities.size()))));
        return;
    case 5: { // a stack of a city sent along a vector
        cellAt(w.cities[static_cast<size_t>(someCity(w, s, d))]);
        say("select");
        say("vectorstack " + std::to_string(d.chance(30) ? -1 : d.below(int(w.cities.size()))));
        return;
    }
    case 6: { // a proposal to another side, or war
        int other = d.below(int(w.sides.size()) - 1);
        if (w.sides[static_cast<size_t>(other)].side >= side) ++other;
        say("diplomacy " + std::to_string(w.sides[static_cast<size_t>(other)].side * 10 + d.below(4)));
        return;
    }
    case 7: // a quest of the kinds a person's hero is offered
        say("quest " + std::to_string(d.below(3)));
        return;
    case 8:
        say("hire");
        return;
    case 9:
        say(d.chance(50) ? "take" : "drop");
        return;
    case 10:
        say("cast " + std::to_string(d.below(3)));
        return;
    case 11:
        say("levelup");
        return;
    default: // gold for hires and buying (refused where the rules refuse it)
        say("gold " + std::to_string(100 * d.between(1, 20)));
        return;
    }
}

} // namespace detail

// The script of `rounds` rounds for the world's sides, from `seed`. In round 1 a side's hero may walk
// to the ruin near him and search it; then every side gives one to four commands a round.
inline std::string randomScript(uint64_t seed, const ScriptWorld& world, int rounds) {
    SeedDice dice(seed);
    std::string out = "# drawn from seed " + std::to_string(seed) + "\n";
    for (int round = 1; round <= rounds; ++round)
        for (const ScriptWorld::Side& s : world.sides) {
            if (round == 1 && s.ruin.x >= 0 && dice.chance(50)) {
                using detail::cellArgument;
                detail::line(out, 1, s.side, "cell " + std::to_string(cellArgument(s.hero.x, s.hero.y)));
                detail::line(out, 1, s.side, "select");
                detail::line(out, 1, s.side, "cell " + std::to_string(cellArgument(s.ruin.x, s.ruin.y)));
                detail::line(out, 1, s.side, "move");
                detail::line(out, 1, s.side, "search");
            }
            for (int n = dice.between(1, 4); n > 0; --n) detail::drawCommand(world, s, round, dice, out);
        }
    return out;
}

} // namespace lockstep
