/*
 * Builds random names from rule files. generateHeroName picks the file, and generateNameFromRules
 * rolls for one rule, then for one line of each section it names, joining the fragments without a
 * separator. The file is searched again for each section, so sections may stand in any order.
 */
#include "world/name_rules.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "engine/dice.h"
#include "engine/file.h"
#include "engine/path_prefix.h"
#include "engine/text_file.h"
#include "world/file_folders.h"
#include "world/hero_records.h"
#include "world/text_sections.h"

namespace {

constexpr int kRuleLineMax = 79;
constexpr int kMaxRules = 10;

// Reads the rule lines after "[RULES]": up to 10 rules, ending at the next section or the end of
// the file. A line of 4 characters or fewer, or without a weight and one section, is passed over.
int readRules(xcTextFile& file, NameRuleRec (&rules)[kMaxRules]) {
    int count = 0;
    char line[kRuleLineMax + 1];
    while (count < kMaxRules && readTextLine(file, line, kRuleLineMax) >= 0 && line[0] != '[') {
        if (std::strlen(line) <= 4) continue;
        NameRuleRec rule{};
        int weight = 0;
        // The width 31 leaves room for the ending zero in a 32-byte section name.
        const int read = std::sscanf(line, "%d %31s %31s %31s %31s", &weight, rule.szSection[0],
                                     rule.szSection[1], rule.szSection[2], rule.szSection[3]);
        if (read < 2) continue;
        rule.nWeight = static_cast<int16_t>(weight);
        // `read` counts the weight too: 3 means two sections, so entries 2 and 3 are left empty.
        for (int i = read - 1; i < 4; ++i) rule.szSection[i][0] = '\0';
        rules[count++] = rule;
    }
    return count;
}

// Appends a fragment to out without passing its size.
void appendBounded(char* out, std::size_t size, const char* fragment) {
    // strncat writes its zero beyond the given count, hence the 1 held back: with size 16 and 10
    // used, at most 5 characters are added.
    const std::size_t used = std::strlen(out);
    if (used + 1 >= size) return;
    std::strncat(out, fragment, size - 1 - used);
}

} // namespace

char* generateNameFromRules(const char* fileName, char* out, std::size_t size) {
    if (!out || size == 0) return nullptr;
    out[0] = '\0';
    xcTextFile file(fileName, xcFile::kRead, FILE_KIND_WORKING, 80);
    if (!file.xOpen(fileName, xcFile::kRead, FILE_KIND_WORKING)) return nullptr;
    if (!findTextSection(file, "[RULES]")) return nullptr;

    NameRuleRec rules[kMaxRules];
    const int count = readRules(file, rules);
    if (count == 0) return nullptr;
    // The roll is 0-99, so a last threshold of 100 ensures that some rule matches. With weights
    // 30, 60 and 90, rolls 0-29 take the first rule, 30-59 the second and 60-99 the third.
    rules[count - 1].nWeight = 100;
    const int roll = xRollDice(1, 100, 0) - 1;
    int pick = 0;
    for (int i = 0; i < count; ++i)
        if (rules[i].nWeight > roll) {
            pick = i;
            break;
        }

    for (const char* header : rules[pick].szSection) {
        if (!header[0]) continue;
        // A section that is missing voids the whole name, while one without lines merely adds
        // nothing.
        if (!findTextSection(file, header)) {
            out[0] = '\0';
            return nullptr;
        }
        const int lines = countSectionLines(file);
        if (lines <= 0) continue;
        const int k = xRollDice(1, static_cast<int16_t>(lines), 0) - 1;
        // The header is sought again after the count, so that line k is taken from the section's
        // start.
        findTextSection(file, header);
        char fragment[kSectionLineMax + 1];
        getSectionLine(file, k, fragment, sizeof fragment);
        appendBounded(out, size, fragment);
    }
    return out;
}

const char* generateHeroName(int16_t number, uint16_t gender) {
    static char name[sizeof(HeroRec::szName)];
    const char letter = gender == 0 ? 'M' : 'F';
    char own[32];
    char shared[32];
    std::snprintf(own, sizeof own, "HeroNm%c%d.DAT", letter, number);
    std::snprintf(shared, sizeof shared, "HeroNm%c.DAT", letter);
    // For number 3 and gender 0 this tries HeroNmM3.DAT, then HeroNmM.DAT. The first file that
    // exists decides: if its rules fail, the result is null and the shared file is not tried.
    for (const char* base : {own, shared}) {
        const std::string path = xGetPathPrefix(FILE_KIND_SCENARIO, base) + base;
        if (xFileExists(path.c_str())) return generateNameFromRules(path.c_str(), name, sizeof name);
    }
    return nullptr;
}
