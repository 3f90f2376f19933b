#pragma once
// What the scenario loader asks of the game rules and of the world's later modules: they install
// their functions here at start-up. An entry left empty does what the records alone can (noted at
// each entry), so a scenario also loads headless without them.

#include <cstdint>

struct HeroOfferRec;

struct ScenarioLoadServices {
    // Loads DATA\COMBAT.DAT (its result is not used). Empty: nothing.
    bool (*loadCombatOptions)() = nullptr;
    // Starts the turn sequencer for a new game. Empty: nothing.
    void (*initTurnSequencer)() = nullptr;
    // Forgets the army-advanced notices. Empty: nothing.
    void (*clearArmyAdvancedNotices)() = nullptr;
    // Empties the activity report of a new game. Empty: nothing (the loader has zeroed it).
    void (*resetAttackReports)() = nullptr;
    // Applies this machine's stored preferences. Empty: nothing.
    void (*applyStoredPreferences)() = nullptr;
    // Reads the scenario's surrender rules. Empty: nothing.
    void (*readSurrenderRules)() = nullptr;
    // Clears the cells reserved by moving stacks and what the host granted of an earlier game, and
    // starts the movement timer. Empty: nothing.
    void (*startMovement)() = nullptr;
    // Creates armies of a type slot around a city for its owner, or around a cell for a side.
    // Empty: none.
    void (*prodArmy)(int16_t city, int16_t slot, int16_t count, int8_t withUpkeep) = nullptr;
    void (*prodArmyXY)(int16_t side, int16_t x, int16_t y, int16_t slot, int16_t count,
                       int8_t withUpkeep) = nullptr;
    // A hero joins a side (the hero-joins handler). Empty: none.
    void (*heroJoins)(const HeroOfferRec& offer) = nullptr;
    // The whole map is revealed to the side. Empty: the side's map is marked revealed.
    void (*revealWholeMap)(int16_t side) = nullptr;
    // The side has seen a rectangle of cells. Empty: the cells' explored bits of the side are set.
    void (*revealRect)(int16_t side, int16_t x, int16_t y, int16_t w, int16_t h) = nullptr;
    // Opens the main screen of the loaded game, whose turn loop then starts. Empty: the world
    // services' openMainScreen (not resumed).
    void (*openMainScreen)() = nullptr;
};

extern ScenarioLoadServices gScenarioLoadServices;

// Calls of the entries that have a fallback.
void revealWholeMapTo(int16_t side);
void revealRectTo(int16_t side, int16_t x, int16_t y, int16_t w, int16_t h);
