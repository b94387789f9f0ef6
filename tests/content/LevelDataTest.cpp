// The level list and the course files: what a designer's edit turns into, and a clear message naming the
// file and the problem for each kind of mistake.
#include <gtest/gtest.h>

#include <filesystem>

#include "LevelData.h"
#include "support/TestSupport.h"

using namespace Content;
using namespace TestSupport;
namespace fs = std::filesystem;

namespace {

// Checks the loaders from two sides, with files written to a temporary folder. This test writes
// one small course by hand and reads back its pieces and scenery, both the values it gives and
// those it leaves to the style or to defaults. The parameterised test copies the shipped levels,
// swaps one text in one file and expects the whole set to be refused with a fitting message. Those
// swaps search for exact shipped text, so editing the shipped files can mean updating the cases
// too.
TEST(LevelData, ACourseFileReadsIntoItsPiecesWithTheSharedStyleAndDefaults) {
    TempDir dir;
    std::string error;
    // Loaded first because the course is read against it. It is the shipped style, so the "snow"
    // theme used below has to exist there.
    auto style = LoadCourseStyle(DefaultAssetsDir() + "/levels/style.json", &error);
    ASSERT_TRUE(style) << error;
    // The comment keys, one at the top and one in the kicker, must be let through, although a
    // misspelt field in a piece is refused.
    WriteFile(dir / "course.json", R"({
        "comment": "a designer's note",
        "spawnPoint": [0, 13, 0], "start": [-8, 6],
        "scenery": {"seed": 7, "theme": "snow", "trees": 0.5},
        "pieces": [
            {"type": "slope", "length": 30, "drop": 9, "tag": "Ground"},
            {"type": "kicker", "length": 6, "rise": 2, "tag": "Ground", "comment": "into the gap"},
            {"type": "gap", "width": 8, "tag": "Ground"},
            {"type": "pad", "length": 5, "bounce": 1.8, "tag": "Ground"},
            {"type": "drop", "height": 4, "tag": "Ground"},
            {"type": "finish", "runOut": 25, "tag": "Ground"}
        ]})");
    auto course = LoadCourseData((dir / "course.json").string(), *style, &error);
    ASSERT_TRUE(course) << error;
    // Stops the test on a wrong count, as the checks below index up to 5 and would read past the
    // end of a shorter list.
    ASSERT_EQ(course->pieces.size(), 6u);
    EXPECT_EQ(course->pieces[0].type, PieceType::Slope);
    EXPECT_FLOAT_EQ(course->pieces[0].drop, 9.f);
    EXPECT_FLOAT_EQ(course->pieces[1].rise, 2.f);
    EXPECT_FLOAT_EQ(course->pieces[2].width, 8.f);
    EXPECT_FLOAT_EQ(course->pieces[2].drop, 0.f) << "both lips level unless the gap says";
    // The gap gives no depth, so the style's value is expected. Comparing with the style rather
    // than a number lets a designer retune the pits without breaking this.
    EXPECT_FLOAT_EQ(course->pieces[2].depth, style->road.pitDepth);
    EXPECT_FLOAT_EQ(course->pieces[3].bounce, 1.8f);
    EXPECT_FLOAT_EQ(course->pieces[3].drop, 0.f);
    EXPECT_FLOAT_EQ(course->pieces[4].height, 4.f);
    EXPECT_FLOAT_EQ(course->pieces[5].runOut, 25.f);
    EXPECT_EQ(course->theme.name, "snow");
    EXPECT_FLOAT_EQ(course->scenery.trees, 0.5f);
    // The file sets only the trees. Rocks and marker spacing are left out and must come back as 1
    // and 25.
    EXPECT_FLOAT_EQ(course->scenery.rocks, 1.f);
    EXPECT_FLOAT_EQ(course->scenery.markerEvery, 25.f);
    EXPECT_EQ(course->scenery.seed, 7u);
}

