// The grid phase under a fast player, through the command line: input scripts that grab a part again
// while it lands, drop a second part where one is landing, buy and return parts, swipe from a buy button
// and press a head where it touches the body. Each run quits and the game is started again on the same
// data dir: the stored record, the board and the cards must agree with what the player did.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/LayoutQuery.h"
#include "support/ScenarioScript.h"
#include "support/TestSupport.h"

using namespace TestSupport;
namespace fs = std::filesystem;

namespace {

const std::string kMisfit = "did not fit the grid";

// The places the scripts below press, in a 540x960 window: read once from a layout dump so that a change
// of layout fails here rather than letting the scripts press somewhere else.
class QuickHandsScenario : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        TempDir dir;
        auto probe = RunProgram(
            Args(dir / "probe", {"--frames", "101", "--dump-layout", "100:" + (dir / "a.json").string()}));
        ASSERT_EQ(probe.status, 0) << probe.output;
        layout_ = new LayoutQuery(dir / "a.json");
    }
    static void TearDownTestSuite() {
        delete layout_;
        layout_ = nullptr;
    }
    void SetUp() override {
        ASSERT_NE(layout_, nullptr);
        const LayoutQuery& l = *layout_;
        ExpectNear(l.Rect(kShopMenu + "Headers/Leg"), 442, 618, "the Leg tab");
        ExpectNear(l.Rect(kShopMenu + "Headers/Head"), 212, 618, "the Head tab");
        const Point cell6 = CellPoint(l, 6), cell10 = CellPoint(l, 10);
        EXPECT_NEAR(cell6.x, 128, 2);
        EXPECT_NEAR(cell6.y, 329, 2);
        EXPECT_NEAR(cell10.x, 355, 2);
        EXPECT_NEAR(cell10.y, 329, 2);
        const Point card = CardPoint(l, 0, 0.f);
        EXPECT_NEAR(card.x, 106, 2);
        EXPECT_NEAR(card.y, 798, 2);
        for (const auto& c : l.Json().at("shop"))
            if (c.at("id") == 0) {
                const auto& buy = c.at("buy");
                EXPECT_NEAR(buy[0].get<float>() + buy[2].get<float>() * 0.5f, 106.f, 2.f);
                EXPECT_NEAR(buy[1].get<float>() + buy[3].get<float>() * 0.5f, 890.f, 2.f);
            }
    }
    static void ExpectNear(const ScreenRect& r, float x, float y, const char* what) {
        EXPECT_NEAR(r.CenterX(), x, 2.f) << what;
        EXPECT_NEAR(r.CenterY(), y, 2.f) << what;
    }

    static LayoutQuery* layout_;
};

LayoutQuery* QuickHandsScenario::layout_ = nullptr;

