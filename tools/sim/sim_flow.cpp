#include "tools/sim/sim_flow.h"

#include <algorithm>
#include <chrono>
#include <fstream>
#include <strings.h>

#include "engine/application.h"
#include "engine/dice.h"
#include "engine/event.h"
#include "engine/net_session.h"
#include "engine/state_guard.h"
#include "engine/timer.h"
#include "mapscreen/main_screen.h"
#include "mapscreen/turn_loop.h"
#include "net/state_check.h"
#include "net/turn_sync.h"
#include "platform/net_transport.h"
#include "rules/attack_requests.h"
#include "rules/dispatcher.h"
#include "rules/earned_messages.h"
#include "rules/hero_offer_host.h"
#include "rules/mercenary_offer_host.h"
#include "rules/message_senders.h"
#include "rules/peer_waits.h"
#include "rules/quest_progress.h"
#include "rules/session_events.h"
#include "rules/start_of_turn.h"
#include "rules/state_hash.h"
#include "rules/turn_sides.h"
#include "rules/victory.h"
#include "setup/deployment.h"
#include "tools/sim/sim_boxes.h"
#include "tools/sim/sim_fixture.h"
#include "tools/sim/sim_gate.h"
#include "tools/sim/sim_random.h"
#include "tools/sim/sim_sides.h"
#include "tools/sim/war_commands.h"
#include "world/current_scenario.h"
#include "world/game_file_error.h"
#include "world/preferences.h"
#include "world/save_game.h"
#include "world/scenario_load_services.h"
#include "world/scenario_loader.h"
#include "world/selection.h"
#include "world/turn_sequencer.h"

