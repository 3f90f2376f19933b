#pragma once
// The city sets ("%s.CIT", city folder), the scenario's cities (CITY.DAT) and their starting
// owners (CITY.INI).

// Level names of every named city set, then bindCitySetImages; 1 or 0.
int loadCitySets();
// Binds each named city set's picture to bitmap 41 + set; always true.
bool bindCitySetImages();
// CITY.DAT: every city neutral, its production resolved for the neutral side; 1 or 0 (missing or
// short file, a city off the map or with a level or city set past their ranges).
int loadCities();
// CITY.INI: capitals, then by capital mode the further cities each side starts with; 1 or 0.
int loadCityIni();
