#pragma once
// What the world's records ask of the game rules, which are built on the world: the rules install
// their functions here at start-up. An entry left empty falls back to what the records alone can
// tell (noted at each entry), so the world also works on its own, headless.

#include <cstdint>

struct WorldRuleServices {
    // Ends every active spell the army cast. Empty: the spells stop being active.
    void (*endSpellsOfArmy)(int16_t army) = nullptr;
    // The quest check after an event (a hero removed: event 0, with army -1 for every side's quest,
    // as a handler that runs on every machine asks). Empty: nothing.
    void (*checkQuestProgress)(int16_t event, int16_t army, int16_t x, int16_t y, int16_t value) = nullptr;
    // An army left on water with nothing to carry it. Empty: never.
    bool (*isArmyStranded)(int16_t side, int16_t army) = nullptr;
    // The selected stack's path to its leader's destination: the step count, out[0] the steps paid
    // this turn, out[1 + i] the moves left after step i, out[201 + 2i] and out[202 + 2i] the cell of
    // step i. Empty: no path (0).
    int16_t (*buildStackPath)(int16_t side, uint16_t* out) = nullptr;
    // 0 cannot fly, 1 by itself or its class, 2 through an item or a spell. Empty: 1 when the hero
    // or its class flies, else 0.
    int16_t (*getArmyFlight)(int16_t army) = nullptr;
    // The best value of an effect an item carried by, or a spell cast by, the army gives on a cell.
    // Empty: 0.
    int16_t (*getBestItemEffect)(int16_t army, int16_t x, int16_t y, int16_t code) = nullptr;
    int16_t (*getBestSpellEffect)(int16_t army, int16_t x, int16_t y, int16_t code) = nullptr;
    // A hero picks up the items lying on its cell. Empty: nothing.
    void (*pickUpTileItems)(int16_t x, int16_t y, int16_t heroArmy) = nullptr;
    // Wins (0-10) of the side's selected stack in 10 trial battles against the cell. Empty: 0.
    int16_t (*estimateWinChance)(int16_t side, int16_t x, int16_t y) = nullptr;
    // The side's reachability field from a cell within a budget. Empty: nothing.
    void (*findReachable)(int16_t side, int16_t x, int16_t y, uint32_t budget, uint16_t skills,
                          uint16_t mode) = nullptr;
    // Production turns of a new army of the type slot in the city. Empty: the type's own turns.
    int16_t (*productionTurns)(int16_t city, int16_t side, int16_t slot) = nullptr;
    // Forgets the path-finder's cached fields. Empty: nothing.
    void (*resetPathCaches)() = nullptr;
    // The view mode between turns. Empty: nothing.
    void (*updateTurnViewMode)() = nullptr;
    // The banner of the side whose turn it is. Empty: nothing.
    void (*turnBannerOpen)() = nullptr;
};

extern WorldRuleServices gWorldRuleServices;
