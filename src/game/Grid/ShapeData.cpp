/*
 * Walks paths of steps over the grid's neighbour links, one Sibling lookup a step, to find the
 * cell where a path ends.
 */
#include "Grid/ShapeData.h"

#include "Grid/Cell.h"

namespace Vorplex::Grid {

bool ShapeData::IsDirection(Direction direction) {
    switch (direction) {
        case Direction::Up:
        case Direction::Right:
        case Direction::Down:
        case Direction::Left:
            return true;
    }
    // Reached by a number outside 0 to 3 cast to Direction.
    return false;
}

Cell* ShapeData::Sibling(const Cell& cell, Direction direction) {
    switch (direction) {
        case Direction::Up:
            return cell.UpSibling();
        case Direction::Right:
            return cell.RightSibling();
        case Direction::Down:
            return cell.DownSibling();
        case Direction::Left:
            return cell.LeftSibling();
    }
    return nullptr;
}

Cell* ShapeData::Path::GetFinalCell(Cell* originCell) const {
    Cell* current = originCell;
    for (const Step& step : steps) {
        if (!current) return nullptr;
        if (!IsDirection(step.direction)) continue;
        current = Sibling(*current, step.direction);
        // Two Right steps from the last but one column: the first lands on the edge cell, the
        // second finds none and ends the walk.
        if (!current) return nullptr;
    }
    return current;
}

}  // namespace Vorplex::Grid
