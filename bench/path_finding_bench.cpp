// Path-finding from every city across the largest map (128 x 160 cells of mixed terrain, made here)
// against Boost.Graph's Dijkstra over the same cells and step costs, in the same run.

#include <benchmark/benchmark.h>

#include <boost/graph/compressed_sparse_row_graph.hpp>
#include <boost/graph/dijkstra_shortest_paths.hpp>

#include <chrono>
#include <cstring>
#include <limits>
#include <random>
#include <utility>
#include <vector>

#include "rules/path_finding.h"
#include "rules/path_grids.h"
#include "world/game_state.h"
#include "world/map_records.h"

namespace {

// Times the game's own path search between 40 city pairs against Boost's Dijkstra, which runs on a
// graph built from the same walk masks and cost grids. One Fixture, made on first use and shared
// by the benchmarks, builds the map first and the graph second, because the graph reads grids that
// the map build fills. Both searches go through the same pairs, so their counts of found and
// reached cities can be compared. The reach search is timed on its own, from the same cities.
enum : uint16_t { T_LAND, T_WATER, T_WOODS, T_HILLS, T_CRAGS };
constexpr int kWidth = kMapMaxWidth, kHeight = kMapMaxHeight;
constexpr int kEmbark = 4;

struct Cell {
    int x, y;
};

// Land with lakes, woods, hills, crags and roads between 40 cities, all of side 0.
std::vector<Cell> buildLargestMap() {
    resetGameState();
    gMapHeader = MapHeaderRec{kWidth, kHeight, 128, 7, kWidth * kHeight, 100, 125, {0, 0}};
    // Both arrays are indexed by the T_ values, so their order must follow the enum.
    const uint16_t costs[5] = {2, 2, 4, 5, 0};
    const uint16_t classes[5] = {TERRAIN_LAND, TERRAIN_WATER, TERRAIN_MOVE_FIRST, TERRAIN_MOVE_SECOND,
                                 TERRAIN_COST_ZERO};
    gTerrainSet.nTerrain = 5;
    for (int i = 0; i < 5; ++i) {
        gTerrainSet.Terrain[i].nMoveCost = costs[i];
        gTerrainSet.Terrain[i].nClass = classes[i];
    }
    // The fixed seed and plain remainders give the same map on every run; the standard
    // distributions may differ between libraries.
    std::mt19937 rng(20240601);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            MapCell& c = *mapCellAt(x, y);
            const unsigned r = rng() % 100;
            // The bounds are cumulative: 55% land, 15% water, 12% woods, 12% hills and 6% crags. A
            // draw of 75 fails the first two tests and gives woods.
            const uint16_t t = r < 55   ? T_LAND
                               : r < 70 ? T_WATER
                               : r < 82 ? T_WOODS
                               : r < 94 ? T_HILLS
                                        : T_CRAGS;
            cellTerrain.set(c, t);
            cellOwner.set(c, kNoOwner);
            c.bySeenBy = 0xFF;
            // The second draw happens only off water, so changing a condition here shifts the
            // later draws and with them the rest of the map.
            if (t != T_WATER && rng() % 10 == 0) cellFeature.set(c, FEATURE_ROAD);
            if (t == T_LAND && rng() % 25 == 0) cellPort.set(c, 1);
        }
    std::vector<Cell> cities;
    for (int i = 0; i < 40; ++i) {
        // x runs from 2 to kWidth - 3, so the city's second column at x + 1 stays on the map; y
        // likewise.
        const int x = 2 + static_cast<int>(rng() % (kWidth - 4)),
                  y = 2 + static_cast<int>(rng() % (kHeight - 4));
        // Corners 0 to 3 give offsets (0,0), (1,0), (0,1), (1,1). Setting land here keeps a city
        // off water and crags.
        for (int corner = 0; corner < 4; ++corner) {
            MapCell& c = *mapCellAt(x + corner % 2, y + corner / 2);
            cellTerrain.set(c, T_LAND);
            cellFeature.set(c, FEATURE_CITY);
            cellOwner.set(c, 0);
        }
        cities.push_back({x, y});
    }
    g.Side[0].nController = 1;
    // Comes after the last terrain change, so that the grids are built from the finished map.
    resetPathCaches();
    ensureTerrainGrids();
    return cities;
}

using Graph = boost::compressed_sparse_row_graph<boost::directedS, boost::no_property,
                                                 boost::property<boost::edge_weight_t, int>>;

// Numbers cells column by column: with a height of 160, (3, 5) is 3 * 160 + 5 = 485.
int vertexOf(int x, int y) {
    return x * kHeight + y;
}

