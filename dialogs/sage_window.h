#pragma once
// A hero's visit to a Sage: the Sage dialog (window 52) for a person, the computer player's choice
// at once for a computer side.

#include <cstdint>

void sageVisitOpen(uint16_t army, uint16_t sage);
