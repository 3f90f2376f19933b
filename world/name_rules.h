#pragma once
// Names built from weighted rule files: a "[RULES]" section of lines "weight [A] [B] [C] [D]", each
// naming up to four sections of name fragments; a name joins one random fragment of each.

#include <cstddef>
#include <cstdint>

#pragma pack(push, 1)
struct NameRuleRec {
    int16_t nWeight; // cumulative threshold in percent; the last rule counts as 100
    char szSection[4][32];
};
#pragma pack(pop)
static_assert(sizeof(NameRuleRec) == 130);

// A name from the rule file `file` (a path, file kind 0) into out, cut to `size`; null, with out
// empty, when the file cannot be read or its rules fail.
char* generateNameFromRules(const char* file, char* out, std::size_t size);

// A new hero's name from the scenario's "HeroNm<M|F><number>.DAT", else "HeroNm<M|F>.DAT" (gender 0
// male), into one static buffer of a hero name's size that the next call overwrites; null when
// neither file exists or the rules fail.
const char* generateHeroName(int16_t number, uint16_t gender);
