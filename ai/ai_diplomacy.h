#pragma once
// The computer player's diplomacy.

void aiInitDiplomacy(); // called once the diplomacy matrix of a new game is filled
