// The game playing itself through the command line: keep plays the free first robot, greedy buys and
// rebuilds; the balance report lists every level played and draws it. What the bot does is only input:
// its recording, replayed without it, ends in the same save, states and screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <future>
#include <sstream>
#include <string>
#include <vector>

#include <stb/stb_image.h>

#include "support/ScenarioScript.h"
#include "support/TestSupport.h"

using namespace TestSupport;

namespace {

struct Report {
    std::vector<std::vector<std::string>> rows;  // without the header
    int Finished() const {
        int n = 0;
        for (const auto& r : rows) n += r.at(4) == "1";
        return n;
    }
    double MeanDistance() const {
        double sum = 0.0;
        for (const auto& r : rows) sum += std::stod(r.at(6));
        return rows.empty() ? 0.0 : sum / double(rows.size());
    }
};

Report ReadReport(const std::filesystem::path& csv) {
    Report report;
    std::istringstream in(ReadFile(csv));
    std::string line;
    std::getline(in, line);
    EXPECT_EQ(line,
              "played,level,course,robot,finished,end,distance,share,seconds,spins,head_shot,reward,"
              "multiplier,gold_after");
    while (std::getline(in, line)) {
        std::vector<std::string> cells;
        std::istringstream row(line);
        for (std::string cell; std::getline(row, cell, ',');) cells.push_back(cell);
        EXPECT_EQ(cells.size(), 14u) << line;
        if (cells.size() == 14u) report.rows.push_back(std::move(cells));
    }
    return report;
}

Report Autoplay(const TempDir& dir, const std::string& policy, int levels) {
    const auto out = dir / ("report-" + policy);
    auto run = RunProgram(
        Args(dir / ("data-" + policy), {"--seed", "1", "--autoplay", policy, "--levels",
                                        std::to_string(levels), "--balance-report", out.string()}));
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(run.output.find("error:"), std::string::npos) << run.output;
    int w = 0, h = 0, channels = 0;
    unsigned char* png = stbi_load((out / "balance.png").string().c_str(), &w, &h, &channels, 4);
    EXPECT_NE(png, nullptr) << "the chart is a PNG";
    EXPECT_GT(w, 0);
    stbi_image_free(png);
    return ReadReport(out / "balance.csv");
}

std::vector<std::string> StatesEntered(const std::string& log) {
    std::vector<std::string> states;
    std::istringstream in(log);
    for (std::string line; std::getline(in, line);)
        if (line.rfind("GameStateMachine.Enter<", 0) == 0) states.push_back(line);
    return states;
}

}  // namespace

// The catalogue's balance: the free first robot gets through the first levels, and buying parts as a
// greedy player does gets through more of them and farther.
TEST(AutoplayScenario, KeepFinishesTheFirstLevelsAndGreedyFinishesMoreAndGoesFarther) {
    TempDir dir;
    // Twenty levels: the first robot meets its wall (the eighth level) well before that. The two
    // sessions play side by side.
    constexpr int kLevels = 20;
    auto keepPlayed = std::async(std::launch::async, [&] { return Autoplay(dir, "keep", kLevels); });
    const Report greedy = Autoplay(dir, "greedy", kLevels);
    const Report keep = keepPlayed.get();
    ASSERT_EQ(keep.rows.size(), std::size_t(kLevels));
    ASSERT_EQ(greedy.rows.size(), std::size_t(kLevels));
    // The first robot finishes level 1 at once and each of the first three levels, some after a retry.
    EXPECT_EQ(keep.rows[0].at(4), "1");
    for (int level = 1; level <= 3; ++level) {
        bool finished = false;
        for (const auto& row : keep.rows)
            finished = finished || (row.at(1) == std::to_string(level) && row.at(4) == "1");
        EXPECT_TRUE(finished) << "level " << level << " finished with the first robot";
    }
    for (const auto& row : keep.rows) EXPECT_EQ(row.at(3), "Crate+Dome+2 Spring");
    EXPECT_EQ(greedy.rows[0].at(4), "1") << "level 1 finished";
    EXPECT_GT(greedy.Finished(), keep.Finished());
    EXPECT_GT(greedy.MeanDistance(), keep.MeanDistance());
    // Gold comes in: what a level paid is its reward times the multiplier claimed.
    for (const Report* report : {&keep, &greedy})
        for (const auto& row : report->rows) EXPECT_GE(std::stoi(row.at(13)), 0);
    std::uint64_t gold = 0;
    for (const auto& row : keep.rows) {
        const std::uint64_t paid = std::stoull(row.at(11)) * std::stoull(row.at(12));
        EXPECT_EQ(std::stoull(row.at(13)), gold + paid) << "keep buys nothing; played " << row.at(0);
        gold = std::stoull(row.at(13));
    }
}

// In a window of any shape: where the interface is a column narrower than the window, the shop's other
// pages lie on the window beside it, clipped, and a card there has to be paged to before it is dragged.
TEST(AutoplayScenario, PlaysInAWindowOfAnyShape) {
    TempDir dir;
    for (const char* window : {"960x540", "1920x1080", "320x240"}) {
        const auto out = dir / (std::string("report-") + window);
        auto run = RunProgram(Args(dir / (std::string("data-") + window),
                                   {"--window", window, "--seed", "1", "--autoplay", "keep", "--levels", "1",
                                    "--balance-report", out.string(), "--frames", "6000"}));
        EXPECT_EQ(run.status, 0) << window << "\n" << run.output;
        const Report report = ReadReport(out / "balance.csv");
        ASSERT_EQ(report.rows.size(), 1u) << window << ": the level is played within 6000 frames";
        EXPECT_EQ(report.rows[0].at(4), "1") << window;
    }
}

TEST(AutoplayScenario, ItsRecordedInputReplayedWithoutItGivesTheSameRun) {
    TempDir dir;
    const auto script = dir / "rec.txt";
    // Frame 1500 is in the second level's run or around it: a dump of the robot and the screen there.
    auto played = RunProgram(
        Args(dir / "played", {"--seed", "7", "--autoplay", "greedy:random", "--levels", "3", "--record-input",
                              script.string(), "--dump-layout", "1500:" + (dir / "played.json").string()}));
    ASSERT_EQ(played.status, 0) << played.output;
    auto replayed =
        RunProgram(Args(dir / "replayed", {"--seed", "7", "--input-script", script.string(), "--dump-layout",
                                           "1500:" + (dir / "replayed.json").string()}));
    ASSERT_EQ(replayed.status, 0) << replayed.output;

    const std::vector<std::string> states = StatesEntered(played.output);
    EXPECT_EQ(std::count(states.begin(), states.end(), "GameStateMachine.Enter<RobotFallingState>"), 3);
    EXPECT_EQ(StatesEntered(replayed.output), states);
    EXPECT_EQ(ReadFile(dir / "replayed" / "save.json"), ReadFile(dir / "played" / "save.json"));
    EXPECT_EQ(ReadFile(dir / "replayed" / "publisher-events.jsonl"),
              ReadFile(dir / "played" / "publisher-events.jsonl"));
    EXPECT_EQ(ReadFile(dir / "replayed.json"), ReadFile(dir / "played.json"));
}
