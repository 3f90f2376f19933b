// Presenting a 1024 x 768 frame on the SDL backend (offscreen: the dummy video driver and the
// software renderer): our palette lookup into the streaming texture against SDL's own 8-bit to
// 32-bit surface conversion of the same surface, in the same run. The ratio counter is ours / SDL's
// (goal: at most 1).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>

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
    for (auto _ : state) benchmark::DoNotOptimize(d->present());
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

} // namespace
