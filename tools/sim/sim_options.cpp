/*
 * Turns the command line of the headless game into a filled SimOptions and holds the help text
 * that explains the options. parseSimOptions walks the arguments, taking a name and its value at a
 * time, and small helpers check the form and range of lists, numbers and addresses. A field with a
 * checked value is written only once the whole value has passed. Combinations of options are
 * judged after the walk, because the options may come in any order. The first problem ends the
 * parse with a one-line reason in `error`; what was read before it stays in the options, so they
 * are complete only when the result is true.
 */
#include "tools/sim/sim_options.h"

#include <charconv>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace dv3sim {

namespace {

// The text must be one decimal number and nothing else. from_chars accepts no leading blanks and
// no plus sign and reports empty text and overflow as errors; the p == end test refuses leftovers,
// so "12x" fails at the x. A number that parses but lies outside lo..hi has already been stored in
// `out` when false comes back, so callers use it only on true.
bool number(const char* text, long lo, long hi, long& out) {
    const char* end = text + std::strlen(text);
    auto [p, ec] = std::from_chars(text, end, out);
    return ec == std::errc() && p == end && out >= lo && out <= hi;
}

// Splits at the last colon, so a host that has colons itself stays whole: "::1:4000" gives host
// "::1" and port 4000. `host` and `port` are left untouched on false.
bool hostAndPort(const std::string& text, std::string& host, uint16_t& port) {
    const auto colon = text.rfind(':');
    long n = 0;
    // A colon at position 0 would leave no host. Port 0 is refused here, unlike for --host, since
    // a joiner needs the real port to connect to.
    if (colon == std::string::npos || colon == 0 || !number(text.c_str() + colon + 1, 1, 65535, n))
        return false;
    host = text.substr(0, colon);
    port = static_cast<uint16_t>(n);
    return true;
}

// Each number of a comma list within lo..hi, in order; false when an item is not one.
template <typename Fn>
bool eachNumber(const char* text, long lo, long hi, Fn&& fn) {
    // The loop has no condition of its own: it ends on the first bad item or after the item with
    // no comma behind it. Empty text, a doubled comma and a trailing comma each produce an empty
    // item, which number() refuses, so on true `fn` has run at least once.
    for (const char* p = text;;) {
        const char* comma = std::strchr(p, ',');
        // The item is copied because number() reads up to the terminating zero and would otherwise
        // run into the comma and the items behind it.
        const std::string item(p, comma ? static_cast<size_t>(comma - p) : std::strlen(p));
        long n = 0;
        if (!number(item.c_str(), lo, hi, n)) return false;
        // `fn` runs before the later items have been checked, so a caller must gather into
        // something it can throw away when the result is false.
        fn(n);
        if (!comma) return true;
        p = comma + 1;
    }
}

// The bits of "all" or of a comma list of sides 0-7; -1 for anything else.
long sideMask(const char* text) {
    // "all" is the same mask as the list 0,1,2,3,4,5,6,7, so later checks cannot tell the two
    // apart and need not.
    if (std::strcmp(text, "all") == 0) return 0xFF;
    long sides = 0;
    // Each side sets its own bit, so "0,2" gives 1 + 4 = 5 and a side named twice changes nothing.
    // A good list sets at least one bit, and the largest mask is 255, so -1 can never be mistaken
    // for a mask.
    return eachNumber(text, 0, 7, [&](long side) { sides |= 1L << side; }) ? sides : -1;
}

// One level 1-3 for every side, or a comma list of levels for sides 0, 1, ... (the last repeated).
bool levels(const char* text, int (&out)[8]) {
    // The levels are gathered here first, so that `out` keeps its old values when a later item
    // turns out to be bad.
    int read[8] = {}, count = 0;
    if (!eachNumber(text, 1, 3,
                    [&](long level) {
                        // Items past the eighth are counted but not stored: the guard keeps the
                        // write inside `read`, and the count going on past 8 is what lets the test
                        // below refuse a list that is too long.
                        if (count < 8) read[count] = static_cast<int>(level);
                        ++count;
                    }) ||
        count > 8)
        return false;
    // Sides past the end of the list take its last level. "3,1" has count 2: side 0 gets 3, side 1
    // gets 1, and sides 2 to 7 read index 1 again and get 1. The index count - 1 is valid because
    // a list that passed has at least one item.
    for (int s = 0; s < 8; ++s) out[s] = read[s < count ? s : count - 1];
    return true;
}

} // namespace

