#include "tools/sim/sim_run.h"
#include "ai/ai_player.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <strings.h>

#include "engine/application.h"
#include "engine/debug_log.h"
#include "engine/net_order.h"
#include "engine/net_session.h"
#include "engine/text_table.h"
#include "mapscreen/map_view.h"
#include "net/state_check.h"
#include "platform/clock.h"
#include "platform/file_system.h"
#include "platform/net_transport.h"
#include "rules/dispatcher.h"
#include "rules/economy_services.h"
#include "rules/shared_state_guard.h"
#include "rules/turn_services.h"
#include "rules/war_services.h"
#include "rules/war_window_kit.h"
#include "setup/world_services.h"
#include "tools/sim/sim_check.h"
#include "tools/sim/sim_engine.h"
#include "tools/sim/sim_flow.h"
#include "tools/sim/sim_gate.h"
#include "tools/sim/sim_random.h"
#include "tools/sim/sim_session.h"
#include "tools/sim/war_commands.h"
#include "world/file_folders.h"

namespace dv3sim {

namespace {

// The game's log goes to the standard error: the standard output holds the turn lines.
void logToStandardError(const char* text) {
    std::fputs(text, stderr);
}

void receive(const GameMsgRec* msg, uint16_t size) {
    // A round's digest belongs to no turn: the gate does not hold it back.
    if (msg->nId == MSG_STATE_HASH)
        dispatchGameMessage(msg, size);
    else
        gGate.receive(msg, size);
}

void pumpSession() {
    if (!gNetTransport) return;
    gNetTransport->poll(0);
    gNet.xPoll();
}

int16_t gDieBeforeAnswer = 0;

// Test switch: the host dies between a request it numbered and its answer. What it sent leaves
// first, so the others have the request and none has the answer.
void dieAfterNumbering(int16_t id) {
    if (id != gDieBeforeAnswer || gNet.nLocalPlayer != 0 || !gNetTransport) return;
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(300);
    while (std::chrono::steady_clock::now() < until) gNetTransport->poll(10);
    std::fprintf(stderr, "dv3-sim: the host dies before it answers message %d\n", id);
    std::fflush(stderr);
    std::_Exit(9);
}

int fail(const std::string& error, int code) {
    std::fprintf(stderr, "dv3-sim: %s\n", error.c_str());
    return code;
}

void setUpGameFolder(const SimOptions& opt) {
    const std::filesystem::path root = std::filesystem::absolute(opt.root);
    platform::setWorkingFolder(root.string());
    std::error_code ec;
    for (const char* folder : {"SAVES", "NETSAVES", "EMAIL"})
        std::filesystem::create_directories(root / folder, ec);
    installFileFolders();
    gTextTable.xLoad(); // texts of the session's notices; the game runs without them
    installSharedStateGuardIfAsked();
    installTurnServices();
    installEconomyServices();
    installWarRuleServices();
    installWorldServices();
    installAiIncidentCounts();
    useScriptedBattleSeeds(opt.seed);
    xDebugSettings log = xGetDebugSettings();
    log.pfnPrint = logToStandardError;
    log.nLevelLimit = opt.logLevel >= 0 ? opt.logLevel : xLogLevelOption(0, nullptr, log.nLevelLimit);
    xSetDebugSettings(log);
    gNet.pfnMessageHandler = receive;
    gNet.pfnTakeNested = takenDuringAnotherMessage;
    gNet.pfnHostAnswers = answeredByHost;
    if (opt.hosting() && opt.dieBeforeAnswer != 0) {
        gDieBeforeAnswer = opt.dieBeforeAnswer;
        setOrderNumberedHook(dieAfterNumbering);
    }
    gVorn.pfnNetPoll = [] { gNet.xPoll(); };
}

} // namespace

int runSim(int argc, char** argv) {
    SimOptions opt;
    std::string error;
    if (!parseSimOptions(argc, argv, opt, error)) {
        std::fprintf(stderr, "dv3-sim: %s\n%s", error.c_str(), simHelpText());
        return 2;
    }
    if (opt.help) {
        std::fputs(simHelpText(), stdout);
        return 0;
    }
    std::error_code ec;
    if (!std::filesystem::is_directory(opt.root, ec)) return fail("no game folder " + opt.root, 1);
    // Every file a run writes is its game folder's, not the folder it was started from.
    if (!opt.dump.empty()) opt.dump = (std::filesystem::absolute(opt.root) / opt.dump).string();
    SimScript script;
    if (!opt.script.empty() && !script.load(opt.script, error)) return fail(error, 2);

    // The loader and the saved games need the engine's resources; the built-in game does not.
    const bool builtIn = strcasecmp(opt.scenario.c_str(), kTestScenario) == 0;
    platform::setWorkingFolder(std::filesystem::absolute(opt.root).string());
    installHeadlessHost();
    setDriverAnswersWindows(true);
    // Nobody sees the driver's screen (a run inside a test program leaves painting as it was).
    struct NoMapFrames {
        bool was = gMapViewPaints;
        NoMapFrames() { gMapViewPaints = false; }
        ~NoMapFrames() { gMapViewPaints = was; }
    } noMapFrames;
    // An e-mail game's turn files are saved games too.
    if ((!builtIn || !opt.email.empty()) && !openHeadlessEngine(error) && opt.load.empty())
        return fail(error, 1);
    setUpGameFolder(opt);
    // A network game's machines write the map from the host's messages (SimFlow::announceStart).
    if (opt.random && !opt.hosting() && !opt.joining() && !writeSimRandomMap(opt, error))
        return fail(error, 1);
    SimFlow flow(opt, script, stdout);
    if (opt.hosting() || opt.joining()) gStateCheck.start(nullptr); // out of step: told at the end
    if (opt.hosting()) {
        if (!hostSession(opt, kSimSessionName, stdout, error) || !flow.announceStart(error))
            return fail(error, 1);
    } else if (opt.joining()) {
        if (!joinSession(opt, error)) return fail(error, 1);
        flow.reportReady();
    } else {
        // Alone every wait of the game passes at once on the virtual clock.
        platform::setVirtualClock(true);
        gNet.xUseSolo();
        if (opt.load.empty()) flow.announceStart(error);
    }
    int rc = flow.play(error);
    // The game's session stays open until every machine has finished: one that left at once could
    // be seen to leave before the end of the last round reached another, which would then take
    // his sides for the computer's.
    if (rc == 0 && (opt.hosting() || opt.joining())) {
        std::string note;
        if (!settleStateCheck(!flow.left(), opt.timeoutSeconds, pumpSession, error, note)) rc = 3;
        if (!note.empty()) std::fprintf(stderr, "dv3-sim: %s\n", note.c_str());
    }
    gNet.xLeave();
    closeHeadlessEngine();
    return rc == 0 ? 0 : fail(error, rc);
}

} // namespace dv3sim