namespace dv3sim {

namespace {

// The turn's line with the attack reports and kill counters as this machine has them: they are
// made alike on every machine, and the attack reports are outside the state hash.
TurnLine turnLine(int turn, int side, uint64_t hash) {
    uint64_t digest = 1469598103934665603ull;
    auto mix = [&digest](const void* data, size_t size) {
        const auto* bytes = static_cast<const uint8_t*>(data);
        for (size_t i = 0; i < size; ++i) digest = (digest ^ bytes[i]) * 1099511628211ull;
    };
    mix(g.Event, sizeof g.Event);
    mix(g.EventFilter, sizeof g.EventFilter);
    mix(g.nKillCount, sizeof g.nKillCount);
    int attacks = 0;
    for (const EventRec& e : g.Event) attacks += e.bUsed != 0;
    return {turn, side, hash, digest, attacks};
}

SimFlow* gFlow = nullptr;

// What the waiting room announces; here a machine's word that its player table is current (it
// joined, or renumbered its players after a departure). The handler changes nothing in a game.
constexpr char kOwnVersion[] = "1.02d";

void announcePlayer() {
    postPlayerVersion(kOwnVersion);
}

int16_t firstLiveSideOf(int16_t player) {
    for (int16_t s = 0; s < kPlayingSides; ++s) {
        if (!g.Side[s].bInGame || !isPersonSide(s) || g.Side[s].nPlayer != player) continue;
        return g.Side[s].bAlive ? s : -1;
    }
    return -1;
}

int16_t watchedSide() {
    for (int16_t s = 0; s < kPlayingSides; ++s)
        if (isBeatenOwnSide(s)) return s;
    return -1;
}

// Until the set-up windows exist, side s goes to player s mod K, played by a person, unless the
// computer plays it (on the host) at the level asked for.
void assignSides(const SimOptions& opt) {
    const int players = gNet.nPlayers < 1 ? 1 : gNet.nPlayers;
    for (int16_t s = 0; s < kPlayingSides; ++s) {
        SideRec& side = g.Side[s];
        if (!side.bInGame || !side.bAlive) continue;
        const bool computer = (opt.computerSides >> s) & 1;
        side.nController = computer ? static_cast<uint16_t>(opt.aiLevel[s] - 1) : kControllerPerson;
        side.nPlayer = static_cast<uint8_t>(computer ? 0 : s % players);
    }
    gNetworkGame = players > 1 ? 1 : 0;
}

// The main screen of the loaded game, without the turn loop the window program starts there: this
// driver plays the turns itself, from the sides it assigns after the load. (Run before, the loop
// found no side of this machine on a joiner and left it watching: the game ended there, so a
// beaten side stayed in the game on the joiners only, and the turn-start wait stayed open.)
void openMainScreenWithoutTurns() {
    mainScreenOpen(1);
}

// The host's movement timer and no reserved cells, as a game starts.
void startMovement() {
    if (gScenarioLoadServices.startMovement) gScenarioLoadServices.startMovement();
}

} // namespace

SimFlow::SimFlow(const SimOptions& options, const SimScript& script, FILE* out)
    : opt_(options), script_(script), out_(out), keptWaitTimeoutMs_(peerWaitTimeoutMs()) {
    gFlow = this;
    // The rules' waits for other machines give up after the driver's own timeout.
    setPeerWaitTimeoutMs(static_cast<uint32_t>(options.timeoutSeconds) * 1000u);
    // A new host plays on a computer turn once every machine has renumbered its players.
    setTakeoverReady([] { return gGate.allRenumbered(); });
    setMessageAppliedHook(onApplied);
    gTurnLoopServices.mayEndRound = mayEndRound;
}

// The hooks point at this flow only while it lives: a later game in the same process has its own.
SimFlow::~SimFlow() {
    if (gFlow != this) return;
    gFlow = nullptr;
    setPeerWaitTimeoutMs(keptWaitTimeoutMs_);
    setTakeoverReady(nullptr);
    setMessageAppliedHook(nullptr);
    gTurnLoopServices.mayEndRound = nullptr;
}

void SimFlow::onApplied(const MsgIn& in) {
    if (gFlow) gFlow->applied(in);
}

void SimFlow::applied(const MsgIn& in) {
    // A computer turn with battles shown on every machine takes as long as they do: it makes no
    // progress only while nothing comes.
    if (computerTurn_)
        pumpDeadline_ = std::chrono::steady_clock::now() + std::chrono::seconds(opt_.timeoutSeconds);
    reportWarMessage(in);
    const uint64_t hash = in.nId == MSG_ALL_ENDED_TURN || in.nId == MSG_AI_TURNS_DONE ? gameStateHash() : 0;
    switch (in.nId) {
    case MSG_PLAYER_VERSION:
        if (!started_ && in.nSender > 0 && in.nSender < 32) readyPlayers_ |= 1u << in.nSender;
        if (started_) gGate.markRenumbered(in.nSender);
        break;
    case MSG_SETUP_READY:
        if (in.nSender != 0) return;
        started_ = true;
        gGate.pause();
        return;
    case MSG_END_TURN:
        break;
    case MSG_ALL_ENDED_TURN:
        // This driver plays the turns itself: the main screen's turn loop, which an idle event it
        // gets while a battle is shown would start in the middle of a computer turn, stays off.
        gTurnLoopPending = 0;
        if (!waitingForRound_) return;
        for (int16_t p = 0; p < gNet.nPlayers; ++p)
            if (const int16_t s = firstLiveSideOf(p); s >= 0)
                lines_.push_back(turnLine(gTurnSequencer.nTurn, s, hash));
        std::sort(lines_.begin(), lines_.end(),
                  [](const TurnLine& a, const TurnLine& b) { return a.side < b.side; });
        gGate.clearRound();
        gGate.pause();
        roundEnded_ = true;
        return;
    case MSG_AI_TURNS_DONE:
        // A new host ends the turn again for the machines the old host's end did not reach.
        if (computerEnded_) return;
        lines_.push_back(
            turnLine(gTurnSequencer.nTurn, static_cast<int>(gTurnSequencer.currentSide()), hash));
        gGate.pause();
        computerEnded_ = true;
        return;
    case MSG_PLAYER_LEFT:
        gGate.playerLeft(in.nSender); // the gate noted the departure before the hooks ran
        announcePlayer();             // this machine has renumbered its players
        // A host who left in a computer side's turn is followed by the new host, who plays it on
        // and ends it (syncComputerTurn).
        break;
    default:
        return;
    }
    // The host ends the round through the turn loop's own check once every player has ended his
    // turn (a new host takes this over), here, after this message's bookkeeping.
    if (gNet.nLocalPlayer == 0) {
        endCheck_ = true;
        msgEndTurn(-1);
        endCheck_ = false;
    }
}

// A watcher's end of turn is waited for too: arriving after the end of the round, it would be
// held behind the computer's turn that follows, and the watcher's barrier marks behind it.
bool SimFlow::mayEndRound() {
    return gFlow && gFlow->endCheck_ && gFlow->waitingForRound_ && !gFlow->roundEnded_ &&
           gGate.allRenumbered() && gGate.allMachinesEnded();
}

bool SimFlow::announceStart(std::string& error) {
    // A message that reaches a machine before the player table is dropped there, so nobody posts
    // into the game before everybody has the table.
    const uint32_t everyone = (1u << gNet.nPlayers) - 2;
    if (isNetworkGame() && !waitFor([&] { return (readyPlayers_ & everyone) == everyone; },
                                    "the players to get the table", error))
        return false;
    if (opt_.random && isNetworkGame()) postSimRandomMap(opt_);
    postScenarioChosen(opt_.scenario.c_str(), opt_.random ? 1 : 0);
    const SeedMsg seed{opt_.seed};
    postMessage(MSG_SETUP_READY, &seed, sizeof seed);
    return true;
}

void SimFlow::reportReady() {
    announcePlayer();
}

bool SimFlow::startGame(std::string& error) {
    const xcSharedStateWriter setUp("the driver's set-up of the game");
    if (!opt_.load.empty()) {
        xSetRandomSeed(opt_.seed);
        if (!msgLoadGame(opt_.load.c_str(), LOAD_KIND_SINGLE)) {
            error = "the saved game " + opt_.load + " could not be loaded: " + lastGameFileError();
            return false;
        }
        assignSides(opt_);
        return true;
    }
    if (strcasecmp(gScenario, kTestScenario) == 0) {
        buildTestGame();
        startMovement(); // the scenario loader starts it for a scenario
    } else {
        // What the new-game set-up hands the loader: the scenario's sides and the default options.
        // A random map's files are found through the flag its choice set.
        const uint8_t randomMap = g.bRandomMap;
        resetGameState();
        g.bRandomMap = randomMap;
        g.Options = OptionsRec{};
        optCombatDie.set(g.Options, 20); // the combat die of every preset
        if (opt_.hiddenMap) optHiddenMap.set(g.Options, 1);
        if (opt_.buyBudget > 0) {
            optStartMode.set(g.Options, START_BUY_ARMIES);
            std::fill(std::begin(g.Options.nBuyBudget), std::end(g.Options.nBuyBudget),
                      static_cast<uint16_t>(opt_.buyBudget));
        }
        if (!takeScenarioSides(error)) return false;
        const auto open = gScenarioLoadServices.openMainScreen;
        gScenarioLoadServices.openMainScreen = openMainScreenWithoutTurns;
        const bool loaded = loadScenario() != 0;
        gScenarioLoadServices.openMainScreen = open;
        if (!loaded) {
            error = std::string("the scenario ") + gScenario + " could not be loaded: " + lastGameFileError();
            return false;
        }
    }
    optRazing.set(g.Options, static_cast<unsigned>(opt_.razing));
    if (opt_.spells) optSpells.set(g.Options, 1);
    if (opt_.quests) optQuests.set(g.Options, 1);
    if (opt_.diplomacy) optDiplomacy.set(g.Options, 1);
    assignSides(opt_);
    if (optStartMode(g.Options) == START_BUY_ARMIES && !g.bDeployDone) {
        // Each machine places its own sides at once, as a person who presses Auto and Done.
        autoDeployComputerSides();
        for (int16_t s = 0; s < kPlayingSides; ++s)
            if (isLiveSide(s) && isOwnSide(s)) deployAutomatically(s);
        g.bDeployDone = 1;
    }
    gTurnSequencer.init();
    return true;
}

bool SimFlow::stepTurnLoop() {
    const xcGuardedStep guarded("driver: turn loop");
    gTurnSequencer.removeDefeatedSides();
    gTurnSequencer.advance();
    if (gTurnSequencer.nTurn != round_) finishRound();
    if (gTurnSequencer.nTurn > lastTurn_) return false;
    if (gTurnSequencer.checkVictory()) return false;
    checkSurrenderOffer();
    return true;
}

bool SimFlow::step(const char* what, std::chrono::steady_clock::time_point deadline, std::string& error) {
    if (gVorn.xQuitRequested()) {
        error = std::string("the host turned this machine away while waiting for ") + what;
        return false;
    }
    if (!gNetTransport || gNetTransport->state() == platform::NetState::Lost) {
        error = std::string("the network game was lost while waiting for ") + what;
        return false;
    }
    if (std::chrono::steady_clock::now() > deadline) {
        error = std::string("no progress while waiting for ") + what;
        return false;
    }
    const xcGuardedStep guarded("driver: session pass");
    gNetTransport->poll(5);
    gNet.xPoll();
    gTimer.xOnTimer();
    return true;
}

template <typename Pred>
bool SimFlow::waitFor(Pred done, const char* what, std::string& error) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(opt_.timeoutSeconds);
    while (!done())
        if (!step(what, deadline, error)) return false;
    return true;
}

