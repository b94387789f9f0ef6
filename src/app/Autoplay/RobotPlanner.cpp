/*
 * Plans robots greedily: for each body kind in stock and each origin where it fits, one plan is
 * grown by adding a head, a leg and then as many more legs and arms as connect, and the best plan
 * of all is kept. Not every combination of parts is tried. The state of a plan in progress is a
 * list with one type name per cell, where an empty name means a free cell, and connections are
 * tested against it. Footprints and connections both come from walking paths of directions over
 * the grid's neighbour links.
 */
#include "Autoplay/RobotPlanner.h"

#include <algorithm>
#include <cmath>

namespace App {

RobotPlanner::RobotPlanner(Content::GridData grid, Content::CatalogueData catalogue)
    : grid_(std::move(grid)), catalogue_(std::move(catalogue)) {}

// The pointer leads into catalogue_, so it lasts no longer than the planner; an unknown id gives
// null.
const Content::PartData* RobotPlanner::Part(int id) const {
    for (const auto& part : catalogue_.parts)
        if (part.id == id) return &part;
    return nullptr;
}

// Answers with the neighbour's index as the grid stores it, and with -1 for a cell outside the
// grid or an unknown direction.
int RobotPlanner::Step(int cell, const std::string& direction) const {
    if (cell < 0 || cell >= static_cast<int>(grid_.cells.size())) return -1;
    const Content::CellData& c = grid_.cells[static_cast<std::size_t>(cell)];
    if (direction == "Up") return c.up;
    if (direction == "Right") return c.right;
    if (direction == "Down") return c.down;
    if (direction == "Left") return c.left;
    return -1;
}

// An empty path returns the starting cell unchanged. The walk gives up at the first step that
// leads off the board, even if later steps would come back.
int RobotPlanner::Walk(int cell, const std::vector<std::string>& path) const {
    for (const std::string& step : path) {
        cell = Step(cell, step);
        if (cell < 0) return -1;
    }
    return cell;
}

std::vector<int> RobotPlanner::Footprint(int id, int cell) const {
    const Content::PartData* part = Part(id);
    if (!part || cell < 0 || cell >= static_cast<int>(grid_.cells.size())) return {};
    std::vector<int> cells{cell};
    // Each path starts again from the origin, not from the cell before it, so a shape of three
    // paths covers four cells. One path off the board voids the whole footprint.
    for (const auto& path : part->shape) {
        const int c = Walk(cell, path);
        if (c < 0) return {};
        cells.push_back(c);
    }
    return cells;
}

bool RobotPlanner::Connected(const Content::PartData& part, int cell,
                             const std::vector<std::string>& typeAt) const {
    if (part.rules.empty()) return true;
    // The rules are alternatives, but within one rule all targets must hold. A part with rules
    // "Body above" or "Body left" needs just one of them.
    for (const auto& rule : part.rules) {
        bool holds = true;
        for (const auto& target : rule.targets) {
            const int c = Walk(cell, target.path);
            // The test for c >= 0 has to come before the lookup, as a path off the board gives -1.
            holds = holds && c >= 0 && typeAt[static_cast<std::size_t>(c)] == target.type;
        }
        if (holds) return true;
    }
    return false;
}

bool RobotPlanner::IsValid(const std::vector<PartPlacement>& plan) const {
    // The board is filled completely before any connection is tested, so the order of parts in the
    // plan does not matter.
    std::vector<std::string> typeAt(grid_.cells.size());
    int bodies = 0, heads = 0, legs = 0;
    for (const PartPlacement& p : plan) {
        const Content::PartData* part = Part(p.id);
        const std::vector<int> cells = Footprint(p.id, p.cell);
        if (!part || cells.empty()) return false;
        for (int c : cells) {
            if (!typeAt[static_cast<std::size_t>(c)].empty()) return false;
            typeAt[static_cast<std::size_t>(c)] = part->type;
        }
        bodies += part->type == "Body";
        heads += part->type == "Head";
        legs += part->type == "Leg";
    }
    if (bodies != 1 || heads != 1 || legs < 1) return false;
    // Part cannot give null here, since the first pass has already returned on an unknown id.
    for (const PartPlacement& p : plan)
        if (!Connected(*Part(p.id), p.cell, typeAt)) return false;
    return true;
}

bool RobotPlanner::PlaceOne(const std::string& type, std::map<int, int>& left,
                            const std::map<int, PartStock>& stock, const std::vector<bool>& locked,
                            std::vector<std::string>& typeAt, std::vector<PartPlacement>& plan,
                            const std::vector<PartPlacement>& current) const {
    // Kinds of this type with pieces left, dearest first.
    std::vector<const Content::PartData*> kinds;
    // The lookup in left adds a zero entry for a kind that is not in stock, which keeps that kind
    // out of the list. Kinds that pass have a count taken from stock, so stock.at finds them
    // below.
    for (const auto& part : catalogue_.parts)
        if (part.type == type && left[part.id] > 0) kinds.push_back(&part);
    std::stable_sort(kinds.begin(), kinds.end(), [&](const auto* a, const auto* b) {
        return stock.at(a->id).price > stock.at(b->id).price;
    });
    // Where a piece of the kind stands now is tried first, then the board in order.
    std::vector<int> order;
    // With kinds at 300 and 200, the one at 200 gets a turn only if the one at 300 fits nowhere.
    for (const Content::PartData* part : kinds) {
        order.clear();
        for (const PartPlacement& p : current)
            if (p.id == part->id) order.push_back(p.cell);
        for (int cell = 0; cell < static_cast<int>(grid_.cells.size()); ++cell) order.push_back(cell);
        for (int cell : order) {
            const std::vector<int> cells = Footprint(part->id, cell);
            if (cells.empty()) continue;
            bool free = true;
            for (int c : cells)
                free = free && !locked[static_cast<std::size_t>(c)] &&
                       typeAt[static_cast<std::size_t>(c)].empty();
            // Connections are tested before the part's own cells are marked, so a part cannot
            // connect to itself.
            if (!free || !Connected(*part, cell, typeAt)) continue;
            for (int c : cells) typeAt[static_cast<std::size_t>(c)] = type;
            plan.push_back({part->id, cell});
            --left[part->id];
            return true;
        }
    }
    return false;
}

std::vector<PartPlacement> RobotPlanner::Plan(const std::map<int, PartStock>& stock,
                                              const std::vector<bool>& locked,
                                              const std::vector<PartPlacement>& current) const {
    // A list shorter than the board leaves the remaining cells open, and a longer one is cut to
    // size.
    std::vector<bool> closed = locked;
    closed.resize(grid_.cells.size(), false);
    std::vector<PartPlacement> plan = Search(stock, closed, current, nullptr);
    // Where no robot fits the open cells (the first level's tutorial opens them a few at a time), the
    // robot on the most open cells is planned; its parts go on as their cells open.
    if (plan.empty() && std::find(closed.begin(), closed.end(), true) != closed.end())
        plan = Search(stock, std::vector<bool>(grid_.cells.size(), false), current, &closed);
    return plan;
}

std::vector<PartPlacement> RobotPlanner::Search(const std::map<int, PartStock>& stock,
                                                const std::vector<bool>& closed,
                                                const std::vector<PartPlacement>& current,
                                                const std::vector<bool>* shut) const {
    // The board's middle, a row low: legs hang under the body and need the room.
    float midX = 0.f, midY = 0.f;
    for (const auto& c : grid_.cells) {
        midX += c.position.x;
        midY += c.position.y;
    }
    midX /= static_cast<float>(std::max<std::size_t>(1, grid_.cells.size()));
    midY /= static_cast<float>(std::max<std::size_t>(1, grid_.cells.size()));

    std::vector<PartPlacement> best;
    std::pair<int, std::uint64_t> bestRank{0, 0};
    int bestKept = -1;
    int bestOpen = -1;
    float bestDistance = 0.f;
    for (const auto& body : catalogue_.parts) {
        if (body.type != "Body" || !stock.contains(body.id) || stock.at(body.id).owned <= 0) continue;
        // Board and piece counts are rebuilt for every origin, so one attempt takes nothing from
        // the next.
        for (int origin = 0; origin < static_cast<int>(grid_.cells.size()); ++origin) {
            const std::vector<int> cells = Footprint(body.id, origin);
            if (cells.empty()) continue;
            bool free = true;
            for (int c : cells) free = free && !closed[static_cast<std::size_t>(c)];
            if (!free) continue;
            std::vector<std::string> typeAt(grid_.cells.size());
            for (int c : cells) typeAt[static_cast<std::size_t>(c)] = "Body";
            std::vector<PartPlacement> plan{{body.id, origin}};
            std::map<int, int> left;
            for (const auto& [id, s] : stock) left[id] = s.owned;
            --left[body.id];
            // An origin without room for a head or a first leg is dropped. Legs are used up before
            // arms, so that arms cannot take cells a leg could have had. Both loops end because
            // each success uses up one piece.
            if (!PlaceOne("Head", left, stock, closed, typeAt, plan, current)) continue;
            if (!PlaceOne("Leg", left, stock, closed, typeAt, plan, current)) continue;
            while (PlaceOne("Leg", left, stock, closed, typeAt, plan, current)) {
            }
            while (PlaceOne("Arm", left, stock, closed, typeAt, plan, current)) {
            }
            const std::pair<int, std::uint64_t> rank = Rank(plan, stock);
            int kept = 0;
            for (const PartPlacement& p : plan)
                kept += std::find(current.begin(), current.end(), p) != current.end();
            float x = 0.f, y = 0.f;
            for (int c : cells) {
                x += grid_.cells[static_cast<std::size_t>(c)].position.x;
                y += grid_.cells[static_cast<std::size_t>(c)].position.y;
            }
            x /= static_cast<float>(cells.size());
            y /= static_cast<float>(cells.size());
            const float distance = std::hypot(x - midX, y - midY);
            // Without shut this stays 0 for every plan, and the comparison falls through to the
            // kept parts.
            int open = 0;
            if (shut)
                for (const PartPlacement& p : plan)
                    for (int c : Footprint(p.id, p.cell)) open += !(*shut)[static_cast<std::size_t>(c)];
            // The first complete plan wins through best.empty(), whatever the starting values are.
            // After that the order is rank, open cells, kept parts and distance to the middle. The
            // margin of 1e-4 leaves the earlier plan in place when distances differ only by
            // rounding.
            const bool better =
                best.empty() || rank > bestRank ||
                (rank == bestRank &&
                 (open > bestOpen ||
                  (open == bestOpen &&
                   (kept > bestKept || (kept == bestKept && distance < bestDistance - 1e-4f)))));
            if (better) {
                best = std::move(plan);
                bestRank = rank;
                bestOpen = open;
                bestKept = kept;
                bestDistance = distance;
            }
        }
    }
    return best;
}

// Pairs compare by their first member first, so three legs worth 500 rank above two legs worth
// 9000.
std::pair<int, std::uint64_t> RobotPlanner::Rank(const std::vector<PartPlacement>& plan,
                                                 const std::map<int, PartStock>& stock) const {
    int legs = 0;
    for (const PartPlacement& p : plan)
        if (const Content::PartData* part = Part(p.id)) legs += part->type == "Leg";
    return {legs, Worth(plan, stock)};
}

// Parts missing from stock add nothing to the sum.
std::uint64_t RobotPlanner::Worth(const std::vector<PartPlacement>& plan,
                                  const std::map<int, PartStock>& stock) {
    std::uint64_t worth = 0;
    for (const PartPlacement& p : plan)
        if (auto it = stock.find(p.id); it != stock.end()) worth += it->second.price;
    return worth;
}

}  // namespace App
