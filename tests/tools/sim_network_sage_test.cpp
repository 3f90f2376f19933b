// Four machines of one network game whose computer sides, at the highest level, search ruins and
// visit the Sage: the host alone plays them and chooses their gifts, and every machine applies the
// same game every round.
#include "tests/tools/sim_network_fixture.h"

#include <cstring>

#include "world/scenario_file_records.h"

namespace {

namespace fs = std::filesystem;

// Each record of a counted scenario file (a u16 count, then the records) through `edit`; with
// `append`, the records it adds after them.
template <typename Rec, typename Edit>
void editCountedFile(const fs::path& file, Edit edit, const std::vector<Rec>& append = {}) {
    std::string bytes = readText(file.string());
    ASSERT_GE(bytes.size(), 2u) << file;
    const size_t count = uint8_t(bytes[0]) | size_t(uint8_t(bytes[1])) << 8;
    ASSERT_EQ(bytes.size(), 2 + count * sizeof(Rec)) << file;
    std::vector<Rec> recs(count);
    std::memcpy(recs.data(), bytes.data() + 2, count * sizeof(Rec));
    for (Rec& r : recs) edit(r);
    recs.insert(recs.end(), append.begin(), append.end());
    bytes.assign(2 + recs.size() * sizeof(Rec), '\0');
    bytes[0] = char(recs.size() & 0xFF);
    bytes[1] = char(recs.size() >> 8);
    std::memcpy(bytes.data() + 2, recs.data(), recs.size() * sizeof(Rec));
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

// The first scenario as this test plays it: every ruin holds a Sage and no guardian, so the
// computer's heroes meet him in their first searches whatever the dice; side 0's capital holds a
// full garrison of knights on each of its cells, so the person's side, who only watches, lives through the
// thirty rounds (a network game ends with its last person); and no battle is shown, so the host
// plays the rounds without waiting on the views.
void prepareSageGame(const std::string& game) {
    const fs::path scenario = fs::path(game) / "SCENARIO" / kFirstScenario;
    editCountedFile<RuinFileRec>(scenario / "RUIN.DAT", [](RuinFileRec& r) {
        r.nGuardian = -2;
        r.bMana = r.bGold = r.bItem = r.bAllies = r.bNothing = r.bUnusual = 0;
        r.bSage = 1;
    });
    ArmyIniRec capital{};
    editCountedFile<ArmyIniRec>(scenario / "ARMY.INI", [&](const ArmyIniRec& r) {
        if (r.nSide == 0 && capital.nPresence == 0) capital = r;
    });
    ASSERT_NE(capital.nPresence, 0) << "side 0 starts with armies";
    std::vector<ArmyIniRec> garrison;
    for (int cell = 0; cell < 4; ++cell) {
        ArmyIniRec r = capital;
        r.nX = int16_t(capital.nX + cell % 2);
        r.nY = int16_t(capital.nY + cell / 2);
        r.nCount = 8;
        std::memset(r.szType, 0, sizeof r.szType);
        std::memcpy(r.szType, "ASHKNGHT", 8); // its strongest type
        garrison.push_back(r);
    }
    editCountedFile<ArmyIniRec>(
        scenario / "ARMY.INI", [](ArmyIniRec&) {}, garrison);
    CombatOptions none;
    none.bShowHumanHuman = none.bShowHumanComputer = none.bShowHumanNeutral = 0;
    none.bShowComputerHuman = none.bShowComputerComputer = none.bShowComputerNeutral = 0;
    writeCombatOptions(game, none);
}

// The host's person plays side 0 (gold for the garrison's upkeep) and the computer sides 1 to 3 at
// the highest level, with quests; the joiners only watch. Each Sage's visit ends with one gift on
// every machine: the choice is made on the host, for the visiting hero's side, and reaches the
// others as its messages.
TEST_F(SimNetwork, TheComputersVisitsToTheSageStayInStepOnFourMachinesForThirtyRounds) {
    prepareSageGame(builtFolder());
    folder.write("gold.txt", "* 0 gold 2000\n");
    const std::vector<std::string> args = {"--computer", "1,2,3", "--ai-level", "3",
                                           "--quests",   "1",     "--script",   folder.host("gold.txt")};
    start(4, 30, args, {args, args, args});
    const auto lines = finish();
    ASSERT_FALSE(lines[0].empty()) << procs[0]->err();
    EXPECT_EQ(lines[0].back().rfind("turn 30 ", 0), 0u) << "thirty rounds: " << lines[0].back();
    EXPECT_EQ(linesWith(procs[0]->out(), " side 0 ").size(), 30u) << "the person's side every round";
    for (size_t i = 1; i < lines.size(); ++i) EXPECT_EQ(lines[i], lines[0]) << "joiner " << i - 1;

    const auto gifts = linesWith(procs[0]->err(), "took the Sage's gift");
    ASSERT_FALSE(gifts.empty()) << procs[0]->err();
    for (const std::string& gift : gifts)
        EXPECT_EQ(gift.find("dv3-sim: side 0 "), std::string::npos) << "a computer side's hero: " << gift;
    for (size_t i = 0; i < procs.size(); ++i) {
        SCOPED_TRACE("process " + std::to_string(i));
        const std::string log = procs[i]->err();
        EXPECT_EQ(linesWith(log, "took the Sage's gift"), gifts);
        EXPECT_EQ(linesWith(log, "won, prize 6 ").size(), gifts.size()) << "one gift for each visit";
    }
}

} // namespace