// The ground search's moves: the walk masks, the cell's step cost, the change of medium.
Graph buildGraph() {
    std::vector<std::pair<int, int>> edges;
    std::vector<int> weights;
    for (int x = 0; x < kWidth; ++x)
        for (int y = 0; y < kHeight; ++y)
            for (int d = 0; d < 8; ++d) {
                // Bit d allows the step in direction d. Nothing else checks bounds before nx and
                // ny index the grids, so the mask must be clear for steps off the map.
                if (!((gWalkMask[x][y] >> d) & 1)) continue;
                const int nx = x + kDirDx[d], ny = y + kDirDy[d];
                int w = gridStepCost(gMoveCostGrid[nx][ny], false, 0);
                // The weight is that of the cell entered; a step of cost 2 between land and water
                // weighs 2 + 4 = 6.
                if ((gMediumGrid[nx][ny] & kMediumBits) != (gMediumGrid[x][y] & kMediumBits)) w += kEmbark;
                edges.emplace_back(vertexOf(x, y), vertexOf(nx, ny));
                weights.push_back(w);
            }
    // The graph copies the edges and weights, which pair up by position, so the local vectors may
    // go.
    return Graph(boost::edges_are_unsorted_multi_pass, edges.begin(), edges.end(), weights.data(),
                 kWidth * kHeight);
}

// Members initialise in declaration order, so cities must stay above graph. The two scratch
// vectors are reused by each Dijkstra run, which keeps their allocation out of the timing.
struct Fixture {
    std::vector<Cell> cities = buildLargestMap();
    Graph graph = buildGraph();
    std::vector<int> distance = std::vector<int>(kWidth * kHeight);
    std::vector<Graph::vertex_descriptor> parent = std::vector<Graph::vertex_descriptor>(kWidth * kHeight);
};

Fixture& fixture() {
    static Fixture f;
    return f;
}

// From each city to the city half the list away.
int ourPaths(const Fixture& f) {
    int found = 0;
    const size_t n = f.cities.size();
    for (size_t i = 0; i < n; ++i) {
        // With 40 cities, 0 goes to 20 and 25 to (25 + 20) % 40 = 5, so each pair is searched in
        // both directions.
        const Cell from = f.cities[i], to = f.cities[(i + n / 2) % n];
        found += findPath(0, static_cast<int16_t>(from.x), static_cast<int16_t>(from.y),
                          static_cast<int16_t>(to.x), static_cast<int16_t>(to.y), 0, kPathModeGround);
    }
    return found;
}

int boostPaths(Fixture& f) {
    int reached = 0;
    const size_t n = f.cities.size();
    for (size_t i = 0; i < n; ++i) {
        const Cell from = f.cities[i], to = f.cities[(i + n / 2) % n];
        const auto index = get(boost::vertex_index, f.graph);
        // No target is passed, so each run settles all cells reachable from the city. Boost resets
        // the distances at the start, so the previous city's values do not leak in.
        boost::dijkstra_shortest_paths(
            f.graph, static_cast<Graph::vertex_descriptor>(vertexOf(from.x, from.y)),
            boost::predecessor_map(boost::make_iterator_property_map(f.parent.begin(), index))
                .distance_map(boost::make_iterator_property_map(f.distance.begin(), index)));
        // A cell that was not reached keeps the maximum int as its distance.
        reached += f.distance[vertexOf(to.x, to.y)] < std::numeric_limits<int>::max();
    }
    return reached;
}

void BM_OurPathsFromEveryCity(benchmark::State& state) {
    Fixture& f = fixture();
    for (auto _ : state) benchmark::DoNotOptimize(ourPaths(f));
}
BENCHMARK(BM_OurPathsFromEveryCity)->Unit(benchmark::kMillisecond);

void BM_BoostDijkstraFromEveryCity(benchmark::State& state) {
    Fixture& f = fixture();
    for (auto _ : state) benchmark::DoNotOptimize(boostPaths(f));
}
BENCHMARK(BM_BoostDijkstraFromEveryCity)->Unit(benchmark::kMillisecond);

// Both in one loop; ratio below 1 means ours is faster.
void BM_PathsAgainstBoostRatio(benchmark::State& state) {
    Fixture& f = fixture();
    using Clock = std::chrono::steady_clock;
    double ours = 0, theirs = 0;
    int found = 0, reached = 0;
    for (auto _ : state) {
        // Timing both within one iteration exposes them to the same machine load.
        const auto t0 = Clock::now();
        found = ourPaths(f);
        const auto t1 = Clock::now();
        reached = boostPaths(f);
        const auto t2 = Clock::now();
        ours += std::chrono::duration<double, std::milli>(t1 - t0).count();
        theirs += std::chrono::duration<double, std::milli>(t2 - t1).count();
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["ours_ms"] = ours / n;
    state.counters["boost_ms"] = theirs / n;
    state.counters["ratio"] = theirs > 0 ? ours / theirs : 0;
    state.counters["paths"] = found;     // ours, of 40
    state.counters["reached"] = reached; // Dijkstra's
}
BENCHMARK(BM_PathsAgainstBoostRatio)->Unit(benchmark::kMillisecond);

void BM_ReachFromEveryCity(benchmark::State& state) {
    Fixture& f = fixture();
    for (auto _ : state)
        for (const Cell& c : f.cities)
            findReachable(0, static_cast<int16_t>(c.x), static_cast<int16_t>(c.y), 400, 0, kPathModeGround);
}
BENCHMARK(BM_ReachFromEveryCity)->Unit(benchmark::kMillisecond);

} // namespace
