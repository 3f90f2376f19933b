// A colour-keyed blit of a 48 x 48 sprite to the screen (with the screen lock, the cursor check
// and the key test per pixel) against memcpy of the same bytes. The ratio counter is blit / memcpy
// (goal at most 3).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <vector>

#include "engine/bitmap.h"
#include "engine/screen.h"

namespace {

constexpr int kSide = 48;

xcBmap& sprite() {
    static xcBmap* bm = [] {
        gScreen = new xcScreen(640, 480);
        auto* b = new xcBmap;
        b->xCreate(kSide, kSide);
        b->xLoad(0);
        int32_t pitch;
        uint8_t* p = b->xLock(&pitch, nullptr, nullptr);
        // A round sprite: colour 11 outside the circle, as army pieces are.
        for (int y = 0; y < kSide; ++y)
            for (int x = 0; x < kSide; ++x) {
                const int dx = x - kSide / 2, dy = y - kSide / 2;
                p[y * pitch + x] =
                    dx * dx + dy * dy < 22 * 22 ? static_cast<uint8_t>(20 + (x + y) % 200) : 11;
            }
        b->xUnlock();
        return b;
    }();
    return *bm;
}

void BM_KeyedBlit48(benchmark::State& state) {
    xcBmap& s = sprite();
    int i = 0;
    for (auto _ : state) {
        s.xTransScrAbs(0, 0, kSide, kSide, (i * 53) % (640 - kSide), (i * 31) % (480 - kSide));
        ++i;
    }
    state.SetBytesProcessed(state.iterations() * kSide * kSide);
}
BENCHMARK(BM_KeyedBlit48);

void BM_Memcpy48(benchmark::State& state) {
    xcBmap& s = sprite();
    std::vector<uint8_t> dst(640 * 480);
    int i = 0;
    for (auto _ : state) {
        uint8_t* d = dst.data() + ((i * 31) % (480 - kSide)) * 640 + (i * 53) % (640 - kSide);
        for (int y = 0; y < kSide; ++y) std::memcpy(d + y * 640, s.xPixels() + y * s.xPitch(), kSide);
        benchmark::ClobberMemory();
        ++i;
    }
    state.SetBytesProcessed(state.iterations() * kSide * kSide);
}
BENCHMARK(BM_Memcpy48);

void BM_KeyedBlitRatio(benchmark::State& state) {
    xcBmap& s = sprite();
    std::vector<uint8_t> dst(640 * 480);
    using clock = std::chrono::steady_clock;
    clock::duration blit{}, copy{};
    constexpr int kBatch = 64;
    for (auto _ : state) {
        auto t0 = clock::now();
        for (int k = 0; k < kBatch; ++k) s.xTransScrAbs(0, 0, kSide, kSide, k, k);
        auto t1 = clock::now();
        for (int k = 0; k < kBatch; ++k)
            for (int y = 0; y < kSide; ++y)
                std::memcpy(dst.data() + (y + k) * 640 + k, s.xPixels() + y * s.xPitch(), kSide);
        benchmark::ClobberMemory();
        auto t2 = clock::now();
        blit += t1 - t0;
        copy += t2 - t1;
    }
    state.counters["ratio"] = copy.count() ? static_cast<double>(blit.count()) / copy.count() : 0.0;
}
BENCHMARK(BM_KeyedBlitRatio);

} // namespace