// The computer turn's waits, and those at the barriers of its battles, pump here (a watched
// battle's view plays on the events they hand on). A wait that fails gives up: from then on every
// barrier is let go at once, so the turn returns, and the failure is reported from there.
void SimFlow::pumpComputerTurn(bool dispatch) {
    if (!gFlow) return;
    SimFlow& f = *gFlow;
    if (!f.pumpFailed_ && f.step("the computer's turn", f.pumpDeadline_, f.pumpError_)) {
        if (dispatch) xDispatchEvent();
        return;
    }
    f.pumpFailed_ = true;
    gTurnSync.bAiBeginWait = gTurnSync.bAiEndWait = gTurnSync.bAiTurnWait = 0;
    releaseCombatViewBarriers();
}

bool SimFlow::playPersonTurn(int16_t side, std::string& error) {
    const int turn = gTurnSequencer.nTurn;
    const bool network = isNetworkGame();
    roundEnded_ = false;
    waitingForRound_ = network;
    const bool playsHere = !network || (isOwnSide(side) && isLiveSide(side));
    // A network game won in the last round ends at this turn's start on every machine alike: the
    // host's turn start would stop at its game-over window and never let the others go.
    if (network && g.bVictory) {
        wonBeforeTurn_ = true;
        return true;
    }
    // A watcher clears what every other machine clears at its turn start before the others' moves
    // of this round, which the gate has held, are applied here, and opens the turn-start wait as
    // the turn loop does (on the host, only an open wait lets the players go).
    if (!playsHere) {
        const xcGuardedStep guarded("driver: watched turn's start", -1, side, -1, "side");
        startWatchedTurn();
        if (network) turnWaitOpen();
    }
    gGate.resume();
    int16_t ended = watchedSide();
    if (playsHere) {
        const xcGuardedStep guarded("driver: start of turn", -1, side, -1, "side");
        startTurn(0);
        answerOpenBoxes(); // a question the turn's start asks waits for its answer
        // A guest's hero and mercenary offers come from the host; its turn start goes on from each answer.
        if (!waitFor([] { return !heroOfferAwaited(); }, "the host's hero offer", error)) return false;
        answerOpenBoxes();
        if (!waitFor([] { return !mercenaryOfferAwaited(); }, "the host's mercenary offer", error))
            return false;
        answerOpenBoxes();
    }
    // Each machine's start of turn clears every side's selection: nothing of this turn is sent
    // before the others are past theirs (the host lets everybody go then), or it is lost there.
    if (network &&
        !waitFor([] { return !gTurnSync.bTurnWaitOpen; }, "the others to begin their turns", error))
        return false;
    if (playsHere) {
        const xcGuardedStep guarded("driver: script", -1, side, -1, "side");
        if (script_.run(turn, side) == CommandResult::Leave) return leaveGame(error);
        // What the main screen's idle pass does for the person: a quest's result is reported.
        reportQuestResult();
        answerOpenBoxes(); // and any the commands left open
        ended = side;
    }
    if (!network) {
        msgDeselectStack(side);
        lines_.push_back(turnLine(turn, side, gameStateHash()));
        printLines();
        return true;
    }
    gTurnSequencer.setWaiting(true);
    postEndTurn(ended);
    const bool ok = waitFor([this] { return roundEnded_; }, "the end of the round", error);
    waitingForRound_ = false;
    printLines();
    return ok;
}

