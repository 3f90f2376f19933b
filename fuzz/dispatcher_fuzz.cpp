// Received game messages of any id, size, bytes and sender slot, handed to the dispatcher of a
// game in play, on a host or on a guest of a network game of up to four players.
//
// Input: u16 id (taken modulo 480, less 12, so it spans -12 to 467: every session, lobby and game
// id and some beyond), u8 sender slot, u8 machine (bit 7 host or guest, bits 0-1 players less
// one), then the payload (its length as it comes, also beyond what a message may hold).
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include "ai/ai_player.h"
#include "engine/debug_log.h"
#include "engine/net_session.h"
#include "fuzz/scratch_folder.h"
#include "platform/file_system.h"
#include "rules/dispatcher.h"
#include "setup/world_services.h"
#include "tools/sim/sim_fixture.h"
#include "world/game_state.h"
#include "world/map_records.h"
#include "world/turn_sequencer.h"

namespace {

void quiet(const char*) {}

// The built game, taken once: building it (the computer players' city graph above all) costs far
// more than a run, so each run starts from a copy of what the build made.
struct BuiltGame {
    GameRec game;
    MapHeaderRec header;
    TerrainSetRec terrain;
    std::vector<MapCell> cells;
    uint16_t graphBuilt;
    uint8_t claim[sizeof gCityClaim];
    CityLinkRec links[80][kAiCityLinks];

    void take() {
        game = g;
        header = gMapHeader;
        terrain = gTerrainSet;
        cells.assign(std::begin(gMapCell), std::end(gMapCell));
        graphBuilt = gCityGraphBuilt;
        std::memcpy(claim, gCityClaim, sizeof claim);
        std::memcpy(links, gCityLink, sizeof links);
    }
    void restore() const {
        g = game;
        gMapHeader = header;
        gTerrainSet = terrain;
        std::copy(cells.begin(), cells.end(), std::begin(gMapCell));
        gCityGraphBuilt = graphBuilt;
        std::memcpy(gCityClaim, claim, sizeof claim);
        std::memcpy(gCityLink, links, sizeof links);
    }
};

BuiltGame& builtGame() {
    static auto* built = new BuiltGame; // large; kept for the life of the process
    return *built;
}

bool setUp() {
    scratchFolder();
    installWorldServices();
    xDebugSettings log = xGetDebugSettings();
    log.pfnPrint = quiet;
    xSetDebugSettings(log);
    dv3sim::buildTestGame();
    builtGame().take();
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = setUp();
    (void)ready;
    if (size < 4) return 0;
    uint16_t rawId;
    std::memcpy(&rawId, data, 2);
    const int16_t id = static_cast<int16_t>(rawId % 480 - 12);
    const uint8_t sender = data[2] % kNetPlayerSlots;
    const bool host = data[3] & 0x80;
    const int16_t players = static_cast<int16_t>((data[3] & 3) + 1);

    builtGame().restore();
    gTurnSequencer = TurnSequencer{};
    gTurnSequencer.init();
    gNet = xcNet();
    gNet.xUseSolo();
    gNet.pfnMessageHandler = dispatchGameMessage;
    gNet.nPlayers = players;
    gNet.nLocalPlayer = static_cast<int16_t>(host || players == 1 ? 0 : 1);
    for (int16_t s = 0; s < 4; ++s) g.Side[s].nPlayer = static_cast<uint8_t>(s % players);

    GameMsgRec rec{};
    rec.nId = id;
    rec.nPlayer = sender;
    const size_t payload = size - 4;
    std::memcpy(rec.abPayload, data + 4, payload < sizeof rec.abPayload ? payload : sizeof rec.abPayload);
    dispatchMessage(&rec, static_cast<uint16_t>(payload > 0xFFFF ? 0xFFFF : payload));
    return 0;
}
