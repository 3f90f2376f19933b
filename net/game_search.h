#pragma once
// The search for network games: a machine looking for games sends a probe by UDP to the local
// network's broadcast address (or to a typed address) on the search port; every host of a game of
// this program bound there answers with the game's name and its session port. The address of a game
// found is the one its answer came from, never what the answer says.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/udp_socket.h"

inline constexpr uint16_t kGameSearchPort = 47613;
inline constexpr uint32_t kBroadcastIPv4 = 0xFFFFFFFF;
inline constexpr int kGameSearchMs = 5000;
inline constexpr int kFoundNameSize = 32; // a game name and its terminator

// The program's own application id: probes and answers of other programs carry another.
extern const uint8_t kGameAppId[16];

struct FoundGame {
    std::string name;
    uint32_t ipv4 = 0;
    uint16_t port = 0; // the session's TCP port
    int players = 0;
    int maxPlayers = 0;
};

// The host's side: answers probes while the lobby is open.
class GameAnnouncer {
public:
    // Bound to the session's listening address (its exposure is the session's) and the search port.
    bool start(const std::string& bindAddress, uint16_t searchPort, std::string& error);
    void setGame(const std::string& name, uint16_t sessionPort, int players, int maxPlayers);
    // Answers every probe waiting; what is not a probe of this program is ignored.
    void poll();
    void stop() { socket.close(); }
    bool running() const { return socket.valid(); }

private:
    platform::UdpSocket socket;
    std::string gameName;
    uint16_t gamePort = 0;
    uint8_t nPlayers = 0, nMaxPlayers = 0;
};

// Sends a probe to every target and gathers the answers for timeoutMs; each game once, in the order
// found.
std::vector<FoundGame> searchGames(const std::vector<uint32_t>& targets, uint16_t searchPort, int timeoutMs);
