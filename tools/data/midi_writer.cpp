/*
 * Builds a MIDI file in memory from a score. writeMidiFile gathers each part's events at absolute
 * ticks, and chunk sorts them, turns the ticks into deltas and wraps them in a track header and an
 * end mark.
 */
#include "tools/data/midi_writer.h"

#include <algorithm>

namespace dv3data {
namespace {

// Big-endian, as MIDI files store their numbers; only the low bytes of v are kept.
void be(std::vector<uint8_t>& out, uint32_t v, int bytes) {
    for (int i = bytes - 1; i >= 0; --i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

void vlq(std::vector<uint8_t>& out, uint32_t v) {
    // Five groups of 7 bits hold any 32-bit value. They are found lowest first and written highest
    // first, with 0x80 on all but the last: 200 becomes 81 48.
    uint8_t bytes[5];
    int n = 0;
    do {
        bytes[n++] = static_cast<uint8_t>(v & 0x7F);
        v >>= 7;
    } while (v);
    while (n-- > 0) out.push_back(static_cast<uint8_t>(bytes[n] | (n ? 0x80 : 0)));
}

struct Event {
    uint32_t tick;
    int order; // note-offs before note-ons at one tick
    std::vector<uint8_t> bytes;
};

void chunk(std::vector<uint8_t>& file, std::vector<Event> events) {
    std::stable_sort(events.begin(), events.end(), [](const Event& a, const Event& b) {
        return a.tick != b.tick ? a.tick < b.tick : a.order < b.order;
    });
    std::vector<uint8_t> track;
    uint32_t last = 0;
    for (const Event& e : events) {
        vlq(track, e.tick - last);
        last = e.tick;
        track.insert(track.end(), e.bytes.begin(), e.bytes.end());
    }
    vlq(track, 0);
    track.insert(track.end(), {0xFF, 0x2F, 0x00});
    file.insert(file.end(), {'M', 'T', 'r', 'k'});
    // The size precedes the data, so the track is built apart first.
    be(file, static_cast<uint32_t>(track.size()), 4);
    file.insert(file.end(), track.begin(), track.end());
}

} // namespace

std::vector<uint8_t> writeMidiFile(const Score& score) {
    std::vector<uint8_t> file = {'M', 'T', 'h', 'd'};
    be(file, 6, 4);
    be(file, 1, 2);
    be(file, static_cast<uint32_t>(score.parts.size() + 1), 2);
    be(file, kScoreTicks, 2);
    // Microseconds per quarter note: a tempo of 120 gives 500000, bytes 07 A1 20.
    const uint32_t usPerQuarter = 60000000u / std::max<uint32_t>(score.tempo, 1);
    Event tempo{0, 0, {0xFF, 0x51, 0x03}};
    be(tempo.bytes, usPerQuarter, 3);
    chunk(file, {tempo});
    for (const ScorePart& part : score.parts) {
        const auto ch = static_cast<uint8_t>(part.channel & 0x0F);
        // Order 0 puts these setup events ahead of a note at tick 0.
        std::vector<Event> events = {{0, 0, {static_cast<uint8_t>(0xC0 | ch), part.program}},
                                     {0, 0, {static_cast<uint8_t>(0xB0 | ch), 7, part.volume}},
                                     {0, 0, {static_cast<uint8_t>(0xB0 | ch), 10, part.pan}}};
        for (const ScoreNote& n : part.notes) {
            events.push_back({n.tick, 2, {static_cast<uint8_t>(0x90 | ch), n.key, n.velocity}});
            events.push_back({n.tick + n.length, 1, {static_cast<uint8_t>(0x80 | ch), n.key, 0}});
        }
        chunk(file, std::move(events));
    }
    return file;
}

} // namespace dv3data