// The pieces join into one string literal, which lives as long as the program, so the caller must
// not free it. The ranges and defaults in it are typed by hand: a limit changed in
// parseSimOptions, such as the 1000 of --net-delay, has to be changed here too.
const char* simHelpText() {
    return "usage: dv3-sim [options]\n"
           "Plays a game headless and prints one line per finished turn: turn T side S hash H\n"
           "\n"
           "  --root GAMEDIR      the game folder (default: the current folder)\n"
           "  --scenario NAME     start from the scenario folder SCENARIO\\NAME; @TEST is a small\n"
           "                      built-in game that needs no data files\n"
           "  --load NAME         start from the saved game SAVES\\NAME.SAV instead\n"
           "  --random SIZE,SEED[,CITIES,RUINS,SITES,LAYOUT]\n"
           "                      write a random map of size 0-5 as RANDSCEN\\SIMRAND and start from it\n"
           "                      (counts beyond the size's range are clamped; CITIES 0 or left out:\n"
           "                      the most the size takes, no ruins or sites)\n"
           "  --turns N           rounds to play (default 10)\n"
           "  --seed N            the first dice seed (default 1)\n"
           "  --buy-budget N      a new game's sides start with N gold to buy armies instead of\n"
           "                      their armies, and each machine places its own sides' at once\n"
           "  --razing N          a new game's razing rule: 0 never (default), 1 when a city is\n"
           "                      taken, 2 at any time; every machine of a network game is given\n"
           "                      the same\n"
           "  --spells N          a new game's spells option: 0 off (default), 1 on\n"
           "  --quests N          a new game's quests option: 0 off (default), 1 on\n"
           "  --diplomacy N       a new game's diplomacy option: 0 off (default), 1 on\n"
           "  --hidden-map N      a new game's hidden map: 0 off (default), 1 on\n"
           "  --script FILE       scripted commands, one per line: TURN SIDE COMMAND [ARGUMENT]\n"
           "                      (TURN may be *); commands: end (end the turn now), gold N (the side\n"
           "                      gets N gold through the game's messages), quit (the player leaves\n"
           "                      the game), canary N (adds N gold on this machine only: breaks\n"
           "                      lockstep on purpose, for tests of the hash check), city N (the\n"
           "                      city the next commands act on), produce K (it builds the type of\n"
           "                      its production slot K, -1 nothing), buy T (standard type T into\n"
           "                      its next free slot, else in place of the last), vector C (its\n"
           "                      production goes to city C, -1 stops), vectorstack C (the side's\n"
           "                      selected stack leaves its city for city C, -1 for the city's target),\n"
           "                      upgrade L (the city to level L at its price), razesite S (a stack\n"
           "                      of the side on site S razes it), rebuild S (site S at its price),\n"
           "                      cell N (the cell the next commands act on, N = x * 1000 + y),\n"
           "                      select (the side's stack on that cell), move (the selected stack\n"
           "                      walks there), attack (it attacks that cell), capture K (the choice\n"
           "                      for a city taken next: 0 occupy, 1 pillage, 2 sack, 3 raze; a\n"
           "                      choice the rules do not allow falls back to occupy, and razing\n"
           "                      needs --razing), search (the selected stack's hero searches the\n"
           "                      ruin it stands on), cast K (the side's hero casts the K-th spell\n"
           "                      it knows, from 0; needs --spells), diplomacy N (N = other side *\n"
           "                      10 + K: K 0, 1 or 2 proposes alliance, peace or war to it, 3\n"
           "                      declares war), take (the side's hero takes the first item lying\n"
           "                      on his cell), drop (he drops the first item he carries there),\n"
           "                      quest K (the side's hero asks for a quest of category K), hire\n"
           "                      (the side takes the hero who offered to join at this turn's\n"
           "                      start), levelup (its heroes take their new levels and spend their\n"
           "                      points as the computer would), advance (every city of the side\n"
           "                      without production builds its first type, and every stack walks to\n"
           "                      the nearest city the side does not hold and attacks it: a plain\n"
           "                      opponent to measure the computer player against), calendar T (this\n"
           "                      machine's calendar stands at T seconds from now on: the dice seeds\n"
           "                      a host deals each round come out the same on every run)\n"
           "                      Sides without commands end their turn.\n"
           "  --computer SIDES    the computer plays these sides (all, or a list such as 0,2; on the\n"
           "                      host in a network game, whose every machine is given the same,\n"
           "                      and which needs a side a person plays); without it a person plays\n"
           "                      every side\n"
           "  --ai-level N        the computer sides' level as the set-up offers it: 1, 2 or 3\n"
           "                      (default 3, the highest); or a list of levels for sides 0, 1, ...\n"
           "                      (3,1 gives side 0 level 3 and every later side level 1)\n"
           "  --summary 1         at the end, one line per side: summary side S alive A cities C\n"
           "                      armies N (C its standing cities, N its armies on the map)\n"
           "  --reports 1         after each turn's line: reports turn T side S attacks A hash H (A\n"
           "                      the attack reports in use, H a digest of them and the kill counters)\n"
           "  --videos 1          this machine's preferences play the event videos (none shows without\n"
           "                      a screen, and a network game plays none; the milestones' dice are\n"
           "                      drawn all the same)\n"
           "  --save NAME         save the game as SAVES\\NAME.SAV when the run ends\n"
           "  --email GAME        play the e-mail game GAME one person's turn a run: without a turn\n"
           "                      file EMAIL\\GAME_P*_T*.EML the scenario starts it; else the newest\n"
           "                      file's turn is opened (--password PW, the side's password, set by\n"
           "                      its first turn), played, and the next person's turn written with\n"
           "                      its mailing instructions; --turns N ends the game after round N\n"
           "  --dump FILE         write the state dump (record by record) when the run ends; a\n"
           "                      FILE named without a folder is in the game folder\n"
           "  --host PORT         host a network game on PORT (0: any free port, printed as\n"
           "                      \"listening on PORT\")\n"
           "  --players K         players in the hosted game, this machine included (default 1)\n"
           "  --join HOST:PORT    join the network game hosted there\n"
           "  --bind ADDRESS      the address a host listens on (default 127.0.0.1)\n"
           "  --timeout SECONDS   a network game that makes no progress for this long ends with an\n"
           "                      error (default 60)\n"
           "  --net-delay MS      for tests: in a network game every message to another machine\n"
           "                      waits a random 0 to MS milliseconds (at most 1000) before it is\n"
           "                      sent, behind the ones before it, so each connection keeps its\n"
           "                      order (default 0: no delay)\n"
           "  --die-before-answer ID  for tests: the host ends at once, as if killed, right after\n"
           "                      it has numbered and sent out the first request of message ID,\n"
           "                      before its answer\n"
           "  --log-level N       the game's log on the standard error up to level N (default 0:\n"
           "                      errors only; 2 adds the rules' trace lines); DV3_LOG_LEVEL too\n"
           "  --help              this text\n"
           "\n"
           "Side s is played by player s mod K; players beyond the sides watch. A game alone runs on a\n"
           "virtual clock, so waits take no time.\n"
           "\n"
           "In a network game the host checks that every machine stays in step: each machine sends the\n"
           "hash of every round's turn lines to the host over a connection of the driver's own (its port\n"
           "is in the session's name), the host compares and answers, and at the end a machine that\n"
           "differed names the first round that differs.\n"
           "\n"
           "Exit code 0 when the run completed, 1 when the game could not start or a network game\n"
           "failed, 2 for a bad command line, 3 when this machine was out of step with the host (on the\n"
           "host: when any machine was, or stopped reporting).\n";
}

