#pragma once

#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "Autoplay/AutoplayPolicy.h"
#include "Autoplay/Finger.h"
#include "Autoplay/RobotPlanner.h"
#include "InputScript.h"

namespace App {

// The game playing itself as a player would: it looks at what the layout dump shows of the screen (the
// state, the interface, the board's cells, the shop's cards, the robot of the run) and answers with pointer
// events fed where an input script's are. It never calls the game: replaying what it did as a script
// without it gives the same run. Its own random draws come from its own generator, so the game's stay as
// they would be.
class Autoplayer {
public:
    Autoplayer(AutoplayPolicy policy, std::optional<std::uint64_t> levels, std::uint64_t seed,
               RobotPlanner planner, int screenWidth, int screenHeight);

    // The events for the frame about to run, decided from the screen as the last frame left it.
    void Play(std::uint64_t frame, std::vector<ScriptEvent>& out);
    // The levels asked for are played (or the bot cannot go on, which it logs as an error).
    bool Done() const { return done_; }
    bool GaveUp() const { return gaveUp_; }
    int LevelsPlayed() const { return levelsPlayed_; }

private:
    void Enter(const std::string& state, std::uint64_t frame);
    void Grid(std::uint64_t frame);
    bool Build(std::uint64_t frame);
    void Run(std::uint64_t frame, std::vector<ScriptEvent>& out);
    void Result(std::uint64_t frame);
    void GiveUp(const std::string& why);

    // Screen look-ups in the last read interface.
    const nlohmann::json* Element(const std::string& pathEnd, bool interactableOnly = false) const;
    static ScreenPoint Centre(const nlohmann::json& rect);
    bool OnScreen(const nlohmann::json& rect) const;
    // Whether the rectangle's centre shows in the shop's viewport (on the window when there is none).
    bool InShop(const nlohmann::json& rect) const;
    // False after queueing a tap on the card's page tab when the card is not on screen.
    bool ShowCardPage(std::uint64_t frame, const nlohmann::json& card);
    // Looks again `frames` frames after the finger's last queued event.
    void Wait(std::uint64_t frame, int frames) {
        resumeAt_ = finger_.FreeAt(frame) + static_cast<std::uint64_t>(frames);
    }

    AutoplayPolicy policy_;
    std::optional<std::uint64_t> levels_;
    RobotPlanner planner_;
    std::mt19937_64 random_;
    int width_, height_;
    Finger finger_;

    std::string state_;
    std::uint64_t resumeAt_ = 0;
    int levelsPlayed_ = 0;
    bool done_ = false;
    bool gaveUp_ = false;

    // The board as the bot left it: what it placed where.
    std::vector<PartPlacement> placed_;
    bool boardSeen_ = false;
    bool keepAsIs_ = false;
    bool clearAll_ = false;
    bool startTapped_ = false;
    int refusals_ = 0;

    // The run.
    bool holding_ = false;
    float farthest_ = 0.f;
    std::uint64_t farthestAt_ = 0;
    bool homeTapped_ = false;

    // The result window.
    std::uint64_t claimReadySince_ = 0;
    bool claimReady_ = false;
    bool claimed_ = false;
    std::uint64_t claimedAt_ = 0;
    int tapDelay_ = 0;

    nlohmann::json ui_;
};

}  // namespace App
