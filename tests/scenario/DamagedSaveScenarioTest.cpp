// A player's save edited or damaged in one place, run through the whole program: the one value that
// cannot be read starts from its default, everything else the player owns comes back and is saved again.
#include <gtest/gtest.h>

#include <functional>
#include <limits>

#include <nlohmann/json.hpp>

#include "support/TestSupport.h"

using namespace TestSupport;
namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// Level 5 with gold, a flag and the first robot on the grid: parts 0 on 21, 1 on 33 and 3 on 8 and 9.
json GoodSave() {
    return json::parse(R"({
        "progress": {"type": "PlayerProgress", "value": {
            "CurrentLevelNumber": 5, "CurrentLevelIndex": 4, "IsVibroEnabled": false, "IsSoundEnabled": true,
            "GoldAmount": 1234, "GemsAmount": 7, "DistanceTraveled": 0, "MaxDistanceTraveled": 42.5,
            "DistanceTraveledNormalized": 0, "IsTutorialCompleted": true}},
        "currentFlagPositionX": {"type": "float", "value": 12.5},
        "AssemblingSaveData": {"type": "AssemblingSystem.SaveData", "value": {"boughtItemsData": {
            "0": {"amountInTheShop": 0, "itemsOnTheGrid": [21]},
            "1": {"amountInTheShop": 0, "itemsOnTheGrid": [33]},
            "3": {"amountInTheShop": 2, "itemsOnTheGrid": [8, 9]}}}}})");
}

json& Progress(json& save) {
    return save["progress"]["value"];
}
json& Item(json& save, const char* id) {
    return save["AssemblingSaveData"]["value"]["boughtItemsData"][id];
}

struct Case {
    const char* name;
    std::function<void(json&)> damage;  // applied to a good save before the run
    std::function<void(json&)> expect;  // applied to a good save: what the run saves at its end
    const char* mentioned;              // in the one error line; nullptr for no error at all
};

void PrintTo(const Case& c, std::ostream* out) {
    *out << c.name;
}

class DamagedSave : public ::testing::TestWithParam<Case> {};

TEST_P(DamagedSave, CostsOnlyTheValueThatCannotBeRead) {
    const Case& c = GetParam();
    TempDir dir;
    const fs::path data = dir / "d";
    json stored = GoodSave();
    c.damage(stored);
    WriteFile(data / "save.json", stored.dump());

    auto r = RunProgram({"--headless", "--frames", "200", "--data-dir", data.string()});
    ASSERT_EQ(r.status, 0) << r.output;
    int errorLines = 0;
    std::stringstream lines(r.output);
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("error: ", 0) != 0) continue;
        ++errorLines;
        if (c.mentioned) {
            EXPECT_NE(line.find(c.mentioned), std::string::npos) << line;
        }
    }
    EXPECT_EQ(errorLines, c.mentioned ? 1 : 0) << r.output;
    int aside = 0;
    for (const auto& e : fs::directory_iterator(data)) {
        if (e.path().filename().string().rfind("save.json.corrupt-", 0) != 0) continue;
        ++aside;
        EXPECT_EQ(json::parse(ReadFile(e.path())), stored);  // set aside as it was
    }
    EXPECT_EQ(aside, c.mentioned ? 1 : 0);

    json expected = GoodSave();
    c.expect(expected);
    const json saved = json::parse(ReadFile(data / "save.json"));
    EXPECT_EQ(saved.at("progress"), expected.at("progress"));
    EXPECT_EQ(saved.at("currentFlagPositionX"), expected.at("currentFlagPositionX"));
    EXPECT_EQ(saved.at("AssemblingSaveData"), expected.at("AssemblingSaveData"));
}

const auto nothing = [](json&) {};