bool SimFlow::leaveGame(std::string& error) {
    left_ = true;
    if (isNetworkGame()) {
        // Once the others have ended their turns nothing more is sent here, so nothing is lost in
        // a connection that closes under a send.
        if (!waitFor([] { return gGate.allEnded(gNet.nLocalPlayer); }, "the others to end their turns",
                     error))
            return false;
    }
    postPlayerQuit();
    gNet.xLeave();
    return true;
}

// The window program's computer turn, with its barriers: every machine arrives, the host plays
// the side and says it is done, every machine arrives again.
bool SimFlow::playComputerTurn(int16_t, std::string& error) {
    computerEnded_ = false;
    computerTurn_ = true;
    gGate.resume();
    pumpFailed_ = false;
    pumpDeadline_ = std::chrono::steady_clock::now() + std::chrono::seconds(opt_.timeoutSeconds);
    setTurnSyncPump(pumpComputerTurn);
    setCombatBarrierPump(pumpComputerTurn);
    {
        const xcGuardedStep guarded("driver: computer turn");
        syncComputerTurn();
    }
    setCombatBarrierPump(nullptr);
    setTurnSyncPump(nullptr);
    // A game won before this turn ends at its game-over window instead (no turn of its own).
    wonBeforeTurn_ = !pumpFailed_ && !computerEnded_ && g.bGameEnded;
    const bool ok = !pumpFailed_ && (computerEnded_ || wonBeforeTurn_);
    if (pumpFailed_)
        error = pumpError_;
    else if (!ok)
        error = "the computer's turn ended without its end";
    computerTurn_ = false;
    printLines();
    return ok;
}

