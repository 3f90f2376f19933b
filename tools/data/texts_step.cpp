// Builds the text table VORNTEXT.TEX from data/texts/*.txt: texts in UTF-8, written in the game's
// character set (Windows-1252).
//
//     [group 18]              a group of the table by its number
//     args = number           what the game formats the group's texts with: number and text,
//                             comma-separated; "none" for a format without values. Without it the
//                             texts are shown as they are, never formatted.
//     args 1 = number, number the same for one variant that is formatted differently
//     0 = Turn %d             variant 0, 1, ... in order, none left out; "..." keeps outer blanks
//     1 = Turn %d of %d
//
// Every format text is checked against its arguments (engine/text_format.h), so a conversion the
// game's formatter would mark as a mismatch never ships. A text holds at most 79 characters.
#include <algorithm>
#include <cctype>
#include <map>
#include <string>
#include <vector>

#include "engine/text_format.h"
#include "engine/text_table_writer.h"
#include "tools/data/data_step.h"
#include "tools/data/game_output.h"
#include "tools/data/source_parser.h"

namespace dv3data {
namespace {

constexpr size_t kMaxText = 79;  // the table hands out texts cut to this
constexpr long kMaxGroup = 9999; // far above any group the game uses

using Kinds = std::vector<xcFormatArg::Kind>;

bool allDigits(const std::string& s) {
    return !s.empty() && s.size() <= 5 && std::all_of(s.begin(), s.end(), [](char c) {
        return std::isdigit(static_cast<unsigned char>(c));
    });
}

bool parseKinds(const std::string& value, Kinds& out, std::string& problem) {
    out.clear();
    if (value == "none") return true;
    for (const std::string& word : splitList(value)) {
        if (word == "number")
            out.push_back(xcFormatArg::Kind::Number);
        else if (word == "text")
            out.push_back(xcFormatArg::Kind::Text);
        else {
            problem = "'" + word + "' is no argument kind: number, text, or none alone";
            return false;
        }
    }
    if (out.empty()) problem = "args names at least one kind, or none";
    return !out.empty();
}

struct Group {
    std::vector<std::string> texts;
};

bool readGroup(const SourceFile& file, const SourceRecord& rec, std::map<long, Group>& groups) {
    auto fail = [&](int line, const std::string& text) {
        reportSourceError(file.name, line, text);
        return false;
    };
    if (!allDigits(rec.id) || std::stol(rec.id) > kMaxGroup)
        return fail(rec.nLine, "[group N] needs a number from 0 to " + std::to_string(kMaxGroup));
    bool formatted = false;
    Kinds groupKinds;
    std::map<size_t, Kinds> variantKinds;
    std::map<size_t, std::pair<std::string, int>> texts; // variant -> text, line
    bool ok = true;
    for (const SourceField& f : rec.fields) {
        std::string problem;
        if (f.key == "args") {
            formatted = true;
            if (!parseKinds(f.value, groupKinds, problem)) ok = fail(f.nLine, problem);
        } else if (f.key.rfind("args ", 0) == 0 && allDigits(f.key.substr(5))) {
            if (!parseKinds(f.value, variantKinds[std::stoul(f.key.substr(5))], problem))
                ok = fail(f.nLine, problem);
        } else if (allDigits(f.key)) {
            std::string value = f.value;
            if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
                value = value.substr(1, value.size() - 2);
            if (!texts.emplace(std::stoul(f.key), std::make_pair(value, f.nLine)).second)
                ok = fail(f.nLine, "variant " + f.key + " is given twice");
        } else {
            ok = fail(f.nLine, "'" + f.key + "' is neither a variant number nor args");
        }
    }
    Group group;
    for (const auto& [variant, text] : texts) {
        if (variant != group.texts.size()) {
            ok = fail(text.second, "variant " + std::to_string(group.texts.size()) + " is missing");
            break;
        }
        std::string game;
        if (!gameTextFromUtf8(text.first, game)) {
            ok = fail(text.second, "holds characters the game cannot show");
            continue;
        }
        if (game.size() > kMaxText) ok = fail(text.second, "is longer than the 79 characters the game shows");
        const auto own = variantKinds.find(variant);
        std::string problem;
        if ((formatted || own != variantKinds.end()) &&
            !xCheckFormat(game.c_str(), own != variantKinds.end() ? own->second : groupKinds, &problem))
            ok = fail(text.second, problem);
        group.texts.push_back(game);
    }
    for (const auto& [variant, kinds] : variantKinds)
        if (variant >= texts.size())
            ok = fail(rec.nLine, "args " + std::to_string(variant) + " has no variant");
    if (!ok) return false;
    groups[std::stol(rec.id)] = std::move(group);
    return true;
}

} // namespace

bool buildTexts(const DataContext& ctx) {
    std::map<long, Group> groups;
    if (!forEachSourceRecord(ctx, "texts", "group", [&](const SourceFile& f, const SourceRecord& r) {
            return readGroup(f, r, groups);
        }))
        return false;
    if (groups.empty()) {
        reportSourceError(sourceName(ctx.source / "texts"), 0, "holds no group");
        return false;
    }
    std::vector<std::vector<std::string>> table(static_cast<size_t>(groups.rbegin()->first) + 1);
    for (auto& [id, group] : groups) table[static_cast<size_t>(id)] = std::move(group.texts);
    std::vector<uint8_t> bytes;
    if (!xBuildTextTable(table, bytes)) {
        reportSourceError(sourceName(ctx.source / "texts"), 0, "cannot be written as a text table");
        return false;
    }
    return writeGameFile(ctx.out / "VORNTEXT.TEX", bytes);
}

} // namespace dv3data
