// The leaderboard's content: the shipped data file and names, the refusal of broken files (naming the file
// and what is wrong), and the panel the builder makes: its rows, its list and where the player's row ends.
#include <algorithm>
#include <filesystem>
#include <functional>
#include <ostream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "ContentData.h"
#include "FakeLeaderboard/LeaderBoardData.h"
#include "LeaderboardFixture.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Mask.h"

using namespace LeaderboardTesting;
using nlohmann::json;
namespace fs = std::filesystem;

namespace {

// Loads the leaderboard's data from the shipped folder and from damaged copies in a temporary one,
// then builds the panel and checks its layout. Each damaged case starts from the shipped files,
// changes one of them and expects a refusal whose message holds both the path of the file at fault
// and the problem. The panel tests use small data made in code instead of those files, and compare
// screen rectangles after frames have run. The helper here splits text at line feeds, which lets
// the names be counted and searched.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

TEST(LeaderboardContent, ShippedFilesLoad) {
    std::string error;
    auto data = Content::LoadLeaderboardData(Content::DefaultAssetsDir(), &error);
    ASSERT_TRUE(data) << error;
    EXPECT_EQ(data->playerName, "YOU");
    // The loader drops the last line feed. The data object splits at every line feed, so a kept
    // one would add an empty name that could be drawn for a row.
    EXPECT_NE(data->usernamesText.back(), '\n') << "the file's last line feed ends a name";
    const std::vector<std::string> names = Lines(data->usernamesText);
    EXPECT_GE(names.size(), 300u);
    EXPECT_EQ(std::set<std::string>(names.begin(), names.end()).size(), names.size()) << "no name twice";
    EXPECT_GE(data->flags.size(), 12u);
    EXPECT_GE(data->minInitialRank, 1);
    EXPECT_LT(data->minInitialRank, data->maxInitialRank);
    EXPECT_LE(data->minRankDecrement, data->maxRankDecrement);
    EXPECT_GT(data->minRankDecrement, 0) << "every level climbs";

    const auto asset = Content::MakeLeaderBoardData(*data);
    EXPECT_EQ(asset->PlayerName(), "YOU");
    EXPECT_EQ(asset->countries.size(), data->flags.size());
    EXPECT_EQ(asset->MinInitialRank(), data->minInitialRank);
    EXPECT_EQ(asset->MaxInitialRank(), data->maxInitialRank);
    EXPECT_EQ(asset->RankCounterAnimationDuration(), data->rankCounterAnimationDuration);
    const Vorplex::PlayerInfo info = asset->CreatePlayerInfo();
    EXPECT_NE(std::find(names.begin(), names.end(), info.Username), names.end());
}

// One way to damage the files: breakIt edits the parsed JSON or the names text in place before
// both are written out.
struct BrokenCase {
    const char* name;
    std::function<void(json&, std::string& names)> breakIt;
    // Both found in the message: the path of the file at fault and what is wrong.
    const char* file;
    const char* problem;
};

void PrintTo(const BrokenCase& c, std::ostream* os) {
    *os << c.name;
}

class BrokenFile : public ::testing::TestWithParam<BrokenCase> {};

TEST_P(BrokenFile, IsRefusedNamingTheFileAndTheProblem) {
    const BrokenCase& c = GetParam();
    TestSupport::TempDir dir;
    const fs::path assets(Content::DefaultAssetsDir());
    json j = json::parse(TestSupport::ReadFile(assets / "leaderboard.json"));
    std::string names = TestSupport::ReadFile(assets / "leaderboard_names.txt");
    c.breakIt(j, names);
    // A case marks the JSON as discarded to ask for text that does not parse. A discarded value
    // has no JSON form to write, so an object cut off after its first key is written for it.
    TestSupport::WriteFile(dir / "leaderboard.json", j.is_discarded() ? "{\"playerName\": " : j.dump(1));
    TestSupport::WriteFile(dir / "leaderboard_names.txt", names);

    std::string error;
    EXPECT_FALSE(Content::LoadLeaderboardData(dir.Path().string(), &error));
    // The message must hold the whole path in the temporary folder, also for missing.txt, which is
    // never written there.
    const std::string path = (dir / c.file).string();
    EXPECT_NE(error.find(path), std::string::npos) << error;
    EXPECT_NE(error.find(c.problem), std::string::npos) << error;
}

// Values sit just past a limit where that matters: 0 for a starting rank whose least value is 1,
// -1 for a change that may be 0, a name of 27 bytes where 24 are allowed. 18446744073709551615 is
// the largest unsigned 64-bit number and would turn into -1 if read as signed, so the message has
// to quote it unchanged. Line numbers in the messages about names count from 1.
const BrokenCase kBroken[] = {
    {"NotJson", [](json& j, std::string&) { j = json::value_t::discarded; }, "leaderboard.json",
     "parse error"},
    {"NoPlayerName", [](json& j, std::string&) { j.erase("playerName"); }, "leaderboard.json", "playerName"},
    {"EmptyPlayerName", [](json& j, std::string&) { j["playerName"] = ""; }, "leaderboard.json",
     "playerName is empty"},
    {"StartingRanksFall",
     [](json& j, std::string&) {
         // Both bounds are in range by themselves; only their order is wrong.
         j["initialRank"] = {1500, 900};
     },
     "leaderboard.json", "initialRank [1500,900] must rise"},
    {"StartingRankZero",
     [](json& j, std::string&) {
         j["initialRank"] = {0, 10};
     },
     "leaderboard.json", "initialRank[0] 0 is out of range (1 to 10000000)"},
    {"FractionalRank",
     [](json& j, std::string&) {
         j["initialRank"] = {900.5, 1500};
     },
     "leaderboard.json", "initialRank[0] must be a whole number, got 900.5"},
    {"HugeRank",
     [](json& j, std::string&) {
         // This is more than 32 bits can hold, and the message quotes it in full, so the range
         // must be checked before the number is narrowed.
         j["initialRank"] = {900, 40000000000};
     },
     "leaderboard.json", "initialRank[1] 40000000000 is out of range"},
    {"HugeUnsignedRank", [](json& j, std::string&) { j["initialRank"][1] = 18446744073709551615ull; },
     "leaderboard.json", "initialRank[1] 18446744073709551615 is out of range"},
    {"NegativeChange",
     [](json& j, std::string&) {
         j["rankDecrement"] = {-1, 5};
     },
     "leaderboard.json", "rankDecrement[0] -1 is out of range (0 to 100000)"},
    {"ChangeNotAPair", [](json& j, std::string&) { j["rankDecrement"] = 20; }, "leaderboard.json",
     "rankDecrement must be [a, b]"},
    {"NoCountTime", [](json& j, std::string&) { j["rankCounterAnimationDuration"] = 0; }, "leaderboard.json",
     "rankCounterAnimationDuration 0 is out of range"},
    {"CountTimeAsText", [](json& j, std::string&) { j["rankCounterAnimationDuration"] = "2"; },
     "leaderboard.json", "rankCounterAnimationDuration must be a number"},
    {"ColourTooBright",
     [](json& j, std::string&) {
         j["rankUpColor"] = {1.2, 0, 0};
     },
     "leaderboard.json", "rankUpColor 1.2 is out of range (0.0 to 1.0)"},
    {"NoFlags", [](json& j, std::string&) { j["flags"] = json::array(); }, "leaderboard.json",
     "flags must be a list of at least one flag"},
    {"FlagTwice", [](json& j, std::string&) { j["flags"].push_back(j["flags"][0]); }, "leaderboard.json",
     "is defined twice"},
    {"UnknownFlagShape", [](json& j, std::string&) { j["flags"][1]["pieces"][0]["shape"] = "Star"; },
     "leaderboard.json", "unknown shape \"Star\""},
    {"FlagOutsideItsSquare",
     [](json& j, std::string&) {
         // Offset 0.5 plus size 0.6 reaches 1.1, past the edge at 1, while 0.5 + 0.2 = 0.7 in the
         // other direction stays within it.
         j["flags"][0]["pieces"][1]["area"] = {0.5, 0.5, 0.6, 0.2};
     },
     "leaderboard.json", "reaches outside the unit square"},
    {"NamesOutsideTheFolder", [](json& j, std::string&) { j["usernames"] = "../names.txt"; },
     "leaderboard.json", "usernames must be the name of a file beside it"},
    {"NoNamesFile", [](json& j, std::string&) { j["usernames"] = "missing.txt"; }, "missing.txt",
     "cannot read"},
    {"EmptyNamesFile", [](json&, std::string& names) { names = "\n"; }, "leaderboard_names.txt",
     ": no names"},
    {"EmptyLine", [](json&, std::string& names) { names = "Ann\n\nBo\n"; }, "leaderboard_names.txt",
     ": line 2 is empty"},
    {"WindowsLineEnds", [](json&, std::string& names) { names = "Ann\r\nBo\r\n"; }, "leaderboard_names.txt",
     ": line 1 \"Ann\r\" holds a control character"},
    {"NameTooLong", [](json&, std::string& names) { names = "Ann\nBo\nAVeryLongNameThatWillNotFit\n"; },
     "leaderboard_names.txt", ": line 3 \"AVeryLongNameThatWillNotFit\" is longer than 24 bytes"},
};

INSTANTIATE_TEST_SUITE_P(LeaderboardContent, BrokenFile, ::testing::ValuesIn(kBroken),
                         [](const ::testing::TestParamInfo<BrokenCase>& info) {
                             return std::string(info.param.name);
                         });

TEST(LeaderboardContent, ANamesFileWithoutAFinalLineFeedReadsTheSame) {
    TestSupport::TempDir dir;
    const fs::path assets(Content::DefaultAssetsDir());
    TestSupport::WriteFile(dir / "leaderboard.json", TestSupport::ReadFile(assets / "leaderboard.json"));
    std::string error;
    // The JSON file stays as shipped and the names file is overwritten in each round. Only the
    // line feed at the end is dropped; the one between the names stays as the separator.
    for (const char* names : {"Ann\nBo\n", "Ann\nBo"}) {
        TestSupport::WriteFile(dir / "leaderboard_names.txt", names);
        auto data = Content::LoadLeaderboardData(dir.Path().string(), &error);
        ASSERT_TRUE(data) << error;
        EXPECT_EQ(data->usernamesText, "Ann\nBo");
    }
}

class LeaderboardPanel : public LeaderboardFixture {};

TEST_F(LeaderboardPanel, FillsItsParentWithATitleAndAMaskedListOfRows) {
    Build(TestData(3));
    ExpectRect(board->GetComponent<Engine::RectTransform>()->ScreenRect(),
               area->GetComponent<Engine::RectTransform>()->ScreenRect().x,
               area->GetComponent<Engine::RectTransform>()->ScreenRect().y, 960.f, 1000.f);
    Engine::GameObject* title = board->gameObject()->Find("Panel/Title/Text");
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->GetComponent<Engine::Text>()->text, "LEADERBOARD");

