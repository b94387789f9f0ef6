#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Autoplay/BalanceRow.h"

namespace App {

// Watches the game from outside (never feeding it) and lists every level played: which level and course,
// the robot, how the run ended, how far it got and in how long, its spins and head shot, the reward, the
// multiplier claimed and the gold after. Written as balance.csv and drawn as balance.png.
class BalanceReport {
public:
    // Once a frame, after the frame ran.
    void Observe();
    const std::vector<BalanceRow>& Rows() const { return rows_; }
    std::string Csv() const;
    // Creates `dir` when needed; false with the reason when a file cannot be written.
    bool Write(const std::string& dir, const std::string& title, std::string* error) const;
    // A line a person reads at the end of a session.
    std::string Summary() const;

private:
    void BeginRun();
    void EndRun(const std::string& end);

    std::string state_;
    BalanceRow row_;
    bool inRow_ = false;
    int frames_ = 0;
    int lastSpins_ = 0;
    std::uint64_t goldAtResult_ = 0;
    std::vector<BalanceRow> rows_;
};

}  // namespace App