// A copy of the shipped level data with one text replaced in one of its files.
struct BrokenLevels {
    // Doubles as the gtest case name, so it may hold only letters, digits and underscores. The
    // test also compares it with "missingCourseFile", so renaming that case means changing the
    // test body.
    const char* name;
    const char* file;  // relative to the assets folder
    // Searched for as raw text, so spaces and line breaks must match the file. Only the first
    // match is replaced: courseNotJson turns just the opening brace into a bracket.
    const char* from;
    // Empty to cut the text out. Except in courseNotJson, the result must stay valid JSON, or a
    // parse error would come before the mistake being tested. That is why noFinish also takes the
    // comma ahead of the piece, and numberForPieces gives the old list the key "comment" so that
    // its closing bracket still has a partner.
    const char* to;
    // A part of the message, not the whole. Piece numbers follow the order in the shipped course,
    // so a piece added ahead of the bump in start_01.json would make its "piece 4" a "piece 5".
    const char* message;
};

// ctest shows the case by its name.
void PrintTo(const BrokenLevels& c, std::ostream* out) {
    *out << c.name;
}

class LevelDataBroken : public ::testing::TestWithParam<BrokenLevels> {};

TEST_P(LevelDataBroken, IsRefusedWithTheFileAndTheProblem) {
    const BrokenLevels& c = GetParam();
    TempDir dir;
    const fs::path assets = DefaultAssetsDir();
    fs::copy_file(assets / "levels.json", dir / "levels.json");
    // Keeps the layout of the assets folder, since the list names its courses by relative paths
    // such as levels/start_02.json. All files but the edited one stay as shipped, so the refusal
    // can be put down to the edit.
    fs::copy(assets / "levels", dir / "levels", fs::copy_options::recursive);
    const fs::path edited = dir / c.file;
    std::string text = ReadFile(edited);
    const auto at = text.find(c.from);
    // Without this, a case whose text has gone from the shipped file would go on to edit nothing
    // sensible. It fails here instead and prints the text it was looking for.
    ASSERT_NE(at, std::string::npos) << c.from;
    text.replace(at, std::string(c.from).size(), c.to);
    WriteFile(edited, text);

    std::string error;
    EXPECT_FALSE(LoadLevelsData(dir.Path().string(), &error).has_value());
    // A missing course names the file it looked for; every other message names the edited file.
    const std::string named = std::string(c.name) == "missingCourseFile" ? "levels/start_99.json" : c.file;
    // Looks for the full path inside the temporary folder, not just the file name, so the message
    // has to lead straight to the file.
    EXPECT_NE(error.find((dir / named).string()), std::string::npos) << error;
    EXPECT_NE(error.find(c.message), std::string::npos) << error;
}

