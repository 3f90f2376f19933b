// The real program, driven by an input script in a copy of the game folder: on the headless
// backend, and once in an SDL window on an X server of its own.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "platform/socket.h"
#include "tests/support/temp_folder.h"
#include "tests/support/virtual_x.h"
#include "world/options_records.h"
#include "world/preferences.h"

namespace {

const std::string kGame = DV3_BINARY_DIR "/shell/dravans3";
const std::string kSim = DV3_BINARY_DIR "/tools/dv3-sim";

// Window ids (control lists) the scripts wait for.
constexpr const char* kQuitQuestion = "196";
// Two window programs playing each other: rounds of both under the sanitizers on a loaded machine take
// minutes, within the test's own limit.
constexpr int kNetworkGameSeconds = 240;
constexpr const char* kMapScreen = "10";
constexpr const char* kTurnBanner = "611";
constexpr const char* kTurnWait = "12";
constexpr const char* kHeroOffer = "216";
constexpr const char* kItemOffer = "75";
constexpr const char* kMapInformation = "138";
constexpr const char* kGameMenu = "132";
constexpr const char* kSaveDialog = "144";
constexpr const char* kLoadBrowser = "48";
constexpr const char* kMainMenu = "1";
constexpr const char* kGameOver = "46";
constexpr const char* kPasswordWindow = "176";
constexpr const char* kSendWindow = "175";
constexpr const char* kStackMenu = "131";
constexpr const char* kProductionScreen = "25";
constexpr const char* kCombatView = "125";
constexpr const char* kCityCaptured = "227";
constexpr const char* kPlunderResult = "228";
constexpr const char* kMercenaryOffer = "230";
constexpr const char* kIntroduction = "148";
constexpr const char* kTip = "195";

std::vector<std::string> roundHashes(const std::string& log);

// The game's ports are fixed and the machine's: window programs that play each other take them in
// turn with every other run of these tests here (of another build tree, say), not only this one's.
class GamePortsLock {
public:
    GamePortsLock()
        : fd(open((std::filesystem::temp_directory_path() / "dravans3-game-ports.lock").c_str(),
                  O_RDWR | O_CREAT, 0666)) {
        if (fd >= 0) flock(fd, LOCK_EX);
    }
    ~GamePortsLock() {
        if (fd >= 0) close(fd);
    }
    GamePortsLock(const GamePortsLock&) = delete;
    GamePortsLock& operator=(const GamePortsLock&) = delete;

private:
    int fd;
};

class GameRunTest : public ::testing::Test {
protected:
    TempGameFolder folder;

    void SetUp() override {
        ASSERT_TRUE(copyBuiltGameFolder(folder));
        // Moves step from cell to cell without walking frames, so the computer sides' turns take no
        // longer than their steps; a test that looks at the frames asks for a slower speed.
        writePreferences(0);
    }

    // The game's first preferences (every switch on, volumes 6 and 9, every other byte 1) at a game
    // speed 0-3 (1, 2, 4 or 8 frames a cell).
    void writePreferences(int speed) {
        PrefsRec prefs{};
        std::memset(&prefs, 1, sizeof prefs);
        prefs.byFlags = 0x3F;
        setPrefSpeed(prefs, speed);
        prefs.byReserved = 0;
        prefs.nVolumeA = 6;
        prefs.nVolumeB = 9;
        folder.write("DATA/PREF.DAT", std::string(reinterpret_cast<const char*>(&prefs), sizeof prefs));
    }
    // The game folder's options, changed by `change`.
    template <typename Change>
    void changeOptions(Change change) {
        const std::string kept = folder.read("DATA/OPTIONS.DAT");
        OptionsRec options{};
        ASSERT_EQ(kept.size(), sizeof options);
        std::memcpy(&options, kept.data(), sizeof options);
        change(options);
        folder.write("DATA/OPTIONS.DAT",
                     std::string(reinterpret_cast<const char*>(&options), sizeof options));
    }