namespace {

// SIZE,SEED[,CITIES,RUINS,SITES,LAYOUT]: two or six numbers of 0-65535.
bool randomValues(const char* text, SimOptions& out) {
    // The numbers are collected apart from `out`, which is written only after the count is known
    // to be right.
    std::vector<long> v;
    const char* p = text;
    while (*p != '\0') {
        char* end = nullptr;
        const long n = std::strtol(p, &end, 10);
        // end == p means that no digits were found, as at the second comma of "5,,1". A number too
        // large for long comes back from strtol as the largest long, so the upper limit refuses it
        // as well.
        if (end == p || n < 0 || n > 65535 || (*end != ',' && *end != '\0')) return false;
        v.push_back(n);
        p = *end == ',' ? end + 1 : end;
    }
    if (v.size() != 2 && v.size() != 6) return false;
    // With two numbers the other four are set to 0, so "2,77" is stored as 2, 77, 0, 0, 0, 0. Zero
    // cities is what the help text describes as leaving CITIES out.
    for (size_t i = 0; i < 6; ++i) out.randomValues[i] = i < v.size() ? static_cast<uint16_t>(v[i]) : 0;
    out.random = true;
    return true;
}

} // namespace

// Returns false with the reason in `error` at the first argument or combination it cannot accept.
// When an option with a single value is repeated, the last one counts.
bool parseSimOptions(int argc, char** argv, SimOptions& out, std::string& error) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // Handled ahead of the value check because it is the one option that takes no value. The
        // walk goes on after it, so a bad option later on the line is still reported as an error.
        if (arg == "--help" || arg == "-h") {
            out.help = true;
            continue;
        }
        // This comes before the name is looked at, so an unknown option at the very end is also
        // reported as needing a value.
        if (i + 1 >= argc) {
            error = arg + " needs a value";
            return false;
        }
        // The extra step of `i` consumes the value, whatever it looks like: "--save --load" sets
        // the save name to "--load" and does not start a new option.
        const char* value = argv[++i];
        long n = 0;
        // Each branch tests the name first and then, where the value has a form to keep, reads it
        // within the same condition. A refused value therefore drops through the remaining names,
        // none of which match, to the error at the end of the chain. --random also fills in the
        // scenario name, so it counts as a scenario in the checks below. For --join and --ai-level
        // the helpers have already stored the result, which leaves their branch nothing to do.
        if (arg == "--root")
            out.root = value;
        else if (arg == "--scenario")
            out.scenario = value;
        else if (arg == "--random" && randomValues(value, out))
            out.scenario = kRandomScenario;
        else if (arg == "--load")
            out.load = value;
        else if (arg == "--save")
            out.save = value;
        else if (arg == "--script")
            out.script = value;
        else if (arg == "--dump")
            out.dump = value;
        else if (arg == "--email")
            out.email = value;
        else if (arg == "--password")
            out.password = value;
        else if (arg == "--bind")
            out.bind = value;
        else if (arg == "--turns" && number(value, 1, 32000, n))
            out.turns = static_cast<int>(n);
        else if (arg == "--razing" && number(value, 0, 2, n))
            out.razing = static_cast<int>(n);
        else if (arg == "--spells" && number(value, 0, 1, n))
            out.spells = n != 0;
        else if (arg == "--seed" && number(value, 0, 0xFFFFFFFFL, n))
            out.seed = static_cast<uint32_t>(n);
        else if (arg == "--players" && number(value, 1, 8, n))
            out.players = static_cast<int>(n);
        else if (arg == "--timeout" && number(value, 1, 3600, n))
            out.timeoutSeconds = static_cast<int>(n);
        else if (arg == "--net-delay" && number(value, 0, 1000, n))
            out.netDelayMs = static_cast<int>(n);
        else if (arg == "--die-before-answer" && number(value, 1, 32767, n))
            out.dieBeforeAnswer = static_cast<int16_t>(n);
        else if (arg == "--log-level" && number(value, 0, 99, n))
            out.logLevel = static_cast<int>(n);
        else if (arg == "--computer" && (n = sideMask(value)) >= 0)
            out.computerSides = static_cast<uint8_t>(n);
        else if (arg == "--quests" && number(value, 0, 1, n))
            out.quests = n != 0;
        else if (arg == "--diplomacy" && number(value, 0, 1, n))
            out.diplomacy = n != 0;
        else if (arg == "--hidden-map" && number(value, 0, 1, n))
            out.hiddenMap = n != 0;
        else if (arg == "--buy-budget" && number(value, 1, 32767, n))
            out.buyBudget = static_cast<int>(n);
        else if (arg == "--summary" && number(value, 0, 1, n))
            out.summary = n != 0;
        else if (arg == "--reports" && number(value, 0, 1, n))
            out.reports = n != 0;
        else if (arg == "--videos" && number(value, 0, 1, n))
            out.videos = n != 0;
        else if (arg == "--host" && number(value, 0, 65535, n)) {
            // Kept as a flag of its own because port 0 is a valid request for any free port, so
            // the port number alone could not say whether hosting was asked for.
            out.host = true;
            out.hostPort = static_cast<uint16_t>(n);
        } else if ((arg == "--join" && hostAndPort(value, out.joinHost, out.joinPort)) ||
                   (arg == "--ai-level" && levels(value, out.aiLevel)))
            continue;
        else {
            // Reached both by an unknown name and by a known one with a bad value, so "--turns 0"
            // gives "cannot use --turns 0".
            error = "cannot use " + arg + " " + value;
            return false;
        }
    }
    // A request for help needs no playable set of options, so the checks of combinations are
    // skipped.
    if (out.help) return true;
    // The two sides are equal when both names are missing and also when both are given; exactly
    // one start for the game passes.
    if (out.scenario.empty() == out.load.empty()) {
        error = "give one of --scenario and --load";
        return false;
    }
    if (out.hosting() && out.joining()) {
        error = "--host and --join exclude each other";
        return false;
    }
    // --players 1 passes without --host, as it asks for no other machine.
    if (out.players > 1 && !out.hosting()) {
        error = "--players needs --host";
        return false;
    }
    // Only the full mask is refused: with 0xFF no side would be left for a person. A game that is
    // neither hosted nor joined may have the computer on every side.
    if (out.computerSides == 0xFF && (out.hosting() || out.joining())) {
        error = kNetworkGameNeedsAPerson;
        return false;
    }
    // The check above has already ensured that a scenario or a saved game is named, so refusing
    // --load here means an e-mail run always has a scenario to start from.
    if (!out.email.empty() && (!out.load.empty() || out.hosting() || out.joining())) {
        error = "--email plays alone from its turn files (the scenario starts the game)";
        return false;
    }
    // Comes after the e-mail check, so --email together with --load and --host gets the e-mail
    // message.
    if (!out.load.empty() && (out.hosting() || out.joining())) {
        error = "--load plays alone: a network game starts from a scenario";
        return false;
    }
    return true;
}

} // namespace dv3sim
