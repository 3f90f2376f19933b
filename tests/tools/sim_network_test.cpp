// The headless driver as several processes of one network game on 127.0.0.1: they stay in step,
// survive the host's departure and a misbehaving peer, and the hash check sees a machine that
// falls out of step.
#include "tests/tools/sim_network_fixture.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <set>

#include "engine/net_order.h"
#include "engine/net_session.h"
#include "platform/net_transport.h"
#include "rules/ruin_search.h"
#include "world/game_messages.h"
#include "world/hero_offer_record.h"

namespace {

TEST_F(SimNetwork, FourProcessesPlayThirtyRoundsOfTheFirstScenarioInStep) {
    start(4, 30, {});
    const auto lines = finish();
    ASSERT_EQ(lines[0].size(), 120u);
    for (size_t i = 1; i < lines.size(); ++i) EXPECT_EQ(lines[i], lines[0]) << "joiner " << i - 1;
}

// Videos are a machine's own preference, and a network game plays none: the same game with them
// on at two machines and with them off everywhere chooses the same milestones (each on the machine
// of the side whose turn starts) with the same dice, and every machine stays in step.
TEST_F(SimNetwork, FourProcessesStayInStepWithVideosOnAtSomeMachines) {
    // The host's calendar fixed: its round seeds are the same on both runs.
    folder.write("calendar.txt", "1 0 calendar 1234567\n");
    const std::vector<std::string> on = {"--videos", "1", "--log-level", "2"}, off = {"--log-level", "2"};
    std::vector<std::string> hostOn = on, hostOff = off;
    for (auto* h : {&hostOn, &hostOff}) h->insert(h->end(), {"--script", folder.host("calendar.txt")});
    struct Run {
        std::vector<std::vector<std::string>> lines;
        std::vector<std::string> milestones; // every machine's, sorted
    };
    auto play = [&](const char* dir, bool videos) {
        SimGame g;
        g.start(folder.host(dir), builtFolder(), 4, 30, videos ? hostOn : hostOff,
                {off, videos ? on : off, off});
        Run r;
        r.lines = g.finish();
        for (auto& p : g.procs) {
            std::istringstream in(p->err());
            for (std::string line; std::getline(in, line);)
                if (line.find("video milestone") != std::string::npos) r.milestones.push_back(line);
        }
        std::sort(r.milestones.begin(), r.milestones.end());
        return r;
    };
    const Run with = play("with", true), without = play("without", false);
    ASSERT_EQ(with.lines[0].size(), 120u);
    for (size_t i = 1; i < with.lines.size(); ++i)
        EXPECT_EQ(with.lines[i], with.lines[0]) << "joiner " << i - 1;
    EXPECT_EQ(with.lines, without.lines);
    EXPECT_FALSE(with.milestones.empty()) << "thirty rounds reach milestones";
    EXPECT_EQ(with.milestones, without.milestones);
}

// Every side buys and places its armies on its own machine (the host places the computer's);
// the placements come back to every machine in the same order, so all stay in step.
TEST_F(SimNetwork, FourProcessesBuyAndPlaceTheirArmiesInStep) {
    const std::vector<std::string> args = {"--buy-budget", "400", "--summary", "1"};
    start(4, 2, args, {args, args, args});
    const auto lines = finish();
    ASSERT_EQ(lines[0].size(), 8u);
    for (size_t i = 1; i < lines.size(); ++i) EXPECT_EQ(lines[i], lines[0]) << "joiner " << i - 1;
    std::vector<std::string> summaries;
    for (auto& p : game.procs) {
        std::istringstream out(p->out());
        std::string all;
        for (std::string line; std::getline(out, line);)
            if (line.rfind("summary", 0) == 0) {
                int side = 0, alive = 0, cities = 0, armies = 0;
                ASSERT_EQ(std::sscanf(line.c_str(), "summary side %d alive %d cities %d armies %d", &side,
                                      &alive, &cities, &armies),
                          4);
                EXPECT_GE(armies, 4) << line; // one at best without the purchase
                all += line + "\n";
            }
        summaries.push_back(all);
    }
    for (size_t i = 1; i < summaries.size(); ++i) EXPECT_EQ(summaries[i], summaries[0]);
    EXPECT_FALSE(summaries[0].empty());
}

// What a machine saw of the cities won in battle and the choices made of them, side by side in
// the order each side's messages came: "side S took city C: owner O level L gold G", then
// "pillaged", "sacked" or "razed" in place of "took".
struct CityReport {
    int side = -1, city = -1, owner = -1, level = -1, gold = 0;
    std::string what;
    bool operator==(const CityReport&) const = default;
};

std::vector<CityReport> cityReports(const std::string& log) {
    std::vector<CityReport> reports;
    std::istringstream in(log);
    for (std::string line; std::getline(in, line);) {
        CityReport r;
        char what[16] = {};
        if (std::sscanf(line.c_str(), "dv3-sim: side %d %15s city %d: owner %d level %d gold %d", &r.side,
                        what, &r.city, &r.owner, &r.level, &r.gold) != 6)
            continue;
        r.what = what;
        reports.push_back(r);
    }
    std::stable_sort(reports.begin(), reports.end(),
                     [](const CityReport& a, const CityReport& b) { return a.side < b.side; });
    return reports;
}

// Every side walks its first stack to a neutral city near its start, attacks it and chooses
// what to do with it: side 0 occupies, 1 pillages, 2 sacks and 3 razes (the game allows razing;
// with this seed every attack is won). The host decides the steps and battles, every machine
// applies them, and each choice does the same on every machine.
constexpr const char* kWarScript = "1 0 cell 52066\n1 0 select\n1 0 capture 0\n1 0 cell 56073\n1 0 move\n"
                                   "1 0 cell 57074\n1 0 attack\n"
                                   "1 1 cell 8050\n1 1 select\n1 1 capture 1\n1 1 cell 12062\n1 1 move\n"
                                   "1 1 cell 13063\n1 1 attack\n"
                                   "1 2 cell 22022\n1 2 select\n1 2 capture 2\n1 2 cell 22030\n1 2 move\n"
                                   "1 2 cell 22031\n1 2 attack\n"
                                   "1 3 cell 50018\n1 3 select\n1 3 capture 3\n1 3 cell 42026\n1 3 move\n"
                                   "1 3 cell 41027\n1 3 attack\n";

TEST_F(SimNetwork, MovesAttacksAndCapturesOnEverySideStayInStep) {
    folder.write("war.txt", kWarScript);
    const std::vector<std::string> args = {"--script", folder.host("war.txt"), "--razing", "1", "--seed",
                                           "4"};
    start(4, 4, args, {args, args, args});
    const auto lines = finish();
    ASSERT_EQ(lines[0].size(), 16u);
    for (size_t i = 1; i < lines.size(); ++i) EXPECT_EQ(lines[i], lines[0]) << "joiner " << i - 1;

    const std::vector<CityReport> seen = cityReports(procs[0]->err());
    for (size_t i = 1; i < procs.size(); ++i)
        EXPECT_TRUE(cityReports(procs[i]->err()) == seen) << "joiner " << i - 1 << " saw other captures";
    struct Choice {
        const char* what; // the line after "took", or "" for none (occupy)
        int owner;        // -1: the taker
        int level;        // -1: as taken; -2: one less, at least 1
        int gold;         // sign of the change of the taker's gold
    } const choices[] = {{"", -1, -1, 0}, {"pillaged", -1, -2, 1}, {"sacked", -1, 1, 1}, {"razed", 8, 0, 0}};
    for (int side = 0; side < 4; ++side) {
        SCOPED_TRACE("side " + std::to_string(side));
        std::vector<CityReport> own;
        for (const CityReport& r : seen)
            if (r.side == side) own.push_back(r);
        ASSERT_FALSE(own.empty()) << "its attack took the city";
        const CityReport& took = own[0];
        EXPECT_EQ(took.what, "took");
        EXPECT_EQ(took.owner, side);
        const Choice& c = choices[side];
        if (!*c.what) {
            EXPECT_EQ(own.size(), 1u) << "occupying changes nothing more";
            continue;
        }
        ASSERT_EQ(own.size(), 2u);
        const CityReport& after = own[1];
        EXPECT_EQ(after.what, c.what);
        EXPECT_EQ(after.city, took.city);
        EXPECT_EQ(after.owner, c.owner < 0 ? side : c.owner);
        EXPECT_EQ(after.level, c.level == -1   ? took.level
                               : c.level == -2 ? std::max(took.level - 1, 1)
                                               : c.level);
        EXPECT_EQ((after.gold > took.gold) - (after.gold < took.gold), c.gold);
    }
}

// Sides 0 and 1 each walk a hero to a ruin and search it: the host draws both results, a guest's
// too, and every machine applies the same ones.
TEST_F(SimNetwork, RuinsSearchedOnTwoMachinesStayInStep) {
    folder.write("search.txt", "1 0 cell 52066\n1 0 select\n1 0 cell 47061\n1 0 move\n1 0 search\n"
                               "1 1 cell 8050\n1 1 select\n1 1 cell 11045\n1 1 move\n1 1 search\n");
    const std::vector<std::string> args = {"--script", folder.host("search.txt")};
    start(4, 2, args, {args, args, args});
    const auto lines = finish();
    ASSERT_EQ(lines[0].size(), 8u);
    for (size_t i = 1; i < lines.size(); ++i) EXPECT_EQ(lines[i], lines[0]) << "joiner " << i - 1;
    const auto results = [](const std::string& log) {
        std::vector<std::string> found;
        for (size_t at = log.find("searched ruin"); at != std::string::npos;
             at = log.find("searched ruin", at + 1))
            found.push_back(log.substr(at, log.find('\n', at) - at));
        return found;
    };
    const auto seen = results(procs[0]->err());
    EXPECT_EQ(seen.size(), 2u) << procs[0]->err();
    for (size_t i = 1; i < procs.size(); ++i) EXPECT_EQ(results(procs[i]->err()), seen) << "joiner " << i - 1;
}

// Side 1 razes the harbour its stack walks onto and rebuilds it next turn; side 2 raises a city to
// level 3. Both sides play on guests: the host checks and relays each request, every machine applies it.
TEST_F(SimNetwork, ACityRaisedAndASiteRebuiltOnGuestsMachinesStayInStep) {
    folder.write("build.txt", "1 1 cell 8050\n1 1 select\n1 1 cell 6047\n1 1 move\n1 1 razesite 0\n"
                              "2 1 gold 900\n2 1 rebuild 0\n2 2 gold 900\n2 2 city 1\n2 2 upgrade 3\n");
    const std::vector<std::string> args = {"--script", folder.host("build.txt"), "--razing", "1"};
    start(4, 3, args, {args, args, args});
    const auto lines = finish();
    ASSERT_EQ(lines[0].size(), 12u);
    for (size_t i = 1; i < lines.size(); ++i) EXPECT_EQ(lines[i], lines[0]) << "joiner " << i - 1;
    for (size_t i = 0; i < procs.size(); ++i) {
        SCOPED_TRACE("machine " + std::to_string(i));
        const std::string log = procs[i]->err();
        EXPECT_NE(log.find("site 0 razed"), std::string::npos) << log;
        EXPECT_NE(log.find("site 0 rebuilt"), std::string::npos);
        EXPECT_NE(log.find("city 1 raised to level 3"), std::string::npos);
    }
}

// Side 1's hero drops his lantern on turn 1 and takes it up on turn 2: the guest's requests go
// through the host, and every machine applies the same answers.
TEST_F(SimNetwork, ItemsDroppedAndTakenOnAGuestsMachineStayInStep) {
    folder.write("items.txt", "1 1 drop\n2 1 take\n");
    const std::vector<std::string> args = {"--script", folder.host("items.txt")};
    start(4, 2, args, {args, args, args});
    const auto lines = finish();
    ASSERT_EQ(lines[0].size(), 8u);
    for (size_t i = 1; i < lines.size(); ++i) EXPECT_EQ(lines[i], lines[0]) << "joiner " << i - 1;
    std::string all;
    for (const auto& p : procs) all += p->err();
    EXPECT_NE(all.find("side 1's hero drops item"), std::string::npos) << all;
    EXPECT_NE(all.find("side 1's hero takes item"), std::string::npos) << all;
    EXPECT_EQ(all.find("refused"), std::string::npos) << all;
}

// Four machines, each with its side: side 1's hero drops his lantern and takes it up again, side 2's
// hero casts a spell, sides 0 and 1 make peace and side 0 then declares war on side 1; every
// machine applies the same answers.
TEST_F(SimNetwork, ItemsSpellsPeaceAndWarStayInStep) {
    folder.write("deeds.txt", "1 1 drop\n2 1 take\n1 2 cast 0\n1 0 diplomacy 11\n1 1 diplomacy 1\n"
                              "2 0 diplomacy 13\n");
    const std::vector<std::string> args = {"--script", folder.host("deeds.txt"), "--spells", "1"};
    start(4, 3, args, {args, args, args});
    const auto lines = finish();
    ASSERT_EQ(lines[0].size(), 12u);
    for (size_t i = 1; i < lines.size(); ++i) EXPECT_EQ(lines[i], lines[0]) << "joiner " << i - 1;
    std::string all;
    for (const auto& p : procs) all += p->err();
    for (const char* deed : {"side 1's hero drops item", "side 1's hero takes item", "casts Stone Skin",
                             "side 0 declared war on side 1"})
        EXPECT_NE(all.find(deed), std::string::npos) << deed << "\n" << all;
    EXPECT_EQ(all.find("refused"), std::string::npos) << all;
}

// Every side's hero has the experience of two levels. Side 0's hero takes an errand, sides 0 and 1
// walk their heroes to ruins and search them, every side takes each hero who offers himself,
// and on turn 2 every side takes its heroes' new levels and spends their points: four machines,
// one game, the same hashes every turn.
TEST_F(SimNetwork, HeroesTakeQuestsSearchRuinsJoinAndRiseInStep) {
    giveStartHeroesExperience(builtFolder(), 130);
    folder.write(
        "heroes.txt",
        "1 0 quest 0\n1 0 cell 52066\n1 0 select\n1 0 cell 47061\n1 0 move\n1 0 search\n"
        "1 1 cell 8050\n1 1 select\n1 1 cell 11045\n1 1 move\n1 1 search\n"
        "* 0 gold 3000\n* 0 hire\n* 1 gold 3000\n* 1 hire\n* 2 gold 3000\n* 2 hire\n* 3 gold 3000\n* 3 hire\n"
        "2 0 levelup\n2 1 levelup\n2 2 levelup\n2 3 levelup\n");
    const std::vector<std::string> args = {"--script", folder.host("heroes.txt"), "--seed", "4"};
    start(4, 8, args, {args, args, args});
    const auto lines = finish();
    ASSERT_EQ(lines[0].size(), 32u);
    for (size_t i = 1; i < lines.size(); ++i) EXPECT_EQ(lines[i], lines[0]) << "joiner " << i - 1;
    std::string all;
    for (auto& p : procs) all += p->err();
    EXPECT_EQ(linesWith(all, "asked for quest kind").size(), 1u) << all;
    EXPECT_EQ(linesWith(all, "searched ruin").size(), 2u * procs.size()) << "each search seen everywhere";
    EXPECT_EQ(linesWith(all, "rises to level 3").size(), 4u) << "each side's hero, on its own machine";
    // The host draws every side's hero offer from the round's seed, which it takes from its clock:
    // every hire command met an offer or found none, and any hero who joined joined everywhere
    // alike (the hashes above).
    EXPECT_EQ(linesWith(all, "hired a hero").size() + linesWith(all, "no hero offered").size(), 32u) << all;
    EXPECT_EQ(linesWith(all, "refused").size(), 0u) << all;
}

// Side 0 wins in round 13 with the computer's sides 1 and 3 still alive (under this calendar):
// the host's turn start stopped at its game-over window and never let the others go, so every
// machine waited for ever. The game ends there on every machine alike.
TEST_F(SimNetwork, AGameWonWhileTheComputerStillPlaysEndsOnEveryMachine) {
    folder.write("win.txt", "1 0 calendar 1000003\n* 0 advance\n* 2 advance\n* 1 advance\n* 3 advance\n");
    const std::vector<std::string> args = {"--scenario", "@TEST",    "--computer",
                                           "1,3",        "--script", folder.host("win.txt")};
    start(3, 20, args, {args, args});
    const auto lines = finish();
    ASSERT_FALSE(lines[0].empty());
    // Side 0 wins in round 13 unless the computer plays otherwise (its search is bounded in time,
    // so a loaded machine may see another game): either way every machine ends it alike.
    EXPECT_LE(lines[0].size(), 80u);
    for (size_t i = 1; i < lines.size(); ++i) EXPECT_EQ(lines[i], lines[0]) << "joiner " << i - 1;
}

// A guest's hero offers come from the host, which draws them as the guest's turn starts. With the
// host's calendar fixed its round seeds are the same on every run, and under this one the host
// offers side 1 heroes: the guest hires each, the host takes them as offered, and the game stays
// in step.
TEST_F(SimNetwork, AGuestHiresTheHeroesTheHostOffersHim) {
    folder.write("hire.txt", "1 0 calendar 1000003\n* 1 gold 3000\n* 1 hire\n");
    const std::vector<std::string> args = {"--script", folder.host("hire.txt")};
    start(2, 6, args, {args});
    const auto lines = finish();
    ASSERT_FALSE(lines[0].empty());
    EXPECT_EQ(lines[1], lines[0]);
    const std::string guest = procs[1]->err();
    const size_t hired = linesWith(guest, "side 1 hired a hero").size();
    EXPECT_GE(hired, 1u) << guest;
    EXPECT_EQ(hired + linesWith(guest, "hire for side 1: no hero offered").size(), 6u) << guest;
    EXPECT_EQ(linesWith(procs[0]->err() + guest, "refused").size(), 0u) << procs[0]->err();
}

// The host dies after it has numbered a guest's ask for a hero offer and before its answer: the new
// host answers it, so the guest's turn start goes on, and the survivors play on in step.
TEST_F(SimNetwork, AHeroOfferAskedOfAHostThatDiesIsAnsweredByTheNextHost) {
    folder.write("hire.txt", "* 1 gold 3000\n* 1 hire\n* 2 gold 3000\n* 2 hire\n");
    const std::vector<std::string> joiner = {"--script", folder.host("hire.txt"), "--log-level", "1"};
    std::vector<std::string> host = joiner;
    host.insert(host.end(), {"--die-before-answer", std::to_string(MSG_HERO_OFFER_REQUEST)});
    start(3, 4, host, {joiner, joiner});
    EXPECT_EQ(procs[0]->wait(150), 9) << procs[0]->err();
    EXPECT_NE(procs[0]->err().find("dies before it answers message 355"), std::string::npos);
    std::vector<std::vector<std::string>> lines;
    std::string survivors;
    for (size_t i = 1; i < procs.size(); ++i) {
        EXPECT_EQ(procs[i]->wait(150), 0) << procs[i]->err();
        lines.push_back(turnLines(procs[i]->out()));
        survivors += procs[i]->err();
    }
    ASSERT_FALSE(lines[0].empty());
    EXPECT_EQ(lines[0].back().rfind("turn 4 ", 0), 0u) << "the survivors play to the end";
    EXPECT_EQ(lines[1], lines[0]);
    EXPECT_EQ(linesWith(survivors, "message 355 had no answer from the host that left").size(), 1u)
        << survivors;
}

// Two players beyond the sides watch the same war: their records follow the others' (a watcher
// once kept the stacks' marks that every other machine clears at its turn start).
TEST_F(SimNetwork, WatchersStayInStepThroughAWar) {
    folder.write("war.txt", kWarScript);
    const std::vector<std::string> args = {"--script", folder.host("war.txt"), "--razing", "1", "--seed",
                                           "4"};
    start(6, 2, args, std::vector<std::vector<std::string>>(5, args));
    const auto lines = finish();
    ASSERT_EQ(lines[0].size(), 8u);
    for (size_t i = 1; i < lines.size(); ++i) EXPECT_EQ(lines[i], lines[0]) << "joiner " << i - 1;
}

// The host plays side 0 for the computer and each joiner plays his own side, taking a neutral city
// in the first turn: the computer's turns, played on the host alone and reaching the others as its
// messages, leave every machine with the same game every round, also when the computer beats a
// person's side (once the joiners kept a beaten side in the game and fell out of step). Its moves
// play on the real clock on every machine, and its battles are shown there without the replay's
// delays (with them the game took a minute or more).
TEST_F(SimNetwork, TheHostsComputerSideAndAPersonOnEachJoinerStayInStepForThirtyRounds) {
    folder.write("war.txt", kWarScript);
    CombatOptions quick;
    quick.nEventDelay = 0;
    writeCombatOptions(builtFolder(), quick);
    const std::vector<std::string> args = {"--computer", "0", "--script",  folder.host("war.txt"),
                                           "--razing",   "1", "--seed",    "4",
                                           "--summary",  "1", "--reports", "1"};
    start(4, 30, args, {args, args, args});
    const auto lines = finish(0, 300);
    ASSERT_GE(lines[0].size(), 4u) << "the computer's side 0 and the joiners' sides 1 to 3";
    for (size_t i = 1; i < lines.size(); ++i) EXPECT_EQ(lines[i], lines[0]) << "joiner " << i - 1;
    // The game goes on to round 30, or ends once the computer has beaten every person's side.
    const std::string& last = lines[0].back();
    EXPECT_NE(last.find(" side 0 "), std::string::npos) << last;
    if (last.rfind("turn 30 ", 0) != 0) {
        const std::string summary = procs[0]->out();
        for (const char* beaten : {"side 1 alive 0", "side 2 alive 0", "side 3 alive 0"})
            EXPECT_NE(summary.find(std::string("summary ") + beaten), std::string::npos) << summary;
    }
    const std::vector<CityReport> seen = cityReports(procs[0]->err());
    EXPECT_GE(seen.size(), 3u) << "each joiner's side took its city";
    for (size_t i = 1; i < procs.size(); ++i)
        EXPECT_TRUE(cityReports(procs[i]->err()) == seen) << "joiner " << i - 1 << " saw other captures";
    // The attack reports are outside the hash, and every machine must still make the same ones:
    // after every turn they and the kill counters are alike on every machine.
    auto reportLines = [](const std::string& out) {
        std::vector<std::string> found;
        std::istringstream in(out);
        for (std::string line; std::getline(in, line);)
            if (line.rfind("reports ", 0) == 0) found.push_back(line);
        return found;
    };
    const std::vector<std::string> reports = reportLines(procs[0]->out());
    ASSERT_EQ(reports.size(), lines[0].size());
    EXPECT_TRUE(std::any_of(reports.begin(), reports.end(), [](const std::string& l) {
        return l.find(" attacks 0 ") == std::string::npos;
    })) << "the computer attacked the persons' sides";
    for (size_t i = 1; i < procs.size(); ++i)
        EXPECT_EQ(reportLines(procs[i]->out()), reports) << "joiner " << i - 1;
}

// The one joiner has no side of his own: he watches the host's persons and the computer's sides 1
// and 3. His end of turn once reached the host after the round had ended, was held there behind
// the computer's turn, and his barrier mark with it: both machines stalled.
TEST_F(SimNetwork, AJoinerWhoOnlyWatchesFollowsTheComputersTurnsInStep) {
    const std::vector<std::string> args = {"--computer", "1,3"};
    start(2, 10, args, {args});
    const auto lines = finish();
    ASSERT_EQ(lines[0].size(), 30u) << "the host's side 0, then the computer's sides 1 and 3";
    EXPECT_EQ(lines[0][1].rfind("turn 1 side 1 ", 0), 0u) << lines[0][1];
    EXPECT_EQ(lines[1], lines[0]);
}

// Every side of the scenario given to the computer: a network game without a person's side would
// be over before its first turn, so every machine refuses it and says why.
TEST_F(SimNetwork, AGameOfComputerSidesOnlyIsRefusedOnEveryMachine) {
    const std::vector<std::string> args = {"--computer", "0,1,2,3,4"};
    start(2, 3, args, {args});
    const auto lines = finish(2);
    for (const auto& p : procs)
        EXPECT_NE(p->err().find("needs a side played by a person"), std::string::npos);
    for (const auto& l : lines) EXPECT_TRUE(l.empty()) << "no turn was played";
}

// On the hidden map the host's computer sides 1 and 3 explore on the host alone, and side 0's walk
// to the war script's cell fails there, beyond what the side has explored. Once the host's end of
// turn folded the computers' sight into side 0's record, and the joiner kept the unreachable
// destination it had not searched a path for: the machines fell out of step.
TEST_F(SimNetwork, TheHiddenMapStaysInStep) {
    folder.write("war.txt", kWarScript);
    const std::vector<std::string> args = {
        "--computer", "1,3", "--hidden-map", "1", "--script", folder.host("war.txt"), "--seed", "4"};
    start(2, 6, args, {args});
    const auto lines = finish();
    ASSERT_EQ(lines[0].size(), 18u);
    EXPECT_EQ(lines[1], lines[0]);
}

TEST_F(SimNetwork, WhenTheHostLeavesTheNextPlayerHostsAndHisSidePlaysOnAsTheComputers) {
    folder.write("quit.txt", "4 0 quit\n");
    start(4, 10, {"--script", folder.host("quit.txt")});
    const auto lines = finish();
    ASSERT_EQ(lines[0].size(), 12u) << "the host's lines end with his departure in turn 4";
    for (size_t i = 2; i < lines.size(); ++i) EXPECT_EQ(lines[i], lines[1]) << "joiner " << i - 1;
    EXPECT_TRUE(std::equal(lines[0].begin(), lines[0].end(), lines[1].begin()));
    // From the next round on side 0 plays as a computer side, after the persons.
    int side0 = 0;
    for (const std::string& l : lines[1]) side0 += l.find(" side 0 ") != std::string::npos;
    EXPECT_EQ(side0, 3 + 6) << "turns 1-3 as a person, 5-10 as the computer's";
    EXPECT_EQ(lines[1].size(), 12u + 3u + 6u * 4u);
    EXPECT_EQ(lines[1].back().rfind("turn 10 side 0 ", 0), 0u);
}

// The canary's machine and the host each see the other fall out of step, in which round, and both
// exit with 3; the state dumps written at the end diff to the first differing field.
TEST_F(SimNetwork, TheHashCheckSeesAMachineFallOutOfStep) {
    folder.write("canary.txt", "3 1 canary 50\n");
    start(2, 5, {"--dump", folder.host("host.dump")},
          {{"--script", folder.host("canary.txt"), "--dump", folder.host("joiner.dump")}});
    const auto lines = finish(3);
    ASSERT_EQ(lines[0].size(), lines[1].size());
    for (size_t i = 0; i < lines[0].size(); ++i) {
        SCOPED_TRACE(lines[0][i]);
        EXPECT_EQ(lines[0][i] == lines[1][i], i < 4) << "in step for turns 1 and 2 only";
    }
    EXPECT_NE(procs[1]->err().find("the machine of player 0 is out of step with this one from round 3"),
              std::string::npos)
        << procs[1]->err();
    EXPECT_NE(procs[0]->err().find("the machine of player 1 is out of step with this one from round 3"),
              std::string::npos)
        << procs[0]->err();
    std::istringstream a(readText(folder.host("host.dump"))), b(readText(folder.host("joiner.dump")));
    std::string la, lb;
    while (std::getline(a, la) && std::getline(b, lb) && la == lb) {
    }
    EXPECT_EQ(lb.rfind("Side[1]@224 ", 0), 0u) << "the first difference is side 1's gold: " << lb;
}

// The host killed in the middle of the game: the others elect a new host, play on and still
// compare their rounds, so a canary after the kill is seen by both survivors.
TEST_F(SimNetwork, AfterTheHostIsKilledTheSurvivorsStillCompareEveryRound) {
    for (const bool canary : {false, true}) {
        SCOPED_TRACE(canary ? "a canary in round 7" : "in step");
        // Whichever survivor's side the round shows plays the canary (where the host died decides).
        folder.write("canary.txt", canary ? "7 1 canary 50\n7 2 canary 50\n" : "");
        const std::vector<std::string> script = {"--script", folder.host("canary.txt")};
        SimGame run;
        run.start(folder.host(canary ? "canary" : "plain"), builtFolder(), 3, 10, {}, {script, script});
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (run.procs[0]->out().find("turn 3 side 2 ") == std::string::npos &&
               std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        run.procs[0]->killNow();
        std::vector<std::vector<std::string>> lines;
        for (size_t i = 1; i < run.procs.size(); ++i) {
            EXPECT_EQ(run.procs[i]->wait(150), canary ? 3 : 0) << run.procs[i]->err();
            lines.push_back(turnLines(run.procs[i]->out()));
        }
        ASSERT_FALSE(lines[0].empty());
        EXPECT_EQ(lines[0].back().rfind("turn 10 ", 0), 0u) << "the survivors play to the end";
        if (!canary) {
            EXPECT_EQ(lines[1], lines[0]);
            continue;
        }
        // Each names the other, whichever of them became the new host.
        std::set<std::string> named;
        for (size_t i = 1; i < run.procs.size(); ++i) {
            const std::string err = run.procs[i]->err();
            const auto at = err.find(" is out of step with this one from round 7");
            ASSERT_NE(at, std::string::npos) << err;
            named.insert(err.substr(at - 8, 8));
        }
        EXPECT_EQ(named, (std::set<std::string>{"player 0", "player 1"}));
    }
}

// Every count of players from 2 to 8 on the four sides of the first scenario, one game each, all at
// once: the players beyond the sides watch, and every machine plays the same rounds (a machine
// without a side once replayed rounds and fell out of step, or stalled). In two games of six a
// player leaves in round 2 and his side plays on as the computer's, so the watchers also wait out
// the computer's turns: the player of side 1, and the host, at whose side the watchers wait.
TEST_F(SimNetwork, EveryPlayerCountFromTwoToEightStaysInStep) {
    constexpr int kTurns = 3;
    std::vector<SimGame> games(9);
    for (int players = 2; players <= 8; ++players)
        games[players - 2].start(folder.host("p" + std::to_string(players)), builtFolder(), players, kTurns,
                                 {});
    for (int side : {1, 0}) {
        const std::string name = "leave" + std::to_string(side);
        folder.write(name + ".txt", "2 " + std::to_string(side) + " quit\n");
        const std::vector<std::string> leave = {"--script", folder.host(name + ".txt")};
        games[8 - side].start(folder.host(name), builtFolder(), 6, kTurns, leave,
                              std::vector<std::vector<std::string>>(5, leave));
    }
    for (int players = 2; players <= 8; ++players) {
        SCOPED_TRACE(std::to_string(players) + " players");
        const auto lines = games[players - 2].finish();
        // Each player's first side (four sides at most) has one line a round.
        const size_t perRound = static_cast<size_t>(std::min(players, 4));
        ASSERT_EQ(lines[0].size(), kTurns * perRound);
        for (size_t i = 0; i < lines[0].size(); ++i)
            EXPECT_EQ(lines[0][i].rfind("turn " + std::to_string(i / perRound + 1) + " ", 0), 0u)
                << lines[0][i];
        for (size_t i = 1; i < lines.size(); ++i) EXPECT_EQ(lines[i], lines[0]) << "joiner " << i - 1;
    }
    for (int side : {1, 0}) {
        SCOPED_TRACE("the player of side " + std::to_string(side) + " leaves");
        const auto lines = games[8 - side].finish();
        // The longest output is the reference: the leaver's ends with his departure.
        const auto& all = *std::max_element(lines.begin(), lines.end(),
                                            [](const auto& a, const auto& b) { return a.size() < b.size(); });
        ASSERT_EQ(all.size(), 4u + 3u + 4u)
            << "round 2 without the leaver; in round 3 his side is the computer's";
        EXPECT_EQ(all.back().rfind("turn 3 side " + std::to_string(side) + " ", 0), 0u) << all.back();
        size_t leavers = 0;
        for (size_t i = 0; i < lines.size(); ++i) {
            if (lines[i].size() < all.size()) {
                ++leavers;
                EXPECT_TRUE(std::equal(lines[i].begin(), lines[i].end(), all.begin())) << "process " << i;
            } else {
                EXPECT_EQ(lines[i], all) << "process " << i;
            }
        }
        EXPECT_EQ(leavers, 1u);
    }
}

TEST_F(SimNetwork, ANewcomerToAGameUnderWayIsTurnedAwayAndTheGameGoesOn) {
    // Built first: the newcomer must knock while the game is still on.
    const std::string lateRoot = newGameFolder(folder.root(), "late");
    start(2, 40, {}); // long enough that the game is still on when the newcomer's knock arrives
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (turnLines(procs[0]->out()).size() < 4 && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    SimProcess late(folder.root(), "late",
                    {"--root", lateRoot, "--scenario", kFirstScenario, "--join",
                     "127.0.0.1:" + std::to_string(port), "--timeout", "10"});
    EXPECT_EQ(late.wait(20), 1);
    EXPECT_NE(late.err().find("That game has already started"), std::string::npos) << late.err();
    const auto lines = finish();
    ASSERT_EQ(lines[0].size(), 80u);
    EXPECT_EQ(lines[1], lines[0]);
}

// A peer that speaks the transport but not the rules: each round it sends forged and malformed
// messages, then ends its turn properly.
class RoguePeer {
public:
    bool join(uint16_t port) {
        std::string error;
        platform::NetConfig c;
        c.shortName = c.longName = "rogue";
        c.session = "";
        t_ = platform::netJoin(c, "127.0.0.1", port, error);
        return t_ != nullptr;
    }
    // Runs until the honest machines are gone or the time is up.
    void play(int seconds) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
        while (std::chrono::steady_clock::now() < end && t_->state() != platform::NetState::Lost) {
            t_->poll(5);
            platform::NetEvent e;
            while (t_->receive(e)) {
                if (e.kind == platform::NetEventKind::PlayerLeft && e.player == host_) return;
                if (e.kind != platform::NetEventKind::Message || e.data.size() < 4) continue;
                std::vector<uint8_t> record = e.data;
                orderRecordOf(e.data, record); // the host's numbered messages
                GameMsgRec m{};
                std::memcpy(&m, record.data(), std::min(record.size(), sizeof m));
                if (m.nId == MSG_LOBBY_START) takeTable(m);
                if (e.player == host_ && (m.nId == MSG_SETUP_READY || m.nId == MSG_ALL_ENDED_TURN)) round();
            }
        }
    }
    ~RoguePeer() {
        if (t_) t_->leave(500);
    }

private:
    void send(int16_t id, uint16_t forgedSender, const std::vector<uint8_t>& payload) {
        std::vector<uint8_t> b(4);
        std::memcpy(b.data(), &id, 2);
        std::memcpy(b.data() + 2, &forgedSender, 2);
        b.insert(b.end(), payload.begin(), payload.end());
        if (id < 0) {
            t_->sendToAll(b.data(), b.size());
            return;
        }
        // Game messages go to the host to be numbered; one of them to all as well, outside the order.
        const auto frame = orderSubmitFrame(++submitted_, b.data(), b.size());
        t_->sendTo(host_, frame.data(), frame.size());
        if (id == MSG_ADD_GOLD) t_->sendToAll(b.data(), b.size());
    }
    uint32_t submitted_ = 0;
    template <typename T>
    static std::vector<uint8_t> bytes(const T& t) {
        const auto* p = reinterpret_cast<const uint8_t*>(&t);
        return {p, p + sizeof t};
    }
    void takeTable(const GameMsgRec& m) {
        LobbyStartRec table;
        std::memcpy(&table, m.abPayload, sizeof table);
        host_ = table.adwPlayerId[0];
        for (int i = 0; i < kNetPlayerSlots; ++i)
            if (table.adwPlayerId[i] == t_->ownId()) slot_ = static_cast<int16_t>(i);
        PlayerVersionMsg version{};
        std::memcpy(version.szVersion, "1.02d", 6);
        send(MSG_PLAYER_VERSION, 0, bytes(version)); // it has the table
    }
    void round() {
        send(MSG_READY_FOR_TURN, 0, {});                         // at its turn's start
        send(MSG_ADD_GOLD, 0, bytes(AddGoldMsg{0, 1000}));       // a forged sender, another side
        send(MSG_ADD_GOLD, 0, {0, 0, 1});                        // the wrong size
        send(MSG_ALL_ENDED_TURN, 0, bytes(SeedMsg{7}));          // host only
        send(MSG_SIDE_PRODUCTION, 0, bytes(SideMsg{0}));         // host only
        send(MSG_SYNC_ARMY, 0, std::vector<uint8_t>(30, 0x55));  // a host copy
        send(MSG_SIDE_PRODUCTION_REQUEST, 0, bytes(SideMsg{0})); // another's side
        send(MSG_RESIGN_REQUEST, 0, bytes(SideValueMsg{1, 0}));  // another's side
        send(MSG_END_TURN, 0, bytes(SideMsg{0}));                // another's turn
        send(MSG_PLAYER_QUIT, 0, std::vector<uint8_t>(400, 1));  // longer than any message
        send(MSG_GAME_ALREADY_STARTED, 0, {});                   // the host's refusal
        LobbyStartRec without;                                   // a table without its receiver
        std::fill(std::begin(without.adwPlayerId), std::end(without.adwPlayerId), kNetFreeSlot);
        without.adwPlayerId[0] = t_->ownId();
        send(MSG_LOBBY_START, 0, bytes(without));
        // Requests in its own side's name that the game never earned: a second production in
        // one turn, a hero nobody offered, armies in every city (one of them its own).
        const uint16_t side = static_cast<uint16_t>(slot_);
        send(MSG_SIDE_PRODUCTION_REQUEST, 0, bytes(SideMsg{side}));
        send(MSG_SIDE_PRODUCTION_REQUEST, 0, bytes(SideMsg{side}));
        HeroOfferRec hero{};
        hero.nSide = side;
        hero.nCity = -1;
        hero.nLevel = 15;
        hero.nExp = 255;
        hero.Bonus[0] = BonusRec{BONUS_ASSASSIN, 255, 0, {}};
        send(MSG_HERO_JOINS_REQUEST, 0, bytes(hero));
        // Gold: a gift side 0 would pay, one beyond its own gold, a rebuilding at side 0's cost.
        send(MSG_GOLD_GIFT, 0, bytes(GoldGiftMsg{0, side, 5000}));
        send(MSG_GOLD_GIFT, 0, bytes(GoldGiftMsg{side, 0, 30000}));
        send(MSG_REBUILD_SITE_REQUEST, 0, bytes(RebuildSiteMsg{0, 0, 0}));
        if (!askedForArmies_)
            for (uint16_t city = 0; city < kMaxCities; ++city)
                send(MSG_PROD_ARMY_REQUEST, 0, bytes(ProdArmyMsg{city, 15, 8, 0}));
        // A ruin search's result in the host's place, and searches by every army it might own
        // that claim a fortune.
        RuinSearchRec found{};
        found.nPrize = 1;
        found.nAmount = 30000;
        send(MSG_RUIN_SEARCH, 0, bytes(found));
        if (!askedForArmies_)
            for (uint16_t army = 1; army <= 120; ++army) {
                found.nHeroArmy = army;
                send(MSG_RUIN_SEARCH_REQUEST, 0, bytes(found));
            }
        // Every hero takes items wherever they lie, its side sells every item for a fortune, and
        // its armies buy an item for nothing.
        if (!askedForArmies_) {
            for (uint16_t item = 0; item < 12; ++item) {
                if (item < 4)
                    for (uint16_t hero = 0; hero < 8; ++hero)
                        send(MSG_TAKE_ITEM_REQUEST, 0, bytes(HeroItemMsg{hero, item}));
                send(MSG_SELL_ITEM, 0, bytes(SellItemMsg{side, item, 30000}));
            }
            for (uint16_t army = 1; army <= 60; ++army) send(MSG_BUY_ITEM, 0, bytes(BuyItemMsg{army, 0, 0}));
        }
        askedForArmies_ = true;
        // Its own turn ends properly, for its own side.
        send(MSG_END_TURN, 0, bytes(SideMsg{side}));
    }

    std::unique_ptr<platform::NetTransport> t_;
    uint32_t host_ = kNetFreeSlot;
    int16_t slot_ = -1;
    bool askedForArmies_ = false;
};

TEST_F(SimNetwork, AMisbehavingPeerIsRefusedAndTheOthersStayInStep) {
    start(4, 8, {}, {}, 2);
    // The rogue joins last, as player 3 with side 3.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    RoguePeer rogue;
    ASSERT_TRUE(rogue.join(port));
    rogue.play(30);
    const auto lines = finish();
    ASSERT_EQ(lines[0].size(), 32u) << "every side's turn, the rogue's too";
    for (size_t i = 1; i < lines.size(); ++i) EXPECT_EQ(lines[i], lines[0]) << "joiner " << i - 1;
    const std::string hostLog = procs[0]->err();
    for (const char* why :
         {"only the host sends it", "has the wrong size", "names a side the sender does not play",
          "not a message record", "not from the host", "production twice in a turn", "a hero nobody offered",
          "armies nobody offered", "game message 428 (40 bytes)", "searches", "not lying on the hero's cell",
          "sold by side", "bought by army", "outside the host's order",
          "gives from a side the sender does not play"})
        EXPECT_NE(hostLog.find(why), std::string::npos) << why;
}

} // namespace
