/*
 * Finds games with two fixed-size UDP packets that share one head: four magic characters and the
 * application id. The host's side answers only when it is polled, with the values last given to
 * setGame. The searching side sends its probes, then blocks its caller and collects answers until
 * the time is up. Both drop packets whose size or head does not match.
 */
#include "net/game_search.h"

#include <algorithm>
#include <chrono>
#include <cstring>

// Compared as a whole in probes and answers, so both machines need the same 16 bytes to find each
// other.
const uint8_t kGameAppId[16] = {0x5d, 0x8a, 0x21, 0xc4, 0x3e, 0x97, 0x4b, 0x0f,
                                0xa2, 0x6c, 0xd1, 0x58, 0x7e, 0x13, 0xb9, 0x40};

namespace {

constexpr char kProbeMagic[4] = {'D', 'V', '3', 'S'};
constexpr char kAnswerMagic[4] = {'D', 'V', '3', 'A'};
// A probe is 4 + 16 = 20 bytes. An answer adds 2 for the port, 1 for each player count and 32 for
// the name, 56 in all; changing a field changes what both sides accept.
constexpr size_t kProbeSize = sizeof kProbeMagic + sizeof kGameAppId;
constexpr size_t kAnswerSize = kProbeSize + 2 + 1 + 1 + kFoundNameSize;

bool startsWith(const uint8_t* data, size_t size, const char (&magic)[4]) {
    // The size test comes first, so the 20 bytes compared below are known to have arrived.
    return size >= kProbeSize && std::memcmp(data, magic, sizeof magic) == 0 &&
           std::memcmp(data + sizeof magic, kGameAppId, sizeof kGameAppId) == 0;
}

void putHead(uint8_t* out, const char (&magic)[4]) {
    std::memcpy(out, magic, sizeof magic);
    std::memcpy(out + sizeof magic, kGameAppId, sizeof kGameAppId);
}

} // namespace

bool GameAnnouncer::start(const std::string& bindAddress, uint16_t searchPort, std::string& error) {
    // An empty address means loopback, where only searches on the same machine can reach the host.
    socket = platform::UdpSocket::bindTo(bindAddress.empty() ? "127.0.0.1" : bindAddress, searchPort, false,
                                         error);
    return socket.valid();
}

void GameAnnouncer::setGame(const std::string& name, uint16_t sessionPort, int players, int maxPlayers) {
    // At most 31 bytes are kept, as poll copies the name into a zeroed field of 32 whose last byte
    // must stay the terminator.
    gameName = name.substr(0, kFoundNameSize - 1);
    gamePort = sessionPort;
    // The count travels in one byte: 300 is sent as 255 instead of wrapping to 44.
    nPlayers = static_cast<uint8_t>(std::clamp(players, 0, 255));
    nMaxPlayers = static_cast<uint8_t>(std::clamp(maxPlayers, 0, 255));
}

void GameAnnouncer::poll() {
    uint8_t in[64];
    size_t size = 0;
    uint32_t from = 0;
    uint16_t fromPort = 0;
    while (socket.receiveFrom(in, sizeof in, size, from, fromPort)) {
        if (size != kProbeSize || !startsWith(in, size, kProbeMagic)) continue;
        uint8_t out[kAnswerSize] = {};
        putHead(out, kAnswerMagic);
        // The port goes low byte first whatever the machine's byte order: 0xBA08 is sent as 08,
        // BA, and searchGames joins the bytes in the same order.
        out[kProbeSize] = static_cast<uint8_t>(gamePort & 0xFF);
        out[kProbeSize + 1] = static_cast<uint8_t>(gamePort >> 8);
        out[kProbeSize + 2] = nPlayers;
        out[kProbeSize + 3] = nMaxPlayers;
        std::memcpy(out + kProbeSize + 4, gameName.data(), gameName.size());
        socket.sendTo(from, fromPort, out, sizeof out);
    }
}

std::vector<FoundGame> searchGames(const std::vector<uint32_t>& targets, uint16_t searchPort, int timeoutMs) {
    std::vector<FoundGame> found;
    std::string error;
    platform::UdpSocket socket = platform::UdpSocket::bindTo("0.0.0.0", 0, true, error);
    if (!socket.valid()) return found;
    uint8_t probe[kProbeSize];
    putHead(probe, kProbeMagic);
    for (uint32_t target : targets) socket.sendTo(target, searchPort, probe, sizeof probe);

    using Clock = std::chrono::steady_clock;
    const Clock::time_point end = Clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        // Worked out anew each round, so stray packets cannot stretch the search beyond its end
        // time.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now()).count();
        if (left <= 0) break;
        if (!socket.waitReadable(static_cast<int>(left))) continue;
        // One byte larger than an answer, so an overlong datagram is not cut to exactly 56 bytes
        // and taken for a real one.
        uint8_t in[kAnswerSize + 1];
        size_t size = 0;
        uint32_t from = 0;
        uint16_t fromPort = 0;
        while (socket.receiveFrom(in, sizeof in, size, from, fromPort)) {
            if (size != kAnswerSize || !startsWith(in, size, kAnswerMagic)) continue;
            FoundGame game;
            game.ipv4 = from;
            game.port = static_cast<uint16_t>(in[kProbeSize] | in[kProbeSize + 1] << 8);
            game.players = in[kProbeSize + 2];
            game.maxPlayers = in[kProbeSize + 3];
            const char* name = reinterpret_cast<const char*>(in + kProbeSize + 4);
            // The length is bounded to 31, so a name arriving without a terminator does not run
            // past the field.
            game.name.assign(name, strnlen(name, kFoundNameSize - 1));
            // Port 0 is what a host announces while it has no transport, so there is nothing to
            // connect to.
            if (game.port == 0) continue;
            // A host reached through several targets answers each probe. Address and port together
            // identify a game, and the first answer is the one kept.
            const bool known = std::any_of(found.begin(), found.end(), [&](const FoundGame& f) {
                return f.ipv4 == game.ipv4 && f.port == game.port;
            });
            if (!known) found.push_back(game);
        }
    }
    return found;
}
