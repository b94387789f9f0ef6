#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "AssemblyData.h"

namespace App {

// One part on the board: the part kind's id and the cell its origin stands on.
struct PartPlacement {
    int id = 0;
    int cell = 0;

    bool operator==(const PartPlacement&) const = default;
};

// What the player has of a part kind, as the shop's card shows it: pieces held (in the shop and on the
// board) and the price.
struct PartStock {
    int owned = 0;
    std::uint64_t price = 0;
};

// Lays out the best valid robot (one body, one connected head, connected legs and arms) that the pieces
// held allow, using the footprints and connections a player sees parts take on the board. Better is more
// legs under the body, then dearer: the price is what the shop shows of a part's worth.
class RobotPlanner {
public:
    RobotPlanner(Content::GridData grid, Content::CatalogueData catalogue);

    // The cells a part covers with its origin on `cell`; empty when it leaves the board.
    std::vector<int> Footprint(int id, int cell) const;
    // Each placed part's connection holds (bodies always hold) and no two parts share a cell.
    bool IsValid(const std::vector<PartPlacement>& plan) const;

    // Empty when no valid robot can be built. `locked` cells (by index) take nothing, unless no robot fits
    // the open cells (the first level's tutorial opens them a few at a time): then the plan covers as many
    // open cells as it can and its other parts wait for their cells. Of plans worth the same, the one that
    // keeps most of `current` in place wins, so a rebuild moves as little as it can.
    std::vector<PartPlacement> Plan(const std::map<int, PartStock>& stock, const std::vector<bool>& locked,
                                    const std::vector<PartPlacement>& current) const;
    static std::uint64_t Worth(const std::vector<PartPlacement>& plan, const std::map<int, PartStock>& stock);
    // How plans compare: more legs first (they carry the robot; a narrower body that takes fewer is no
    // upgrade), then the worth.
    std::pair<int, std::uint64_t> Rank(const std::vector<PartPlacement>& plan,
                                       const std::map<int, PartStock>& stock) const;

private:
    // The best plan on cells not `closed`; with `shut`, of equal plans the one on most cells not shut.
    std::vector<PartPlacement> Search(const std::map<int, PartStock>& stock, const std::vector<bool>& closed,
                                      const std::vector<PartPlacement>& current,
                                      const std::vector<bool>* shut) const;
    const Content::PartData* Part(int id) const;
    int Step(int cell, const std::string& direction) const;
    int Walk(int cell, const std::vector<std::string>& path) const;
    bool Connected(const Content::PartData& part, int cell, const std::vector<std::string>& typeAt) const;
    // Tries every origin (those in `current` first) for one more piece of the dearest kind of `type` that
    // still has pieces left; true when one was placed.
    bool PlaceOne(const std::string& type, std::map<int, int>& left, const std::map<int, PartStock>& stock,
                  const std::vector<bool>& locked, std::vector<std::string>& typeAt,
                  std::vector<PartPlacement>& plan, const std::vector<PartPlacement>& current) const;

    Content::GridData grid_;
    Content::CatalogueData catalogue_;
};

}  // namespace App