    // The exit code of a program run in the folder (or its subfolder `in`) under a limit of `seconds`
    // (-1 when it did not end); its standard output goes to stdout.txt, its standard error to
    // stderr.txt there. extraEnv entries are added to the environment.
    int spawn(std::vector<std::string> args, const std::vector<std::string>& extraEnv = {},
              const std::string& in = "", int seconds = 60) {
        args.insert(args.begin(), {"timeout", std::to_string(seconds)});
        const std::string dir = in.empty() ? folder.root() : folder.host(in);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addchdir_np(&actions, dir.c_str());
        const std::string errPath = dir + "/stderr.txt";
        posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const std::string outPath = dir + "/stdout.txt";
        posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        // The environment without the display and drive settings and without what extraEnv replaces.
        std::vector<std::string> env;
        auto replaced = [&](const char* entry) {
            for (const char* name : {"DISPLAY=", "DV3_DISPLAY=", "DV3_DRIVES="})
                if (std::strncmp(entry, name, std::strlen(name)) == 0) return true;
            for (const std::string& extra : extraEnv)
                if (std::strncmp(entry, extra.c_str(), extra.find('=') + 1) == 0) return true;
            return false;
        };
        for (char** e = environ; *e; ++e)
            if (!replaced(*e)) env.push_back(*e);
        env.insert(env.end(), extraEnv.begin(), extraEnv.end());
        auto pointers = [](std::vector<std::string>& v) {
            std::vector<char*> p;
            p.reserve(v.size() + 1);
            for (auto& s : v) p.push_back(s.data());
            p.push_back(nullptr);
            return p;
        };
        std::vector<char*> argv = pointers(args), envp = pointers(env);
        pid_t pid = -1;
        const int spawned = posix_spawnp(&pid, "timeout", &actions, nullptr, argv.data(), envp.data());
        posix_spawn_file_actions_destroy(&actions);
        if (spawned != 0) return -1;
        int status = 0;
        waitpid(pid, &status, 0);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    // The game with the script's lines, on the headless backend unless an X display is given. The
    // scenario's introduction, shown at the first turn, is closed as it comes unless asked not to.
    bool closeIntroduction = true;
    int run(const std::string& script, const std::string& xDisplay = "",
            const std::vector<std::string>& extraEnv = {}) {
        folder.write("test.script",
                     (closeIntroduction ? std::string("answer ") + kIntroduction + " 4\n" : "") + script);
        std::vector<std::string> args = {kGame, "--input-script", folder.host("test.script"),
                                         xDisplay.empty() ? "--headless" : "--window"};
        if (xDisplay.empty()) return spawn(args, extraEnv);
        // The libraries under SDL (the message bus, X) keep allocations for the life of the process:
        // not ours for a sanitizer build to report.
        std::vector<std::string> env;
        const std::string defaults[] = {"SDL_VIDEODRIVER=x11", "SDL_RENDER_DRIVER=software",
                                        "SDL_AUDIODRIVER=dummy", "DISPLAY=" + xDisplay,
                                        "ASAN_OPTIONS=detect_leaks=0"};
        for (const std::string& entry : defaults) {
            const std::string name = entry.substr(0, entry.find('=') + 1);
            const bool given = std::any_of(extraEnv.begin(), extraEnv.end(),
                                           [&](const std::string& e) { return e.rfind(name, 0) == 0; });
            if (!given) env.push_back(entry);
        }
        env.insert(env.end(), extraEnv.begin(), extraEnv.end());
        return spawn(args, env);
    }
    std::string errors() const { return folder.read("stderr.txt"); }
    // How often the text occurs in what the program wrote to its standard output.
    int printed(const std::string& text) const {
        const std::string out = folder.read("stdout.txt");
        int n = 0;
        for (size_t at = out.find(text); at != std::string::npos; at = out.find(text, at + 1)) ++n;
        return n;
    }

    // The command panel's game menu button at 640 x 480.
    static std::string gameMenu() { return std::string("click 613 218\nwait-window ") + kGameMenu + "\n"; }
    // The close button, answered Yes: what ends every script that goes well.
    static std::string quitConfirmed() {
        return std::string("close\nwait-window ") + kQuitQuestion + "\npress 2\nsleep 10000\n";
    }

    // Window programs over loopback, started only through their windows: the start-up window (the
    // first creates a game, the others join it at the typed address), the lobby, the scenario data
    // check, the set-up page (each takes a side, the host turns others off and leaves the rest to
    // the computer) and the host's game name; then each plays its rounds. The host plays in the
    // game folder, joiner j in "peer" (the first) or "peerJ".
    struct NetworkGame {
        std::string scenario = "press-row 1 0\n"; // the set-up lines that choose it
        std::vector<int> persons = {0, 1};        // the side of each program, the host's first
        std::vector<int> off = {3};
        // The rounds each program plays; a program given `quitMidTurn` then quits from the game
        // menu during its own turn instead of ending it.
        std::vector<int> rounds = {5, 5};
        int quitMidTurn = -1;
    };
    // The limit of a scripted wait for the other programs: their rounds pass on the virtual clock of
    // each, which runs ahead while it only waits.
    static constexpr const char* kPeers = "3600000";
    static std::string programFolder(size_t program) {
        return program == 0 ? "" : program == 1 ? "peer/" : "peer" + std::to_string(program) + "/";
    }
    // `changePeer` changes the first joiner's copy of the game folder first. The exit codes go to
    // results, the host's first.
    void playWindowPrograms(const NetworkGame& game, const std::function<void()>& changePeer = nullptr) {
        const GamePortsLock ports;
        const size_t n = game.persons.size();
        const std::string names[] = {"Anna", "Bo", "Cy", "Di", "Ed", "Flo", "Gus", "Hal"};
        // Copied aside first, so that no copy holds another.
        for (size_t j = 1; j < n; ++j)
            std::filesystem::copy(folder.root(), folder.root() + ".peer" + std::to_string(j),
                                  std::filesystem::copy_options::recursive);
        for (size_t j = 1; j < n; ++j)
            std::filesystem::rename(folder.root() + ".peer" + std::to_string(j),
                                    folder.host(programFolder(j)));
        if (changePeer) changePeer();
        folder.write("NET.INI", "NET\r\nHarbour\r\nAnna\r\n");
        for (size_t j = 1; j < n; ++j)
            folder.write(programFolder(j) + "NET.INI", "NET\r\n" + names[j] + "\r\n" + names[j] + "\r\n");
        const std::string peers = kPeers;
        // A side of this machine's player from the set-up page: Dravan (3), Off, then a person.
        auto cycle = [&](int side, const char* to) {
            return "press " + std::to_string(9 + side) + "\nwait-label " + std::to_string(49 + side) + " " +
                   peers + "ms " + to + "\n";
        };
        std::string off;
        for (int side : game.off) off += cycle(side, "Off");
        const std::string answers = std::string("answer ") + kHeroOffer + " 17 16\nanswer " + kItemOffer +
                                    " 3\nanswer " + kIntroduction + " 4\nanswer " + kMercenaryOffer + " 18\n";
        // Each turn of a person starts with the banner, then (with others in the game) the waiting
        // window until every player is there; only then do his controls take a press.
        auto play = [&](size_t program) {
            auto turnReady = [&](int round) {
                const bool alone = game.quitMidTurn >= 0 && static_cast<int>(program) != game.quitMidTurn &&
                                   round > game.rounds[static_cast<size_t>(game.quitMidTurn)];
                return (alone ? "" : "wait-window " + std::string(kTurnWait) + " " + peers + "\n") +
                       "wait-main " + peers + "\nwait-state 20 0 " + peers + "\n";
            };
            std::string lines = std::string("wait-window ") + kTurnBanner + " " + peers +
                                "\nkey Return\nwait-window " + kProductionScreen + " " + peers +
                                "\npress 29\n";
            for (int round = 0; round < game.rounds[program]; ++round)
                lines += turnReady(round) + (round == 0 ? "shot first-turn.bmp\n" : "") +
                         "press 20\nwait-window " + kTurnBanner + " " + peers + "\nkey Return\n";
            lines += turnReady(game.rounds[program]);
            if (static_cast<int>(program) != game.quitMidTurn) return lines + quitConfirmed();
            return lines + gameMenu() + "press 20\nwait-window " + kQuitQuestion + "\npress 2\nsleep 10000\n";
        };
        // A machine out of step says so in a message box: its OK ends the program.
        const std::string told = "answer 103 3\n";
        std::string lobby = "wait-window 240\npress 1002\npress 1010\npress 1014\n";
        for (size_t j = 1; j < n; ++j)
            lobby +=
                "wait-label " + std::to_string(40 + j) + " " + peers + "ms " + names[j] + " has joined\n";
        folder.write("host.script",
                     "calendar 1800000052\n" + answers + told + lobby +
                         "wait-state 1019 0\nshot host-lobby.bmp\npress 1019\nwait-window 8 " + peers +
                         "\nwait-state 35 0 " + peers + "\nwait-label 24 " + peers +
                         "ms Verified!\npress 35\nwait-main " + peers + "\npress 2\nwait-window 2\n" +
                         game.scenario + "press 7\nwait-window 117\nwait-state 2 0 " + peers +
                         "\nshot scenario-check.bmp\npress 2\nwait-window 7 " + peers + "\n" +
                         cycle(game.persons[0], "Off") + cycle(game.persons[0], "Human") + off +
                         "wait-state 77 0 " + peers + "\npress 77\nwait-window 201 " + peers +
                         "\ntype Harbour:1\nsleep 200\nshot game-name.bmp\npress 2\n" + play(0));
        // The joiner's data check may close before its wait begins: its picture shows what is there.
        for (size_t j = 1; j < n; ++j)
            folder.write(programFolder(j) + "join.script",
                         "calendar 1800000052\n" + answers + told +
                             "wait-window 240\npress 1002\npress 1011\npress-row 1016 1\n"
                             "press 1020\ntype 127.0.0.1\npress 1014\nshot joined.bmp\nwait-window 8 " +
                             peers + "\nwait-main " + peers + "\nwait-window 117 " + peers +
                             "\nshot scenario-check.bmp\nwait-window 7 " + peers + "\n" +
                             cycle(game.persons[j], "Off") + cycle(game.persons[j], "Human") +
                             "wait-state 77 0 " + peers + "\npress 77\n" + play(j));
        results.assign(n, -1);
        std::vector<std::thread> programs;
        programs.emplace_back([&] {
            results[0] =
                spawn({kGame, "--input-script", "host.script", "--headless"}, {}, "", kNetworkGameSeconds);
        });
        // The joiners start once the host's lobby listens.
        for (int tries = 0; tries < 200; ++tries) {
            std::string error;
            platform::TcpSocket probe = platform::TcpSocket::connectTo("127.0.0.1", 47614, error);
            if (probe.valid() && probe.waitWritable(50) && probe.connectError() == 0) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        // One at a time, so that the lobby lists them in their order: each once the one before is in.
        for (size_t j = 1; j < n; ++j) {
            for (int tries = 0; j > 1 && tries < 1200 && !folder.exists(programFolder(j - 1) + "joined.bmp");
                 ++tries)
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
            programs.emplace_back([&, j] {
                const std::string in = programFolder(j);
                results[j] = spawn({kGame, "--input-script", "join.script", "--headless"}, {},
                                   in.substr(0, in.size() - 1), kNetworkGameSeconds);
            });
        }
        for (std::thread& t : programs) t.join();
    }
    std::vector<int> results;
    // Two programs play round 1; in round 2 program `quitter` quits during his turn, and the other
    // plays rounds 2 to 4 and quits in round 5.
    void playWhileOneQuitsMidTurn(int quitter) {
        NetworkGame game;
        game.quitMidTurn = quitter;
        game.rounds = {4, 4};
        game.rounds[static_cast<size_t>(quitter)] = 1;
        playWindowPrograms(game);
        const std::string left = programFolder(static_cast<size_t>(quitter)),
                          stayed = programFolder(static_cast<size_t>(1 - quitter));
        EXPECT_EQ(results[0], 0) << folder.read("stderr.txt");
        EXPECT_EQ(results[1], 0) << folder.read("peer/stderr.txt");
        const std::string log = folder.read(stayed + "stdout.txt");
        const std::vector<std::string> theirs = roundHashes(folder.read(left + "stdout.txt")),
                                       ours = roundHashes(log);
        ASSERT_EQ(theirs.size(), 1u) << folder.read(left + "stdout.txt");
        ASSERT_EQ(ours.size(), 4u) << log;
        EXPECT_EQ(ours[0], theirs[0]);
        EXPECT_EQ(ours[3].rfind("state hash of round 4: ", 0), 0u) << ours[3];
        EXPECT_EQ(log.find("out of step"), std::string::npos) << log;
        // Nothing waits for the one who left (round 1's battles may give up on their barrier, which
        // is another matter).
        EXPECT_EQ(log.find("gave up waiting", log.find(ours[0])), std::string::npos) << log;
    }
    // The two-program game of the tests below: persons on sides 0 and 1, side 2 the computer's, side
    // 3 off, five rounds; the exit codes go to hostResult and joinResult.
    void playTwoWindowPrograms(const std::function<void()>& changePeer = nullptr) {
        playWindowPrograms(NetworkGame{}, changePeer);
        hostResult = results[0];
        joinResult = results[1];
    }
    int hostResult = -1, joinResult = -1;
};

TEST_F(GameRunTest, AStartUpThatFailsEndsWithItsResultAndTheWordedMessage) {
    std::filesystem::remove(folder.host("DATA/DRV3.RES"));
    EXPECT_EQ(run("sleep 100\n"), 7) << errors();
    EXPECT_NE(errors().find("DATA\\DRV3.RES is missing or damaged."), std::string::npos) << errors();
}

TEST_F(GameRunTest, AScriptThatCannotGoOnEndsTheProgramWithItsOwnCode) {
    EXPECT_EQ(run("wait-window 12345 300\n"), 3);
    // (line 1 of every script run here closes the introduction)
    EXPECT_NE(errors().find("input script line 2"), std::string::npos) << errors();
    EXPECT_EQ(run("jump 3\n"), 2) << "a line the script does not know stops it before the game starts";
}

TEST_F(GameRunTest, TheGameStartsInTheMainMenuAndOnlyAConfirmedQuitEndsIt) {
    // No keeps the game; Yes ends it with 0.
    EXPECT_EQ(run(std::string("wait-main\nclose\nwait-window ") + kQuitQuestion + "\npress 3\nwait-main\n" +
                  quitConfirmed() + "wait-window 99999\n"),
              0)
        << errors();
    for (const char* made : {"SAVES", "NETSAVES", "EMAIL", "RANDSCEN"})
        EXPECT_TRUE(std::filesystem::is_directory(folder.host(made))) << made;
}

// On the set-up page a side's shield button opens the shield choice; a field, an ordinary and a
// charge are picked there by clicks and OK returns to the page.
TEST_F(GameRunTest, TheSetUpPageShieldButtonOpensTheShieldChoiceAndOkReturns) {
    EXPECT_EQ(run("wait-main\npress 2\nwait-window 2\npress-row 1 0\npress 7\nwait-window 7\npress 25\n"
                  "wait-window 605\npress 27\npress 30\npress 34\npress 36\nwait-window 7\n"
                  "press 78\nwait-main\n" +
                  quitConfirmed() + "wait-window 99999\n"),
              0)
        << errors();
}

// Without a window a scripted run plays on the virtual clock: a sleep of five minutes, longer than
// the run's deadline, passes as soon as the game has nothing else to do, so no run can miss its
// deadline on a loaded machine. (The menu's music is mixed for the time slept, so not an hour.)
TEST_F(GameRunTest, WithoutAWindowAScriptedRunPlaysOnTheVirtualClock) {
    EXPECT_EQ(run("wait-main\nsleep 300000\n" + quitConfirmed() + "wait-window 99999\n"), 0) << errors();
}

TEST_F(GameRunTest, ANewScenarioIsChosenSetUpAndStartedOnTheMapScreen) {
    // New Scenario, the first scenario of the default world (KALDMERE), one side cycled to another
    // computer level (the first side is the person), Ready: the map screen opens with the person's
    // turn banner. Until the banner is taken End Turn stays disabled; once it is, End Turn passes
    // the turn through the computer sides and the person's next banner comes back.
    // The first turn shows the capital's production screen: a slot chosen enables Stop, Stop
    // disables it again, and the first slot is what the capital builds when the screen closes. A
    // right click on the capital shows its map information, a click on the mini-map moves the view;
    // the command panel's first button opens the stack menu, which a key closes. At the second turn the key p
    // shows the production screen again and Stop ends the production. The rules' trace counts the armies the
    // person's side gets: its starting army, the one of the second turn and none at the third. At the third
    // turn the in-game menu saves, loads and saves again, then resigns, which ends the game. The calendar
    // stands still, so the dice fall the same way every run (a computer's battle on screen when a key
    // comes takes it).
    const std::string production = std::string("wait-window ") + kProductionScreen + "\n" +
                                   "press 19\nwait-state 30 0\npress 30\nwait-state 30 2\npress 18\n"
                                   "wait-state 30 0\npress 29\n";
    const std::string stop = std::string("type p\nwait-window ") + kProductionScreen + "\n" +
                             "wait-state 30 0\npress 30\nwait-state 30 2\npress 29\n";
    const std::string endTurn = std::string("wait-state 20 0\npress 20\nwait-window ") + kTurnBanner +
                                " 20000\nkey Return\nwait-window " + kMapScreen + "\n";
    EXPECT_EQ(
        run(std::string("calendar 1800000052\n"
                        "wait-main\n"
                        "press 2\n"
                        "wait-window 2\n"
                        "press-row 1 0\n"
                        "press 7\n"
                        "wait-window 7\n"
                        "press 10\n"
                        "press 77\n") +
                // A hero may offer to join at any turn's start: he is sent away, unless he is the
                // free hero of the first turn, who cannot be; a merchant's item is declined.
                "answer " + kHeroOffer + " 17 16\n" + "answer " + kItemOffer + " 3\n" + "wait-window " +
                kTurnBanner + " 20000\n" + "key Return\n" + production + "wait-window " + kMapScreen + "\n" +
                // A right click on the capital shows what stands there; a key closes it.
                "sleep 300\nrclick 253 320\nwait-window " + kMapInformation + "\nkey Escape\nwait-window " +
                kMapScreen + "\n" +
                "sleep 300\nshot view-before.bmp\nclick 600 100\nsleep 300\nshot view-after.bmp\n" +
                "wait-state 20 0\n" + "click 549 190\n" + "wait-window " + kStackMenu + "\n" +
                "key Escape\n" + "wait-window " + kMapScreen + "\n" + endTurn + stop + "wait-window " +
                kMapScreen + "\n" + endTurn + "wait-state 20 0\n" +
                // The in-game menu saves the game, loads it back and saves it again.
                gameMenu() + "press 17\nwait-window " + kSaveDialog + "\npress 5\ntype MENUA\npress 6\n" +
                "wait-main\n" + gameMenu() + "press 18\nwait-window " + kLoadBrowser +
                "\npress-row 4 0\npress 8\nwait-main\n" + gameMenu() + "press 17\nwait-window " +
                kSaveDialog + "\npress 5\ntype B\npress 6\nwait-main\n" + // the field keeps the last name
                // Resigning, answered Yes, ends the only person's side: play is over (the computer
                // sides do not play on without end). The end-of-play window says so; its OK asks
                // for a new game, and Yes goes back to the main menu.
                gameMenu() + "press 15\nwait-window " + kQuitQuestion + "\npress 2\nwait-window " +
                kGameOver + " 20000\nsleep 300\nshot game-over-beaten.bmp\npress 3\nwait-window " +
                kQuitQuestion + "\npress 2\nwait-window " + kMainMenu + " 20000\n" + quitConfirmed() +
                "wait-window 99999\n",
            "", {"DV3_LOG_LEVEL=2"}),
        0)
        << errors();
    EXPECT_TRUE(std::filesystem::exists(folder.host("DATA/OPTIONS.DAT"))) << "the options chosen are kept";
    EXPECT_EQ(printed("msgProdArmy entry (side=0 "), 2) << folder.read("stdout.txt");
    // A click on the mini-map moved the view: most of the map's middle shows other cells.
    const std::string before = folder.read("view-before.bmp"), after = folder.read("view-after.bmp");
    ASSERT_EQ(before.size(), 1078u + 640u * 480u);
    ASSERT_EQ(after.size(), before.size());
    int changed = 0;
    for (int y = 100; y < 420; ++y)
        for (int x = 50; x < 450; ++x) {
            const size_t at = 1078 + static_cast<size_t>(479 - y) * 640 + x;
            changed += before[at] != after[at];
        }
    EXPECT_GT(changed, 320 * 400 / 3);
    // The game loaded from the first save is the game the second save holds.
    ASSERT_EQ(spawn({kSim, "--root", ".", "--load", "MENUA", "--turns", "1", "--dump", "a.txt"}), 0)
        << errors();
    ASSERT_EQ(spawn({kSim, "--root", ".", "--load", "MENUAB", "--turns", "1", "--dump", "b.txt"}), 0)
        << errors();
    EXPECT_FALSE(folder.read("a.txt").empty());
    EXPECT_EQ(folder.read("a.txt"), folder.read("b.txt"));
}

TEST_F(GameRunTest, ARandomMapIsChosenOnItsPageWrittenSetUpAndPlayed) {
    // Random Map from the main menu: the smallest size brings the counts into its ranges, the name
    // is typed (a character no folder name may hold is dropped) and so is the seed; Generate writes
    // the map and opens the set-up page, whose Ready starts the game on the map screen. The map is
    // the one the headless driver writes from the same values.
    const std::string back6 = "key Back\nkey Back\nkey Back\nkey Back\nkey Back\nkey Back\n";
    ASSERT_EQ(run(std::string("calendar 1800000052\nanswer ") + kHeroOffer + " 17 16\nanswer " + kItemOffer +
                  " 3\nanswer " + kProductionScreen + " 29\n" +
                  "wait-main\npress 3\nwait-window 56\nwait-label 19 40\npress 9\nwait-label 19 15\n"
                  "wait-label 20 10\nwait-label 21 15\nwait-label 22 1\n"
                  "press 3\n" +
                  back6 +
                  "wait-state 6 2\ntype Isle_1!\nwait-state 6 0\n"
                  "press 5\n" +
                  back6 +
                  "type 777\nsleep 300\nshot random-map.bmp\n"
                  "press 6\nwait-window 7 30000\npress 77\nwait-window " +
                  kTurnBanner + " 20000\nkey Return\nwait-window " + kMapScreen +
                  " 20000\nsleep 300\nshot random-play.bmp\n" + quitConfirmed() + "wait-window 99999\n"),
              0)
        << errors();
    ASSERT_EQ(spawn({kSim, "--root", ".", "--random", "0,777,15,10,15,1", "--turns", "1"}), 0) << errors();
    // The folder's letter case is the file layer's: the maps are found whatever it is.
    std::string played, written;
    for (const auto& top : std::filesystem::directory_iterator(folder.root())) {
        if (!top.is_directory()) continue;
        const std::string dir = top.path().filename().string();
        if (std::filesystem::exists(top.path() / "Isle_1" / "MAP.DAT"))
            played = folder.read(dir + "/Isle_1/MAP.DAT");
        if (std::filesystem::exists(top.path() / "SIMRAND" / "MAP.DAT"))
            written = folder.read(dir + "/SIMRAND/MAP.DAT");
    }
    ASSERT_FALSE(played.empty()) << "the map of the name typed is written";
    EXPECT_EQ(played, written);
}

// The turn the documentation shows, on a 1024 x 768 screen: a stack selected by a click, moved by
// clicks on cells, an attack on a neutral city by a click beside it, the city won (the capture
// window comes) and occupied, End Turn, and the next turn's banner. Every wait in the script is
// a check: a click that missed leaves a window that never comes.
TEST_F(GameRunTest, ATurnPlayedByClicksMovesAStackAttacksACityAndEndsTheTurn) {
    folder.write("SCREEN.INI", "1024 768 8\n");
    const std::string script = DV3_SOURCE_DIR "/tools/screenshots/map-play-1024.script";
    ASSERT_EQ(spawn({kGame, "--input-script", script, "--headless"}), 0) << errors();
    for (const char* shot : {"map-screen-1024-move.bmp", "map-screen-1024-captured.bmp"})
        EXPECT_GE(folder.read(shot).size(), 1078u + 1024u * 768u) << shot;
}

// A campaign from the main menu: the first scenario won by one attack, the reward spent, three heroes
// carried to the second scenario (the first with her blade), which is resigned and shown lost before
// its briefing comes again.
// The script waits for each window and label on the way; the won scenario files it under its world.
TEST_F(GameRunTest, ACampaignIsWonOnceCarriesItsHeroesAndShowsTheNextScenarioLost) {
    const std::string script = DV3_SOURCE_DIR "/tools/screenshots/campaign.script";
    ASSERT_EQ(spawn({kGame, "--input-script", script, "--headless"}), 0) << errors();
    EXPECT_EQ(folder.read("SCENARIO/ASHRD1/WORLD.DAT"), std::string("Ashroad\0\0", 9));
    for (const char* shot : {"campaign-customise-spent.bmp", "campaign-items.bmp", "campaign-lost.bmp"})
        EXPECT_EQ(folder.read(shot).size(), 1078u + 640u * 480u) << shot;
}

// A new game in purchase mode opens the purchase window for the person's side before the first
// turn: types bought and placed by clicks on the capital, an army taken back in remove mode, the
// rest bought by Auto until no type is affordable, and Done starts play. Every label the script
// waits for is a check of the budget's bookkeeping.
TEST_F(GameRunTest, APurchaseModeGameBuysAndPlacesTheArmiesBeforeTheFirstTurn) {
    changeOptions([](OptionsRec& o) { optStartMode.set(o, START_BUY_ARMIES); });
    const std::string script = DV3_SOURCE_DIR "/tools/screenshots/deployment.script";
    ASSERT_EQ(spawn({kGame, "--input-script", script, "--headless"}), 0) << errors();
    for (const char* shot :
         {"deployment.bmp", "deployment-remove.bmp", "deployment-auto.bmp", "deployment-map.bmp"})
        EXPECT_EQ(folder.read(shot).size(), 1078u + 640u * 480u) << shot;
}

// Two persons at one machine with the hidden map: before each one's purchase a notice names his
// side, so that the other can look away; Done of the first opens the second's.
TEST_F(GameRunTest, TwoPersonsAtOneMachineAreEachNamedBeforeTheirPurchase) {
    changeOptions([](OptionsRec& o) {
        optStartMode.set(o, START_BUY_ARMIES);
        optHiddenMap.set(o, 1);
    });
    const std::string purchase = "wait-window 103 20000\nwait-label 1 %s\nkey Return\nwait-window 13\n"
                                 "wait-label 35 %s\npress 32\n";
    auto named = [&](const char* side) {
        char buf[256];
        std::snprintf(buf, sizeof buf, purchase.c_str(), side, side);
        return std::string(buf);
    };
    // The second side's controller cycles from its computer level to a person in three presses.
    EXPECT_EQ(run(std::string("calendar 1800000052\nwait-main\npress 2\nwait-window 2\npress-row 1 0\n"
                              "press 7\nwait-window 7\npress 10\npress 10\npress 10\npress 77\n") +
                  "answer " + kHeroOffer + " 17 16\nanswer " + kItemOffer + " 3\n" + named("Ashen Wardens") +
                  named("Tidewright League") + "wait-window " + kTurnBanner +
                  " 20000\nkey Return\nwait-window " + kProductionScreen + "\npress 29\nwait-window " +
                  kMapScreen + "\n" + quitConfirmed() + "wait-window 99999\n"),
              0)
        << errors();
}

// Typed names off on the main menu: a side's rename on the set-up page opens the new-side dialog,
// whose Edit opens the chosen profile in the side designer; both close again to the set-up page.
TEST_F(GameRunTest, WithTypedNamesOffARenameOpensTheNewSideDialogAndItsDesigner) {
    EXPECT_EQ(run("wait-main\npress 17\npress 2\nwait-window 2\npress-row 1 0\npress 7\nwait-window 7\n"
                  "press 17\nwait-window 680\npress-row 7 0\npress 10\nwait-window 681\nsleep 200\n"
                  "shot designer.bmp\npress 3\nwait-window 680\npress 3\nwait-window 7\n" +
                  quitConfirmed()),
              0)
        << errors();
    EXPECT_EQ(folder.read("designer.bmp").size(), 1078u + 640u * 480u);
}

// A settings file that asks for a network game opens the start-up window: each state, the lobby of
// a game created here (left again), then single play and the main menu.
TEST_F(GameRunTest, TheStartUpWindowLeadsThroughItsStatesToTheLobbyAndToSinglePlay) {
    folder.write("NET.INI", "NET\r\nHarbour\r\nAnna\r\n");
    const std::string script = DV3_SOURCE_DIR "/tools/screenshots/startup.script";
    ASSERT_EQ(spawn({kGame, "--input-script", script, "--headless"}), 0) << errors();
    for (const char* shot : {"startup-choice.bmp", "startup-name.bmp", "startup-create.bmp",
                             "startup-lobby.bmp", "startup-address.bmp", "startup-main-menu.bmp"})
        EXPECT_GE(folder.read(shot).size(), 1078u + 640u * 480u) << shot;
    EXPECT_EQ(folder.read("NET.INI"), "NET\r\nHarbour\r\nAnna\r\n") << "the names go back as they came";
}

// Two window programs over loopback, each started through its start-up window: one creates a game,
// the other joins it at the typed address; once the second player is listed the host starts, and
// both come to the main menu as players 1 and 2 of 2 through the waiting room, which the host closes
// for both once their versions agree. In the pre-game chat each sends a line the other reads.
TEST_F(GameRunTest, TwoWindowProgramsPassTheWaitingRoomAndChatBeforeTheGame) {
    const GamePortsLock ports;
    const std::string copy = folder.root() + ".peer";
    std::filesystem::copy(folder.root(), copy, std::filesystem::copy_options::recursive);
    std::filesystem::rename(copy, folder.host("peer"));
    folder.write("NET.INI", "NET\r\nHarbour\r\nAnna\r\n");
    folder.write("peer/NET.INI", "NET\r\nHarbour\r\nBo\r\n");
    // The other's last lines or his departure can bring the chat back over the quit question, or
    // take the question away, at any moment: each window is answered whenever it comes on top, and
    // a question gone unanswered is asked again.
    const std::string quit = "answer 113 2\nanswer 196 2\nclose\nwait-main 60000\nclose\nwait-main 60000\n"
                             "close\nwait-window 99999 60000\n";
    folder.write("host.script", "wait-window 240\npress 1002\npress 1010\npress 1014\n"
                                "wait-state 1019 0 600000\nshot host-lobby.bmp\npress 1019\n"
                                "wait-window 8 600000\nwait-state 35 0 600000\n"
                                "wait-label 24 600000ms Verified!\nshot host-room.bmp\npress 35\n"
                                // The guest's line may come before or after the main menu.
                                "wait-window 113 600000\nshot host-menu.bmp\n"
                                "wait-label 5 Hello from Bo\ntype Hello from Anna\n"
                                "key Return\nwait-label 6 Hello from Anna\nshot host-chat.bmp\n" +
                                    quit);
    // The guest speaks first and waits in his chat for the host's answer, however long it takes.
    folder.write("peer/join.script",
                 "wait-window 240\npress 1002\npress 1011\npress-row 1016 1\n"
                 "press 1020\ntype 127.0.0.1\npress 1014\n"
                 "wait-window 8 600000\nwait-main 600000\nshot join-menu.bmp\n"
                 "press 16\nwait-window 113\ntype Hello from Bo\nkey Return\nwait-label 13 600000ms Bo:\n"
                 "wait-label 6 600000ms Hello from Anna\nwait-label 14 Anna:\nshot join-chat.bmp\n" +
                     quit);
    int hostResult = -1;
    std::thread host([&] {
        hostResult =
            spawn({kGame, "--input-script", "host.script", "--headless"}, {}, "", kNetworkGameSeconds);
    });
    // The joiner starts once the host's lobby listens.
    for (int tries = 0; tries < 200; ++tries) {
        std::string error;
        platform::TcpSocket probe = platform::TcpSocket::connectTo("127.0.0.1", 47614, error);
        if (probe.valid() && probe.waitWritable(50) && probe.connectError() == 0) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    const int joinResult =
        spawn({kGame, "--input-script", "join.script", "--headless"}, {}, "peer", kNetworkGameSeconds);
    host.join();
    EXPECT_EQ(hostResult, 0) << folder.read("stderr.txt");
    EXPECT_EQ(joinResult, 0) << folder.read("peer/stderr.txt");
    for (const char* shot : {"host-lobby.bmp", "host-room.bmp", "host-menu.bmp", "host-chat.bmp",
                             "peer/join-menu.bmp", "peer/join-chat.bmp"})
        EXPECT_GE(folder.read(shot).size(), 1078u + 640u * 480u) << shot;
}

// The state hashes a window program logged, one line a round: "state hash of round N: X".
std::vector<std::string> roundHashes(const std::string& log) {
    std::vector<std::string> lines;
    const std::string mark = "state hash of round ";
    for (size_t at = log.find(mark); at != std::string::npos; at = log.find(mark, at + 1))
        lines.push_back(log.substr(at, log.find('\n', at) - at));
    return lines;
}

// Both programs log the same state hash after every round, wait for each other at every battle they
// watch, and both keep the host's game name.
TEST_F(GameRunTest, TwoWindowProgramsMeetInTheLobbyAndPlayFiveRoundsInStep) {
    playTwoWindowPrograms();
    EXPECT_EQ(hostResult, 0) << folder.read("stderr.txt");
    EXPECT_EQ(joinResult, 0) << folder.read("peer/stderr.txt");
    // Neither waited in vain for the other: at a battle's barrier both programs arrive.
    for (const char* log : {"stdout.txt", "peer/stdout.txt"})
        EXPECT_EQ(folder.read(log).find("gave up waiting"), std::string::npos) << folder.read(log);
    for (const char* shot :
         {"host-lobby.bmp", "scenario-check.bmp", "game-name.bmp", "peer/scenario-check.bmp"})
        EXPECT_GE(folder.read(shot).size(), 1078u + 640u * 480u) << shot;
    // The host's data check and game name for people to look at (build/screenshots/).
    const std::string shots = std::string(DV3_BINARY_DIR) + "/screenshots/";
    std::filesystem::create_directories(shots);
    for (const char* name : {"scenario-check", "game-name"})
        std::filesystem::copy_file(folder.host(std::string(name) + ".bmp"), shots + name + ".bmp",
                                   std::filesystem::copy_options::overwrite_existing);
    const std::vector<std::string> hashes = roundHashes(folder.read("stdout.txt"));
    EXPECT_GE(hashes.size(), 5u) << folder.read("stdout.txt");
    EXPECT_EQ(hashes, roundHashes(folder.read("peer/stdout.txt")));
    EXPECT_EQ(folder.read("stdout.txt").find("out of step"), std::string::npos);
    // The host's name, cleaned, names the network autosaves on both machines, and each keeps the
    // host's number of them: the latest and the one before it.
    auto saves = [&](const std::string& in) {
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(folder.host(in + "NETSAVES")))
            names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    };
    const std::vector<std::string> kept = saves("");
    EXPECT_EQ(kept, (std::vector<std::string>{"Harbour_1_5.SAV", "Harbour_1_6.SAV"}));
    EXPECT_EQ(kept, saves("peer/"));
}

// The data check covers the scenario's own files only: a joiner whose army data differ passes it,
// and the state hashes of the first round part. Both programs say so and leave.
TEST_F(GameRunTest, TwoWindowProgramsWhoseArmyDataDifferAreToldTheyAreOutOfStep) {
    playTwoWindowPrograms([&] {
        std::string army = folder.read("peer/ARMY/ASHMILIT.ARM");
        ASSERT_EQ(army.size(), 250u);
        army[153] = 9; // the strength
        folder.write("peer/ARMY/ASHMILIT.ARM", army);
    });
    EXPECT_EQ(hostResult, 0) << folder.read("stderr.txt");
    EXPECT_EQ(joinResult, 0) << folder.read("peer/stderr.txt");
    for (const char* log : {"stdout.txt", "peer/stdout.txt"})
        EXPECT_NE(folder.read(log).find("from round 1: this machine leaves the network game"),
                  std::string::npos)
            << folder.read(log);
}

// Side control from the scenario menu hands the only person's side to the computer: its turn ends,
// the computer sides play on, and a key while they do offers the take-control window.
TEST_F(GameRunTest, SideControlHandsThePersonsSideToTheComputerAndAKeyOffersItBack) {
    EXPECT_EQ(
        run(std::string("calendar 1800000052\nanswer ") + kHeroOffer + " 17 16\nanswer " + kItemOffer +
            " 3\nanswer " + kIntroduction + " 4\nanswer " + kProductionScreen +
            " 29\nwait-main\npress 2\nwait-window 2\npress-row 1 0\npress 7\nwait-window 7\npress 77\n"
            "wait-window " +
            kTurnBanner + " 20000\nkey Return\nwait-window " + kMapScreen +
            "\nsleep 300\nclick 583 218\nwait-window 188\npress 16\nwait-window 109\npress 30\npress 2\n"
            "sleep 500\nkey Escape\nwait-window 200 60000\nshot take-control.bmp\npress 4\nsleep 10000\n"),
        0)
        << errors();
    EXPECT_GE(folder.read("take-control.bmp").size(), 1078u + 640u * 480u);
}

// A right press on the mini-map opens the map display options at the pointer; the switch turned off
// there is in PREF.DAT once the window closes (bytes 8-10: own cities, other cities, ruins).
TEST_F(GameRunTest, TheMapDisplayOptionsOpenFromTheMiniMapAndKeepTheirSwitchesInThePreferences) {
    folder.write("SCREEN.INI", "1024 768 8\n");
    const std::string script = DV3_SOURCE_DIR "/tools/screenshots/map-display-1024.script";
    ASSERT_EQ(spawn({kGame, "--input-script", script, "--headless"}), 0) << errors();
    EXPECT_GE(folder.read("map_display_options.bmp").size(), 1078u + 1024u * 768u);
    const std::string prefs = folder.read("DATA/PREF.DAT");
    ASSERT_EQ(prefs.size(), 14u);
    EXPECT_EQ(prefs.substr(8, 5), std::string("\1\0\1\1\1", 5));
}

// The command panel's city, hero and reports menus, the kills report (a report chosen from its own
// menu button replaces it) and the status bar's stack bonus popup, opened by clicks on a 1024 x 768
// screen.
TEST_F(GameRunTest, TheCommandPanelAndTheStatusBarOpenTheirMenusAndPopups) {
    folder.write("SCREEN.INI", "1024 768 8\n");
    const std::string script = DV3_SOURCE_DIR "/tools/screenshots/menus-1024.script";
    ASSERT_EQ(spawn({kGame, "--input-script", script, "--headless"}), 0) << errors();
    for (const char* shot : {"city_menu.bmp", "hero_menu.bmp", "reports_menu.bmp", "kills_report.bmp",
                             "kills_report_side2.bmp", "stack_bonus.bmp"})
        EXPECT_GE(folder.read(shot).size(), 1078u + 1024u * 768u) << shot;
}

// The tutorial from the main menu's Tutorial button: its welcome, the first turn's tip, the
// scenario's introduction, the hero's and the production's tips, the tip to select an army and,
// once the stack in the capital is selected, the tip on groupings, each at its moment and each
// once (a second selection opens none).
// A file of the data's sources with each `from` replaced by its `to`.
void editSource(const std::string& path, const std::vector<std::pair<std::string, std::string>>& edits) {
    std::ifstream in(path);
    std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    for (const auto& [from, to] : edits) {
        const size_t at = text.find(from);
        ASSERT_NE(at, std::string::npos) << path << ": " << from;
        text.replace(at, from.size(), to);
    }
    std::ofstream(path, std::ios::trunc) << text;
}

// The end of play in the program: a scenario of our own, "Duel at Greyhelm", built by the data
// compiler from the tutorial's sources with the enemy's only city moved beside the person's capital,
// one delver holding it and eight knights before its gate. The knights take it, the turn ends, the
// end-of-play window says so, and its OK leaves the map on screen with no further turn played.
TEST_F(GameRunTest, TakingTheLastEnemyCityEndsThePlayAndTheMapStays) {
    namespace fs = std::filesystem;
    const std::string src = folder.host("src"), out = folder.host("built");
    fs::copy(fs::path(DV3_SOURCE_DIR) / "data", src, fs::copy_options::recursive);
    const std::string duel = src + "/scenarios/duel";
    fs::copy(src + "/scenarios/tutorial", duel, fs::copy_options::recursive);
    editSource(duel + "/scenario.txt",
               {{"folder = TUTORIAL", "folder = DUEL"}, {"title = Tutorial", "title = Duel at Greyhelm"}});
    editSource(duel + "/cities.txt", {{"at = 26, 4", "at = 9, 19"}});
    {
        std::ifstream in(duel + "/heroes.txt");
        std::string heroes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        heroes.erase(heroes.find("[hero Odo Greyhelm]")); // the Iron Crowns have no hero
        std::ofstream(duel + "/heroes.txt", std::ios::trunc) << heroes;
    }
    std::ofstream(duel + "/armies.txt", std::ios::trunc)
        << "[stack Knights]\nside = 0\ntype = ASHKNGHT\ncount = 8\nat = 8, 19\n\n"
           "[stack Greyhelm delver]\nside = 3\ntype = DRNDELVR\ncount = 1\nat = 9, 19\n";
    // The whole data set is compiled: under the sanitizers on a loaded machine that takes minutes.
    ASSERT_EQ(spawn({DV3_BINARY_DIR "/tools/dv3-data", "--source", src, "--out", out}, {}, "", 200), 0)
        << errors();
    fs::copy(out + "/SCENARIO/DUEL", folder.host("SCENARIO/DUEL"), fs::copy_options::recursive);
    changeOptions([](OptionsRec& o) { optStartMode.set(o, START_FROM_SCENARIO); });
    const std::string shots = DV3_BINARY_DIR "/screenshots/";
    fs::create_directories(shots);
    const std::string script =
        std::string("calendar 1800000052\nanswer ") + kHeroOffer + " 17 16\nanswer " + kItemOffer +
        " 3\nwait-main\npress 2\nwait-window 2\npress-row 1 0\npress 7\nwait-window 7\npress "
        "77\nwait-window " +
        kTurnBanner + " 20000\nkey Return\nwait-window " + kProductionScreen + "\npress 29\nwait-window " +
        kMapScreen +
        "\nwait-state 20 0\nsleep 300\nclick-cell 8 19\nsleep 300\nclick-cell 9 19\nwait-window " +
        kCombatView + "\nclick 500 400\nwait-window " + kCityCaptured + " 20000\npress 7\nwait-window " +
        kProductionScreen + "\npress 29\nwait-window " + kMapScreen +
        "\nwait-state 20 0\npress 20\nwait-window " + kTurnBanner + " 20000\nkey Return\nwait-window " +
        kGameOver + " 20000\nwait-label 1 Victory!\n" +
        "wait-label 2 The war is over. Your side alone rules the land.\nsleep 300\nshot " + shots +
        "end_of_play_won.bmp\npress 3\n" + "sleep 5000\nwait-window " + kMapScreen + " 100\nshot " + shots +
        "end_of_play_map.bmp\n";
    EXPECT_EQ(run(script + quitConfirmed() + "wait-window 99999\n"), 0) << errors();
}

// A game of the first scenario set up with a limit of two turns: after the second the end-of-play
// window shows the results table, and its OK asks for a new game at the main menu.
TEST_F(GameRunTest, AGameAtItsTurnLimitEndsWithTheResultsTable) {
    const std::string shots = DV3_BINARY_DIR "/screenshots/";
    std::filesystem::create_directories(shots);
    const std::string endTurn = std::string("wait-window ") + kMapScreen + "\nwait-state 20 0\npress 20\n";
    const std::string script =
        std::string("calendar 1800000052\nanswer ") + kHeroOffer + " 17 16\nanswer " + kItemOffer +
        " 3\nwait-main\npress 2\nwait-window 2\npress-row 1 0\npress 7\nwait-window 7\npress 83\n" +
        "key Right\nkey Right\nwait-label 81 2 turns\npress 77\nwait-window " + kTurnBanner +
        " 20000\nkey Return\nwait-window " + kProductionScreen + "\npress 29\n" + endTurn + "wait-window " +
        kTurnBanner + " 60000\nkey Return\n" + endTurn + "wait-window " + kGameOver +
        " 60000\nwait-label 1 The game is over\nwait-label 2 The game ended after 2 turns.\nsleep "
        "300\nshot " +
        shots + "end_of_play_limit.bmp\npress 3\nwait-window " + kMainMenu + " 20000\n";
    EXPECT_EQ(run(script + quitConfirmed() + "wait-window 99999\n"), 0) << errors();
}

// The tutorial from the main menu's button: its introduction and each tip at its moment, each once.
// After the selection's tips the hero walks off (the first move) and is selected again (Movement),
// steps beside free Stonebridge (the attack), takes it (a city taken, then the production and
// vectoring tips of a second city), and at the second turn walks onto the Tallow Barrow (the ruin);
// the turn's end follows.
TEST_F(GameRunTest, TheTutorialShowsItsIntroductionAndEachTipAtItsMoment) {
    const std::string tip = std::string("wait-window ") + kTip + " 5000\n";
    const std::string ok = "press 2\n";
    auto titled = [&](const std::string& title) { return tip + "wait-label 1 " + title + "\n"; };
    const std::string map = std::string("wait-window ") + kMapScreen + "\nsleep 300\n";
    auto march = [](const char* cell) {
        return std::string("click-cell ") + cell + "\nsleep 300\nclick-cell " + cell + "\n";
    };
    const std::string firstTurn =
        std::string("calendar 1800000052\nanswer ") + kItemOffer + " 3\nwait-main\npress 5\n" + tip +
        "shot tutorial.bmp\n" + ok + "wait-window " + kTurnBanner + " 20000\nkey Return\n" + tip + ok +
        "wait-window " + kIntroduction + " 20000\nshot introduction.bmp\npress 4\n" + tip +
        "shot hero_tip.bmp\n" + ok + "wait-window " + kHeroOffer + "\npress 16\n" + tip + ok +
        "wait-window " + kProductionScreen + "\npress 29\n" + tip + ok + map + "click-cell 4 18\n" + tip +
        "shot groupings.bmp\n" + ok + map + "click-cell 4 18\nsleep 500\nwait-window " + kMapScreen +
        " 100\n";
    const std::string moves =
        march("6 17") + titled("Movement") + ok + map + "key Right\nkey Right\nkey Right\n" + map +
        march("14 13") + titled("To Arms") + ok + map + march("15 12") + "wait-window " + kCombatView +
        " 5000\nclick 500 400\n" + std::string("wait-window ") + kTip + " 20000\nwait-label 1 Victory!\n" +
        "shot city_taken_tip.bmp\n" + ok + "wait-window " + kCityCaptured + "\npress 7\n" +
        titled("Production") + ok + "wait-window " + kProductionScreen + "\npress 32\n" +
        titled("Vectoring") + ok + "wait-window 26\npress 5\nwait-window " + kProductionScreen +
        "\npress 29\n" + map + "wait-state 20 0\npress 20\n";
    const std::string secondTurn =
        std::string("wait-window ") + kTurnBanner + " 60000\nkey Return\n" + titled("Turn 2") + ok + map +
        "click 545 141\nsleep 500\n" + "key Down\nkey Down\nkey Right\nkey Right\n" + map + march("20 16") +
        titled("Searching") + ok + titled("Ending the Turn") + "shot end_turn_tip.bmp\n" + ok + map;
    closeIntroduction = false;
    EXPECT_EQ(run(firstTurn + moves + secondTurn + quitConfirmed() + "wait-window 99999\n"), 0) << errors();
    for (const char* shot : {"tutorial.bmp", "introduction.bmp", "hero_tip.bmp", "groupings.bmp",
                             "city_taken_tip.bmp", "end_turn_tip.bmp"})
        EXPECT_EQ(folder.read(shot).size(), 1078u + 640u * 480u) << shot;
}

TEST_F(GameRunTest, ASaveOfTheHeadlessDriverLoadsFromTheLoadGameWindow) {
    ASSERT_EQ(spawn({kSim, "--root", ".", "--scenario", "KALDMERE", "--turns", "1", "--save", "SIMSAVE"}), 0)
        << errors();
    ASSERT_TRUE(std::filesystem::exists(folder.host("SAVES/SIMSAVE.SAV")));
    EXPECT_EQ(run("wait-main\n"
                  "press 4\n"
                  "wait-window 48\n"
                  "press-row 4 0\n"
                  "press 8\n"
                  "wait-main\n" + // loaded without a message box in the way
                  quitConfirmed() +
                  "wait-window 99999\n"),
              0)
        << errors();
}

// An e-mail game that the headless driver started (two persons, two computer sides): the first
// player loads his turn file from Load Game's e-mail list, chooses his password in the password
// window, plays the turn and ends it. The next person's turn is written as a file with its
// instructions, the hand-over window names them, and its OK goes back to the main menu; the
// driver then plays the second player's turn from that file.
TEST_F(GameRunTest, AnEmailTurnOpensThroughItsPasswordAndGoesOutAsTheNextPlayersFile) {
    const std::vector<std::string> sim = {kSim,   "--root",     ".",   "--scenario", "KALDMERE", "--email",
                                          "Duel", "--computer", "2,3", "--turns",    "3"};
    ASSERT_EQ(spawn(sim), 0) << errors();
    ASSERT_TRUE(std::filesystem::exists(folder.host("EMAIL/Duel_P0_T1.EML")));
    EXPECT_EQ(run(std::string("calendar 1800000052\nanswer ") + kHeroOffer + " 17 16\nanswer " + kItemOffer +
                  " 3\nwait-main\npress 4\nwait-window " + kLoadBrowser +
                  "\npress 3\npress-row 4 0\npress 8\nwait-window " + kPasswordWindow +
                  "\ntype oak\npress 4\nwait-window " + kTurnBanner + " 20000\nkey Return\nwait-window " +
                  kProductionScreen + " 20000\npress 29\nwait-window " + kMapScreen +
                  " 20000\nwait-state 20 0\npress 20\nwait-window " + kSendWindow +
                  " 20000\nsleep 200\nshot email-send.bmp\npress 2\nwait-window " + kMainMenu + " 20000\n" +
                  quitConfirmed() + "wait-window 99999\n"),
              0)
        << errors();
    const std::string instructions = folder.read("EMAIL/Duel_P1_T1.TXT");
    EXPECT_NE(instructions.find("\r\nPlayer 1\r\nplayer1@localhost\r\n"), std::string::npos) << instructions;
    // The registry counted the turn opened; the driver opens the next one with the second password.
    EXPECT_EQ(folder.read("DATA/DRV3.REG").size(), 48u);
    std::vector<std::string> next = sim;
    next.insert(next.end(), {"--password", "elm"});
    EXPECT_EQ(spawn(next), 0) << errors();
    EXPECT_TRUE(std::filesystem::exists(folder.host("EMAIL/Duel_P0_T2.EML"))) << errors();
}

// The saved game's parts the reports show, read here from the file's own layout: the game state
// after the header, map and terrain; the history block after the state, the sequencer and the views.
struct SavedReports {
    int16_t side = 0; // the current side, whose counters the report shows
    uint16_t kills[9][6][9] = {};
    int records = 0;           // whole records of "HISTORY.DAT"
    int32_t gold = 0;          // the current side's gold
    int32_t firstTurnGold = 0; // and at turn 1, from the history
    int firstTurnAhead = 0;    // the sides whose score stood above its own at turn 1
    std::string money[2];      // the money's prefix and suffix
};
bool readSavedReports(const std::string& save, SavedReports& out) {
    constexpr std::size_t kState = 207637, kCurSide = 4500, kKills = 150304, kHistory = 369863;
    if (save.size() < kHistory + 4) return false;
    std::memcpy(&out.side, save.data() + kState + kCurSide, sizeof out.side);
    std::memcpy(out.kills, save.data() + kState + kKills, sizeof out.kills);
    if (out.side < 0 || out.side >= 8) return false;
    constexpr std::size_t kSideSize = 500, kGold = 224, kMoney = 151435;
    std::memcpy(&out.gold, save.data() + kState + kSideSize * out.side + kGold, 4);
    for (int i = 0; i < 2; ++i) out.money[i] = std::string(save.data() + kState + kMoney + 6 * i, 6).c_str();
    uint32_t n = 0;
    std::memcpy(&n, save.data() + kHistory, 4);
    if (save.size() < kHistory + 4 + n) return false;
    for (std::size_t at = 0; at + 2 <= n;) {
        uint16_t length = 0;
        std::memcpy(&length, save.data() + kHistory + 4 + at, 2);
        if (length < 72 || at + length > n) break;
        if (out.records++ == 0) {
            const char* record = save.data() + kHistory + 4 + at;
            std::memcpy(&out.firstTurnGold, record + 4 + 4 * out.side, 4);
            uint16_t score[8];
            std::memcpy(score, record + 36, sizeof score);
            for (uint16_t other : score) out.firstTurnAhead += other > score[out.side];
        }
        at += length;
    }
    return true;
}

// The kills report's line of a slot, as the player reads it: against a side or in all.
std::string killLine(int slot, uint16_t count, bool own) {
    static const char* const kWhat[4][2] = {
        {"armies", "army"}, {"allies", "ally"}, {"heroes", "hero"}, {"armies", "army"}};
    const std::string aboard = slot == 3 ? " aboard ship" : "";
    if (slot == 4) return std::to_string(count) + (count == 1 ? " battle won" : " battles won");
    if (slot == 5) return ",  " + std::to_string(count) + " lost";
    if (!own) return std::to_string(count) + " of their " + kWhat[slot][0] + " slain" + aboard;
    return std::to_string(count) + " " + kWhat[slot][count == 1 ? 1 : 0] + " lost" + aboard;
}

// A KALDMERE game of 60 rounds by the headless driver (sides 1-3 the computer's, side 0 a person
// who only ends his turns; on this seed he keeps a city to the end, so the loaded game is his), loaded from
// the load window: the reports menu opens the kills report, whose lines match the save's counters of the
// current side in all and against another side, and the events report, whose slider picks the turns the
// history holds.
TEST_F(GameRunTest, ASixtyRoundGameShowsItsCountersAndItsHistoryInTheReports) {
    folder.write("SCREEN.INI", "1024 768 8\n");
    ASSERT_EQ(spawn({kSim, "--root", ".", "--scenario", "KALDMERE", "--turns", "60", "--seed", "2",
                     "--ai-level", "1", "--computer", "1,2,3", "--save", "SIM60"}),
              0)
        << errors();
    SavedReports saved;
    ASSERT_TRUE(readSavedReports(folder.read("SAVES/SIM60.SAV"), saved));
    ASSERT_EQ(saved.records, 60);
    ASSERT_TRUE(saved.side >= 0 && saved.side < 4);
    const int cur = saved.side, other = cur == 0 ? 1 : 0;
    auto lines = [&](int against) {
        const bool own = against == cur;
        std::string out;
        for (int slot = 0; slot < 4; ++slot)
            out += "wait-label " + std::to_string(27 + slot) + " " +
                   killLine(slot, saved.kills[cur][slot][against], own) + "\n";
        return out + "wait-label 31 " + killLine(4, saved.kills[cur][4][against], own) +
               killLine(5, saved.kills[cur][5][against], own) + "\n";
    };
    EXPECT_GT(saved.kills[cur][4][cur] + saved.kills[cur][5][cur], 0) << "the side fought";
    static const char* const kOrdinal[8] = {"first", "second", "third",   "fourth",
                                            "fifth", "sixth",  "seventh", "eighth"};
    auto money = [&](int32_t amount) { return saved.money[0] + std::to_string(amount) + saved.money[1]; };
    // The report windows stand in the middle of the screen: the events slider from (252 + 240, 208 + 284),
    // the gold report's from (252 + 268, 208 + 292).
    const std::string script =
        std::string("wait-main\npress 4\nwait-window ") + kLoadBrowser +
        "\npress-row 4 0\npress 8\nwait-main\n"
        "click 921 332\nwait-window 159\npress 16\nwait-window 169\n" +
        lines(cur) + "shot kills_own.bmp\npress " + std::to_string(19 + other) + "\n" + lines(other) +
        "press 3\nwait-window 159\npress 15\nwait-window 161\n"
        "wait-label 7 Your gold: " +
        money(saved.gold) + "\npress 6\n" + "wait-label 7 Turn 1: " + money(saved.firstTurnGold) +
        "\nshot gold_history.bmp\n"
        "click 754 513\nwait-label 7 Turn 61: " +
        money(saved.gold) +
        "\n"
        "press 4\nwait-window 159\npress 13\nwait-window 163\nshot city_report.bmp\n"
        "press 3\nwait-window 159\npress 12\nwait-window 166\nshot army_report.bmp\n"
        "press 4\nwait-window 159\npress 22\nwait-window 162\npress 9\nwait-label 6 Turn 1: you stood " +
        std::string(kOrdinal[saved.firstTurnAhead]) +
        "\nshot ranking.bmp\npress 3\nwait-window 159\npress 24\nwait-window 168\n"
        "wait-label 6 Events of turn 61\nshot events_61.bmp\n"
        "click 492 496\nwait-label 6 Events of turn 1\n"
        "click 620 496\nwait-label 6 Events of turn 31\nshot events_31.bmp\n"
        "key Escape\nwait-main\n" +
        quitConfirmed() + "wait-window 99999\n";
    EXPECT_EQ(run(script), 0) << errors();
}

// The documentation's reports: a game of 60 rounds with spells by the headless driver, loaded from
// the load window, and every report of the reports menu opened on it in turn (each wait in the
// script is a check that its window came).
TEST_F(GameRunTest, EveryReportOfTheMenuOpensOnALoadedGame) {
    folder.write("SCREEN.INI", "1024 768 8\n");
    ASSERT_EQ(spawn({kSim, "--root", ".", "--scenario", "KALDMERE", "--turns", "60", "--seed", "2",
                     "--ai-level", "1", "--computer", "1,2,3", "--spells", "1", "--save", "REPORTS"}),
              0)
        << errors();
    const std::string script = DV3_SOURCE_DIR "/tools/screenshots/reports-1024.script";
    ASSERT_EQ(spawn({kGame, "--input-script", script, "--headless"}), 0) << errors();
    for (const char* shot :
         {"ranking.bmp", "gold_report.bmp", "city_report.bmp", "army_report.bmp", "production_report.bmp",
          "ruin_report.bmp", "sites_report.bmp", "spells_report.bmp", "mana_report.bmp", "events_report.bmp"})
        EXPECT_EQ(folder.read(shot).size(), 1078u + 1024u * 768u) << shot;
}

// A new game of the first scenario at 1024 x 768 on a fixed calendar (the dice fall the same way
// every run) up to the person's first turn on the map screen; a hero who offers to join is sent
// away unless he is the first turn's free hero, and a merchant's item is declined.
std::string newGameOnTheCalendar(const std::string& seconds) {
    return "calendar " + seconds + "\n" +
           std::string("wait-main\n"
                       "press 2\n"
                       "wait-window 2\n"
                       "press-row 1 0\n"
                       "press 7\n"
                       "wait-window 7\n"
                       "press 77\n"
                       "answer ") +
           kHeroOffer + " 17 16\n" + "answer " + kItemOffer + " 3\n" + "wait-window " + kTurnBanner +
           " 20000\nkey Return\nwait-window " + kProductionScreen + "\npress 29\nwait-window " + kMapScreen +
           "\nwait-state 20 0\n";
}

// Each choice of the capture window from the same battle, with razing on capture as the set-up's
// default preset has it. The person's first stack marches from its city towards the neutral
// Duneward (its goal brought out from under the map's frame by two scrolls, given time to arrive, the view
// centred on it again with the key "c") and attacks it; the combat
// view's replay is clicked away and the capture window asks what to do with the city: pillage and sack show
// what they brought. In a second session, on another calendar, mercenaries offer their swords at the second
// turn's start and are taken.
TEST_F(GameRunTest, ACityWonInBattleIsOccupiedPillagedSackedOrRazedAndMercenariesAreTaken) {
    // The game folder's options, with mercenaries on.
    folder.write("SCREEN.INI", "1024 768 8");
    const std::string kept = folder.read("DATA/OPTIONS.DAT");
    OptionsRec options{};
    ASSERT_EQ(kept.size(), sizeof options);
    std::memcpy(&options, kept.data(), sizeof options);
    ASSERT_EQ(optRazing(options), 1u);
    optMercenaries.set(options, 1);
    const std::string battle =
        newGameOnTheCalendar("1800000052") +
        "click-cell 52 66\nkey Down\nkey Down\nclick-cell 56 73\npress 16\nsleep 5000\n" +
        "type c\nclick-cell 57 74\nwait-window " + kCombatView + "\nclick 500 400\n" + "wait-window " +
        kCityCaptured + " 20000\n";
    // A city kept leads on to its production screen.
    const std::string closeProduction = std::string("wait-window ") + kProductionScreen + "\npress 29\n";
    struct Session {
        const char* name;
        std::string script; // up to the map screen again
    } const sessions[] = {
        {"occupy", battle + "press 7\n" + closeProduction},
        {"pillage", battle + "press 8\nwait-window " + kPlunderResult + "\npress 1\n" + closeProduction},
        {"sack", battle + "press 9\nwait-window " + kPlunderResult + "\npress 1\n" + closeProduction},
        {"raze", battle + "press 10\n"},
        {"mercenaries", newGameOnTheCalendar("1800003192") + "press 20\nwait-window " + kTurnBanner +
                            " 20000\nkey Return\n" + "wait-window " + kMercenaryOffer + "\npress 17\n"},
    };
    for (const Session& s : sessions) {
        SCOPED_TRACE(s.name);
        folder.write("DATA/OPTIONS.DAT",
                     std::string(reinterpret_cast<const char*>(&options), sizeof options));
        EXPECT_EQ(run(s.script + "wait-main\n" + quitConfirmed() + "wait-window 99999\n"), 0) << errors();
    }
}

// The bytes of a 1024 x 768 screenshot inside the rectangle [x0, x1) x [y0, y1), row by row.
std::string shotRegion(const std::string& bmp, int x0, int y0, int x1, int y1) {
    std::string out;
    if (bmp.size() < 1078u + 1024u * 768u) return out;
    for (int y = y0; y < y1; ++y)
        out += bmp.substr(1078 + static_cast<size_t>(767 - y) * 1024 + static_cast<size_t>(x0),
                          static_cast<size_t>(x1 - x0));
    return out;
}

// The person's first stack selected by a click and moved two cells by a click on a map under the fog
// of war, at the default game speed: the three frames between each two cells are drawn with the view
// following the stack, the fog opens around the cell it reaches, and the stack panel shows the stack as
// it stands there (one army with the moves it has left), the same as when it is selected again.
TEST_F(GameRunTest, AStackMovedByAClickWalksOpensTheFogAndThePanelShowsItAsItStands) {
    folder.write("SCREEN.INI", "1024 768 8");
    writePreferences(2);
    changeOptions([](OptionsRec& o) { optFogOfWar.set(o, 1); });
    const std::string script = newGameOnTheCalendar("1800000052") +
                               "click-cell 52 66\nsleep 500\nshot selected.bmp\n"
                               "click-cell 50 64\nwait-army 50 64 0\nwait-seen 48 62 2000\nsleep 300\n"
                               "shot moved.bmp\n"
                               "press 18\nclick-cell 50 64\nsleep 500\nshot reselected.bmp\n" +
                               quitConfirmed() + "wait-window 99999\n";
    ASSERT_EQ(run(script, "", {"DV3_LOG_LEVEL=2"}), 0) << errors();
    EXPECT_EQ(printed("move frame"), 2 * 3) << folder.read("stdout.txt");
    // The stack panel's slots beside the leader's (the army left in the city shows in the second) and
    // the stack's move points below them.
    auto panel = [&](const char* shot) { return shotRegion(folder.read(shot), 868, 398, 1022, 520); };
    ASSERT_FALSE(panel("moved.bmp").empty());
    EXPECT_TRUE(panel("moved.bmp") != panel("selected.bmp")) << "the panel still shows the stack in the city";
    EXPECT_TRUE(panel("moved.bmp") == panel("reselected.bmp")) << "the panel differs from a fresh selection";
}

// What `make run` shows under a real X server: the SDL window with the main menu in its colours.
TEST_F(GameRunTest, UnderAnXServerTheWindowShowsTheMainMenu) {
    VirtualX x;
    if (x.display.empty()) GTEST_SKIP() << "no X server could be started (is Xvfb installed?)";
    ASSERT_EQ(run("wait-main\nshot menu.bmp\n" + quitConfirmed(), x.display), 0) << errors();
    const std::string bmp = folder.read("menu.bmp");
    ASSERT_GE(bmp.size(), 1078u + 640u * 480u);
    // An 8-bit picture: the colour table, then the pixels. A shown menu uses many lit colours.
    std::vector<bool> used(256, false);
    for (size_t i = 1078; i < bmp.size(); ++i) used[static_cast<uint8_t>(bmp[i])] = true;
    const auto* table = reinterpret_cast<const uint8_t*>(bmp.data()) + 54;
    int lit = 0;
    for (size_t c = 0; c < 256; ++c)
        if (used[c] && table[c * 4] + table[c * 4 + 1] + table[c * 4 + 2] > 0) ++lit;
    EXPECT_GT(lit, 8) << "the palette is on, not blacked out";
}

// The main menu's music from the game folder's own disc, found in drive D with no drive configured:
// through the CD-audio player into a sound device (SDL's dummy one here), with nothing to complain of.
// SDL's disk driver keeps what the device played: the music is heard.
TEST_F(GameRunTest, UnderAnXServerTheMainMenuPlaysItsMusicFromTheDisc) {
    VirtualX x;
    if (x.display.empty()) GTEST_SKIP() << "no X server could be started (is Xvfb installed?)";
    ASSERT_EQ(
        run("wait-main\nsleep 1500\n" + quitConfirmed(), x.display,
            {"DV3_LOG_LEVEL=2", "SDL_AUDIODRIVER=disk", "SDL_DISKAUDIOFILE=" + folder.host("played.raw")}),
        0)
        << errors();
    EXPECT_EQ(printed("CD audio: track 2 of drive D plays"), 1);
    EXPECT_EQ(errors().find("sound device"), std::string::npos) << errors();
    EXPECT_EQ(errors().find("fluidsynth"), std::string::npos) << errors();
    // 16-bit stereo frames at 44,100 a second: the loudest half second of them.
    const std::string played = folder.read("played.raw");
    constexpr size_t kHalfSecond = 44100 * 2;
    double loudest = 0;
    for (size_t first = 0; first + 2 * kHalfSecond <= played.size(); first += 2 * kHalfSecond) {
        double energy = 0;
        for (size_t i = first; i < first + 2 * kHalfSecond; i += 2) {
            const auto sample = static_cast<int16_t>(static_cast<uint8_t>(played[i]) | played[i + 1] << 8);
            energy += double(sample) * sample;
        }
        loudest = std::max(loudest, energy / double(kHalfSecond));
    }
    EXPECT_GT(10 * std::log10(loudest / (32768.0 * 32768.0) + 1e-20), -45.0) << "the music is heard";
}

// A machine without a sound device (SDL has no driver that opens): the game starts all the same,
// silent, and says so once.
TEST_F(GameRunTest, UnderAnXServerWithoutASoundDeviceTheGameStartsSilent) {
    VirtualX x;
    if (x.display.empty()) GTEST_SKIP() << "no X server could be started (is Xvfb installed?)";
    ASSERT_EQ(run("wait-main\nsleep 500\n" + quitConfirmed(), x.display, {"SDL_AUDIODRIVER=no-such-driver"}),
              0)
        << errors();
    EXPECT_EQ(printed("No sound device: the game runs silent"), 1) << folder.read("stdout.txt");
}

} // namespace

// Four window programs meet in the lobby and play the eight-side scenario: four persons (each
// program must own a person's side to be ready), two computer sides, two sides off. Every program
// logs the same state hash after every round.
TEST_F(GameRunTest, FourWindowProgramsPlayTheEightSideScenarioInStep) {
    NetworkGame game;
    game.scenario = "press-row 2 3\npress-row 1 0\n"; // the world Orvane, its one scenario
    game.persons = {0, 2, 4, 6};
    game.off = {3, 7};
    game.rounds = {3, 3, 3, 3};
    playWindowPrograms(game);
    std::vector<std::string> hashes;
    for (size_t p = 0; p < game.persons.size(); ++p) {
        const std::string in = programFolder(p);
        EXPECT_EQ(results[p], 0) << in << folder.read(in + "stderr.txt");
        const std::vector<std::string> own = roundHashes(folder.read(in + "stdout.txt"));
        if (p == 0) hashes = own;
        EXPECT_EQ(own, hashes) << in;
        EXPECT_EQ(folder.read(in + "stdout.txt").find("out of step"), std::string::npos) << in;
    }
    EXPECT_GE(hashes.size(), 3u) << folder.read("stdout.txt");
    // The host's map screen in round 1 for people to look at (build/screenshots/).
    const std::string shots = std::string(DV3_BINARY_DIR) + "/screenshots/";
    std::filesystem::create_directories(shots);
    std::filesystem::copy_file(folder.host("first-turn.bmp"), shots + "eightfold-four-players.bmp",
                               std::filesystem::copy_options::overwrite_existing);
}

// One of two window programs quits from the game menu during the persons' turn of round 2; the
// other goes on alone: the side of the one who left goes to the computer, and the one who stays (the
// new host when the host left) plays two rounds more, logging the state hash of every round.
TEST_F(GameRunTest, TwoWindowProgramsWhereTheHostQuitsMidTurnLeaveTheGuestPlayingAlone) {
    playWhileOneQuitsMidTurn(0);
}

TEST_F(GameRunTest, TwoWindowProgramsWhereTheGuestQuitsMidTurnLeaveTheHostPlayingAlone) {
    playWhileOneQuitsMidTurn(1);
}
