// The random map page over the game folder: its values from messages, clamped to the chosen size's
// ranges, what its controls show, and who may change them.
#include "tests/setup/setup_windows_fixture.h"

#include <cstring>
#include <string>

#include "engine/edit_field.h"
#include "engine/label.h"
#include "engine/slider.h"
#include "setup/random_map_setup.h"

namespace {

// The cast gives null when the control is missing or of another kind. A text naming the id is
// returned then, so the failed comparison says which control it was. editText works the same way.
std::string labelText(int32_t id) {
    auto* l = dynamic_cast<xcLabel*>(gDialogStack.xFindControl(id));
    return l ? l->szText : "(no label " + std::to_string(id) + ")";
}
std::string editText(int32_t id) {
    auto* f = dynamic_cast<xcEditField*>(gDialogStack.xFindControl(id));
    return f ? f->xGetText() : "(no field " + std::to_string(id) + ")";
}
// 0xFFFF stands for a missing control, so a wrong id fails the comparison and does not pass as
// disabled.
uint16_t stateOf(int32_t id) {
    auto* c = dynamic_cast<xcActiveControl*>(gDialogStack.xFindControl(id));
    return c ? c->nState : uint16_t{0xFFFF};
}
xcSlider* slider(int32_t id) {
    return dynamic_cast<xcSlider*>(gDialogStack.xFindControl(id));
}

// Control ids of the page. The ids from kCities to kLayout are consecutive, and the test of hidden
// values walks through them as a range.
constexpr int32_t kName = 3, kSeed = 5, kGenerate = 6, kCancel = 7, kCities = 19, kLayout = 22,
                  kCitySlider = 23;

class RandomMapPage : public SetupWindows {
protected:
    void SetUp() override {
        SetupWindows::SetUp();
        // Cleared before the page opens, because the page shows its values according to this flag
        // and an earlier test may have left it set.
        gRandomMapHidden = 0;
        openEngine(640, 480);
        randomMapSetupOpen();
        ASSERT_EQ(top(), kRandomMapList);
    }
    void TearDown() override {
        gRandomMapHidden = 0;
        SetupWindows::TearDown();
    }
};

TEST_F(RandomMapPage, ASmallerSizeBringsTheCountsIntoItsRangesAndEveryValueIsClamped) {
    const RandomMapParams& p = gRandomMapParams;
    EXPECT_EQ(p.nSize, 3);
    EXPECT_EQ(labelText(kCities), "40");
    // The size goes up to 5 first so that 80 cities, 20 ruins and 4 landmasses are accepted. Going
    // down to size 0 then has to cut all three, to 15, 10 and 1.
    msgRandomMapSize(5);
    msgRandomMapCities(80);
    msgRandomMapRuins(20);
    msgRandomMapLayout(4);
    msgRandomMapSize(0);
    EXPECT_EQ(p.nCities, 15);
    EXPECT_EQ(p.nRuins, 10);
    EXPECT_EQ(p.nLandmasses, 1);
    EXPECT_EQ(labelText(kCities), "15");
    EXPECT_EQ(labelText(kLayout), "1");
    ASSERT_NE(slider(kCitySlider), nullptr);
    // The slider counts from the size's smallest number of cities, 8 here, so 15 cities stand at
    // position 7, its upper end.
    EXPECT_EQ(slider(kCitySlider)->nMax, 15 - 8);
    EXPECT_EQ(slider(kCitySlider)->nPos, 15 - 8);
    // Values no table holds are brought to the nearest it does.
    msgRandomMapSize(9);
    EXPECT_EQ(p.nSize, 5);
    msgRandomMapCities(500);
    msgRandomMapRuins(0xFFFF);
    msgRandomMapLayout(7);
    msgRandomMapTerrain(3);
    EXPECT_EQ(p.nCities, 80);
    EXPECT_EQ(p.nRuins, 50);
    EXPECT_EQ(p.nLandmasses, 4);
    EXPECT_EQ(p.nTerrainSet, 0);
    // One city is below the range of size 5 and is raised to its minimum of 40.
    msgRandomMapCities(1);
    EXPECT_EQ(p.nCities, 40);
}

TEST_F(RandomMapPage, TheNameIsAPlainFolderNameAndAnEmptyOneDisablesGenerate) {
    EXPECT_EQ(editText(kName), "Random");
    EXPECT_EQ(stateOf(kGenerate), xk_STATE_NORMAL);
    const struct {
        const char* sent;
        const char* kept;
    } kCases[] = {{"..\\..\\x", "x"}, {"Isle_1-b", "Isle_1-b"}, {"a/b:c*d", "abcd"}, {"", ""}};
    // Characters that do not belong in a folder name are dropped and the rest closes up. The empty
    // name must stay the last case, because the check after the loop needs Generate disabled by
    // it.
    for (const auto& c : kCases) {
        msgRandomMapName(c.sent);
        EXPECT_STREQ(gRandomMapParams.szName, c.kept) << c.sent;
        EXPECT_EQ(editText(kName), c.kept);
    }
    EXPECT_EQ(stateOf(kGenerate), xk_STATE_DISABLED);
    // Nine characters with no end: eight are kept, terminated.
    char unterminated[9];
    std::memset(unterminated, 'Z', sizeof unterminated);
    msgRandomMapName(unterminated);
    EXPECT_STREQ(gRandomMapParams.szName, "ZZZZZZZZ");
}

TEST_F(RandomMapPage, HiddenValuesShowNeitherSeedNorCountsAndJoinersChangeNothing) {
    msgRandomMapSeed(1234);
    EXPECT_EQ(editText(kSeed), "1234");
    msgRandomMapHidden(1);
    EXPECT_EQ(editText(kSeed), "****");
    for (int32_t id = kCities; id <= kLayout; ++id) EXPECT_EQ(labelText(id), "?") << id;
    EXPECT_FALSE(slider(kCitySlider)->bEnabled);
    msgRandomMapHidden(0);
    // The seed itself was kept while it was hidden, so it comes back unchanged.
    EXPECT_EQ(editText(kSeed), "1234");
    EXPECT_TRUE(slider(kCitySlider)->bEnabled);
    // A joining player sees every choice, and none of them enabled.
    gNet.bSolo = 0;
    gNet.nLocalPlayer = 1;
    gNet.nPlayers = 2;
    // The session was changed behind the page's back, so its controls have to be refreshed before
    // their states mean anything.
    gDialogStack.xRefresh();
    for (int32_t id : {kGenerate, kCancel, kName, kSeed, 9, 14, 30, 31, 33})
        EXPECT_EQ(stateOf(id), xk_STATE_DISABLED) << id;
    EXPECT_FALSE(slider(kCitySlider)->bEnabled);
}

} // namespace
