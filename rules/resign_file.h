#pragma once
// The scenario's surrender rules, "RESIGN.TXT": sections [OPTION] (the mode), [SIDES] and
// [CITIES] (conditions), [RESIGNOFFER] and [RESIGNREFUSE] (the texts).

#include <cstdint>

class xcTextFile;

enum SurrenderMode : uint8_t {
    SURRENDER_DOMINATION = 0, // no offer
    SURRENDER_DIPLOMATIC = 1,
    SURRENDER_POWERFUL = 2,
    SURRENDER_OVERWHELMING = 3,
    SURRENDER_DRAVANS2 = 4,
};

// A campaign's "RESIGN%d.TXT", else the scenario's "RESIGN.TXT", else the graphics set's; the
// defaults when none opens.
void loadResignFile();
// Reads the rules into g from an open file, or only the defaults (mode 1, texts 215 and 216, no
// condition) for a null file or one without [OPTION].
void parseResignFile(xcTextFile* file);
