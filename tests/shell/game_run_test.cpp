// The real program, driven by an input script in a copy of the game folder: on the headless
// backend, and once in an SDL window on an X server of its own.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <filesystem>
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
constexpr const char* kMapScreen = "10";
constexpr const char* kTurnBanner = "611";
constexpr const char* kHeroOffer = "216";
constexpr const char* kItemOffer = "75";
constexpr const char* kMapInformation = "138";
constexpr const char* kGameMenu = "132";
constexpr const char* kSaveDialog = "144";
constexpr const char* kLoadBrowser = "48";
constexpr const char* kMainMenu = "1";
constexpr const char* kStackMenu = "131";
constexpr const char* kProductionScreen = "25";
constexpr const char* kCombatView = "125";
constexpr const char* kCityCaptured = "227";
constexpr const char* kPlunderResult = "228";
constexpr const char* kMercenaryOffer = "230";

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

    // The exit code of a program run in the folder (or its subfolder `in`) under a 60 s limit (-1
    // when it did not end); its standard output goes to stdout.txt, its standard error to
    // stderr.txt there. extraEnv entries are added to the environment.
    int spawn(std::vector<std::string> args, const std::vector<std::string>& extraEnv = {},
              const std::string& in = "") {
        args.insert(args.begin(), {"timeout", "60"});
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
    // The game with the script's lines, on the headless backend unless an X display is given.
    int run(const std::string& script, const std::string& xDisplay = "",
            const std::vector<std::string>& extraEnv = {}) {
        folder.write("test.script", script);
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
};

TEST_F(GameRunTest, AStartUpThatFailsEndsWithItsResultAndTheWordedMessage) {
    std::filesystem::remove(folder.host("DATA/DRV3.RES"));
    EXPECT_EQ(run("sleep 100\n"), 7) << errors();
    EXPECT_NE(errors().find("DATA\\DRV3.RES is missing or damaged."), std::string::npos) << errors();
}

TEST_F(GameRunTest, AScriptThatCannotGoOnEndsTheProgramWithItsOwnCode) {
    EXPECT_EQ(run("wait-window 12345 300\n"), 3);
    EXPECT_NE(errors().find("input script line 1"), std::string::npos) << errors();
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
                // Resigning, answered Yes, ends the only person's side: play is over and the game
                // goes back to the main menu (the computer sides do not play on without end).
                gameMenu() + "press 15\nwait-window " + kQuitQuestion + "\npress 2\nwait-window " +
                kMainMenu + " 20000\n" + quitConfirmed() + "wait-window 99999\n",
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
// both come to the main menu as players 1 and 2 of 2.
TEST_F(GameRunTest, TwoWindowProgramsMeetInTheLobbyAndStartTogether) {
    const std::string copy = folder.root() + ".peer";
    std::filesystem::copy(folder.root(), copy, std::filesystem::copy_options::recursive);
    std::filesystem::rename(copy, folder.host("peer"));
    folder.write("NET.INI", "NET\r\nHarbour\r\nAnna\r\n");
    folder.write("peer/NET.INI", "NET\r\nHarbour\r\nBo\r\n");
    const std::string quit = "close\nwait-window 196\npress 2\nsleep 10000\n";
    folder.write("host.script", "wait-window 240\npress 1002\npress 1010\npress 1014\n"
                                "wait-state 1019 0 600000\nshot host-lobby.bmp\npress 1019\n"
                                "wait-main 600000\nshot host-menu.bmp\n" +
                                    quit);
    folder.write("peer/join.script", "wait-window 240\npress 1002\npress 1011\npress-row 1016 1\n"
                                     "press 1020\ntype 127.0.0.1\npress 1014\n"
                                     "wait-main 600000\nshot join-menu.bmp\n" +
                                         quit);
    int hostResult = -1;
    std::thread host([&] { hostResult = spawn({kGame, "--input-script", "host.script", "--headless"}); });
    // The joiner starts once the host's lobby listens.
    for (int tries = 0; tries < 200; ++tries) {
        std::string error;
        platform::TcpSocket probe = platform::TcpSocket::connectTo("127.0.0.1", 47614, error);
        if (probe.valid() && probe.waitWritable(50) && probe.connectError() == 0) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    const int joinResult = spawn({kGame, "--input-script", "join.script", "--headless"}, {}, "peer");
    host.join();
    EXPECT_EQ(hostResult, 0) << folder.read("stderr.txt");
    EXPECT_EQ(joinResult, 0) << folder.read("peer/stderr.txt");
    for (const char* shot : {"host-lobby.bmp", "host-menu.bmp", "peer/join-menu.bmp"})
        EXPECT_GE(folder.read(shot).size(), 1078u + 640u * 480u) << shot;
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

// The command panel's city and hero menus and the status bar's stack bonus popup, opened by clicks
// on a 1024 x 768 screen; the reports menu's button, whose window is not built, opens nothing.
TEST_F(GameRunTest, TheCommandPanelAndTheStatusBarOpenTheirMenusAndPopups) {
    folder.write("SCREEN.INI", "1024 768 8\n");
    const std::string script = DV3_SOURCE_DIR "/tools/screenshots/menus-1024.script";
    ASSERT_EQ(spawn({kGame, "--input-script", script, "--headless"}), 0) << errors();
    for (const char* shot : {"city_menu.bmp", "hero_menu.bmp", "stack_bonus.bmp"})
        EXPECT_GE(folder.read(shot).size(), 1078u + 1024u * 768u) << shot;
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
