// CAMPAIGN\<name>\: every folder of data/campaigns/ becomes one campaign folder. Its campaign.txt
// gives CAMPAIGN.DAT and, per scenario, OPT<i>.DAT (a preset of the game's options with a start
// mode of its own) and REWARD<i>.DAT; every other "<name>.txt" of the folder (the introduction
// campn.txt, the briefings, victory and loss texts) is copied as "<NAME>.TXT".
#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>

#include "setup/campaign_file.h"
#include "setup/game_options.h"
#include "tools/data/data_step.h"
#include "tools/data/game_output.h"
#include "tools/data/source_parser.h"
#include "tools/data/world_steps.h"
#include "world/file_folders.h"
#include "world/game_state.h"
#include "world/options_records.h"

namespace dv3data {
namespace {

// Counted in the game's own characters, after the conversion from UTF-8.
constexpr size_t kLongestLine = 79;

std::string upper(std::string s) {
    // The lambda takes unsigned char because toupper() is undefined for negative values, which a
    // plain char may hold.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::toupper(c)); });
    return s;
}

// "stat:points, ..." into the reward record: at most four stats 1-5.
bool readReward(FieldReader& f, CampaignRewardRec& r) {
    // The record is emptied first, so a scenario without a reward succeeds with nCount 0.
    r = {};
    if (!f.has("reward")) return true;
    for (const std::string& item : splitList(f.value("reward"))) {
        const size_t colon = item.find(':');
        // atoi() stops at the colon, so "3:20" gives stat 3 and points 20. An item without a colon
        // gets 0 points and is turned down by the range check below.
        const int stat = std::atoi(item.c_str()),
                  points = colon == std::string::npos ? 0 : std::atoi(&item[colon + 1]);
        // The count is tested before anything is stored, which keeps a fifth item from being
        // written past the four places.
        if (r.nCount >= 4 || stat < 1 || stat > 5 || points < 1 || points > 99) {
            f.fail("reward", "a reward is up to four 'stat:points', stat 1-5, points 1-99");
            return false;
        }
        r.nStat[r.nCount] = static_cast<uint16_t>(stat);
        r.nPoints[r.nCount] = static_cast<uint16_t>(points);
        ++r.nCount;
    }
    return true;
}

bool scenarioEntry(FieldReader& f, int i, CampaignFileRec& rec, const std::filesystem::path& out) {
    f.text("folder", rec.szFolder[i]);
    f.text("briefing", rec.szBriefing[i], false);
    f.text("victory", rec.szVictory[i], false);
    f.text("intro video", rec.szIntroVideo[i], false);
    f.text("outro video", rec.szOutroVideo[i], false);
    const long preset = f.number("options preset", 0, 4, false, 0);
    const long start =
        f.number("start mode", START_FROM_SCENARIO, START_BUY_ARMIES, false, START_FROM_SCENARIO);
    const long budget = f.number("buy budget", 0, 30000, false, 0);
    CampaignRewardRec reward{};
    // Leaves before g.Options is touched, so a bad reward needs no restoring and writes no files.
    if (!readReward(f, reward)) return false;

    // The preset works on the global options, so they are saved, changed, copied out and put back.
    // The preset has to come first, as the start mode and the budget then replace its values. No
    // return may come between saving and restoring.
    const OptionsRec kept = g.Options;
    applyOptionsPreset(static_cast<int16_t>(preset));
    optStartMode.set(g.Options, start);
    for (uint16_t& b : g.Options.nBuyBudget) b = static_cast<uint16_t>(budget);
    const OptionsRec options = g.Options;
    g.Options = kept;
    const std::string n = std::to_string(i);
    return writeRecordFile(out / ("OPT" + n + ".DAT"), options) &&
           writeRecordFile(out / ("REWARD" + n + ".DAT"), reward);
}

bool copyText(const std::filesystem::path& from, const std::string& shown, const std::filesystem::path& to) {
    std::ifstream in(from, std::ios::binary);
    std::vector<std::string> lines;
    std::string line, game;
    bool ok = static_cast<bool>(in);
    for (int n = 1; in && std::getline(in, line); ++n) {
        // The stream is binary and keeps the '\r' of a CR LF source; it is dropped so that it
        // neither counts as text nor doubles the line end written later.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!gameTextFromUtf8(line, game) || game.size() > kLongestLine) {
            reportSourceError(shown, n, "holds characters the game cannot show or is longer than 79");
            ok = false;
        }
        lines.push_back(game);
    }
    // Reading goes on after a bad line so that each one is reported, but a single bad line keeps
    // the whole text from being written.
    return ok && writeCrLfText(to, lines);
}

bool buildCampaign(const DataContext& ctx, const std::filesystem::path& source) {
    SourceFile file;
    if (!readSourceFile(ctx.source, source / "campaign.txt", file)) return false;
    const std::string name = upper(source.filename().string());
    const std::filesystem::path out = ctx.out / "CAMPAIGN" / name;
    CampaignFileRec rec{};
    bool ok = name.size() <= 11;
    if (!ok) reportSourceError(sourceName(source), 0, "a campaign's folder name has at most 11 characters");
    int scenarios = 0;
    for (const SourceRecord& r : file.records) {
        FieldReader f(file, r);
        if (r.kind == "campaign") {
            f.text("title", rec.szTitle);
            f.text("world", rec.szWorld, 9, true);
        } else if (r.kind == "scenario" && std::atoi(r.id.c_str()) == scenarios &&
                   scenarios < kCampaignScenarios) {
            // The call stands before "&& ok" so that it runs even after an earlier failure. A
            // failed scenario still counts, so the next one is not taken for out of order. After a
            // gap the count stands still: with 0, 2, 3 both 2 and 3 are refused.
            ok = scenarioEntry(f, scenarios++, rec, out) && ok;
        } else {
            f.failRecord("a campaign file holds [campaign] and [scenario 0] to [scenario 9] in order");
        }
        // The reader's errors reach ok only through finish(), so it is called for each record,
        // whatever its kind.
        ok = f.finish() && ok;
    }
    rec.nScenarios = static_cast<uint16_t>(scenarios);
    if (scenarios < 1) {
        reportSourceError(file.name, 0, "a campaign has 1 to 10 scenarios");
        ok = false;
    }
    for (const auto& e : std::filesystem::directory_iterator(source)) {
        const std::string text = e.path().filename().string();
        // campaign.txt is the source of the records and not a text for the game. The extension is
        // compared exactly, so "NOTES.TXT" is passed over.
        if (text == "campaign.txt" || e.path().extension() != ".txt") continue;
        const std::string base = upper(e.path().stem().string());
        ok = copyText(e.path(), sourceName(e.path()), out / (base + ".TXT")) && ok;
    }
    // CAMPAIGN.DAT is written last and only if all went well; the scenario and text files may
    // already be there after a failure.
    return ok && writeRecordFile(out / "CAMPAIGN.DAT", rec);
}

} // namespace

bool buildCampaigns(const DataContext& ctx) {
    const std::filesystem::path root = ctx.source / "campaigns";
    // Having no campaigns at all is not an error.
    if (!std::filesystem::exists(root)) return true;
    std::vector<std::filesystem::path> folders;
    for (const auto& e : std::filesystem::directory_iterator(root))
        if (e.is_directory()) folders.push_back(e.path());
    // Directory order is unspecified; sorting keeps the build and its error reports in the same
    // order on each run.
    std::sort(folders.begin(), folders.end());
    bool ok = true;
    for (const auto& folder : folders) ok = buildCampaign(ctx, folder) && ok;
    return ok;
}

} // namespace dv3data
