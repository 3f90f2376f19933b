// FX\: the sound effects of data/media/sound_effects.txt, each synthesised into a WAV small enough
// to load whole.
#include <cstdio>
#include <functional>
#include <string>

#include "engine/digi.h"
#include "engine/wav_writer.h"
#include "tools/data/data_step.h"
#include "tools/data/game_output.h"
#include "tools/data/sound_synth.h"
#include "tools/data/source_parser.h"

namespace dv3data {

namespace {

constexpr uint32_t kRate = 22050;     // short sounds
constexpr uint32_t kLongRate = 11025; // up to 1.48 s within the size that loads whole
// Every effect at one loudness, 14 dB above the music disc's tracks: at the default volumes (the
// effects 16 dB down, the music 8.5) an effect is heard 6.5 dB over the music, and the battle's
// din, played 8 dB under the other effects, about as loud as the music.
constexpr double kEffectLoudness = -12.0;
const std::vector<double> kMetal = {1.0, 2.76, 5.40, 8.93};
const std::vector<double> kWood = {1.0, 1.52, 2.31};
// A layer that lasts the whole of a looping sound: it rises and falls in 4 ms so the loop joins
// without a click.
constexpr Envelope kSteady = {0.004, 0};
const std::vector<double> kBell = {1.0, 2.0, 2.76, 4.07, 5.40};

struct Recipe {
    const char* name;
    uint32_t rate;
    double seconds;
    std::function<void(SynthTrack&)> draw;
};

void swordHit(SynthTrack& t, double base) {
    t.noise(0, 0.03, 1500, 8000, 0.8, {0.001, 0.01});
    t.strike(0, base, kMetal, 0.7, 0.08);
}

void fall(SynthTrack& t, double from, double to) {
    t.tone(0, 0.45, from, to, Wave::Triangle, 0.5, {0.01, 0.2});
    t.noise(0.32, 0.3, 40, 400, 0.9, {0.002, 0.06});
}

void footstep(SynthTrack& t, double at, double amp) {
    t.noise(at, 0.12, 60, 700, 0.9 * amp, {0.002, 0.03});
    t.tone(at, 0.08, 110, 70, Wave::Sine, 0.5 * amp, {0.001, 0.03});
}

void notes(SynthTrack& t, std::initializer_list<double> freqs, double step, double length, double amp,
           double decay) {
    double at = 0;
    for (double f : freqs) {
        t.tone(at, length, f, f, Wave::Triangle, amp, {0.01, decay});
        t.tone(at, length, 2 * f, 2 * f, Wave::Sine, amp / 3, {0.01, decay / 2});
        at += step;
    }
}

// A blade dipped and pulled: the splash of the catch with its low plop, the water rushing past,
// the oarlock's creak as the stroke ends, and a few drops falling back.
void oarStroke(SynthTrack& t, double at, double amp) {
    t.band(at, 0.12, 1800, 900, 0.8, 0.8 * amp, {0.003, 0.04});
    t.tone(at, 0.08, 170, 95, Wave::Sine, 0.4 * amp, {0.002, 0.03});
    t.band(at + 0.05, 0.45, 300, 520, 1.2, 1.0 * amp, {0.2, 0.12});
    for (int k = 0; k < 9; ++k)
        t.strike(at + 0.42 + 0.011 * k, 700 + 37.0 * (k % 3), {1.0, 1.52}, 0.09 * amp, 0.004);
    const double drops[][2] = {{0.5, 900}, {0.56, 1250}, {0.61, 1050}};
    for (const auto& d : drops)
        t.tone(at + d[0], 0.04, d[1], d[1] * 1.6, Wave::Sine, 0.12 * amp, {0.002, 0.012});
}

// A soft, heavy pad: a dull thud and the brush of fur on the ground.
void pad(SynthTrack& t, double at, double amp) {
    t.tone(at, 0.09, 95, 55, Wave::Sine, 0.7 * amp, {0.006, 0.03});
    t.noise(at, 0.06, 80, 600, 0.5 * amp, {0.004, 0.015});
}

// A great wing: the downstroke's push of air with its thump, the feathers' flutter after it, and
// the softer, higher upstroke.
void wingBeat(SynthTrack& t, double at) {
    t.band(at, 0.2, 140, 220, 1.2, 1.0, {0.04, 0.06});
    t.tone(at + 0.02, 0.14, 62, 42, Wave::Sine, 0.5, {0.02, 0.05});
    t.band(at + 0.05, 0.14, 3500, 3000, 2, 0.3, {0.01, 0.06}, {26, 0.85});
    t.band(at + 0.2, 0.14, 600, 900, 1.5, 0.45, {0.05, 0.04});
}

const std::vector<Recipe>& recipes() {
    static const std::vector<Recipe> list = {
        {"attacker hits", kRate, 0.35, [](SynthTrack& t) { swordHit(t, 1250); }},
        {"defender hits", kRate, 0.35, [](SynthTrack& t) { swordHit(t, 1050); }},
        {"attacker dies", kRate, 0.7, [](SynthTrack& t) { fall(t, 320, 90); }},
        {"defender dies", kRate, 0.7, [](SynthTrack& t) { fall(t, 260, 70); }},
        {"battle", kLongRate, 1.44,
         [](SynthTrack& t) {
             t.noise(0, 1.44, 60, 500, 0.35, kSteady);
             const double clash[] = {0.05, 0.31, 0.52, 0.83, 1.02, 1.2};
             for (size_t i = 0; i < std::size(clash); ++i) {
                 t.noise(clash[i], 0.03, 1200, 5000, 0.5, {0.001, 0.01});
                 t.strike(clash[i], 900 + 110.0 * static_cast<double>(i % 4), kMetal, 0.45, 0.05);
             }
         }},
        {"lost", kLongRate, 1.2,
         [](SynthTrack& t) {
             notes(t, {392, 311}, 0.45, 0.75, 0.5, 0.35);
         }},
        {"search", kLongRate, 1.2,
         [](SynthTrack& t) {
             for (double at : {0.0, 0.15, 0.4, 0.55, 0.8}) t.noise(at, 0.06, 200, 2000, 0.5, {0.001, 0.015});
             t.tone(0.9, 0.3, 180, 260, Wave::Saw, 0.15, {0.05, 0});
         }},
        {"victory", kLongRate, 1.45,
         [](SynthTrack& t) {
             notes(t, {523, 659, 784, 1047}, 0.15, 0.95, 0.45, 0.5);
         }},
        {"slain", kLongRate, 1.45,
         [](SynthTrack& t) {
             notes(t, {392, 311, 262, 196}, 0.3, 0.55, 0.5, 0.4);
         }},
        {"magic", kRate, 0.72,
         [](SynthTrack& t) {
             for (int k = 0; k < 6; ++k)
                 t.tone(k * 0.06, 0.4, 900 + 200.0 * k, 1800 + 300.0 * k, Wave::Sine, 0.25, {0.02, 0.15});
             t.noise(0, 0.7, 4000, 9000, 0.12, {0.05, 0.2});
         }},
        {"banner", kLongRate, 1.4,
         [](SynthTrack& t) {
             t.tone(0, 0.35, 392, 392, Wave::Triangle, 0.5, {0.03, 0.6});
             t.tone(0, 0.35, 784, 784, Wave::Sine, 0.15, {0.03, 0.6});
             t.tone(0.35, 1.05, 523, 523, Wave::Triangle, 0.5, {0.03, 0.5});
             t.tone(0.35, 1.05, 1046, 1046, Wave::Sine, 0.15, {0.03, 0.5});
         }},
        {"march feet", kRate, 0.72,
         [](SynthTrack& t) {
             for (int k = 0; k < 4; ++k) footstep(t, k * 0.18, k % 2 ? 0.8 : 1.0);
         }},
        {"march hooves", kRate, 0.72,
         [](SynthTrack& t) {
             for (double at : {0.0, 0.12, 0.36, 0.48}) {
                 t.strike(at, at < 0.3 ? 700 : 640, kWood, 0.5, 0.025);
                 t.noise(at, 0.02, 800, 4000, 0.3, {0.001, 0.008});
             }
         }},
        {"march giants", kRate, 0.72,
         [](SynthTrack& t) {
             for (double at : {0.0, 0.36}) {
                 t.tone(at, 0.3, 70, 40, Wave::Sine, 0.9, {0.002, 0.1});
                 t.noise(at, 0.2, 30, 300, 0.7, {0.002, 0.05});
             }
         }},
        {"march wheels", kRate, 0.72,
         [](SynthTrack& t) {
             t.noise(0, 0.72, 40, 300, 0.3, kSteady);
             for (double at : {0.1, 0.46}) t.tone(at, 0.2, 600, 750, Wave::Saw, 0.08, {0.03, 0.06});
             for (double at : {0.3, 0.66}) t.strike(at, 400, kWood, 0.3, 0.02);
         }},
        {"march oars", kLongRate, 1.44,
         [](SynthTrack& t) {
             oarStroke(t, 0.0, 0.9);
             oarStroke(t, 0.72, 1.0);
         }},
        {"march paws", kRate, 0.72,
         [](SynthTrack& t) {
             // A lope of four soft pads, two of them with a click of claws, and the beast's breath.
             const double pads[][2] = {{0.0, 1.0}, {0.1, 0.7}, {0.36, 0.9}, {0.46, 0.65}};
             for (const auto& p : pads) pad(t, p[0], p[1]);
             for (double at : {0.02, 0.38}) t.strike(at, 3400, {1.0, 1.41}, 0.12, 0.004);
             t.band(0, 0.72, 1100, 1300, 1.5, 0.12, kSteady, {2 / 0.72, 0.9});
         }},
        {"march spirits", kRate, 0.72,
         [](SynthTrack& t) {
             // A hollow chord that wavers and beats, whole cycles over the loop so it has no seam, and
             // a wind whistling up through it.
             t.drone(158, 0.30, 1, 0.8);
             t.drone(160, 0.22, 2, 0.6);
             t.drone(237, 0.16, 1, -1.2);
             t.drone(317, 0.10, 3, 0.9);
             t.drone(476, 0.05, 2, -1.5);
             t.band(0, 0.72, 1100, 1600, 14, 0.35, kSteady, {1 / 0.72, 1.0});
         }},
        {"march armour", kRate, 0.72,
         [](SynthTrack& t) {
             for (int k = 0; k < 4; ++k) {
                 footstep(t, k * 0.18, 1.0);
                 t.strike(k * 0.18 + 0.02, k % 2 ? 2400 : 2900, kWood, 0.2, 0.03);
             }
         }},
        {"march wings", kRate, 0.72,
         [](SynthTrack& t) {
             for (double at : {0.0, 0.36}) wingBeat(t, at);
         }},
        {"time up", kLongRate, 1.45,
         [](SynthTrack& t) {
             t.strike(0, 330, kBell, 0.8, 0.35);
             t.strike(0.5, 330, kBell, 0.6, 0.35);
         }},
        {"missile", kRate, 0.6,
         [](SynthTrack& t) {
             t.noise(0, 0.35, 800, 5000, 0.4, {0.3, 0});
             t.tone(0.35, 0.15, 160, 90, Wave::Sine, 0.8, {0.001, 0.04});
             t.noise(0.35, 0.08, 100, 1500, 0.6, {0.001, 0.02});
         }},
        {"assassin", kRate, 0.5,
         [](SynthTrack& t) {
             t.noise(0, 0.15, 2000, 9000, 0.7, {0.03, 0.04});
             t.tone(0.05, 0.4, 1500, 1400, Wave::Sine, 0.3, {0.002, 0.1});
         }},
        {"poison", kRate, 0.72,
         [](SynthTrack& t) {
             const double blips[][2] = {{0.0, 300},  {0.07, 420}, {0.12, 260}, {0.21, 510}, {0.27, 350},
                                        {0.36, 580}, {0.41, 280}, {0.5, 460},  {0.56, 330}, {0.63, 540}};
             for (const auto& b : blips)
                 t.tone(b[0], 0.06, b[1], b[1] * 1.6, Wave::Sine, 0.4, {0.003, 0.015});
         }},
        {"tick", kRate, 0.08,
         [](SynthTrack& t) {
             t.strike(0, 2400, {1.0, 1.7}, 0.8, 0.006);
             t.noise(0, 0.01, 2000, 8000, 0.4, {0.0005, 0.002});
         }},
    };
    return list;
}

const Recipe* findRecipe(const std::string& name) {
    for (const Recipe& r : recipes())
        if (name == r.name) return &r;
    return nullptr;
}

} // namespace

bool buildSoundEffects(const DataContext& ctx) {
    SourceFile file;
    if (!readSourceFile(ctx.source, ctx.source / "media" / "sound_effects.txt", file)) return false;
    bool ok = true;
    uint32_t seed = 1;
    for (const SourceRecord& r : file.records) {
        FieldReader f(file, r);
        if (r.kind != "media") f.failRecord("expected [media ID]");
        char name[32] = {};
        f.text("name", name);
        const auto location = static_cast<int32_t>(f.number("location", 0, 21));
        f.number("preload", 0, 1);
        f.number("loop", 0, 1);
        const std::string sound = f.value("sound");
        const Recipe* recipe = sound == "none" ? nullptr : findRecipe(sound);
        if (sound != "none" && !recipe) f.fail("sound", "no such sound: " + sound);
        if (!f.finish()) {
            ok = false;
            continue;
        }
        if (!recipe) continue;
        SynthTrack track(recipe->rate, recipe->seconds, seed++);
        recipe->draw(track);
        const std::vector<uint8_t> pcm = track.pcm16(kEffectLoudness);
        const std::vector<uint8_t> wav =
            xWriteWav(xPcmFormat(recipe->rate, 1, 16), pcm.data(), static_cast<uint32_t>(pcm.size()));
        if (wav.size() > xk_DIGI_WHOLE_MAX) {
            reportSourceError(file.name, r.nLine, "the sound is too long to load whole");
            ok = false;
            continue;
        }
        ok = writeGameFile(kindFile(ctx, location, name, "WAV"), wav) && ok;
    }
    return ok;
}

} // namespace dv3data