    Engine::ScrollRect* scroll = board->scrollRect.Get();
    ASSERT_NE(scroll, nullptr);
    EXPECT_FALSE(scroll->horizontal);
    EXPECT_NE(scroll->GetComponent<Engine::Mask>(), nullptr) << "rows outside the view are clipped";
    const Engine::Rect view = scroll->GetComponent<Engine::RectTransform>()->ScreenRect();
    const Engine::Rect panel = board->GetComponent<Engine::RectTransform>()->ScreenRect();
    // Screen y grows upwards: y is a rectangle's lower edge and yMax its upper one.
    EXPECT_GT(view.y, panel.y);
    EXPECT_LT(view.yMax(), title->GetComponent<Engine::RectTransform>()->ScreenRect().y) << "under the title";

    ASSERT_GE(board->items.size(), 7u);
    // Rows stacked top to bottom inside the list's width, five of them in view at a time.
    float previousTop = view.yMax() + 1.f;
    int inView = 0;
    // Scrolled to the top, where the count of visible rows starts with the first one; a frame runs
    // before the rectangles are read.
    board->scrollRect->SetNormalizedPosition({0.f, 1.f});
    Frame();
    for (const auto& item : board->items) {
        const Engine::Rect r = item->GetComponent<Engine::RectTransform>()->ScreenRect();
        // previousTop holds the lower edge of the row before, so this demands a gap between rows.
        // It starts one unit above the view, which lets the first row touch the view's upper edge.
        EXPECT_LT(r.yMax(), previousTop);
        EXPECT_GE(r.x, view.x);
        EXPECT_LE(r.xMax(), view.xMax());
        previousTop = r.y;
        // Only a row wholly inside the view counts; one cut by its edge does not.
        inView += (r.y >= view.y && r.yMax() <= view.yMax()) ? 1 : 0;
        for (Engine::Graphic* g : {static_cast<Engine::Graphic*>(item->frame.Get()),
                                   static_cast<Engine::Graphic*>(item->icon.Get())})
            EXPECT_FALSE(g->raycastTarget) << "the board only shows";
    }
    EXPECT_EQ(inView, 5);
    EXPECT_FALSE(FrontShown()) << "the floating row waits for the animation";
}

class RestingRow : public LeaderboardFixture, public ::testing::WithParamInterface<bool> {};

// A climb from 500 ends with the list at its top and the player on row 2, a fall with the list at
// its bottom and the player on row 7. In both, the row has to come to rest within half a unit of
// the copy, or a jump would show when the one replaces the other.
TEST_P(RestingRow, ThePlayersRowEndsWhereTheFloatingCopyWas) {
    const bool up = GetParam();
    Build(TestData(30));
    Store(500);
    board->Play(up, nullptr);
    Frame();
    // Taken while the copy is on show, because the end of the animation hides it.
    const Engine::Rect floating = Front()->GetComponent<Engine::RectTransform>()->ScreenRect();
    Seconds(1.2f);
    // A finished board is no longer prepared, so this makes sure that the end position is what
    // gets measured.
    ASSERT_FALSE(board->IsInitialized());
    const Engine::Rect resting =
        board->TargetPlayerItem()->GetComponent<Engine::RectTransform>()->ScreenRect();
    ExpectRect(resting, floating.x, floating.y, floating.width, floating.height, 0.5f);
}

INSTANTIATE_TEST_SUITE_P(LeaderboardPanel, RestingRow, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "Climb" : "Fall");
                         });

}  // namespace
