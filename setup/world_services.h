#pragma once
// The game's services for the world's records and files (world/world_services.h) and the save's
// blocks of the map screen, installed by every program that plays the game before it starts one.

void installWorldServices();
