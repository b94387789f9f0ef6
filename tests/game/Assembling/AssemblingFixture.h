#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "AssemblingSystem/AssemblePartShopData.h"
#include "AssemblingSystem/AssemblingSystem.h"
#include "AssemblingSystem/Part.h"
#include "AssemblingSystem/PartCellItem.h"
#include "AssemblingSystem/RobotAssembler.h"
#include "Grid/Cell.h"
#include "Grid/Grid.h"
#include "Grid/GridItemsPicker.h"
#include "Grid/SellArea.h"
#include "Grid/ShapeData.h"
#include "Models/CameraAgent.h"
#include "Models/Robot/Arm.h"
#include "Models/Robot/Body.h"
#include "Models/Robot/Head.h"
#include "Models/Robot/Leg.h"
#include "Services/CameraManager/CameraManager.h"
#include "Services/InputController/InputController.h"
#include "engine/core/Time.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/DataDir.h"
#include "engine/platform/SaveFile.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "game/Grid/GridFixture.h"
#include "game/Shop/ShopFixture.h"
#include "support/TestSupport.h"

namespace AssemblingTest {

using Vorplex::AssemlblingSystem::AssemblePartShopData;
using Vorplex::AssemlblingSystem::AssemblingSystem;
using Vorplex::AssemlblingSystem::Part;
using Vorplex::AssemlblingSystem::PartCellItem;
using Vorplex::Grid::Cell;
using Vorplex::Grid::GridItemsPicker;
using Vorplex::Grid::SellArea;
using Vorplex::Grid::ShapeData;
using Vorplex::Shop::ShopItem;
using D = ShapeData::Direction;
using Rule = PartCellItem::ConnectionRule;
using SaveData = AssemblingSystem::SaveData;
using ItemSaveData = AssemblingSystem::SaveData::ItemSaveData;

inline const Engine::Vector3 kSellAreaAt{10.f, 0.f, 1.5f};

// The tiny catalogue, by data Id.
enum Kind : int { kCrate = 1, kCabin = 2, kHead = 3, kAntenna = 4, kArm = 5, kLeg = 6 };

inline ShapeData::Path Walk(std::initializer_list<D> directions) {
    ShapeData::Path path;
    for (D d : directions) path.steps.push_back({d});
    return path;
}
inline Rule::Target Needs(std::initializer_list<D> directions, Vorplex::Shop::ShopItemData::Type type) {
    return {Walk(directions), type};
}

// A 4 x 4 grid on the y = 0 plane (cell (column, row) at world (column, 0, row), index row * 4 + column,
// Up is +z), seen from above; the picker drags over it, the sell area stands beside it at x = 10, and a
// robot assembler follows it. The catalogue:
//   Crate   body, no rules (always active)           Cabin    body, needs a head above
//   Head    head, needs a body below                 Antenna  head, no rules
//   Arm     arm, left of a body (faces left) or right of one (faces right)
//   Leg     leg two cells tall (its cell and the one below), needs a body above
// The assembling system starts only with StartSystem, so a test can store a record first.
class AssemblingFixture : public ShopFixture {
protected:
    static constexpr int kSize = 4;
    static constexpr int kItemsLayer = 8;

