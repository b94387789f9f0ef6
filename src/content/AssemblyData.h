#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace Content {

// The build board as assets/grid.json describes it.
struct CellData {
    Engine::Vector2 position;  // board units from the board's centre, x right, y up
    int up = -1, right = -1, down = -1, left = -1;
};
struct CellsGroupData {
    int id = 0;
    std::vector<int> cells;
    std::uint64_t price = 0;
};
struct GridData {
    Engine::Vector3 position{0.f, 13.f, 0.f};
    float cellSize = 1.05f;
    Engine::Color unlockedColor, lockedColor, successColor, failureColor, frameColor;
    Engine::Vector3 sellAreaCenter, sellAreaSize;
    float sellAreaFadeSeconds = 0.5f;
    float pickedItemOffset = 1.f;
    float responsiveness = 0.1f;
    std::vector<CellData> cells;
    std::vector<CellsGroupData> cellsGroups;
};

// The parts the shop sells, as assets/parts.json describes them. Directions and types are the names used
// in the file ("Up", "Right", "Down", "Left"; "Head", "Body", "Arm", "Leg").
struct ModelPieceData {
    std::string mesh;
    Engine::Vector3 size, position, rotation;  // board units, z out of the board; degrees
    Engine::Color color;
};
struct IconPieceData {
    std::string shape;
    float x = 0.f, y = 0.f, width = 0.f, height = 0.f;
    Engine::Color color;
};
struct RuleTargetData {
    std::vector<std::string> path;
    std::string type;
};
struct ConnectionRuleData {
    bool isLeft = false;
    std::vector<RuleTargetData> targets;
};
struct PartData {
    int id = 0;
    std::string type, name;
    std::uint64_t price = 0;
    int initialAmount = 0, maxAmount = 0;
    bool locked = false;
    float health = 10.f, lightDamage = 1.f, heavyDamage = 1.f;
    float spinBoost = 0.f, bounceForce = 0.f;
    std::vector<std::vector<std::string>> shape;
    std::vector<ConnectionRuleData> rules;
    std::vector<ModelPieceData> model;
    std::vector<IconPieceData> icon;
};
struct CatalogueData {
    float inactiveSaturation = 0.1f;
    Engine::Color inactiveTint{0.8f, 0.8f, 0.85f};
    std::vector<PartData> parts;
};

// Read and checked (neighbours and group cells inside the board, known directions, types and meshes,
// unique part ids); on a problem, nothing and a message naming the file and what is wrong.
std::optional<GridData> LoadGridData(const std::string& path, std::string* error);
std::optional<CatalogueData> LoadCatalogueData(const std::string& path, std::string* error);

}  // namespace Content
