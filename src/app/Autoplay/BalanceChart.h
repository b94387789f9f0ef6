#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Autoplay/BalanceRow.h"

namespace App {

// The balance report as a picture a designer takes in at a glance: for every level played, how much of the
// course the robot covered and whether it finished (bars), and the gold held after it (a line). Drawn by
// our own code into RGBA pixels, first row at the top, with the game's own font.
class BalanceChart {
public:
    static void Draw(const std::vector<BalanceRow>& rows, const std::string& title, int& width, int& height,
                     std::vector<std::uint8_t>& rgba);
};

}  // namespace App
