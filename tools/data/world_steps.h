// The steps of the data compiler that build the world's files: type folders, their pictures and the
// scenarios. They run in this order (later steps check names against what earlier ones wrote).
#pragma once
#include "tools/data/data_step.h"

namespace dv3data {

bool buildTerrainFiles(const DataContext& ctx);      // TERRAIN\DATA\*.TER, terrain and bonus pictures
bool buildArmyTypeFiles(const DataContext& ctx);     // ARMY\*.ARM and their pictures
bool buildHeroClassFiles(const DataContext& ctx);    // HERO\*.HER and their pictures
bool buildCitySetFiles(const DataContext& ctx);      // CITY\*.CIT and the city sheets
bool buildRuinSiteTypeFiles(const DataContext& ctx); // RUINS\*.RUI, SITES\*.SIT and their pictures
bool buildItemFiles(const DataContext& ctx);         // ITEMS\*.ITM
bool buildSpellFiles(const DataContext& ctx);        // SPELL\*.SPL
bool buildScenarios(const DataContext& ctx);         // SCENARIO\<name>\ and the side flags
bool buildRandomTemplates(const DataContext& ctx);   // RANDOM\<set>\, from a scenario's world files
bool buildCampaigns(const DataContext& ctx);         // CAMPAIGN\<name>\, over the scenarios

// Every step above in this order; a failing step is named and ends the run.
bool buildWorldFiles(const DataContext& ctx);

} // namespace dv3data
