#include <gtest/gtest.h>

#include "app/FrameStats.h"

using App::FramePart;
using App::FrameStats;
using Stretch = App::FrameStats::Stretch;

namespace {

// One frame on a fake clock: `work` seconds of it spent on `part`, then the wait to the next frame.
void Frame(FrameStats& stats, double& clock, double work, bool lifted, FramePart part = FramePart::Update,
           double frameGap = 1.0 / 60.0) {
    stats.BeginFrame(clock);
    stats.Add(part, work);
    stats.EndFrame(clock + work, 1.0 / 60.0, lifted);
    clock += frameGap;
}

}  // namespace

TEST(FrameStats, KeepsLoadingTheFirstSecondAndPlayApartWithTheirOwnPercentilesAndRate) {
    FrameStats stats(1000);
    double clock = 100.0;
    // Under the curtain: ten slow frames.
    for (int i = 0; i < 10; ++i) Frame(stats, clock, 0.050, false, FramePart::Update, 0.050);
    // The first second after it: 60 frames of the game's clock, one of them a long one.
    for (int i = 0; i < 60; ++i) Frame(stats, clock, i == 5 ? 0.040 : 0.008, true, FramePart::Render);
    // Play: 200 frames, 2 of them over the budget.
    for (int i = 0; i < 200; ++i) Frame(stats, clock, i % 100 == 0 ? 0.020 : 0.010, true, FramePart::Present);
    stats.EndRun(clock);

    EXPECT_EQ(stats.Frames(Stretch::Loading), 10u);
    EXPECT_EQ(stats.Frames(Stretch::FirstSecond), 60u);
    EXPECT_EQ(stats.Frames(Stretch::Play), 200u);
    EXPECT_NEAR(stats.Frame(Stretch::Loading, 50), 0.050, 1e-9);
    EXPECT_NEAR(stats.Frame(Stretch::FirstSecond, 100), 0.040, 1e-9)
        << "the start-up frame stays in its stretch";
    EXPECT_NEAR(stats.Frame(Stretch::Play, 100), 0.020, 1e-9);
    EXPECT_NEAR(stats.Frame(Stretch::Play, 99), 0.010, 1e-9);
    EXPECT_NEAR(stats.Part(Stretch::Play, FramePart::Present, 50), 0.010, 1e-9);
    EXPECT_EQ(stats.Part(Stretch::Play, FramePart::Update, 99), 0.0);
    // Frames per second of wall time, the waits between frames included.
    EXPECT_NEAR(stats.FramesPerSecond(Stretch::Loading), 20.0, 1e-6);
    EXPECT_NEAR(stats.FramesPerSecond(Stretch::Play), 60.0, 1e-6);

    const std::string report = stats.Report(true);
    EXPECT_NE(report.find("frame, under the loading curtain: p50 50.000 ms"), std::string::npos) << report;
    EXPECT_NE(report.find("frame, play: p50 10.000 ms, p99 10.000 ms, max 20.000 ms, 60.0 fps (200 frames)"),
              std::string::npos)
        << report;
    EXPECT_NE(report.find("present p50 10.000"), std::string::npos) << report;
}

TEST(FrameStats, StopsRecordingAtItsReservedSizeAndReportsAHeadlessRunWithoutDrawing) {
    FrameStats stats(5);
    double clock = 0.0;
    for (int i = 0; i < 20; ++i) Frame(stats, clock, 0.001, true);
    EXPECT_EQ(stats.Frames(Stretch::FirstSecond), 5u);
    const std::string report = stats.Report(false);
    EXPECT_EQ(report.find("render p50"), std::string::npos) << report;
    EXPECT_NE(report.find("headless"), std::string::npos) << report;
    EXPECT_EQ(FrameStats(10).Report(true), "frame: no frames\n");
}
