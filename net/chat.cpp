/*
 * Stores arriving chat lines in fixed-size histories and works out who receives a line typed here.
 * Both handlers drop unwanted or out-of-range input, put the line in the first free row, then
 * refill the open window or show the line another way. chatReset must run before the first line of
 * a game, because zeroed rows would read as written by side 0 and not as empty.
 */
#include "net/chat.h"

#include <cctype>
#include <cstring>
#include <strings.h>

#include "engine/net_session.h"
#include "mapscreen/map_messages.h"
#include "net/chat_windows.h"
#include "rules/message_senders.h"
#include "rules/turn_sides.h"
#include "world/game_state.h"

ChatState gChat;
PregameChatState gPregameChat;

namespace {

template <std::size_t N>
void copyLine(char (&to)[N], const char* from) {
    // Clearing all N bytes and copying at most N - 1 keeps the last one zero, so the text always
    // ends. A null source leaves an empty string.
    std::memset(to, 0, N);
    if (from) std::memcpy(to, from, strnlen(from, N - 1));
}

// The first empty line, or the last after the others moved up one.
template <int Lines, typename Empty, typename Shift>
int freeLine(Empty empty, Shift shift) {
    for (int i = 0; i < Lines; ++i)
        if (empty(i)) return i;
    // Rows move in rising order so each is read before it is overwritten. With 9 full rows, row 1
    // goes to 0 and so on up to 8 to 7; the caller then overwrites row 8.
    for (int i = 1; i < Lines; ++i) shift(i - 1, i);
    return Lines - 1;
}

bool livePerson(int16_t side) {
    return side >= 0 && side < kPlayingSides && g.Side[side].bInGame && isPersonSide(side);
}

void addPlayerOf(int16_t side, uint8_t (&to)[kChatPlayers]) {
    const uint8_t player = g.Side[side].nPlayer;
    if (player < kChatPlayers) to[player] = 1;
}

} // namespace

void chatReset() {
    gChat = ChatState{};
    // Zero is a valid side and player, so emptiness needs the value 8, one past both ranges.
    std::memset(gChat.abSide, kChatNoSide, sizeof gChat.abSide);
    std::memset(gChat.abPlayer, kChatNoSide, sizeof gChat.abPlayer);
    std::memset(gChat.abTo, 1, sizeof gChat.abTo);
    std::memset(gChat.abLineSide, kChatNoSide, sizeof gChat.abLineSide);
}

void pregameChatReset() {
    gPregameChat = PregameChatState{};
}

void msgChatToSides(int16_t side, const uint8_t to[8], const char* text) {
    const int16_t own = gNet.nLocalPlayer;
    if (side < 0 || side >= kPlayingSides || !text) return;
    // The range of own is tested before it indexes the flags.
    if (gChat.bIgnore || own < 0 || own >= kChatPlayers || !to[own]) return;
    const int line =
        freeLine<kChatHistory>([](int i) { return gChat.abLineSide[i] == kChatNoSide; },
                               [](int to, int from) {
                                   std::memcpy(gChat.aszLines[to], gChat.aszLines[from], kChatTextSize);
                                   gChat.abLineSide[to] = gChat.abLineSide[from];
                               });
    copyLine(gChat.aszLines[line], text);
    gChat.abLineSide[line] = static_cast<uint8_t>(side);
    if (gChat.bOpen)
        chatWindowRefill();
    else
        postChatLine(side, gChat.aszLines[line], kChatLineTenths);
}

void msgChatToAll(const char* line, const char* name, int16_t player) {
    if (gPregameChat.bIgnore || !line || player < 0 || player >= kChatPlayers) return;
    const int at = freeLine<kPregameLines>(
        [](int i) { return gPregameChat.aszLines[i][0] == 0; },
        [](int to, int from) {
            std::memcpy(gPregameChat.aszLines[to], gPregameChat.aszLines[from], kChatTextSize);
            std::memcpy(gPregameChat.aszNames[to], gPregameChat.aszNames[from], kChatNameSize);
            gPregameChat.abPlayer[to] = gPregameChat.abPlayer[from];
        });
    copyLine(gPregameChat.aszLines[at], line);
    copyLine(gPregameChat.aszNames[at], name);
    gPregameChat.abPlayer[at] = static_cast<uint8_t>(player);
    if (gPregameChat.bOpen)
        pregameChatRefill();
    else
        pregameChatOpen();
}

bool chatLineAddress(const char* line, uint8_t (&to)[kChatPlayers], const char** text) {
    *text = line;
    if (!line || !line[0]) return false;
    if (line[0] != '#') {
        std::memcpy(to, gChat.abTo, sizeof to);
        return true;
    }
    std::memset(to, 0, sizeof to);
    const int16_t own = gNet.nLocalPlayer;
    // msgChatToSides drops lines not flagged for the local player, so without this the sender
    // would not see his own line.
    if (own >= 0 && own < kChatPlayers) to[own] = 1;
    if (line[1] == ' ' || line[1] == 0) return false;
    const size_t length = std::strlen(line);
    // The text starts right after the digit: "#3hi" sends "hi" to the player of side 2, and "#3"
    // alone sends nothing.
    if (line[1] >= '1' && line[1] <= '8') {
        const int16_t side = static_cast<int16_t>(line[1] - '1');
        if (!livePerson(side)) return false;
        addPlayerOf(side, to);
        *text = line + (length > 2 ? 2 : length);
        return **text != 0;
    }
    const char* word = line + 1;
    // For "#ro hi" n is 2, so each live person side whose name starts with "ro" is added and the
    // text is "hi". The test for a space or end after "#" keeps n above 0; a zero length would
    // match every name.
    const size_t n = std::strcspn(word, " ");
    bool matched = false;
    for (int16_t s = 0; s < kPlayingSides; ++s) {
        if (!livePerson(s) || strncasecmp(g.Side[s].szName, word, n) != 0) continue;
        addPlayerOf(s, to);
        matched = true;
    }
    // The text after the word and its space; a word with nothing after it sends nothing.
    *text = word[n] ? word + n + 1 : word + n;
    return matched && **text != 0;
}

void sendChatLine(const char* line) {
    // Left unset because chatLineAddress fills it whenever it returns true, and it is read only
    // then.
    uint8_t to[kChatPlayers];
    const char* text = nullptr;
    if (chatLineAddress(line, to, &text)) postChatToSides(g.nCurSide, to, text);
}
