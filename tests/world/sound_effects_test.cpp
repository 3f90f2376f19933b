/*
 * Plays effects by number on a null audio device and finds out which media item started, at what
 * volume and pan, and under which switch. The code under test reaches gFlags and gItems through
 * the two callbacks in gSoundEffectSources, so a test flips switches by writing gFlags and looks
 * up a sound by its media id in gItems. gMoveSound carries the media id of the movement sound from
 * the call that starts it to the call that stops it. SetUp resets all of this, because it is
 * global.
 */
#include "world/sound_effects.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "engine/digi.h"
#include "engine/path_prefix.h"
#include "engine/sound_channels.h"
#include "engine/wav_writer.h"
#include "platform/audio_device.h"
#include "platform/clock.h"
#include "tests/support/temp_folder.h"
#include "tests/world/game_builder.h"
#include "world/army_sound.h"
#include "world/file_folders.h"
#include "world/selection.h"

namespace {

// One switch per bit, with 0xFF for all on. The tests clear bits 3, 4 and 5 one at a time.
uint8_t gFlags = 0;
// Owns the items, while the lookup callback hands out plain pointers to them. An item must
// therefore stay in the map as long as the callback is installed.
std::map<int32_t, std::unique_ptr<xcDigi>> gItems;

// Every media id has a short WAV "M<id>" in the working folder.
class SoundEffectsTest : public ::testing::Test {
protected:
    void SetUp() override {
        testgame::build();
        platform::setVirtualClock(true, 0);
        platform::selectAudioBackend(platform::AudioBackend::Null);
        gSoundChannels = xcSoundChannels{};
        // At a master volume of 0 the volumes read back are the effects' own, such as -800 for
        // effect 0.
        gMasterVolume = 0;
        ASSERT_EQ(gSoundChannels.xOpen(), 0);
        const std::vector<uint8_t> data(2000, 0);
        // 2000 bytes of 16-bit mono are 1000 samples, about 45 ms at 22050 Hz.
        const std::vector<uint8_t> wav = xWriteWav(xPcmFormat(22050, 1, 16), data.data(), 2000);
        for (int32_t id = 1; id < 50; ++id) {
            const std::string name = "M" + std::to_string(id);
            dir.write(name + ".WAV", std::string(wav.begin(), wav.end()));
            gItems[id] = std::make_unique<xcDigi>(id, name.c_str(), 0, false, false);
        }
        gFlags = 0xFF;
        gSoundEffectSources = {[] { return gFlags; },
                               [](int32_t id) {
                                   auto it = gItems.find(id);
                                   // An unknown id must give null. Indexing the map with it would
                                   // add an empty entry instead, and playingAndStop would then
                                   // dereference that.
                                   return it == gItems.end() ? nullptr : it->second.get();
                               }};
        gMoveSound = 0;
    }
    void TearDown() override {
        // The order matters: the callbacks go before the items they point to, and the items go
        // before the device that holds their buffers.
        resetSoundEffectSources();
        gItems.clear();
        platform::audio().close();
        gSoundChannels = xcSoundChannels{};
        platform::setVirtualClock(false);
        xSetPathCallback(nullptr);
    }

    // The one media id playing, 0 when none; every sound is stopped after.
    static int32_t playingAndStop(int32_t* volume = nullptr, int32_t* pan = nullptr) {
        int32_t found = 0;
        for (auto& [id, d] : gItems) {
            if (!d->bPlaying) continue;
            EXPECT_EQ(found, 0) << "two sounds play";
            found = id;
            // The status is read before xStop, while the voice still has the values it was played
            // with.
            const platform::AudioVoiceStatus s = platform::audio().voiceStatus(d->nBuffer);
            if (volume) *volume = s.volume;
            if (pan) *pan = s.pan;
            d->xStop();
        }
        return found;
    }

    TempGameFolder dir;
};

} // namespace

