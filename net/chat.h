#pragma once
// Chats between the players: the pre-game room (window 113) that everyone shares before a game, and
// during play lines to chosen sides, written in the chat window (103) or the one-line entry (115).
// A line arriving while the chat window is closed shows on the map as its side's chat line.
//
// The state here is each machine's own view of the talk, not the game's: it is never hashed.

#include <cstdint>

class xcEvent;

inline constexpr int kChatSlots = 7;    // the other sides, as recipients
inline constexpr int kChatHistory = 9;  // received lines kept in play
inline constexpr int kPregameLines = 7; // lines of the pre-game room
inline constexpr int kChatTextSize = 64;
inline constexpr int kChatNameSize = 64;
inline constexpr int kChatPlayers = 8;
inline constexpr uint8_t kChatNoSide = 8;
inline constexpr int16_t kChatLineTenths = 80; // how long a line stays on the map

struct ChatState {
    uint8_t abSide[kChatSlots];   // the slot's side, or kChatNoSide
    uint8_t abPlayer[kChatSlots]; // that side's network player
    uint8_t abTo[kChatPlayers];   // per network player: lines go to him
    char aszLines[kChatHistory][kChatTextSize];
    uint8_t abLineSide[kChatHistory]; // who wrote each line, kChatNoSide for an empty one
    uint8_t bIgnore;
    uint8_t bOpen;
    char szEntry[kChatTextSize]; // the one-line entry
};

struct PregameChatState {
    char aszLines[kPregameLines][kChatTextSize];
    char aszNames[kPregameLines][kChatNameSize];
    uint8_t abPlayer[kPregameLines];
    uint8_t bIgnore;
    uint8_t bOpen;
};

extern ChatState gChat;
extern PregameChatState gPregameChat;

void chatReset();        // a game starts: all recipients on, history empty
void pregameChatReset(); // the main menu opens: the pre-game room starts empty
// Handlers: the side (0-7) a player of the session wrote as, and the recipients' flags per player.
void msgChatToSides(int16_t side, const uint8_t to[8], const char* text);
void msgChatToAll(const char* line, const char* name, int16_t player);

// The recipients and text of an entry line: without a leading "#" the chat window's recipients; with
// "#1".."#8" one side's player, with "#word" every person side whose name starts with the word (in
// any case), each time with this machine's own player too. False when nothing is to be sent.
bool chatLineAddress(const char* line, uint8_t (&to)[kChatPlayers], const char** text);
void sendChatLine(const char* line);

void chatOpen();        // window 103
void chatEntryOpen();   // window 115
void pregameChatOpen(); // window 113

// The windows' callbacks, for the tests.
int16_t chatOnEvent(const xcEvent& ev);
int16_t chatEntryOnEvent(const xcEvent& ev);
int16_t pregameChatOnEvent(const xcEvent& ev);