void SimFlow::printLines() {
    for (const TurnLine& l : lines_) {
        std::fprintf(out_, "turn %d side %d hash %016llx\n", l.turn, l.side,
                     static_cast<unsigned long long>(l.hash));
        if (opt_.reports)
            std::fprintf(out_, "reports turn %d side %d attacks %d hash %016llx\n", l.turn, l.side, l.attacks,
                         static_cast<unsigned long long>(l.reports));
    }
    std::fflush(out_);
    lines_.clear();
}

void SimFlow::printSummary() {
    for (int16_t s = 0; s < kPlayingSides; ++s) {
        if (!g.Side[s].bInGame) continue;
        int cities = 0, armies = 0;
        for (int c = 0; c < g.nCity && c < kMaxCities; ++c)
            cities += g.City[c].nOwner == s && g.City[c].nLevel > 0;
        for (int a = 1; a < g.nArmy && a < kMaxArmies; ++a)
            armies +=
                armyInUse(g.Army[a]) && static_cast<int16_t>(armySide(g.Army[a])) == s && g.Army[a].nX >= 0;
        std::fprintf(out_, "summary side %d alive %d cities %d armies %d\n", s, g.Side[s].bAlive, cities,
                     armies);
    }
    std::fflush(out_);
}

void SimFlow::finishRound() {
    gStateCheck.roundEnded(round_);
    round_ = gTurnSequencer.nTurn;
}

int SimFlow::play(std::string& error) {
    gGate.setActive(isNetworkGame());
    if (opt_.videos) gPrefs.byFlags |= kPrefVideos;
    // The script's "gold" command: every machine of a driven game runs the driver, so all take it.
    const ScriptedGoldScope scriptedGold;
    if (opt_.load.empty() && !started_ &&
        !waitFor([this] { return started_; }, "the start of the game", error))
        return 1;
    if (!opt_.email.empty()) return playEmail(error);
    if (!startGame(error)) return 1;
    // A list that leaves no side of the scenario to a person.
    if (isNetworkGame() && countLivePersonSides() == 0) {
        error = kNetworkGameNeedsAPerson;
        return 2;
    }
    // A saved game goes on with the side whose turn it was; a new game starts with the first.
    bool resume = !opt_.load.empty() && gTurnSequencer.currentSide() < kPlayingSides;
    lastTurn_ = (resume ? gTurnSequencer.nTurn - 1 : 0) + opt_.turns;
    round_ = gTurnSequencer.nTurn;
    while (resume || stepTurnLoop()) {
        resume = false;
        const int16_t side = static_cast<int16_t>(gTurnSequencer.currentSide());
        const bool computer = isLiveSide(side) && !isPersonSide(side);
        if (!(computer ? playComputerTurn(side, error) : playPersonTurn(side, error))) return 1;
        if (left_) return 0;
        if (wonBeforeTurn_) break;
        if (!isNetworkGame() && side < 0) break; // no side left to play
    }
    finishRound();  // a game won within its last round
    gGate.resume(); // the last round's digests come after its end
    if (opt_.summary) printSummary();
    if (!opt_.save.empty() && !msgSaveGame(opt_.save.c_str(), 0)) {
        error = "the game could not be saved as " + opt_.save + ": " + lastGameFileError();
        return 1;
    }
    if (!opt_.dump.empty() && !writeStateDump(opt_.dump)) {
        error = "cannot write the state dump " + opt_.dump;
        return 1;
    }
    return 0;
}

bool writeStateDump(const std::string& path) {
    std::ofstream out(path);
    for (const std::string& line : gameStateDump()) out << line << '\n';
    return static_cast<bool>(out.flush());
}

} // namespace dv3sim
