#pragma once
// The scenario's introduction.

bool hasIntroText();                           // "INTRO.TXT" exists in the scenario folder
void showIntroduction(bool continueTurnStart); // on close the turn start goes on at stage 5
