// dv3-sim --email: an e-mail game played one person's turn a run, as its players would, each in
// a game folder of his own with the turn files carried between them.
#include <filesystem>

#include "engine/state_guard.h"
#include "net/email_game.h"
#include "net/email_send.h"
#include "net/email_turn_file.h"
#include "net/mail_text_file.h"
#include "platform/file_system.h"
#include "rules/state_hash.h"
#include "rules/turn_sides.h"
#include "tools/sim/sim_flow.h"
#include "world/file_names.h"
#include "world/file_record_io.h"
#include "world/game_file_error.h"
#include "world/options_records.h"
#include "world/rule_services.h"
#include "world/save_game.h"
#include "world/save_header.h"
#include "world/turn_sequencer.h"

namespace dv3sim {

namespace {

// The newest turn file of the game in the folder: the latest turn, the latest side in it.
bool newestTurnFile(const std::string& game, std::string& name, EmailTurnInfo& info, std::string& error) {
    namespace fs = std::filesystem;
    // With an error code the iterator does not throw when the EMAIL folder cannot be opened: the
    // loop stays empty and no file is found.
    std::error_code ec;
    // The _P closes the game's name, so a game WAR does not pick up files that begin with WAR2_P.
    const std::string prefix = game + "_P";
    bool found = false;
    for (const fs::directory_entry& e :
         fs::directory_iterator(fs::path(platform::workingFolder()) / "EMAIL", ec)) {
        const std::string file = e.path().filename().string();
        if (file.rfind(prefix, 0) != 0 || e.path().extension() != ".EML") continue;
        EmailTurnInfo candidate;
        std::string why;
        const std::string stem = e.path().stem().string();
        if (!readEmailTurnInfo(stem.c_str(), candidate, why)) {
            error = "the turn file ";
            error.append(file).append(" is refused: ").append(why);
            return false;
        }
        // A later turn wins, then a later position: with turn 3 position 2 in hand, turn 4
        // position 0 replaces it and turn 3 position 1 does not.
        if (found &&
            (candidate.nTurn < info.nTurn || (candidate.nTurn == info.nTurn && candidate.nPos <= info.nPos)))
            continue;
        found = true;
        info = candidate;
        name = stem;
    }
    return found;
}

std::string gameName(const std::string& asked) {
    char game[sizeof g.szEmailGame] = {};
    copyText(game, asked.c_str());
    sanitiseFileName(game, sizeof game);
    return game;
}

} // namespace

// Runs after startGame, which fills the game state anew and assigns the controllers that
// isPersonSide reads here.
void SimFlow::startEmailGame() {
    const xcSharedStateWriter setUp("the driver's set-up of an e-mail game");
    optPlayByEmail.set(g.Options, 1);
    gSaveHeader.nMode = SAVE_MODE_EMAIL;
    copyText(g.szEmailGame, gameName(opt_.email).c_str());
    // The lowest bit is set so that the id is never zero: seed 0 gives 1, and seeds 6 and 7 both
    // give 7.
    g.dwEmailGameId = opt_.seed | 1u;
    for (int16_t s = 0; s < kPlayingSides; ++s) {
        const std::string n = std::to_string(s);
        copyText(g.szPlayerName[s], isPersonSide(s) ? ("Player " + n).c_str() : "");
        copyText(g.szEmailAddr[s], isPersonSide(s) ? ("player" + n + "@localhost").c_str() : "");
    }
}

bool SimFlow::openEmailTurn(std::string& error) {
    std::string name;
    EmailTurnInfo info;
    if (!newestTurnFile(gameName(opt_.email), name, info, error)) return false;
    PasswordDigest digest;
    if (!emailPasswordAccepts(info, opt_.password.c_str(), digest)) {
        error = "the password of side " + std::to_string(info.nSide) + " does not open " + name;
        return false;
    }
    const xcSharedStateWriter load("the driver's load of a turn file");
    gPbemOpening = {true, {}, info.dwGame, info.nSide, digest};
    copyText(gPbemOpening.szGame, info.szGame);
    // This driver starts the turn itself.
    const auto banner = gWorldRuleServices.turnBannerOpen;
    gWorldRuleServices.turnBannerOpen = nullptr;
    const bool loaded = msgLoadGame(name.c_str(), LOAD_KIND_EMAIL);
    // Put back before the result is looked at, so a failed load restores the banner too.
    gWorldRuleServices.turnBannerOpen = banner;
    if (!loaded) error = "the turn file " + name + " could not be loaded: " + lastGameFileError();
    return loaded;
}

int SimFlow::playEmail(std::string& error) {
    std::string first;
    EmailTurnInfo info;
    // False means no turn file or a refused one. Only the error text tells them apart, so it must
    // come in empty, and a refused file does not start a new game.
    const bool fresh = !newestTurnFile(gameName(opt_.email), first, info, error);
    if (!error.empty()) return 1;
    if (fresh) {
        if (!startGame(error)) return 1;
        startEmailGame();
    } else if (!openEmailTurn(error)) {
        return 1;
    }
    // An absolute turn number, unlike in play, which counts on from a loaded game: with turns at
    // 5, a file of turn 3 can lead on to turn 5, and the loop ends at turn 6.
    lastTurn_ = opt_.turns;
    round_ = gTurnSequencer.nTurn;
    // A loaded game already stands at its side's turn, so the first pass skips stepTurnLoop, which
    // would advance past it. A new game has to step to its first side.
    bool resume = !fresh, played = false;
    while (resume || stepTurnLoop()) {
        resume = false;
        const int16_t side = static_cast<int16_t>(gTurnSequencer.currentSide());
        if (!isLiveSide(side)) break;
        if (!isPersonSide(side)) {
            if (!playComputerTurn(side, error)) return 1;
            if (wonBeforeTurn_) break;
            continue;
        }
        // The next person's turn goes out as a file, as the turn loop hands it over.
        if (fresh || (played && (!gTurnSequencer.bHumanTurnSeen || side != g.nViewSide))) {
            // A new game comes here at its first person's side, so the first run mails without
            // playing. In a loaded game played is still false at first, so that side goes on to
            // playPersonTurn.
            char name[64] = {};
            makePbemFileName(side, gTurnSequencer.turnNumber(), name, sizeof name);
            if (!msgSaveGame(name, 0)) {
                error =
                    std::string("the turn file ") + name + " could not be written: " + lastGameFileError();
                return 1;
            }
            writeMailTextFile((std::string("EMAIL\\") + name + ".TXT").c_str(),
                              mailInstructionLines(side, name));
            std::fprintf(out_, "mailed %s\n", name);
            return finishEmailRun(error);
        }
        if (!playPersonTurn(side, error)) return 1;
        played = true;
        if (humanSideCountChanged())
            bumpEmailCounter(FieldText(g.szEmailGame).c_str(), g.dwEmailGameId, side, 1);
    }
    finishRound();
    std::fprintf(out_, "game over\n");
    return finishEmailRun(error);
}

// After a mailed turn the file is already written, so a failed dump returns 1 but leaves it in
// place.
int SimFlow::finishEmailRun(std::string& error) {
    if (!opt_.dump.empty() && !writeStateDump(opt_.dump)) {
        error = "cannot write the state dump " + opt_.dump;
        return 1;
    }
    return 0;
}

} // namespace dv3sim
