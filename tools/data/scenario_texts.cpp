// Text files of the scenario, copied line by line with CR LF ends and the game's character set:
// the hero name rules (heronames_male.txt -> HeroNmM.DAT, heronames_female.txt -> HeroNmF.DAT, and
// heronames_male_<side>.txt -> HeroNmM<side>.DAT), resign.txt -> RESIGN.TXT, intro.txt -> INTRO.TXT,
// tutorial.txt -> TUTORIAL.TXT and the tutorial's tips t_<name>.txt -> T_<NAME>.TXT (the table
// below); and the texts of unusual ruin prizes, unusual_<name>.txt -> <NAME>.TXT.
#include <algorithm>
#include <fstream>
#include <map>
#include <strings.h>

#include "tools/data/game_output.h"
#include "tools/data/scenario_build.h"
#include "tools/data/source_values.h"
#include "world/hero_records.h"

namespace dv3data {

namespace {

// Gathers a list of source and target names, then reads, checks and writes each file in turn.
// readLines converts the text and keeps one entry per source line, so the checks can report line
// numbers from an index. Name rules and the surrender rules are also checked for structure, while
// the other texts are only checked line by line. A file with errors isn't written, but the rest
// still are.
constexpr size_t kLongestLine = 79; // the game reads lines of at most 79 characters

bool readLines(const ScenarioBuild& b, const std::string& file, const std::string& shown,
               std::vector<std::string>& out) {
    std::ifstream in(b.source / file, std::ios::binary);
    if (!in) return false;
    bool ok = true;
    std::string line, game;
    for (int n = 1; std::getline(in, line); ++n) {
        // The file is opened as binary, so a CR before the line end is still there. Dropping it
        // lets sources with either kind of line end give the same text.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // Length is measured after the conversion, because an accented letter takes more than one
        // byte in UTF-8.
        if (!gameTextFromUtf8(line, game)) {
            reportSourceError(shown, n, "holds characters the game cannot show");
            ok = false;
        } else if (game.size() > kLongestLine) {
            reportSourceError(shown, n, "is longer than 79 characters");
            ok = false;
        }
        // A bad line is added too, so that entry i stays source line i + 1.
        out.push_back(game);
    }
    return ok;
}

// A name rule file: a [RULES] section of up to ten "weight [SECTION]..." lines, then the sections
// they name; every name they can make fits a hero's name.
bool checkNameRules(const std::vector<std::string>& lines, const std::string& shown) {
    // Keys keep their brackets, as in "[RULES]", because rules name sections in that form.
    std::map<std::string, std::vector<std::string>> sections;
    // Rules are stored with their line numbers and checked after the whole file is read, since the
    // sections they name come later.
    std::vector<std::pair<int, std::vector<std::string>>> rules;
    std::string current;
    bool ok = true, closed = false;
    for (size_t i = 0; i < lines.size(); ++i) {
        const std::string& l = lines[i];
        if (l.empty()) continue;
        if (l[0] == '[') {
            // Set once another header follows [RULES]. If [RULES] is the last section, it stays
            // false and the file is refused below.
            if (current == "[RULES]") closed = true;
            current = l;
            if (sections.count(current)) {
                reportSourceError(shown, static_cast<int>(i + 1), "section " + l + " is given twice");
                ok = false;
            }
            // Creates the entry at once, so a section without lines is known but empty, and a
            // repeated header can be noticed.
            sections[current];
            continue;
        }
        if (current == "[RULES]") {
            const std::vector<std::string> w = splitWords(l);
            // The word count is tested first, so w[0] exists when it is read. A weight that isn't
            // a number becomes 0 in atoi and is refused like any weight below 1.
            if (w.size() < 2 || w.size() > 5 || std::atoi(w[0].c_str()) <= 0 || l.size() <= 4) {
                reportSourceError(shown, static_cast<int>(i + 1),
                                  "a rule is 'weight [SECTION] ...' with one to four sections");
                ok = false;
            }
            // Everything after the weight is kept as section names. The min keeps the start within
            // range for a line of spaces alone, which splits into no words.
            rules.push_back({static_cast<int>(i + 1),
                             std::vector<std::string>(w.begin() + std::min<size_t>(1, w.size()), w.end())});
        } else if (!current.empty()) {
            sections[current].push_back(l);
        }
    }
    if (!sections.count("[RULES]") || rules.empty() || rules.size() > 10) {
        reportSourceError(shown, 0, "a name rule file has a [RULES] section of one to ten rules");
        return false;
    }
    if (!closed) {
        reportSourceError(
            shown, 0, "the [RULES] section is followed by a section (the game stops reading rules at one)");
        ok = false;
    }
    // The longest name a rule can make is the sum of the longest line in each of its sections,
    // with nothing counted between them. Longest lines of 8 and 7 make 15 and fit with the ending
    // zero; 8 and 8 make 16 and are refused.
    for (const auto& [line, headers] : rules) {
        size_t longest = 0;
        for (const auto& h : headers) {
            auto it = sections.find(h);
            if (h.size() > 31 || it == sections.end() || it->second.empty()) {
                reportSourceError(shown, line, "section " + h + " is missing or empty");
                ok = false;
                continue;
            }
            size_t part = 0;
            for (const auto& s : it->second) part = std::max(part, s.size());
            longest += part;
        }
        if (longest + 1 > sizeof(HeroRec::szName)) {
            reportSourceError(shown, line, "this rule can make a name longer than 15 characters");
            ok = false;
        }
    }
    return ok;
}

// Only the first [OPTION] line is judged: the next line that isn't blank must be one of the modes,
// in upper or lower case. Lines before [OPTION] are passed over.
bool checkResign(const std::vector<std::string>& lines, const std::string& shown) {
    static const char* kModes[] = {"DOMINATION", "DIPLOMATIC", "POWERFUL", "OVERWHELMING", "DRAVANS2"};
    for (size_t i = 0; i < lines.size(); ++i)
        if (!strcasecmp(lines[i].c_str(), "[OPTION]")) {
            for (size_t j = i + 1; j < lines.size(); ++j) {
                if (lines[j].empty()) continue;
                for (const char* mode : kModes)
                    if (!strcasecmp(lines[j].c_str(), mode)) return true;
                // The first line with text decides, so a mode further down doesn't count.
                break;
            }
            reportSourceError(shown, static_cast<int>(i + 1), "[OPTION] is followed by a surrender mode");
            return false;
        }
    reportSourceError(shown, 0, "the surrender rules start with an [OPTION] section");
    return false;
}

} // namespace

bool buildScenarioTexts(ScenarioBuild& b) {
    const std::string where = sourceName(b.source) + "/";
    bool ok = true;
    // A required file that is absent is an error; an optional one is skipped without a message.
    struct Copy {
        std::string from, to;
        bool nameRules, required;
    };
    std::vector<Copy> copies = {{"heronames_male.txt", "HeroNmM.DAT", true, true},
                                {"heronames_female.txt", "HeroNmF.DAT", true, true},
                                {"resign.txt", "RESIGN.TXT", false, true},
                                {"intro.txt", "INTRO.TXT", false, false},
                                {"tutorial.txt", "TUTORIAL.TXT", false, false},
                                {"t_endtrn.txt", "T_ENDTRN.TXT", false, false},
                                {"t_vict.txt", "T_VICT.TXT", false, false},
                                {"t_search.txt", "T_SEARCH.TXT", false, false},
                                {"t_fight.txt", "T_FIGHT.TXT", false, false},
                                {"t_vector.txt", "T_VECTOR.TXT", false, false},
                                {"t_move1.txt", "T_MOVE1.TXT", false, false},
                                {"t_hlevel.txt", "T_HLEVEL.TXT", false, false},
                                {"t_habil.txt", "T_HABIL.TXT", false, false},
                                {"t_turn1.txt", "T_TURN1.TXT", false, false},
                                {"t_grpall.txt", "T_GRPALL.TXT", false, false},
                                {"t_move.txt", "T_MOVE.TXT", false, false},
                                {"t_hero.txt", "T_HERO.TXT", false, false},
                                {"t_prod0.txt", "T_PROD0.TXT", false, false},
                                {"t_prod1.txt", "T_PROD1.TXT", false, false},
                                {"t_select.txt", "T_SELECT.TXT", false, false},
                                {"t_turn2.txt", "T_TURN2.TXT", false, false}};
    std::vector<std::string> unusual;
    for (const auto& entry : std::filesystem::directory_iterator(b.source)) {
        const std::string name = entry.path().filename().string();
        // "unusual_" and ".txt" make 12 characters, so a longer name has at least one character
        // between them.
        if (name.size() > 12 && name.rfind("unusual_", 0) == 0 && entry.path().extension() == ".txt")
            unusual.push_back(name);
    }
    std::sort(unusual.begin(), unusual.end());
    for (const std::string& name : unusual) {
        // Takes what lies between the two: "unusual_ring.txt" has 16 characters, so 4 are taken
        // from position 8 and the target is RING.TXT.
        std::string base = name.substr(8, name.size() - 12);
        std::transform(base.begin(), base.end(), base.begin(),
                       [](unsigned char c) { return char(std::toupper(c)); });
        copies.push_back({name, base + ".TXT", false, false});
    }
    // Each playing side may have its own name rules for either gender: for side 3,
    // heronames_female_3.txt becomes HeroNmF3.DAT.
    for (int side = 0; side < kPlayingSides; ++side)
        for (const char* g : {"male", "female"})
            copies.push_back(
                {std::string("heronames_") + g + "_" + std::to_string(side) + ".txt",
                 std::string("HeroNm") + char(std::toupper(g[0])) + std::to_string(side) + ".DAT", true,
                 false});
    for (const auto& c : copies) {
        std::vector<std::string> lines;
        if (!std::filesystem::exists(b.source / c.from)) {
            if (c.required) reportSourceError(where + c.from, 0, "is missing");
            ok = ok && !c.required;
            continue;
        }
        bool good = readLines(b, c.from, where + c.from, lines);
        // The structure check stands before good, so it runs and reports even when some lines have
        // already failed.
        if (c.nameRules)
            good = checkNameRules(lines, where + c.from) && good;
        else if (c.to == "RESIGN.TXT")
            good = checkResign(lines, where + c.from) && good;
        // Writing depends on this file alone; ok comes last, so an earlier failure doesn't prevent
        // it.
        ok = good && writeCrLfText(b.out / c.to, lines) && ok;
    }
    return ok;
}

} // namespace dv3data