struct Entry {
    int inTheShop = 0;
    std::vector<int> onTheGrid;
    bool operator==(const Entry&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Entry& e) {
    out << "{shop " << e.inTheShop << ", grid [";
    for (std::size_t i = 0; i < e.onTheGrid.size(); ++i) out << (i ? ", " : "") << e.onTheGrid[i];
    return out << "]}";
}

std::map<int, Entry> StoredRecord(const fs::path& data) {
    const auto save = nlohmann::json::parse(ReadFile(data / "save.json"));
    std::map<int, Entry> record;
    if (!save.contains("AssemblingSaveData")) return record;
    const auto& stored = save.at("AssemblingSaveData");
    const auto& value = stored.contains("value") ? stored.at("value") : stored;
    for (const auto& [id, entry] : value.at("boughtItemsData").items())
        record[std::stoi(id)] = {entry.at("amountInTheShop").get<int>(),
                                 entry.at("itemsOnTheGrid").get<std::vector<int>>()};
    return record;
}

// What a layout dump shows of the grid phase: the taken cells and each card's amount.
struct Board {
    std::vector<int> busy;
    std::map<int, int> amounts;
    std::map<int, bool> buyLive;
};

Board ReadBoard(const LayoutQuery& dump) {
    Board board;
    for (const auto& c : dump.Json().at("cells"))
        if (!c.at("free").get<bool>()) board.busy.push_back(c.at("index").get<int>());
    for (const auto& card : dump.Json().at("shop")) {
        const int id = card.at("id").get<int>();
        board.amounts[id] = card.at("amount").get<int>();
        board.buyLive[id] = card.value("buyInteractable", false);
    }
    return board;
}

struct Played {
    std::map<int, Entry> record;
    Board before;  // at the end of the script, before it quits
    Board after;   // once the game has started again on the same data dir
    std::string restartOutput;
    fs::path afterDump;
};

// Plays `script` (which ends with a quit at `quitFrame`), dumping the layout just before, then starts the
// game again on the same data dir.
Played Play(const TempDir& dir, const std::string& name, const std::string& script, int quitFrame) {
    Played played;
    const fs::path data = dir / name;
    SkipTheTutorial(data);
    const fs::path file = dir / (name + ".txt");
    WriteFile(file, script + std::to_string(quitFrame) + " quit\n");
    const fs::path beforeDump = dir / (name + ".before.json");
    auto run =
        RunProgram(Args(data, {"--frames", std::to_string(quitFrame + 10), "--input-script", file.string(),
                               "--dump-layout", std::to_string(quitFrame - 1) + ":" + beforeDump.string()}));
    EXPECT_EQ(run.status, 0) << run.output;
    played.record = StoredRecord(data);
    played.before = ReadBoard(LayoutQuery(beforeDump));

    played.afterDump = dir / (name + ".after.json");
    auto again =
        RunProgram(Args(data, {"--frames", "101", "--dump-layout", "100:" + played.afterDump.string()}));
    EXPECT_EQ(again.status, 0) << again.output;
    played.restartOutput = again.output;
    played.after = ReadBoard(LayoutQuery(played.afterDump));
    return played;
}

const std::string kToTheLegs = "60 down 442 618\n62 up 442 618\n";

// Fault: the drop recorded the landing cell at once but the part attached only when its landing move
// ended, and a grab stopped that move; the next drop recorded the part a second time.
struct RegrabCase {
    const char* name;
    std::string script;
    int quitFrame;
    Entry springs;
    std::vector<int> busy;
};

std::ostream& operator<<(std::ostream& out, const RegrabCase& c) {
    return out << c.name;
}

class QuickHandsRegrab : public QuickHandsScenario, public ::testing::WithParamInterface<RegrabCase> {};

TEST_P(QuickHandsRegrab, APartGrabbedAgainWhileItLandsIsCountedOnce) {
    const RegrabCase& c = GetParam();
    TempDir dir;
    const Played played = Play(dir, "d", kToTheLegs + c.script, c.quitFrame);
    EXPECT_EQ(played.record.at(3), c.springs);
    EXPECT_EQ(played.before.busy, c.busy);
    EXPECT_EQ(played.before.amounts.at(3), c.springs.inTheShop);
    EXPECT_EQ(played.after.busy, c.busy) << "the restart rebuilds what stood";
    EXPECT_EQ(played.after.amounts.at(3), c.springs.inTheShop);
    EXPECT_EQ(played.restartOutput.find(kMisfit), std::string::npos) << played.restartOutput;
}

INSTANTIATE_TEST_SUITE_P(
    Scripts, QuickHandsRegrab,
    ::testing::Values(
        RegrabCase{"from the card onto cell 6, grabbed while landing and put back on the shop",
                   "100 down 106 798\n102 move 200 500\n104 move 128 329\n110 move 128 329\n112 up 128 329\n"
                   "115 down 128 329\n117 move 150 600\n119 move 150 780\n125 move 150 780\n"
                   "127 up 150 780\n",
                   160,
                   {2, {}},
                   {}},
        RegrabCase{"the same three times over",
                   "100 down 106 798\n102 move 200 500\n104 move 128 329\n110 move 128 329\n112 up 128 329\n"
                   "115 down 128 329\n117 move 150 600\n119 move 150 780\n125 move 150 780\n"
                   "127 up 150 780\n"
                   "150 down 106 798\n152 move 200 500\n154 move 128 329\n160 move 128 329\n162 up 128 329\n"
                   "165 down 128 329\n167 move 150 600\n169 move 150 780\n175 move 150 780\n"
                   "177 up 150 780\n"
                   "200 down 106 798\n202 move 200 500\n204 move 128 329\n210 move 128 329\n212 up 128 329\n"
                   "215 down 128 329\n217 move 150 600\n219 move 150 780\n225 move 150 780\n"
                   "227 up 150 780\n",
                   260,
                   {2, {}},
                   {}},
        RegrabCase{"from cell 6 to cell 10, grabbed while landing and moved on to cell 2",
                   "100 down 106 798\n102 move 200 500\n104 move 128 329\n110 move 128 329\n112 up 128 329\n"
                   "140 down 128 329\n142 move 250 329\n144 move 355 329\n150 move 355 329\n"
                   "152 up 355 329\n"
                   "155 down 355 329\n157 move 300 360\n159 move 241 385\n165 move 241 385\n"
                   "167 up 241 385\n",
                   220,
                   {1, {2}},
                   {2, 8}}),
    [](const ::testing::TestParamInfo<RegrabCase>& info) { return "Script" + std::to_string(info.index); });

// Fault: a second part was accepted on the cell the first was still flying to; moving one of them away
// then left cells reported free under a standing part, and the next start sent one back to the shop.
TEST_F(QuickHandsScenario, ACellAPartIsLandingOnIsTakenFromTheDrop) {
    TempDir dir;
    const std::string twoLegs =
        "100 down 106 798\n102 move 200 500\n104 move 128 329\n106 up 128 329\n"
        "112 down 106 798\n114 move 200 500\n116 move 128 329\n117 up 128 329\n";
    const Played stacked = Play(dir, "stacked", kToTheLegs + twoLegs, 160);
    EXPECT_EQ(stacked.record.at(3), (Entry{1, {6}})) << "the second leg went back to its card";
    EXPECT_EQ(stacked.before.busy, (std::vector<int>{6, 12}));
    EXPECT_EQ(stacked.after.busy, (std::vector<int>{6, 12}));
    EXPECT_EQ(stacked.after.amounts.at(3), 1);
    EXPECT_EQ(stacked.restartOutput.find(kMisfit), std::string::npos) << stacked.restartOutput;

    const Played moved = Play(
        dir, "moved",
        kToTheLegs + twoLegs + "200 down 128 329\n202 move 250 329\n204 move 355 329\n210 up 355 329\n", 260);
    EXPECT_EQ(moved.record.at(3), (Entry{1, {10}}));
    EXPECT_EQ(moved.before.busy, (std::vector<int>{10, 16}));
    EXPECT_EQ(moved.after.busy, (std::vector<int>{10, 16}));
    EXPECT_EQ(moved.after.amounts.at(3), 1);
    EXPECT_EQ(moved.restartOutput.find(kMisfit), std::string::npos) << moved.restartOutput;
}

// A data dir whose player has `gold`, as a first start leaves it.
void WithGold(const fs::path& data, std::uint64_t gold) {
    auto first = RunProgram(Args(data, {"--frames", "101"}));
    ASSERT_EQ(first.status, 0) << first.output;
    auto save = nlohmann::json::parse(ReadFile(data / "save.json"));
    save.at("progress").at("value").at("GoldAmount") = gold;
    WriteFile(data / "save.json", save.dump(2));
    SkipTheTutorial(data);
}

// Fault: loading counted every piece owned as bought and the limit added the starting pieces again, and a
// piece going back to its card counted as a purchase. The limit now counts the pieces the player owns.
TEST_F(QuickHandsScenario, TheShopsLimitCountsThePiecesThePlayerOwns) {
    TempDir dir;
    {
        SCOPED_TRACE("a crate bought: two of three, and the same after a restart");
        WithGold(dir / "crate", 1000);
        const Played played = Play(dir, "crate", "60 down 106 890\n62 up 106 890\n", 100);
        EXPECT_EQ(played.record.at(0), (Entry{2, {}}));
        EXPECT_EQ(played.before.amounts.at(0), 2);
        EXPECT_TRUE(played.before.buyLive.at(0));
        EXPECT_EQ(played.after.amounts.at(0), 2);
        EXPECT_TRUE(played.after.buyLive.at(0)) << "a restart does not move the limit";
    }
    {
        SCOPED_TRACE("a spring pulled out and put back on the shop four times is no purchase");
        WithGold(dir / "returns", 1000);
        std::string script = kToTheLegs;
        for (int frame = 100; frame < 180; frame += 20)
            script += std::to_string(frame) + " down 106 798\n" + std::to_string(frame + 2) +
                      " move 120 760\n" + std::to_string(frame + 8) + " up 120 760\n";
        const Played played = Play(dir, "returns", script, 220);
        EXPECT_EQ(played.before.amounts.at(3), 2);
        EXPECT_TRUE(played.before.buyLive.at(3));
        EXPECT_EQ(played.after.amounts.at(3), 2);
        EXPECT_TRUE(played.after.buyLive.at(3));
    }
    {
        SCOPED_TRACE("the two free springs on the board, a restart, then MAX at the sixth spring");
        WithGold(dir / "springs", 1000);
        Script place(110);
        place.Tap({442, 618});
        place.Wait(40);
        place.Drag({106, 798}, CellPoint(*layout_, 8));
        place.Wait(20);
        place.Drag({106, 798}, CellPoint(*layout_, 9));
        place.Wait(20);
        const Played played = Play(dir, "springs", place.Text(), place.Frame());
        EXPECT_EQ(played.record.at(3), (Entry{0, {8, 9}}));
        EXPECT_TRUE(played.after.buyLive.at(3));

        std::string buys = kToTheLegs;
        std::vector<std::string> dumps;
        for (int i = 0; i < 4; ++i) {
            const int frame = 100 + 10 * i;
            buys += std::to_string(frame) + " down 106 890\n" + std::to_string(frame + 2) + " up 106 890\n";
            dumps.push_back(std::to_string(frame + 8) + ":" +
                            (dir / ("buy" + std::to_string(i) + ".json")).string());
        }
        WriteFile(dir / "buys.txt", buys + "200 quit\n");
        std::vector<std::string> args = {"--frames", "210", "--input-script", (dir / "buys.txt").string()};
        for (const std::string& d : dumps) args.insert(args.end(), {"--dump-layout", d});
        auto run = RunProgram(Args(dir / "springs", args));
        ASSERT_EQ(run.status, 0) << run.output;
        for (int i = 0; i < 4; ++i) {
            const Board board = ReadBoard(LayoutQuery(dir / ("buy" + std::to_string(i) + ".json")));
            EXPECT_EQ(board.amounts.at(3), i + 1);
            EXPECT_EQ(board.buyLive.at(3), i < 3) << "springs owned: " << i + 3;
        }
        EXPECT_EQ(StoredRecord(dir / "springs").at(3), (Entry{4, {8, 9}}));
    }
}

// Fault: a swipe that started on a buy button was handed to the pages' scroll view behind the paged menu's
// back, so nothing snapped it: the pages stopped between two, a card cut in half. Every swipe over the
// pages now ends on a page; one that starts on a card's picture still pulls the part out.
struct SwipeCase {
    const char* name;
    int y;
    std::vector<int> xs;  // down at the first, a move a frame (every other frame) to each, up at the last
    int page;             // where the pages come to rest, from 0
    int pulled;           // the card whose part is on the finger during the swipe, or -1
};

std::ostream& operator<<(std::ostream& out, const SwipeCase& c) {
    return out << c.name;
}

class QuickHandsSwipe : public QuickHandsScenario, public ::testing::WithParamInterface<SwipeCase> {};

TEST_P(QuickHandsSwipe, ASwipeOverThePagesEndsOnAPage) {
    const SwipeCase& c = GetParam();
    TempDir dir;
    std::ostringstream script;
    int frame = 60;
    script << frame << " down " << c.xs.front() << " " << c.y << "\n";
    for (std::size_t i = 1; i < c.xs.size(); ++i) {
        frame += 2;
        script << frame << " " << (i + 1 == c.xs.size() ? "up" : "move") << " " << c.xs[i] << " " << c.y
               << "\n";
    }
    const int during = 64;
    WriteFile(dir / "swipe.txt", script.str() + "200 quit\n");
    auto run = RunProgram(
        Args(dir / "d", {"--frames", "210", "--input-script", (dir / "swipe.txt").string(), "--dump-layout",
                         std::to_string(during) + ":" + (dir / "during.json").string(), "--dump-layout",
                         "150:" + (dir / "after.json").string()}));
    ASSERT_EQ(run.status, 0) << run.output;
    LayoutQuery after(dir / "after.json");
    const float viewX = after.Rect(kShopMenu + "Viewport").x;
    const float width = after.Rect(kShopMenu + "Viewport").width;
    EXPECT_NEAR(after.Rect(kShopMenu + "Viewport/Content").x, viewX - c.page * width, 0.5f);

    const Board during_ = ReadBoard(LayoutQuery(dir / "during.json"));
    const Board initial = ReadBoard(*layout_);
    for (const auto& [id, amount] : initial.amounts)
        EXPECT_EQ(during_.amounts.at(id), amount - (id == c.pulled ? 1 : 0)) << "card " << id;
    EXPECT_EQ(ReadBoard(after).amounts, initial.amounts) << "the pulled part went back to its card";
}

INSTANTIATE_TEST_SUITE_P(
    Swipes, QuickHandsSwipe,
    ::testing::Values(
        SwipeCase{"from a buy button", 890, {430, 380, 300, 200, 100, 100}, 1, -1},
        SwipeCase{"along the hint line", 680, {430, 380, 300, 200, 100, 100}, 1, -1},
        SwipeCase{
            "from a buy button, back towards the first page", 890, {100, 150, 230, 330, 430, 430}, 0, -1},
        SwipeCase{"from a card's picture", 798, {106, 156, 236, 336, 436, 436}, 0, 0}),
    [](const ::testing::TestParamInfo<SwipeCase>& info) { return "Swipe" + std::to_string(info.index); });

// Fault: the press took the first part a fat sphere met along the finger's ray, which near the body's edge
// was the body though the finger was on the head. The press takes the part drawn under the finger.
TEST_F(QuickHandsScenario, APressOnTheHeadTakesTheHead) {
    TempDir dir;
    Script build(110);
    BuildTheFirstRobot(*layout_, build);
    const int at = build.Frame() + 10;
    const std::string press = std::to_string(at) + " down 298 100\n" + std::to_string(at + 2) +
                              " move 270 800\n" + std::to_string(at + 10) + " up 270 800\n";
    const Played played = Play(dir, "d", build.Text() + press, at + 40);
    EXPECT_EQ(played.record.at(1), (Entry{1, {}})) << "the head went back to its card";
    EXPECT_EQ(played.record.at(0), (Entry{0, {21}})) << "the body stayed";
    EXPECT_EQ(played.after.busy, (std::vector<int>{8, 9, 14, 15, 20, 21, 26, 27}));
    EXPECT_EQ(played.after.amounts.at(1), 1);
}

}  // namespace