INSTANTIATE_TEST_SUITE_P(
    Saves, DamagedSave,
    ::testing::Values(
        Case{"Intact", nothing, nothing, nullptr},
        Case{"FlagOfAnotherKind", [](json& s) { s["currentFlagPositionX"]["value"] = "far"; },
             [](json& s) { s["currentFlagPositionX"]["value"] = 0.0; }, "currentFlagPositionX"},
        Case{"FlagStoredAsAnInt", [](json& s) { s["currentFlagPositionX"]["type"] = "int32"; },
             [](json& s) { s["currentFlagPositionX"]["value"] = 0.0; }, "currentFlagPositionX"},
        Case{"GoldOfAnotherKind", [](json& s) { Progress(s)["GoldAmount"] = "lots"; },
             [](json& s) { Progress(s)["GoldAmount"] = 0; }, "progress.GoldAmount"},
        Case{"GemsStoredAsNull", [](json& s) { Progress(s)["GemsAmount"] = nullptr; },
             [](json& s) { Progress(s)["GemsAmount"] = 0; }, "progress.GemsAmount"},
        // An older build's record: the missing field takes the new record's value, and nothing is wrong.
        Case{"LevelNumberMissing", [](json& s) { Progress(s).erase("CurrentLevelNumber"); },
             [](json& s) { Progress(s)["CurrentLevelNumber"] = 1; }, nullptr},
        Case{"NegativeGold", [](json& s) { Progress(s)["GoldAmount"] = -5; },
             [](json& s) { Progress(s)["GoldAmount"] = 0; }, "progress.GoldAmount"},
        Case{"LevelBeyondAnInt", [](json& s) { Progress(s)["CurrentLevelNumber"] = 3000000000u; },
             [](json& s) { Progress(s)["CurrentLevelNumber"] = 1; }, "progress.CurrentLevelNumber"},
        Case{"LevelWithAFraction", [](json& s) { Progress(s)["CurrentLevelNumber"] = 2.9; },
             [](json& s) { Progress(s)["CurrentLevelNumber"] = 1; }, "progress.CurrentLevelNumber"},
        Case{"SoundStoredAsANumber", [](json& s) { Progress(s)["IsSoundEnabled"] = 1; },
             [](json& s) { Progress(s)["IsSoundEnabled"] = false; }, "progress.IsSoundEnabled"},
        Case{"LevelIndexAtTheIntMinimum",
             [](json& s) { Progress(s)["CurrentLevelIndex"] = std::numeric_limits<std::int32_t>::min(); },
             [](json& s) { Progress(s)["CurrentLevelIndex"] = 0; }, "progress.CurrentLevelIndex"},
        Case{"DistanceBeyondAFloat", [](json& s) { Progress(s)["MaxDistanceTraveled"] = 3.5e38; },
             [](json& s) { Progress(s)["MaxDistanceTraveled"] = 0.0; }, "progress.MaxDistanceTraveled"},
        Case{"ShopAmountAtTheIntMaximum",
             [](json& s) { Item(s, "3")["amountInTheShop"] = std::numeric_limits<std::int32_t>::max(); },
             [](json& s) { Item(s, "3")["amountInTheShop"] = 0; }, "boughtItemsData.3.amountInTheShop"},
        Case{"NegativeShopAmount", [](json& s) { Item(s, "3")["amountInTheShop"] = -5; },
             [](json& s) { Item(s, "3")["amountInTheShop"] = 0; }, "boughtItemsData.3.amountInTheShop"},
        // A cell that cannot be read: the part goes back to its card rather than being lost.
        Case{"CellWithAFraction",
             [](json& s) {
                 Item(s, "3")["itemsOnTheGrid"] = {8, 9.5};
             },
             [](json& s) {
                 Item(s, "3")["itemsOnTheGrid"] = {8};
                 Item(s, "3")["amountInTheShop"] = 3;
             },
             "boughtItemsData.3.itemsOnTheGrid[1]"},
        Case{"GridRecordOfAnotherKind", [](json& s) { s["AssemblingSaveData"]["value"] = 5; },
             [](json& s) { s["AssemblingSaveData"]["value"]["boughtItemsData"] = json::object(); },
             "AssemblingSaveData"}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

TEST(DamagedSaveFile, ANumberBeyondADoubleSetsTheFileAsideAndTheGameStillStarts) {
    TempDir dir;
    const fs::path data = dir / "d";
    std::string text = GoodSave().dump();
    const std::string gold = "\"GoldAmount\":1234";
    ASSERT_NE(text.find(gold), std::string::npos);
    text.replace(text.find(gold), gold.size(), "\"GoldAmount\":1e309");
    WriteFile(data / "save.json", text);
    for (int run = 0; run < 2; ++run) {
        auto r = RunProgram({"--headless", "--frames", "200", "--data-dir", data.string()});
        ASSERT_EQ(r.status, 0) << r.output;
        EXPECT_NE(r.output.find("GameStateMachine.Enter<RobotAssemblingState>"), std::string::npos);
        // Said at the first start only: the file was set aside, and the next start finds a good one.
        EXPECT_EQ(r.output.find("is unreadable (not readable JSON") != std::string::npos, run == 0)
            << r.output;
        EXPECT_EQ(r.output.find("error: ") != std::string::npos, run == 0) << r.output;
    }
    const json saved = json::parse(ReadFile(data / "save.json"));
    EXPECT_EQ(saved.at("progress").at("value").at("CurrentLevelNumber"), 1);
}

}  // namespace
