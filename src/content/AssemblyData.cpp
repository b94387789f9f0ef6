/*
 * Turns the board and parts JSON files into plain structs, checking them on the way so that later
 * code can use indices and names without testing them again. Both loaders work alike: ReadFile
 * gives the parsed document, the helpers convert it piece by piece and throw on the first problem,
 * and the loader's catch puts the file's path before the message. A half-filled result is never
 * returned. Since the catch writes through error, callers must pass a valid pointer.
 */
#include "AssemblyData.h"

#include <algorithm>
#include <array>
#include <set>
#include <stdexcept>

#include "JsonReading.h"

namespace Content {
namespace {

using nlohmann::json;
using namespace Json;

constexpr std::array kDirections = {"Up", "Right", "Down", "Left"};
constexpr std::array kTypes = {"Head", "Body", "Arm", "Leg"};
constexpr std::array kMeshes = {"box", "roundedBox", "sphere", "icoSphere", "cylinder", "capsule", "cone"};

// The value is a std::string, so find compares the characters and not the pointers. Case counts:
// "Up" passes, "up" throws. A value that is not a JSON string already throws in get.
template <std::size_t N>
std::string OneOf(const json& j, const std::array<const char*, N>& names, const char* what) {
    const std::string value = j.get<std::string>();
    if (std::find(names.begin(), names.end(), value) == names.end())
        throw std::runtime_error("unknown " + std::string(what) + " \"" + value + "\"");
    return value;
}

std::vector<std::string> ToPath(const json& j) {
    std::vector<std::string> path;
    for (const auto& step : j) path.push_back(OneOf(step, kDirections, "direction"));
    return path;
}

// Lets -1 through as "no neighbour", so a caller that needs a real cell must refuse it itself.
// With a count of 9, the values -1 to 8 pass and 9 throws.
int Index(const json& j, std::size_t count, const std::string& what) {
    const int i = j.get<int>();
    if (i < -1 || i >= static_cast<int>(count))
        throw std::runtime_error(what + " " + std::to_string(i) + " is not a cell of the board");
    return i;
}

PartData ToPart(const json& j) {
    PartData p;
    p.id = j.at("id").get<int>();
    p.type = OneOf(j.at("type"), kTypes, "part type");
    p.name = j.at("name").get<std::string>();
    p.price = j.at("price").get<std::uint64_t>();
    p.initialAmount = j.at("initialAmount").get<int>();
    p.maxAmount = j.at("maxAmount").get<int>();
    // Fields read with value may be left out of the file and then take the default given here;
    // those read with at are required and throw when missing.
    p.locked = j.value("locked", false);
    p.health = j.at("health").get<float>();
    p.lightDamage = j.at("lightDamage").get<float>();
    p.heavyDamage = j.at("heavyDamage").get<float>();
    p.spinBoost = j.value("spinBoost", 0.f);
    p.bounceForce = j.value("bounceForce", 0.f);
    // Each entry of the shape is itself a list of directions, so the result is a list of paths.
    for (const auto& path : j.at("shape")) p.shape.push_back(ToPath(path));
    for (const auto& r : j.at("rules")) {
        ConnectionRuleData rule;
        rule.isLeft = r.at("isLeft").get<bool>();
        for (const auto& t : r.at("targets"))
            rule.targets.push_back({ToPath(t.at("path")), OneOf(t.at("type"), kTypes, "part type")});
        p.rules.push_back(std::move(rule));
    }
    for (const auto& m : j.at("model")) {
        ModelPieceData piece;
        piece.mesh = OneOf(m.at("mesh"), kMeshes, "mesh");
        piece.size = ToVector3(m.at("size"));
        piece.position = ToVector3(m.at("position"));
        // A piece without a rotation gets the zero vector.
        piece.rotation = m.contains("rotation") ? ToVector3(m.at("rotation")) : Engine::Vector3{};
        piece.color = ToColor(m.at("color"));
        p.model.push_back(piece);
    }
    for (const auto& i : j.at("icon")) {
        const json& area = i.at("area");
        // Checked before the four reads below, so a wrong length gives a clear message.
        if (!area.is_array() || area.size() != 4) throw std::runtime_error("icon area must be [x, y, w, h]");
        p.icon.push_back({i.at("shape").get<std::string>(), area[0].get<float>(), area[1].get<float>(),
                          area[2].get<float>(), area[3].get<float>(), ToColor(i.at("color"))});
    }
    return p;
}

}  // namespace

std::optional<GridData> LoadGridData(const std::string& path, std::string* error) {
    auto file = ReadFile(path, error);
    if (!file) return std::nullopt;
    try {
        const json& j = *file;
        GridData g;
        g.position = ToVector3(j.at("position"));
        g.cellSize = j.at("cellSize").get<float>();
        const json& colors = j.at("colors");
        g.unlockedColor = ToColor(colors.at("unlocked"));
        g.lockedColor = ToColor(colors.at("locked"));
        g.successColor = ToColor(colors.at("success"));
        g.failureColor = ToColor(colors.at("failure"));
        g.frameColor = ToColor(j.at("frameColor"));
        const json& sell = j.at("sellArea");
        g.sellAreaCenter = ToVector3(sell.at("center"));
        g.sellAreaSize = ToVector3(sell.at("size"));
        g.sellAreaFadeSeconds = sell.at("fadeSeconds").get<float>();
        const json& picker = j.at("picker");
        g.pickedItemOffset = picker.at("pickedItemOffset").get<float>();
        g.responsiveness = picker.at("responsiveness").get<float>();
        const json& cells = j.at("cells");
        // The neighbours and the groups refer to cells by number, so a cell's index must equal its
        // place in the vector. The third entry, for example, must say 2, because two cells are
        // stored by then; a gap, a repeat or a swap throws.
        for (const auto& c : cells) {
            if (c.at("index").get<int>() != static_cast<int>(g.cells.size()))
                throw std::runtime_error("cells must be listed in index order (cell " +
                                         std::to_string(g.cells.size()) + ")");
            // The limit is the length of the whole JSON array, not of the cells stored so far, so
            // a cell may name a neighbour that is listed after it.
            g.cells.push_back({ToVector2(c.at("position")), Index(c.at("up"), cells.size(), "neighbour"),
                               Index(c.at("right"), cells.size(), "neighbour"),
                               Index(c.at("down"), cells.size(), "neighbour"),
                               Index(c.at("left"), cells.size(), "neighbour")});
        }
        for (const auto& group : j.at("cellsGroups")) {
            CellsGroupData data;
            data.id = group.at("id").get<int>();
            // The default is a std::uint64_t because value returns the type of its default; a
            // plain 0 would read the price as an int.
            data.price = group.value("price", std::uint64_t{0});
            for (const auto& c : group.at("cells")) {
                const int index = Index(c, cells.size(), "group cell");
                // Index accepts -1 for the neighbours' sake, but a group has to name real cells.
                if (index < 0) throw std::runtime_error("group cell -1 is not a cell of the board");
                data.cells.push_back(index);
            }
            g.cellsGroups.push_back(std::move(data));
        }
        return g;
    } catch (const std::exception& e) {
        *error = path + ": " + e.what();
        return std::nullopt;
    }
}

std::optional<CatalogueData> LoadCatalogueData(const std::string& path, std::string* error) {
    auto file = ReadFile(path, error);
    if (!file) return std::nullopt;
    try {
        const json& j = *file;
        CatalogueData c;
        c.inactiveSaturation = j.at("inactive").at("saturation").get<float>();
        c.inactiveTint = ToColor(j.at("inactive").at("tint"));
        std::set<int> ids;
        for (const auto& p : j.at("parts")) {
            c.parts.push_back(ToPart(p));
            // insert reports false for an id already in the set. The part is in the list by then,
            // but the throw discards the whole catalogue.
            if (!ids.insert(c.parts.back().id).second)
                throw std::runtime_error("part id " + std::to_string(c.parts.back().id) + " is used twice");
        }
        return c;
    } catch (const std::exception& e) {
        *error = path + ": " + e.what();
        return std::nullopt;
    }
}

}  // namespace Content
