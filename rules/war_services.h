#pragma once
// What the war rules ask of modules built later (sound effects, hero experience, the attack reports,
// the computer player's incident counts, the Stack Dialog): those modules install their functions
// here. An entry left empty does nothing, so movement and battles run headless without them.

#include <cstdint>

struct BattleRec;
struct BattleLogRec;

struct WarServices {
    // Plays sound effect `effect` for the army (looping ones until stopped); stops it.
    void (*playSoundEffect)(int16_t effect, int16_t army) = nullptr;
    void (*stopSoundEffect)(int16_t effect) = nullptr;
    // A hero's experience grows.
    void (*addHeroExperience)(int16_t heroArmy, int16_t amount) = nullptr;
    // The battle goes into the activity report.
    void (*addAttackReport)(const BattleRec& battle, const BattleLogRec& log) = nullptr;
    // The computer player counts an incident (kind 3: a razing).
    void (*aiRecordIncident)(int16_t kind, int16_t side, int16_t other, int16_t amount) = nullptr;
    // The Stack Dialog closes when it no longer shows the current stack.
    void (*stackDialogOnStackChanged)() = nullptr;
};

extern WarServices gWarServices;

void playSoundEffect(int16_t effect, int16_t army);
void stopSoundEffect(int16_t effect);

// Installs the war rules' entries of the world's rule services (paths, reach, win chances, the
// path caches) and of the scenario loader's (the movement start).
void installWarRuleServices();
