#pragma once

#include <vector>

namespace Vorplex::Grid {

class Cell;

// The footprint of one kind of item: the origin cell plus the cells reached by walking each path from it
// through neighbour links. Plain data, shared by every item of the kind. No paths: the origin alone.
class ShapeData {
public:
    enum class Direction : int { Up = 0, Right = 1, Down = 2, Left = 3 };

    struct Step {
        Direction direction = Direction::Up;
    };

    struct Path {
        std::vector<Step> steps;

        // The cell at the end of the walk from originCell; none as soon as a step leaves the grid, even if
        // later steps would come back. No steps: originCell itself.
        Cell* GetFinalCell(Cell* originCell) const;
    };

    std::vector<Path> paths;

    // Data may carry other values; steps with them are skipped.
    static bool IsDirection(Direction direction);
    // The neighbour of cell in that direction; none at the edge or for an unknown direction.
    static Cell* Sibling(const Cell& cell, Direction direction);
};

}  // namespace Vorplex::Grid
