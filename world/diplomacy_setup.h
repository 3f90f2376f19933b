#pragma once
// The diplomacy matrix of a new game: from the diplomacy option, then DIPLOM.INI.

// Always 1; a DIPLOM.INI record naming a side outside 0-7 is passed over.
int loadDiplomacy();
