/*
 * Drives the connect window as a state machine in which presses, keys and lobby callbacks move
 * gConnect.nState. State 1 chooses solo or network play, 2 takes the names and create or join, 3
 * the connection method, 4 lists the games found and 5 waits in the lobby. connectWindowStart must
 * come first, since it resets the state and hands the lobby its callbacks. The outcome is left in
 * gConnect.end.
 */
#include "net/connect_states.h"

#include "engine/net_session.h"
#include "platform/socket.h"

#include <charconv>
#include <cstring>

ConnectWindowState gConnect;
ConnectWindowCalls gConnectCalls;

namespace {

// This and the next two helpers skip a null callback, so the states also work with no window
// attached.
void repaint() {
    if (gConnectCalls.pfnRepaint) gConnectCalls.pfnRepaint();
}

void message(const char* text) {
    if (gConnectCalls.pfnMessage) gConnectCalls.pfnMessage(text);
}

void waitCursor(bool on) {
    if (gConnectCalls.pfnWaitCursor) gConnectCalls.pfnWaitCursor(on);
}

void keepName(char (&field)[kStartupNameSize], const char* text) {
    // The field is cleared before the copy, so text must not point into it. Longer names are cut
    // to leave a final zero.
    std::memset(field, 0, sizeof field);
    if (text) std::memcpy(field, text, strnlen(text, sizeof field - 1));
}

void selectConnection() {
    const int method = gConnect.nMethod;
    if (method < 0 || method >= static_cast<int>(gConnect.methods.size())) return;
    // A creator still needs a valid method selected, but which one makes no difference: the game
    // is created the same way.
    if (gConnect.bCreating) {
        createLobbyGame(gConnect.szGameName, gConnect.szPlayerName, gConnect.where);
        return;
    }
    if (method == kConnectByAddress) {
        uint32_t ipv4 = 0;
        uint16_t port = 0;
        if (!parseConnectAddress(gConnect.address, ipv4, port)) {
            message("Error opening session");
            return;
        }
        joinLobbyGame(ipv4, port, gConnect.szPlayerName, gConnect.nJoinMs);
        return;
    }
    setConnectState(4);
    gConnect.sessions.clear();
    gConnect.nSession = 0;
    // Set and repainted before the search, so the window shows the searching heading and an empty
    // list while searchLobbyGames runs.
    gConnect.bSearching = true;
    waitCursor(true);
    repaint();
    gConnect.sessions = searchLobbyGames({kBroadcastIPv4}, gConnect.where.searchPort, gConnect.nSearchMs);
    gConnect.bSearching = false;
    waitCursor(false);
    repaint();
}

void joinSession() {
    const int at = gConnect.nSession;
    if (at < 0 || at >= static_cast<int>(gConnect.sessions.size())) return;
    // Copied, so the join doesn't depend on the session list staying as it is.
    const FoundGame game = gConnect.sessions[static_cast<size_t>(at)];
    joinLobbyGame(game.ipv4, game.port, gConnect.szPlayerName, gConnect.nJoinMs);
}

// Steps back one state, except that leaving the lobby (5) returns to the first choice. In state 1
// it does nothing; connectKey treats Escape there as quitting.
void cancel() {
    switch (gConnect.nState) {
    case 2:
        writeNetIni(gConnect.szGameName, gConnect.szPlayerName);
        setConnectState(1);
        break;
    case 3:
        if (gConnect.bCreating) writeNetIni(gConnect.szGameName, gConnect.szPlayerName);
        setConnectState(2);
        break;
    case 4:
        closeLobbySession();
        setConnectState(3);
        break;
    case 5:
        // The lobby is left before the session it runs over is closed.
        leaveLobby();
        closeLobbySession();
        setConnectState(1);
        break;
    default:
        break;
    }
}

} // namespace

bool parseConnectAddress(const std::string& text, uint32_t& ipv4, uint16_t& port) {
    const size_t colon = text.find(':');
    // Used when the text has no colon. The port is written even if parsing the address then fails,
    // so callers must check the result first.
    port = kGameSessionPort;
    if (colon != std::string::npos) {
        const char* first = text.data() + colon + 1;
        const char* last = text.data() + text.size();
        unsigned value = 0;
        const auto [end, fault] = std::from_chars(first, last, value);
        // The port must be all digits up to the end of the text and within 1-65535: ":", ":80x",
        // ":0" and ":70000" are all refused.
        if (fault != std::errc() || end != last || value == 0 || value > 65535) return false;
        port = static_cast<uint16_t>(value);
    }
    // Without a colon the position is npos, and substr then takes the whole text.
    return platform::parseIPv4(text.substr(0, colon), ipv4);
}

void connectWindowStart(const char* gameName, const char* playerName) {
    // No real state has this number, so the first setConnectState below counts as a change instead
    // of returning early.
    gConnect.nState = -1;
    gConnect.end = ConnectEnd::Running;
    gConnect.bCreating = gConnect.bSearching = gConnect.bReceiveBusy = false;
    keepName(gConnect.szGameName, gameName);
    keepName(gConnect.szPlayerName, playerName);
    readNetIni(gConnect.szGameName, gConnect.szPlayerName);
    gConnect.nResolution = readScreenChoice();
    gConnect.nVideo = readVideoChoice();
    gConnect.methods = {"Search the local network", "Connect to an address"};
    gLobbyWindow.pfnSetState = setConnectState;
    gLobbyWindow.pfnMessage = message;
    gLobbyWindow.pfnRedrawList = repaint;
    gNet.pfnLobbyEvent = onLobbyEvent;
    gNet.pAppGuid = kGameAppId;
    setConnectState(0);
    setConnectState(1);
}

