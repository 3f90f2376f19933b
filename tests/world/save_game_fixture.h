// A game of the built-in test scenario in a folder of its own, to save and load.
#pragma once
#include <gtest/gtest.h>

#include <cstring>

#include "engine/bitmap_list.h"
#include "platform/file_system.h"
#include "tests/support/temp_folder.h"
#include "tests/world/game_builder.h"
#include "world/history_file.h"
#include "world/scenario_loader.h"

class SaveGameTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder.makeFolders("SAVES");
        folder.makeFolders("NETSAVES");
        folder.makeFolders("EMAIL");
        testgame::build();
        for (int32_t id : {40, 45, 73, 106}) // the mini-map's pictures, drawn from the map
            if (!gBmapList.xFind(id)) {
                xcBmapRecord r{};
                r.nId = id;
                std::strcpy(r.szName, "None");
                r.nWidth = 200;
                r.nHeight = 250;
                gBmapList.xAdd(r);
            }
    }
    void TearDown() override { platform::setWriteFaultForTest(false); }

    // A played game: moved armies, gold, a hero with experience, a finished turn in the history.
    static void play() {
        g.Army[2].nX = 7;
        g.Army[2].nY = 9;
        g.Side[1].nGold = 4321;
        g.Hero[0].nExp = 77;
        g.byUnused151447 = 0x5A; // unused bytes travel too
        gMapCell[37].reserved = 0x11;
        ASSERT_TRUE(placeMainScreenViews()); // and its views, so the view block is a laid-out view's
        ASSERT_TRUE(appendHistoryRecord());
        recordHistoryEvent(9, 0, 3, "Elara", 4, 4, 1000);
    }

    std::string file(const char* relative) const { return folder.read(relative); }

    TempGameFolder folder;
};
