// Where the game finds its data: the override alone when set, else beside the program, then the prefix
// the program sits in, then the prefix it was built for; and what it says when none holds the data.
#include <gtest/gtest.h>

#include "AssetsFolder.h"
#include "support/TestSupport.h"

using namespace TestSupport;
namespace fs = std::filesystem;

namespace {

// A folder tree: <root>/prefix/bin (the program's), <root>/prefix/share/tumblebot, <root>/other/tumblebot
// (the prefix built for), <root>/mine (an override); `holds` names those that have a game.json.
struct SearchCase {
    const char* name;
    bool withOverride;
    std::vector<std::string> holds;
    std::string expected;  // the folder found, relative to the root; empty for none
    std::vector<std::string> looked;
};

void PrintTo(const SearchCase& c, std::ostream* os) {
    *os << c.name;
}

class AssetsSearchTest : public ::testing::TestWithParam<SearchCase> {};

TEST_P(AssetsSearchTest, TakesTheFirstPlaceThatHoldsTheData) {
    const SearchCase& c = GetParam();
    TempDir root;
    for (const char* dir :
         {"prefix/bin", "prefix/bin/assets", "prefix/share/tumblebot", "other/tumblebot", "mine"})
        fs::create_directories(root / dir);
    for (const std::string& dir : c.holds) WriteFile(root / dir / "game.json", "{}");

    const std::string mine = (root / "mine").string();
    auto places = Content::AssetsPlaces(c.withOverride ? mine.c_str() : nullptr,
                                        (root / "prefix/bin").string(), (root / "other/tumblebot").string());
    Content::AssetsSearch search = Content::FindAssets(places);

    EXPECT_EQ(search.found, c.expected.empty() ? "" : (root / c.expected).string());
    std::vector<std::string> looked;
    for (const auto& p : search.looked) looked.push_back(fs::relative(p.path, root.Path()).string());
    EXPECT_EQ(looked, c.looked);
    if (c.expected.empty()) {
        // The message names every place with the reason it was looked at, and the way out.
        const std::string message = search.Message();
        for (const auto& p : search.looked)
            EXPECT_NE(message.find(p.path + " (" + p.why + ")"), std::string::npos);
        EXPECT_NE(message.find("TUMBLEBOT_ASSETS"), std::string::npos) << message;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Places, AssetsSearchTest,
    ::testing::Values(SearchCase{"BesideTheProgramFirst",
                                 false,
                                 {"prefix/bin/assets", "prefix/share/tumblebot"},
                                 "prefix/bin/assets",
                                 {"prefix/bin/assets"}},
                      SearchCase{"ThenTheProgramsPrefix",
                                 false,
                                 {"prefix/share/tumblebot", "other/tumblebot"},
                                 "prefix/share/tumblebot",
                                 {"prefix/bin/assets", "prefix/share/tumblebot"}},
                      SearchCase{"ThenThePrefixBuiltFor",
                                 false,
                                 {"other/tumblebot"},
                                 "other/tumblebot",
                                 {"prefix/bin/assets", "prefix/share/tumblebot", "other/tumblebot"}},
                      SearchCase{"NowhereListsEveryPlace",
                                 false,
                                 {},
                                 "",
                                 {"prefix/bin/assets", "prefix/share/tumblebot", "other/tumblebot"}},
                      SearchCase{"TheOverrideWins", true, {"mine", "prefix/bin/assets"}, "mine", {"mine"}},
                      // A wrong override is reported, not quietly passed over for another folder.
                      SearchCase{"AWrongOverrideIsTheOnlyPlace", true, {"prefix/bin/assets"}, "", {"mine"}}),
    [](const ::testing::TestParamInfo<SearchCase>& info) { return std::string(info.param.name); });

// The program itself, copied away from the build tree: it says where it looked and ends with 1, and it
// starts when its data is in its prefix's share folder or named by the environment.
TEST(AssetsSearchProgram, ACopiedProgramFindsItsPrefixOrSaysWhereItLooked) {
    TempDir dir;
    fs::create_directories(dir / "prefix/bin");
    const fs::path program = dir / "prefix/bin/tumblebot";
    // A second name for the same file where the folders share a disk; a copy where they do not.
    std::error_code linked;
    fs::create_hard_link(TUMBLEBOT_BINARY, program, linked);
    if (linked) fs::copy_file(TUMBLEBOT_BINARY, program);
    const std::vector<std::string> args = {"--headless", "--frames", "200", "--data-dir",
                                           (dir / "d").string()};

    unsetenv("TUMBLEBOT_ASSETS");
    const std::string assets = Content::DefaultAssetsDir();
    ASSERT_FALSE(assets.empty());
    if (fs::exists(fs::path(Content::InstallDataDir()) / "game.json"))
        GTEST_SKIP() << "the game is installed in " << Content::InstallDataDir() << ", where a copy finds it";
    ProgramResult lost = RunCommand(program.string(), args);
    EXPECT_EQ(lost.status, 1) << lost.output;
    EXPECT_NE(lost.output.find("cannot find the game's data"), std::string::npos) << lost.output;
    EXPECT_NE(lost.output.find((dir / "prefix/bin/assets").string()), std::string::npos) << lost.output;
    EXPECT_NE(lost.output.find((dir / "prefix/share/tumblebot").string()), std::string::npos) << lost.output;
    EXPECT_FALSE(fs::exists(dir / "d")) << "nothing is written without the data";

    fs::create_directories(dir / "prefix/share");
    fs::copy(assets, dir / "prefix/share/tumblebot", fs::copy_options::recursive);
    ProgramResult found = RunCommand(program.string(), args);
    EXPECT_EQ(found.status, 0) << found.output;
    EXPECT_NE(found.output.find("GameStateMachine.Enter<RobotAssemblingState>"), std::string::npos)
        << found.output;

    fs::rename(dir / "prefix/share/tumblebot", dir / "elsewhere");
    setenv("TUMBLEBOT_ASSETS", (dir / "elsewhere").c_str(), 1);
    ProgramResult named = RunCommand(program.string(), args);
    unsetenv("TUMBLEBOT_ASSETS");
    EXPECT_EQ(named.status, 0) << named.output;
    EXPECT_NE(named.output.find("GameStateMachine.Enter<RobotAssemblingState>"), std::string::npos)
        << named.output;
}

}  // namespace