    void SetUp() override {
        ShopFixture::SetUp();
        Engine::DataDir::Set(dataDir.Path());
        Engine::SaveFile::ResetDefault();

        Engine::GameObject* cameraObject = scene->CreateObject("Main Camera");
        cameraObject->transform().SetPositionAndRotation({1.5f, 10.f, 1.5f},
                                                         Engine::Quaternion::Euler(90.f, 0.f, 0.f));
        camera = cameraObject->AddComponent<Engine::Camera>();
        auto* cameras =
            locator->RegisterService<Vorplex::ICameraManager>(std::make_unique<Vorplex::CameraManager>());
        cameras->SetCamera(cameraObject->AddComponent<Vorplex::CameraAgent>());
        locator->RegisterService<Vorplex::IInputController>(
            scene->CreateObject("Input")->AddComponent<Vorplex::InputController>());

        BuildGrid();
        auto pickerObject = Engine::GameObject::Create("Picker");
        picker = pickerObject->AddComponent<GridItemsPicker>();
        picker->SetGrid(grid);
        picker->itemsLayer = 1u << kItemsLayer;
        scene->AddRootObject(std::move(pickerObject));
        sellArea = BuildSellArea();

        auto assemblerObject = Engine::GameObject::Create("RobotAssembler");
        assembler = assemblerObject->AddComponent<Vorplex::RobotAssembler>();
        assembler->gridItemsPicker = picker;
        scene->AddRootObject(std::move(assemblerObject));

        BuildCatalogue();
    }

    void TearDown() override {
        Engine::Time::SetTimeScale(1.f);
        Engine::DataDir::Reset();
        Engine::SaveFile::ResetDefault();
        ShopFixture::TearDown();
    }

    void BuildGrid() {
        std::vector<Cell*> made;
        auto root = GridTest::BuildSquareBoard("Grid", kSize, made);
        grid = scene->AddRootObject(std::move(root))->GetComponent<Vorplex::Grid::Grid>();
    }

    // Trigger contacts need a body on the item (the part templates have one).
    SellArea* BuildSellArea() {
        auto o = Engine::GameObject::Create("SellArea");
        o->SetTag(Vorplex::Grid::CellItem::kSellAreaTag);
        o->transform().SetPosition(kSellAreaAt);
        o->AddComponent<Engine::BoxCollider>(Engine::Vector3{3.f, 3.f, 3.f})->SetIsTrigger(true);
        auto* area = o->AddComponent<SellArea>();
        area->canvasGroup = o->AddComponent<Engine::CanvasGroup>();
        area->fadeDuration = 0.1f;
        return scene->AddRootObject(std::move(o))->GetComponent<SellArea>();
    }

    template <typename T>
    std::shared_ptr<AssemblePartShopData> MakeKind(int id, Type type, const std::string& name,
                                                   int initialAmount, std::vector<std::vector<D>> shape,
                                                   std::vector<Rule> rules) {
        auto data = std::make_shared<AssemblePartShopData>();
        data->SetId(id);
        data->SetItemType(type);
        data->SetName(name);
        data->SetInitialAmount(initialAmount);
        data->SetMaxAmount(9);
        data->SetPrice(10);

        auto root = Engine::GameObject::Create(name);
        root->SetLayer(kItemsLayer);
        auto* item = root->AddComponent<PartCellItem>();
        auto shapeData = std::make_shared<ShapeData>();
        for (const auto& path : shape) {
            ShapeData::Path p;
            for (D d : path) p.steps.push_back({d});
            shapeData->paths.push_back(p);
        }
        item->SetShapeData(shapeData);
        item->connectionRules = std::move(rules);
        root->AddComponent<Engine::BoxCollider>(Engine::Vector3{0.8f, 0.5f, 0.8f});
        root->AddComponent<Engine::Rigidbody>()->SetIsKinematic(true);
        Engine::GameObject* modelObject = root->CreateChild("Model");
        auto* renderer = modelObject->AddComponent<Engine::MeshRenderer>(nullptr, activeMaterial);
        T* part = modelObject->AddComponent<T>();
        part->model = renderer;
        part->inactiveMaterial = inactiveMaterial;
        item->SetPart(part);
        data->SetPart(std::shared_ptr<const Engine::GameObject>(std::move(root)));
        return data;
    }