void setConnectState(int16_t state) {
    // Setting the current state again neither repaints nor resets the selected method.
    if (state == gConnect.nState) return;
    gConnect.nState = state;
    if (state == 3) {
        gConnect.nMethod = 0;
        if (gConnect.methods.empty()) {
            message("No legal connection methods were found");
            // The nested call sets state 1 and repaints, so state 3 is never drawn when there are
            // no methods.
            setConnectState(1);
            return;
        }
    }
    repaint();
}

void connectEdit(int32_t control, const char* text) {
    if (control == kConnectPlayerEdit) keepName(gConnect.szPlayerName, text);
    if (control == kConnectGameEdit) keepName(gConnect.szGameName, text);
    if (control == kConnectAddressEdit) gConnect.address = text ? std::string(text, strnlen(text, 64)) : "";
}

// Entries are stored unchecked; selectConnection and joinSession test the range before using them.
void connectSelectEntry(int32_t list, int entry) {
    if (list == kConnectMethodList) gConnect.nMethod = entry;
    if (list == kConnectSessionList) gConnect.nSession = entry;
}

void connectPress(int32_t control) {
    if (control >= kConnectScreen640 && control < kConnectScreen640 + 3) {
        // Three consecutive ids map to choices 0-2. These and the video choices work in every
        // state and are written out at once.
        gConnect.nResolution = static_cast<uint16_t>(control - kConnectScreen640);
        writeScreenChoice(gConnect.nResolution);
        repaint();
        return;
    }
    if (control >= kConnectVideoNone && control < kConnectVideoNone + 3) {
        gConnect.nVideo = static_cast<uint16_t>(control - kConnectVideoNone);
        writeVideoChoice(gConnect.nVideo);
        repaint();
        return;
    }
    switch (control) {
    case kConnectSingle:
        // Each button acts only in its own state, so a late or repeated press has no effect.
        if (gConnect.nState != 1) return;
        gNet.xUseSolo();
        gLobbyDone = 1;
        // Set here because connectTick ends the window only for more than one player.
        gConnect.end = ConnectEnd::Play;
        return;
    case kConnectMulti:
        if (gConnect.nState == 1) setConnectState(2);
        return;
    case kConnectCreate:
    case kConnectJoin:
        if (gConnect.nState != 2) return;
        writeNetIni(gConnect.szGameName, gConnect.szPlayerName);
        // Remembered for the later states: it decides between creating and joining in 3, and who
        // may start the game in 5.
        gConnect.bCreating = control == kConnectCreate;
        setConnectState(3);
        return;
    case kConnectCancel:
        cancel();
        return;
    case kConnectSelect:
    // Activating an entry in the list does the same as pressing the select button.
    case kConnectMethodList:
        if (gConnect.nState != 3) return;
        if (gConnect.bCreating) writeNetIni(gConnect.szGameName, gConnect.szPlayerName);
        selectConnection();
        return;
    case kConnectJoinGame:
    case kConnectSessionList:
        if (gConnect.nState == 4) joinSession();
        return;
    case kConnectStart:
        // startLobbyGame comes last so that it runs only for the creator, in the lobby, with at
        // least two present.
        if (gConnect.nState == 5 && gConnect.bCreating && gLobbyCount >= 2 && startLobbyGame())
            gConnect.end = ConnectEnd::Play;
        return;
    default:
        return;
    }
}

void connectKey(int32_t character) {
    // Indexed by state: Enter presses the main button of states 1-5. Entry 0 is a filler that the
    // range test below keeps out of use.
    static const int32_t kDefault[6] = {
        0, kConnectSingle, kConnectCreate, kConnectSelect, kConnectJoinGame, kConnectStart};
    const int16_t state = gConnect.nState;
    if (state < 1 || state > 5) return;
    if (character == 13) {
        // In the lobby only the creator's Enter starts the game.
        if (state != 5 || gConnect.bCreating) connectPress(kDefault[state]);
    } else if (character == 27) {
        if (state == 1)
            gConnect.end = ConnectEnd::Quit;
        else
            cancel();
    }
}

void connectTick() {
    // lobbyTick can call back into the window; a tick arriving from inside it returns here instead
    // of nesting.
    if (gConnect.bReceiveBusy) return;
    gConnect.bReceiveBusy = true;
    lobbyTick();
    gConnect.bReceiveBusy = false;
    // Only a running window is ended, so a quit already chosen is not turned into play.
    if (gLobbyDone && gConnect.end == ConnectEnd::Running && gNet.nPlayers > 1)
        gConnect.end = ConnectEnd::Play;
}

const char* connectHeading() {
    switch (gConnect.nState) {
    case 2:
        return "Player Name:";
    case 3:
        return "Select a Connection Method";
    case 4:
        return gConnect.bSearching ? "Searching for games..." : "Choose a game to connect to";
    case 5:
        return gConnect.bCreating ? "Waiting for other players to join" : "Waiting for host to start game";
    default:
        return "";
    }
}
