// Random map generation by size: the terrain of each size 0-5 made from one seed after another.
// Counter: time_per_cell, seconds per map cell; goal: size 5 costs at most twice per cell what size 0
// does.
#include <benchmark/benchmark.h>

#include <cstring>

#include "engine/dice.h"
#include "setup/terrain_generator.h"
#include "world/map_records.h"

namespace {

void BM_RandomTerrain(benchmark::State& state) {
    const auto size = static_cast<uint16_t>(state.range(0));
    RandomMapParams p{};
    p.nSize = size;
    p.nCities = gRandomMapRanges[size].cities.nMax;
    p.nLandmasses = gRandomMapRanges[size].landmasses.nMax;
    int16_t px = 0;
    int16_t py = 0;
    setRandomMapHeader(size, px, py);
    TerrainCategories categories{};
    SiteFormats formats{};
    uint16_t seed = 1;
    for (auto _ : state) {
        std::memset(gMapCell, 0, sizeof gMapCell);
        xSetRandomSeed((static_cast<uint32_t>(seed) << 16) | seed);
        ++seed;
        benchmark::DoNotOptimize(generateRandomTerrain(p, categories, formats));
    }
    const double cells = static_cast<double>(gMapHeader.nWidth) * gMapHeader.nHeight;
    state.counters["time_per_cell"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * cells,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_RandomTerrain)->DenseRange(0, 5)->Unit(benchmark::kMillisecond);

} // namespace
