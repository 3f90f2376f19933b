// Presenting a 1024 x 768 frame on the SDL backend (offscreen: the dummy video driver and the
// software renderer): our palette lookup into the streaming texture against SDL's own 8-bit to
// 32-bit surface conversion of the same surface, in the same run (ratio ours / SDL's, goal at most
// 1); and a frame whose every row changed and one where a 48 x 48 piece moved, each against a
// memcpy of the 32-bit frame (full_ratio, goal at most 2.5; dirty_ratio, goal at most 0.5).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/display.h"
#include "platform/display_sdl.h"

namespace {

platform::Display* openFrame() {
    static platform::Display* d = [] {
        ::setenv("SDL_VIDEODRIVER", "dummy", 0);
        ::setenv("SDL_RENDER_DRIVER", "software", 0);
        if (!platform::selectBackend({platform::Backend::Sdl, true}) || !platform::openDisplay(1024, 768))
            return static_cast<platform::Display*>(nullptr);
        platform::Display& disp = platform::display();
        platform::Rgb colours[256];
        for (int i = 0; i < 256; ++i)
            colours[i] = {static_cast<uint8_t>(i), static_cast<uint8_t>(i * 3),
                          static_cast<uint8_t>(255 - i)};
        disp.setPalette(0, 256, colours);
        uint32_t seed = 12345;
        for (int y = 0; y < disp.height(); ++y)
            for (int x = 0; x < disp.width(); ++x) {
                seed = seed * 1103515245u + 12345u;
                disp.pixels()[y * disp.pitch() + x] = static_cast<uint8_t>(seed >> 24);
            }
        return &disp;
    }();
    return d;
}

void BM_PresentOurs(benchmark::State& state) {
    platform::Display* d = openFrame();
    if (!d) return state.SkipWithError("SDL offscreen video is not available");
    uint8_t tick = 0;
    for (auto _ : state) {
        ++tick; // every row changes, or the present would find nothing to convert
        for (int y = 0; y < d->height(); ++y) d->pixels()[y * d->pitch() + (y * 7 + tick) % 1024] ^= 0x55;
        benchmark::DoNotOptimize(d->present());
    }
    state.SetItemsProcessed(state.iterations() * 1024 * 768);
}
BENCHMARK(BM_PresentOurs)->Unit(benchmark::kMillisecond);

void BM_PresentSdlConversion(benchmark::State& state) {
    platform::Display* d = openFrame();
    if (!d) return state.SkipWithError("SDL offscreen video is not available");
    for (auto _ : state) benchmark::DoNotOptimize(platform::presentWithSdlConversion(*d));
    state.SetItemsProcessed(state.iterations() * 1024 * 768);
}
BENCHMARK(BM_PresentSdlConversion)->Unit(benchmark::kMillisecond);

// Both, alternating, so they share the machine's state; reports ours / SDL's.
void BM_PresentRatio(benchmark::State& state) {
    platform::Display* d = openFrame();
    if (!d) return state.SkipWithError("SDL offscreen video is not available");
    using clock = std::chrono::steady_clock;
    clock::duration ours{}, theirs{};
    for (auto _ : state) {
        auto t0 = clock::now();
        d->present();
        auto t1 = clock::now();
        platform::presentWithSdlConversion(*d);
        auto t2 = clock::now();
        ours += t1 - t0;
        theirs += t2 - t1;
    }
    state.counters["ours_ms"] = std::chrono::duration<double, std::milli>(ours).count() / state.iterations();
    state.counters["sdl_ms"] = std::chrono::duration<double, std::milli>(theirs).count() / state.iterations();
    state.counters["ratio"] = theirs.count() ? static_cast<double>(ours.count()) / theirs.count() : 0.0;
}
BENCHMARK(BM_PresentRatio)->Unit(benchmark::kMillisecond);

void BM_PresentAgainstMemcpy(benchmark::State& state) {
    platform::Display* d = openFrame();
    if (!d) return state.SkipWithError("SDL offscreen video is not available");
    using clock = std::chrono::steady_clock;
    const size_t frameBytes = size_t{1024} * 768 * 4;
    std::vector<uint8_t> from(frameBytes, 1), to(frameBytes);
    clock::duration full{}, dirty{}, copy{};
    uint8_t tick = 0;
    for (auto _ : state) {
        ++tick;
        for (int y = 0; y < d->height(); ++y) d->pixels()[y * d->pitch() + (y * 7 + tick) % 1024] ^= 0x55;
        const auto t0 = clock::now();
        d->present();
        const auto t1 = clock::now();
        // A piece moves by one step: its old and new place change.
        const int px = 200 + (tick % 64) * 8, py = 300;
        for (int y = 0; y < 48; ++y) std::memset(d->pixels() + (py + y) * d->pitch() + px, tick, 56);
        const auto t2 = clock::now();
        d->present();
        const auto t3 = clock::now();
        std::memcpy(to.data(), from.data(), frameBytes);
        benchmark::ClobberMemory();
        const auto t4 = clock::now();
        full += t1 - t0;
        dirty += t3 - t2;
        copy += t4 - t3;
    }
    const auto ratio = [&](clock::duration t) {
        return copy.count() ? static_cast<double>(t.count()) / static_cast<double>(copy.count()) : 0.0;
    };
    state.counters["full_ratio"] = ratio(full);
    state.counters["dirty_ratio"] = ratio(dirty);
    state.counters["memcpy_ms"] =
        std::chrono::duration<double, std::milli>(copy).count() / state.iterations();
}
BENCHMARK(BM_PresentAgainstMemcpy)->Unit(benchmark::kMillisecond);

} // namespace
