// Stand-in until the media catalogue is read: the WAV items of data/media/sound_effects.txt, each
// made on first use.
#include "world/sound_items.h"

#include <map>
#include <memory>

#include "engine/digi.h"

namespace {

struct SoundEntry {
    int32_t id;
    const char* name;
    uint32_t location;
    bool preload, loop;
};

constexpr SoundEntry kSounds[] = {
    {2, "DEFHIT", 14, true, false},    {3, "ATTHIT", 14, true, false},    {4, "ATTDIES", 14, true, false},
    {5, "DEFDIES", 14, true, false},   {23, "BATTLE", 14, true, true},    {24, "LOST", 14, true, false},
    {26, "SEARCH", 14, true, false},   {27, "VICTORY", 14, true, false},  {28, "SLAIN", 14, true, false},
    {29, "MAGIC", 14, true, false},    {30, "ARMYSND0", 2, false, false}, {31, "ARMYSND1", 2, false, false},
    {32, "ARMYSND2", 2, false, false}, {33, "ARMYSND3", 2, false, false}, {34, "BANNER", 14, true, false},
    {35, "MARCH1", 14, true, true},    {36, "MARCH2", 14, true, true},    {37, "MARCH3", 14, true, true},
    {38, "MARCH4", 14, true, true},    {39, "MARCH5", 14, true, true},    {40, "MARCH6", 14, true, true},
    {41, "MARCH7", 14, true, true},    {42, "MARCH8", 14, true, true},    {43, "MARCH9", 14, true, true},
    {45, "TIMEUP", 14, true, false},   {46, "MISSILE", 14, true, false},  {47, "ASSASSIN", 14, true, false},
    {48, "POISON", 14, true, false},   {49, "TICK", 14, true, false},
};

} // namespace

xcDigi* findSoundItem(int32_t mediaId) {
    // Never freed: the items outlive every caller, up to the sound channels' own end.
    static auto* items = new std::map<int32_t, std::unique_ptr<xcDigi>>();
    if (auto it = items->find(mediaId); it != items->end()) return it->second.get();
    for (const SoundEntry& e : kSounds)
        if (e.id == mediaId)
            return items
                ->emplace(mediaId, std::make_unique<xcDigi>(e.id, e.name, e.location, e.preload, e.loop))
                .first->second.get();
    return nullptr;
}