TEST_F(SoundEffectsTest, EachEffectPlaysItsMediaWhenItsSwitchIsOn) {
    // Here bit is the number of the switch an effect obeys. Effect 9 chooses its media by arg: 2
    // gives 32, 7 gives 33 and -1 gives 30. Effect 11 is left to the march test, since its sound
    // depends on the army.
    struct Case {
        int16_t id, arg;
        int bit;
        int32_t media, volume, pan;
    } cases[] = {
        {0, 0, 3, 23, -800, 0},  {1, 0, 3, 3, 0, 4000},   {2, 0, 3, 2, 0, -4000},   {3, 0, 3, 4, 0, -4000},
        {4, 0, 3, 5, 0, 4000},   {5, 0, 5, 26, 0, 0},     {6, 0, 5, 27, 0, 0},      {7, 0, 5, 28, 0, 0},
        {8, 0, 5, 29, 0, 0},     {9, 2, 5, 32, 0, 0},     {9, 7, 5, 33, 0, 0},      {9, -1, 5, 30, 0, 0},
        {10, 0, 5, 34, 0, 0},    {12, 0, 4, 39, 0, 0},    {13, 0, 5, 24, 0, 0},     {14, 0, 5, 45, 0, 0},
        {15, 0, 3, 46, 0, 4000}, {16, 0, 3, 47, 0, 4000}, {17, 0, 3, 46, 0, -4000}, {18, 0, 3, 47, 0, -4000},
        {19, 0, 5, 48, 0, 0},    {20, 0, 5, 49, -800, 0},
    };
    for (const Case& c : cases) {
        gFlags = 0xFF;
        playGameSoundEffect(c.id, c.arg);
        // No case expects a volume or pan of 1, so if nothing plays these two checks fail as well.
        int32_t volume = 1, pan = 1;
        EXPECT_EQ(playingAndStop(&volume, &pan), c.media) << "effect " << c.id;
        EXPECT_EQ(volume, c.volume) << "effect " << c.id;
        EXPECT_EQ(pan, c.pan) << "effect " << c.id;
        // Bit 3, for example, leaves 0xF7. Every other switch stays on, so the silence can only
        // come from this one.
        gFlags = static_cast<uint8_t>(0xFF & ~(1 << c.bit));
        playGameSoundEffect(c.id, c.arg);
        EXPECT_EQ(playingAndStop(), 0) << "effect " << c.id << " without bit " << c.bit;
    }
    EXPECT_EQ(gMoveSound, 39); // effect 12 keeps its sound as the movement sound
    gFlags = 0xFF;
    // The highest effect in the table is 20, so 21 is the first number past it.
    for (int16_t id : {-1, 21, 300}) playGameSoundEffect(id, 0);
    EXPECT_EQ(playingAndStop(), 0);
}

TEST_F(SoundEffectsTest, MovementSoundKinds) {
    const int16_t pike = testgame::addArmy(0, 5, 5, 0);
    const int16_t sailor = testgame::addArmy(0, 6, 6, 1);
    armyAboard.set(g.Army[sailor], 1);
    g.ArmyType[0][0].nMoveSound = 3;
    g.ArmyType[0][1].nMoveSound = 2;
    const int16_t hero = 1; // the builder's hero
    ASSERT_EQ(armySlot(g.Army[hero]), unsigned(kHeroSlot));
    g.HeroClass[0][0].nMoveSound = 7;
    EXPECT_EQ(movementSoundKind(pike), 3);
    // Being aboard overrides the type's own sound, which is 2.
    EXPECT_EQ(movementSoundKind(sailor), 5);
    EXPECT_EQ(movementSoundKind(hero), 7);
    gSelection[0].nMoveMode = 2;
    EXPECT_EQ(movementSoundKind(hero), 9);
    // Mode 2 would give 9 again, so the mode is changed before the mixed stack is tried.
    gSelection[0].nMoveMode = 1;
    gSelection[0].nCount = 2;
    gSelection[0].nArmy[0] = static_cast<uint16_t>(hero);
    gSelection[0].nArmy[1] = static_cast<uint16_t>(sailor);
    // The hero himself is not aboard, but one member who is decides the sound for the whole stack.
    EXPECT_EQ(movementSoundKind(hero), 5);
    g.ArmyType[0][0].nMoveSound = 12; // beyond the nine movement sounds: none
    EXPECT_EQ(movementSoundKind(pike), 0);
    // Numbers that name no army must give 0 and not be used as an index.
    for (int16_t bad : {int16_t{0}, int16_t{-3}, int16_t{999}, int16_t{kMaxArmies}})
        EXPECT_EQ(movementSoundKind(bad), 0);
}

