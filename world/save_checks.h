#pragma once
// The checks a save game passes before it may replace the game in memory: every count against its
// table, every index into a table, the side, type slot and hero bits of the armies, the map header
// and cells, and the turn sequencer's sides.

#include <string>

struct ArmyRec;
struct CityRec;
struct MapHeaderRec;
struct SaveImage;

// False with the first fault found in `why`.
bool checkSaveImage(const SaveImage& image, std::string& why);

// What is wrong with one record of a game on that map with that many cities, or null. Also for
// the records the host copies to the other machines.
const char* armyRecordFault(const ArmyRec& army, const MapHeaderRec& map, int cities);
const char* cityRecordFault(const CityRec& city, const MapHeaderRec& map, int cities);
