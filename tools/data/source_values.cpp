/*
 * Checked conversions for field values that several kinds of source have in common, built on
 * FieldReader, so that errors in a field end up in its flag and output.
 */
#include "tools/data/source_values.h"

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <strings.h>

namespace dv3data {

namespace {
// By code (0-31).
constexpr const char* kBonusNames[kBonusCodes] = {
    "none",       "leadership", "chaos",      "morale",  "fear",     "siege",      "fortify",  "move",
    "strength",   "move_bonus", "gold",       "income",  "engineer", "flight",     "hits",     "speed",
    "invisible",  "group_move", "group_hits", "port",    "spell",    "production", "summon",   "view",
    "group_view", "bless",      "poison",     "disease", "assassin", "reveal_map", "missiles", "medals"};
} // namespace

int bonusCodeByName(const std::string& name) {
    // The position in the table is the code, so the order of the names must not change.
    for (int i = 0; i < kBonusCodes; ++i)
        if (!strcasecmp(kBonusNames[i], name.c_str())) return i;
    return -1;
}

void readBonus(FieldReader& f, const char* key, BonusRec& out, bool required) {
    // Everything starts at zero, so values and names left out read as 0 and empty.
    std::memset(&out, 0, sizeof out);
    if (!f.has(key) && !required) {
        f.value(key, false);
        return;
    }
    const std::vector<std::string> w = splitWords(f.value(key));
    const int code = w.empty() ? -1 : bonusCodeByName(w[0]);
    if (code < 0 || w.size() > 4) {
        f.fail(key, std::string("'") + key + "' is '<ability> [value [value2 [name]]]' with a known ability");
        return;
    }
    // "spell 1 0 FIREBOLT" gives code 20, values 1 and 0, and the name.
    out.nCode = static_cast<int16_t>(code);
    for (size_t i = 1; i < 3 && i < w.size(); ++i) {
        char* end = nullptr;
        const long v = std::strtol(w[i].c_str(), &end, 10);
        if (*end || v < -99 || v > 999) {
            f.fail(key, "'" + w[i] + "' is not a value of an ability");
            return;
        }
        (i == 1 ? out.nValue : out.nValue2) = static_cast<int16_t>(v);
    }
    if (w.size() == 4) {
        if (w[3].size() > 9)
            f.fail(key, "an ability's name has at most 9 characters");
        else
            std::memcpy(out.szName, w[3].data(), w[3].size());
    }
}

bool plainFileName(const std::string& name, size_t longest) {
    if (name.empty() || name.size() > longest) return false;
    // Dots and slashes are refused, so a name cannot carry an extension or a folder.
    for (char c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') return false;
    return true;
}

Rgb8 readColour(FieldReader& f, const char* key) {
    const std::vector<long> c = f.numbers(key, 3, 0, 255);
    // numbers() has already reported the error; the default colour only fills the gap.
    if (c.size() != 3) return {};
    return {static_cast<uint8_t>(c[0]), static_cast<uint8_t>(c[1]), static_cast<uint8_t>(c[2])};
}

} // namespace dv3data