// Several cases push one value past different limits. The slope's length of 40 becomes -40, below
// the least of 1, then 40000, above the most of 200, then a text instead of a number. The hillside
// case shortens the range 5 to 20, which covers z = 12, to 5 to 10, which stops short of it. When
// a limit changes in the loader, the cases that quote it, such as "(1 to 200)", have to change
// with it.
INSTANTIATE_TEST_SUITE_P(
    Cases, LevelDataBroken,
    ::testing::Values(
        BrokenLevels{"missingCourseFile", "levels.json", "levels/start_02.json", "levels/start_99.json",
                     "cannot read"},
        BrokenLevels{"duplicateGuid", "levels.json", "7d1c2a9e-level-start-02", "7d1c2a9e-level-start-01",
                     "guid \"7d1c2a9e-level-start-01\" is used twice"},
        BrokenLevels{"levelWithoutCourse", "levels.json", ", \"course\": \"levels/start_03.json\"", "",
                     "starting level 3: no course"},
        BrokenLevels{"noFinish", "levels/start_01.json", ",\n    {\"type\": \"finish\", \"tag\": \"Ground\"}",
                     "", "no finish piece"},
        BrokenLevels{
            "pieceAfterFinish", "levels/start_01.json", "{\"type\": \"finish\", \"tag\": \"Ground\"}",
            "{\"type\": \"finish\", \"tag\": \"Ground\"}, {\"type\": \"flat\", \"length\": 5, \"tag\": "
            "\"Ground\"}",
            "piece 12 (flat): comes after the finish"},
        BrokenLevels{"untaggedSurface", "levels/start_01.json", "\"rise\": 1.2, \"tag\": \"Ground\"",
                     "\"rise\": 1.2", "piece 4 (bump): no tag"},
        BrokenLevels{"surfaceNotGround", "levels/start_01.json",
                     "\"length\": 26, \"drop\": 4, \"tag\": \"Ground\"",
                     "\"length\": 26, \"drop\": 4, \"tag\": \"Road\"",
                     "piece 6 (slope): tag \"Road\" is not \"Ground\""},
        BrokenLevels{"tagNotText", "levels/start_01.json", "\"length\": 26, \"drop\": 4, \"tag\": \"Ground\"",
                     "\"length\": 26, \"drop\": 4, \"tag\": 1", "piece 6 (slope): tag must be a text"},
        BrokenLevels{"numberForStart", "levels/start_01.json", "\"start\": [-8.0, 6.0]", "\"start\": 6.0",
                     "start: expected [x, y], got 6.0"},
        BrokenLevels{"numberForPieces", "levels/start_02.json", "\"pieces\": [",
                     "\"pieces\": 3, \"comment\": [", "pieces must be a list, got 3"},
        BrokenLevels{"numberForColours", "levels/style.json",
                     "\"pad\": [[1.0, 0.25, 0.75], [0.3, 0.95, 1.0]]", "\"pad\": 1.0",
                     "theme \"meadow\": pad must be a list of colours"},
        BrokenLevels{"negativeLength", "levels/start_01.json", "\"length\": 40, \"drop\": 9",
                     "\"length\": -40, \"drop\": 9",
                     "piece 2 (slope): length -40 is out of range (1 to 200)"},
        BrokenLevels{"absurdLength", "levels/start_01.json", "\"length\": 40, \"drop\": 9",
                     "\"length\": 40000, \"drop\": 9", "piece 2 (slope): length 40000 is out of range"},
        BrokenLevels{"lengthNotNumber", "levels/start_01.json", "\"length\": 40, \"drop\": 9",
                     "\"length\": \"long\", \"drop\": 9", "piece 2 (slope): length must be a number"},
        BrokenLevels{"slopeTooSteep", "levels/start_01.json", "\"length\": 40, \"drop\": 9",
                     "\"length\": 40, \"drop\": 90", "piece 2 (slope): drop 90 is out of range (-60 to 60)"},
        BrokenLevels{"kickerTooTall", "levels/start_03.json", "\"length\": 6, \"rise\": 1.5",
                     "\"length\": 6, \"rise\": 9", "piece 4 (kicker): rise 9 is out of range (0.3 to 6)"},
        BrokenLevels{"padThatDoesNotBounce", "levels/start_04.json", "\"bounce\": 1.6", "\"bounce\": 0.5",
                     "piece 6 (pad): bounce 0.5 is out of range"},
        BrokenLevels{"gapTooWide", "levels/start_04.json", "\"width\": 5", "\"width\": 80",
                     "piece 4 (gap): width 80 is out of range (1 to 40)"},
        BrokenLevels{"unknownPieceType", "levels/start_01.json", "\"type\": \"bump\"", "\"type\": \"loop\"",
                     "piece 4: unknown piece type \"loop\""},
        BrokenLevels{"misspeltField", "levels/start_01.json", "\"rise\": 1.2", "\"rize\": 1.2",
                     "piece 4 (bump): unknown field \"rize\""},
        BrokenLevels{"unknownTheme", "levels/start_01.json", "\"theme\": \"meadow\"", "\"theme\": \"jungle\"",
                     "scenery: unknown theme \"jungle\""},
        BrokenLevels{"roadAheadOfTheBoard", "levels/start_01.json", "\"start\": [-8.0, 6.0]",
                     "\"start\": [4.0, 6.0]", "must lie under the launch point"},
        BrokenLevels{"hillsideMissesTheFlagsRay", "levels/style.json", "\"hillside\": [5.0, 20.0]",
                     "\"hillside\": [5.0, 10.0]", "must lie behind the road and cover z = 12"},
        BrokenLevels{"courseNotJson", "levels/start_05.json", "{", "[", "parse"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
