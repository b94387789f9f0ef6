#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Grid/Cell.h"
#include "Grid/CellItem.h"
#include "Grid/CellsGroup.h"
#include "Grid/Grid.h"
#include "Grid/ShapeData.h"
#include "Infrastructure/ServicesLocator.h"
#include "Services/CurrencyController/CurrencyController.h"
#include "engine/Runtime.h"
#include "engine/input/Input.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/tween/Tweens.h"

namespace GridTest {

using Vorplex::Grid::Cell;
using Vorplex::Grid::CellItem;
using Vorplex::Grid::CellsGroup;
using Vorplex::Grid::ShapeData;
using Direction = Vorplex::Grid::ShapeData::Direction;
using GridT = Vorplex::Grid::Grid;

struct TestItem : CellItem {
    ENGINE_COMPONENT(TestItem)
};
struct OtherItem : CellItem {
    ENGINE_COMPONENT(OtherItem)
};

inline const Engine::Color kSuccess{0.f, 1.f, 0.f, 1.f};
inline const Engine::Color kFailure{1.f, 0.f, 0.f, 1.f};
inline const Engine::Color kLocked{0.2f, 0.2f, 0.2f, 1.f};
inline const Engine::Color kUnlocked{1.f, 1.f, 1.f, 1.f};

// A shape of one path per list of directions.
inline std::shared_ptr<const ShapeData> Shape(const std::vector<std::vector<Direction>>& paths) {
    auto shape = std::make_shared<ShapeData>();
    for (const auto& directions : paths) {
        ShapeData::Path path;
        for (Direction d : directions) path.steps.push_back({d});
        shape->paths.push_back(path);
    }
    return shape;
}

// A square board of size x size cells on its object's y = 0 plane: cell (column, row) at local
// (column, 0, row), listed row by row, Up is +z and Right is +x, each with a sprite background and its
// neighbour links. `made` receives the cells in index order.
inline std::unique_ptr<Engine::GameObject> BuildSquareBoard(const std::string& name, int size,
                                                            std::vector<Cell*>& made) {
    auto root = Engine::GameObject::Create(name);
    auto* g = root->AddComponent<GridT>();
    made.clear();
    for (int i = 0; i < size * size; ++i) {
        Engine::GameObject* o = root->CreateChild("Cell" + std::to_string(i));
        o->transform().SetLocalPosition({float(i % size), 0.f, float(i / size)});
        auto* cell = o->AddComponent<Cell>();
        cell->bg = o->AddComponent<Engine::SpriteRenderer>();
        cell->SetGrid(g);
        made.push_back(cell);
    }
    std::vector<Engine::Weak<Cell>> cells;
    for (int i = 0; i < size * size; ++i) {
        const int column = i % size, row = i / size;
        Cell* c = made[std::size_t(i)];
        if (row + 1 < size) c->SetUpSibling(made[std::size_t(i + size)]);
        if (row > 0) c->SetDownSibling(made[std::size_t(i - size)]);
        if (column + 1 < size) c->SetRightSibling(made[std::size_t(i + 1)]);
        if (column > 0) c->SetLeftSibling(made[std::size_t(i - 1)]);
        cells.emplace_back(c);
    }
    g->SetCells(cells);
    return root;
}

// A 4 x 4 grid on the y = 0 plane, cell (column, row) at world (x + column, 0, z + row), listed row by row;
// Up is +z, Right is +x. A currency service is registered the way the bootstrap does it.
class GridFixture : public ::testing::Test {
protected:
    static constexpr int kSize = 4;

    void SetUp() override {
        Engine::Input::State().Reset();
        runtime.Scenes().RegisterScene("Main", [](Engine::Scene&) {});
        scene = runtime.Scenes().LoadScene("Main");
        Engine::GameObject* bootstrap = scene->CreateObject("Bootstrap");
        locator = bootstrap->AddComponent<Vorplex::ServicesLocator>();
        locator->Initialize();
        currency = bootstrap->AddComponent<Vorplex::CurrencyController>();
        locator->RegisterService<Vorplex::ICurrencyController>(currency);
        grid = BuildGrid("Grid", {});
    }
    void TearDown() override { Engine::Input::State().Reset(); }

    // Groups: the cells (by index) of each group, with ids 1, 2, ...; each group gets a cover.
    GridT* BuildGrid(const std::string& name, const Engine::Vector3& origin,
                     const std::vector<std::vector<int>>& groups = {}) {
        std::vector<Cell*> made;
        auto root = BuildSquareBoard(name, kSize, made);
        root->transform().SetPosition(origin);
        auto* g = root->GetComponent<GridT>();
        for (Cell* cell : made) {
            cell->successHighlightColor = kSuccess;
            cell->failureHighlightColor = kFailure;
            cell->lockedColor = kLocked;
            cell->unlockedColor = kUnlocked;
        }
        int id = 1;
        for (const auto& members : groups) {
            Engine::GameObject* o = root->CreateChild("Group" + std::to_string(id));
            auto* group = o->AddComponent<CellsGroup>();
            group->SetId(id++);
            group->price = 50;
            for (int index : members) group->cells.emplace_back(made[std::size_t(index)]);
            group->cover = o->CreateChild("Cover");
            g->cellsGroups.emplace_back(group);
        }
        return scene->AddRootObject(std::move(root))->GetComponent<GridT>();
    }

    Cell* At(int column, int row) const { return grid->GetCell(row * kSize + column); }

    // An item at the scene root; with a cell it attaches there when it starts.
    template <typename T = TestItem>
    T* MakeItem(const std::string& name, std::shared_ptr<const ShapeData> shape = nullptr,
                Cell* preassigned = nullptr) {
        auto o = Engine::GameObject::Create(name);
        auto* item = o->AddComponent<T>();
        item->SetShapeData(std::move(shape));
        item->SetCell(preassigned);
        scene->AddRootObject(std::move(o));
        return item;
    }
    // Created and attached at once (without waiting for its start).
    template <typename T = TestItem>
    T* PlaceItem(const std::string& name, std::shared_ptr<const ShapeData> shape, Cell* cell) {
        T* item = MakeItem<T>(name, std::move(shape));
        item->AttachTo(cell);
        return item;
    }

    void Frame(int count = 1) {
        for (int i = 0; i < count; ++i) runtime.Frame(1.f / 60.f);
    }
    // Long enough for every colour, pop and fade of the grid to end.
    void Settle() { Frame(40); }

    static Engine::Color Bg(const Cell* cell) { return cell->bg->color; }
    static bool Recolouring(const Cell* cell) { return Engine::Tweens::IsTweening(cell->bg.Get()); }

    Engine::Runtime runtime;
    Engine::Scene* scene = nullptr;
    Engine::PhysicsWorld world;
    Vorplex::ServicesLocator* locator = nullptr;
    Vorplex::CurrencyController* currency = nullptr;
    GridT* grid = nullptr;
};

inline void ExpectColor(const Engine::Color& actual, const Engine::Color& expected) {
    EXPECT_NEAR(actual.r, expected.r, 1e-4f);
    EXPECT_NEAR(actual.g, expected.g, 1e-4f);
    EXPECT_NEAR(actual.b, expected.b, 1e-4f);
    EXPECT_NEAR(actual.a, expected.a, 1e-4f);
}

inline void ExpectNear(const Engine::Vector3& actual, const Engine::Vector3& expected, float eps = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, eps);
    EXPECT_NEAR(actual.y, expected.y, eps);
    EXPECT_NEAR(actual.z, expected.z, eps);
}

}  // namespace GridTest
