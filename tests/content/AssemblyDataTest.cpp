// The board and the catalogue files: what the shipped data promises, and clear messages for broken files.
#include <gtest/gtest.h>

#include <map>

#include "AssemblyData.h"
#include "ContentData.h"
#include "support/TestSupport.h"

using namespace Content;
using namespace TestSupport;

namespace {

// Checks the shipped board and part catalogue through their loaders, then feeds the same loaders
// damaged copies. The first test loads both files from the default assets folder and stops when a
// load fails, since everything after it reads the result. The parameterised test takes the shipped
// text, swaps one fragment per case, writes it to a temporary folder and expects a refusal that
// names both the path and the problem. The cases depend on the exact spacing of the shipped JSON,
// so reformatting those files means updating the fragments too.
TEST(AssemblyData, ShippedBoardAndCatalogueHoldWhatTheFirstLevelNeeds) {
    std::string error;
    auto grid = LoadGridData(DefaultAssetsDir() + "/grid.json", &error);
    ASSERT_TRUE(grid) << error;
    ASSERT_EQ(grid->cells.size(), 36u);
    // Row by row from the bottom: 21 sits right of 20 and under 27.
    EXPECT_EQ(grid->cells[21].left, 20);
    EXPECT_EQ(grid->cells[21].up, 27);
    // Rows are six cells wide, so cell 5 ends the bottom row; -1 means no neighbour.
    EXPECT_EQ(grid->cells[5].right, -1);
    std::map<int, std::size_t> groups;
    for (const auto& g : grid->cellsGroups) groups[g.id] = g.cells.size();
    for (int id = 0; id < 4; ++id) EXPECT_TRUE(groups.count(id)) << "group " << id;

    auto catalogue = LoadCatalogueData(DefaultAssetsDir() + "/parts.json", &error);
    ASSERT_TRUE(catalogue) << error;
    std::map<int, const PartData*> byId;
    std::map<std::string, int> kinds;
    for (const auto& p : catalogue->parts) {
        // Points into the loaded catalogue, so that must stay alive and unchanged while the map is
        // used.
        byId[p.id] = &p;
        ++kinds[p.type];
        EXPECT_FALSE(p.model.empty()) << p.name;
        EXPECT_FALSE(p.icon.empty()) << p.name;
    }
    const char* starters[] = {"Body", "Head", "Arm", "Leg"};
    const int freeAmounts[] = {1, 1, 0, 2};
    for (int id = 0; id < 4; ++id) {
        // Stops here on a missing id, because operator[] below would insert a null pointer and
        // then follow it.
        ASSERT_TRUE(byId.count(id));
        EXPECT_EQ(byId[id]->type, starters[id]);
        EXPECT_EQ(byId[id]->initialAmount, freeAmounts[id]) << byId[id]->name;
    }
    for (const char* type : starters) EXPECT_GE(kinds[type], 3) << type;
    for (const auto& p : catalogue->parts) {
        if (p.type == "Body") {
            EXPECT_TRUE(p.rules.empty()) << "a lone body is always active: " << p.name;
        }
    }
}

// The first `from` in the shipped text becomes `to`. The name does double duty: it is the test's
// name, and its "grid" prefix picks which file is damaged.
struct BrokenFile {
    const char* name;
    const char* from;
    const char* to;
    const char* message;
};

// ctest shows the case by its name.
void PrintTo(const BrokenFile& c, std::ostream* out) {
    *out << c.name;
}

class AssemblyDataBroken : public ::testing::TestWithParam<BrokenFile> {};

TEST_P(AssemblyDataBroken, NamesTheFileAndTheProblem) {
    const BrokenFile& c = GetParam();
    TempDir dir;
    const bool isGrid = std::string(c.name).starts_with("grid");
    const std::string shipped = ReadFile(DefaultAssetsDir() + (isGrid ? "/grid.json" : "/parts.json"));
    const auto at = shipped.find(c.from);
    // A fragment the shipped file no longer contains must stop the case: replace() throws when
    // given npos.
    ASSERT_NE(at, std::string::npos) << c.from;
    std::string broken = shipped;
    // Replaces one occurrence only, so "{" to "[" spoils just the opening bracket.
    broken.replace(at, std::string(c.from).size(), c.to);
    const auto path = dir / "file.json";
    WriteFile(path, broken);
    std::string error;
    const bool loaded = isGrid ? LoadGridData(path.string(), &error).has_value()
                               : LoadCatalogueData(path.string(), &error).has_value();
    EXPECT_FALSE(loaded);
    EXPECT_NE(error.find(path.string()), std::string::npos) << error;
    EXPECT_NE(error.find(c.message), std::string::npos) << error;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AssemblyDataBroken,
    ::testing::Values(
        BrokenFile{"gridNeighbourOutside", "\"up\": 6,", "\"up\": 99,", "not a cell of the board"},
        BrokenFile{"gridCellOrder", "\"index\": 1,", "\"index\": 7,", "index order"},
        BrokenFile{"gridNotJson", "{", "[", "parse"},
        BrokenFile{"partsDirection", "[\"Left\"], [\"Up\"]", "[\"Sideways\"], [\"Up\"]",
                   "unknown direction \"Sideways\""},
        BrokenFile{"partsType", "\"type\": \"Head\"", "\"type\": \"Hat\"", "unknown part type"},
        BrokenFile{"partsDuplicateId", "\"id\": 4,", "\"id\": 0,", "part id 0 is used twice"},
        BrokenFile{"partsMesh", "\"mesh\": \"sphere\"", "\"mesh\": \"teapot\"", "unknown mesh"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