TEST_F(SoundEffectsTest, TheMarchPlaysUntilStoppedAndObeysItsSwitch) {
    const int16_t pike = testgame::addArmy(0, 5, 5, 0);
    g.ArmyType[0][0].nMoveSound = 1;
    playGameSoundEffect(11, pike);
    EXPECT_EQ(gMoveSound, 35);
    EXPECT_TRUE(gItems[35]->bPlaying);
    stopGameSoundEffect(11);
    EXPECT_FALSE(gItems[35]->bPlaying);
    EXPECT_EQ(gMoveSound, 0);

    // A kind of 0 plays nothing; with the switch off neither does the march, and it stays cleared.
    g.ArmyType[0][0].nMoveSound = 0;
    playGameSoundEffect(11, pike);
    EXPECT_EQ(gMoveSound, 0);
    g.ArmyType[0][0].nMoveSound = 1;
    // A leftover value is planted so that the 0 below must come from the call itself.
    gMoveSound = 35;
    gFlags = static_cast<uint8_t>(0xFF & ~(1 << 4));
    playGameSoundEffect(11, pike);
    EXPECT_EQ(gMoveSound, 0);
    EXPECT_EQ(playingAndStop(), 0);

    // The battle's din and the banner stop only with their switch on.
    gFlags = 0xFF;
    playGameSoundEffect(0, 0);
    // The sound is started with its switch on and the switch is turned off while it plays. The
    // stop is then ignored and the sound goes on.
    gFlags = static_cast<uint8_t>(0xFF & ~(1 << 3));
    stopGameSoundEffect(0);
    EXPECT_TRUE(gItems[23]->bPlaying);
    gFlags = 0xFF;
    stopGameSoundEffect(0);
    EXPECT_FALSE(gItems[23]->bPlaying);
    playGameSoundEffect(10, 0);
    stopGameSoundEffect(7); // no stop of its own
    EXPECT_TRUE(gItems[34]->bPlaying);
    stopGameSoundEffect(10);
    EXPECT_FALSE(gItems[34]->bPlaying);
}

TEST_F(SoundEffectsTest, ASelectedArmysSoundTakesItsSlotsItem) {
    // The sound lies in the ARMY folder, so the folder lookup has to be in place. TearDown removes
    // the path callback again.
    installFileFolders();
    const int16_t knight = testgame::addArmy(0, 5, 5, 1);
    g.ArmyType[0][1].nSoundEvent[1] = 5;
    // With a single variant there is nothing to choose between, so the file name is known in
    // advance.
    g.ArmyType[0][1].nSoundVariants[1] = 1;
    const std::vector<uint8_t> data(2000, 0);
    const std::vector<uint8_t> wav = xWriteWav(xPcmFormat(22050, 1, 16), data.data(), 2000);
    dir.write("ARMY/KNIGHT10.WAV", std::string(wav.begin(), wav.end()));
    playArmySound(knight, 5);
    // Item 31 was created as M31. Playing the army's sound renames it and gives it another
    // location.
    xcDigi& slot = *gItems[31];
    EXPECT_STREQ(slot.szName, "KNIGHT10");
    EXPECT_EQ(slot.nLocation, 2u);
    EXPECT_TRUE(slot.bPlaying);
}
