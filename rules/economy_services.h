#pragma once
// Installs the production, surrender and reveal rules into the services the world's records and
// the scenario loader call (world/rule_services.h, world/scenario_load_services.h). Called once at
// start-up, by the game and the headless driver alike.

void installEconomyServices();
