// The headless driver's command line.
#pragma once
#include <cstdint>
#include <string>

namespace dv3sim {

// The built-in test game: four sides on a small plain map, no data files needed.
inline constexpr const char* kTestScenario = "@TEST";
// The folder name of the random map --random writes.
inline constexpr const char* kRandomScenario = "SIMRAND";

struct SimOptions {
    std::string root = "."; // the game folder (working folder)
    std::string scenario;   // scenario folder name
    std::string load;       // a saved game to start from instead
    // --random: a random map written as RANDSCEN\SIMRAND before the game starts from it
    bool random = false;
    uint16_t randomValues[6] = {}; // size, seed, cities, ruins, sites, layout; cities 0: the most
    std::string save;              // saved at the end of the run
    std::string script;            // scripted commands
    std::string dump;              // the state dump written at the end
    std::string email;             // --email: the e-mail game played one turn a run
    std::string password;          // --password: the moving side's password in an e-mail game
    int turns = 10;                // rounds to play
    bool spells = false;           // a new game's spells option
    int razing = 0;                // a new game's razing rule: 0 never, 1 when a city is taken, 2 at any time
    bool quests = false;           // a new game's quests option
    bool diplomacy = false;        // a new game's diplomacy option
    bool hiddenMap = false;        // a new game's hidden map
    int buyBudget = 0;     // --buy-budget: a new game's sides buy and place their armies with this gold
    bool summary = false;  // --summary: each side's standing at the end
    bool reports = false;  // --reports: each turn's attack reports and kill counters as a digest
    bool videos = false;   // --videos: this machine's preferences play the event videos
    uint32_t seed = 1;     // the game's first dice seed (host or alone)
    bool host = false;     // --host
    uint16_t hostPort = 0; // 0: any free port
    int players = 1;       // --host: players in the game, this machine included
    std::string joinHost;  // --join
    uint16_t joinPort = 0;
    std::string bind = "127.0.0.1"; // where a host listens
    int timeoutSeconds = 60;        // a network game that makes no progress for this long ends with an error
    int netDelayMs = 0;             // --net-delay: each message between machines waits a random 0 to this
    int16_t dieBeforeAnswer = 0;    // --die-before-answer: the request id after which the host dies
    bool help = false;
    int logLevel = -1;                         // --log-level; -1: DV3_LOG_LEVEL, else only errors
    uint8_t computerSides = 0;                 // --computer: bit per side the computer plays
    int aiLevel[8] = {3, 3, 3, 3, 3, 3, 3, 3}; // --ai-level: each computer side's level, 1-3

    bool hosting() const { return host; }
    bool joining() const { return !joinHost.empty(); }
};

// Why a network game of computer sides only is refused: with no person's side left a network game
// is over, so it would end before its first turn.
inline constexpr const char* kNetworkGameNeedsAPerson =
    "a network game needs a side played by a person: without one it is over before its first turn "
    "(leave a side out of --computer)";

// False with a message when the line cannot be used.
bool parseSimOptions(int argc, char** argv, SimOptions& out, std::string& error);
const char* simHelpText();

} // namespace dv3sim