    void BuildCatalogue() {
        catalogue = {
            MakeKind<Vorplex::Body>(kCrate, Type::Body, "Crate", 2, {}, {}),
            MakeKind<Vorplex::Body>(kCabin, Type::Body, "Cabin", 1, {}, {{{Needs({D::Up}, Type::Head)}}}),
            MakeKind<Vorplex::Head>(kHead, Type::Head, "Head", 2, {}, {{{Needs({D::Down}, Type::Body)}}}),
            MakeKind<Vorplex::Head>(kAntenna, Type::Head, "Antenna", 1, {}, {}),
            MakeKind<Vorplex::Arm>(
                kArm, Type::Arm, "Arm", 2, {},
                {{{Needs({D::Right}, Type::Body)}, true}, {{Needs({D::Left}, Type::Body)}, false}}),
            MakeKind<Vorplex::Leg>(kLeg, Type::Leg, "Leg", 2, {{D::Down}}, {{{Needs({D::Up}, Type::Body)}}}),
        };
    }

    void StoreRecord(const SaveData& record) {
        Engine::SaveFile::Default().Save(AssemblingSystem::kSaveKey, record);
    }
    static SaveData ReadStoredRecord() {
        Engine::SaveFile::ResetDefault();
        return Engine::SaveFile::Default().Load(AssemblingSystem::kSaveKey, SaveData{});
    }

    // Adds the assembling system and runs the frames in which it starts and its loaded parts settle.
    void StartSystem() {
        auto o = Engine::GameObject::Create("AssemblingSystem");
        system = o->AddComponent<AssemblingSystem>();
        system->SetGridItemsPicker(picker);
        system->SetShop(shop);
        system->sellAreas.emplace_back(sellArea);
        system->shopItemData.assign(catalogue.begin(), catalogue.end());
        scene->AddRootObject(std::move(o));
        Frames(3);
    }

    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            Engine::Input::State().BeginFrame();
            Frame();
        }
    }
    // Long enough for every move, fade and delayed update to end.
    void Settle() { Frames(30); }

    Cell* At(int column, int row) const { return grid->GetCell(row * kSize + column); }
    ShopItem* Card(int id) const { return shop->GetShopItem(id); }
    const ItemSaveData* Entry(int id) const {
        const SaveData* record = system->CurrentSaveData();
        if (!record) return nullptr;
        auto it = record->boughtItemsData.find(id);
        return it == record->boughtItemsData.end() ? nullptr : &it->second;
    }

    // A part of that kind put straight onto a cell, as a finished move does (the record is not touched).
    PartCellItem* Place(int id, int column, int row) {
        PartCellItem* item = system->CreatePartFrom(Card(id));
        item->AttachTo(At(column, row));
        return item;
    }

    void PointAt(const Engine::Vector3& world) {
        const Engine::Vector3 screen = camera->WorldToScreenPoint(world);
        Engine::Input::State().SetMousePosition({screen.x, screen.y});
    }
    // Points at `world` while the picked part follows for a quarter of a second, then lets it go.
    void DropAt(const Engine::Vector3& world) {
        PointAt(world);
        Frames(15);
        picker->DropItem();
    }

    std::vector<PartCellItem*> Listed() const {
        std::vector<PartCellItem*> items;
        for (const auto& weak : assembler->CellItems()) items.push_back(weak.Get());
        return items;
    }

    TestSupport::TempDir dataDir;
    Engine::PhysicsWorld world;
    std::shared_ptr<Engine::Material> activeMaterial = Engine::Material::Create({0.2f, 0.5f, 0.9f, 1.f});
    std::shared_ptr<Engine::Material> inactiveMaterial = Engine::Material::Create({0.5f, 0.5f, 0.5f, 1.f});
    std::vector<std::shared_ptr<AssemblePartShopData>> catalogue;
    Engine::Camera* camera = nullptr;
    Vorplex::Grid::Grid* grid = nullptr;
    GridItemsPicker* picker = nullptr;
    SellArea* sellArea = nullptr;
    Vorplex::RobotAssembler* assembler = nullptr;
    AssemblingSystem* system = nullptr;
};

}  // namespace AssemblingTest
