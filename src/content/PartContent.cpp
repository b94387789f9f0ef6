/*
 * Turns the catalogue's part records into shop card data, each holding a ready-made template
 * object. BuildCatalogue registers the card pictures first, then walks the parts in order and has
 * BuildPartTemplate assemble the two-level object behind each card: a root that acts as the grid
 * item and a child that acts as the robot part. Values that differ between parts come from
 * PartData, while those shared by a whole kind come from RobotData. Within a template the mesh has
 * to exist before the run collider, which is sized from its bounds, and before the renderer, which
 * takes it over.
 */
#include "PartContent.h"

#include <algorithm>
#include <stdexcept>

#include "AssemblingSystem/AssemblePartShopData.h"
#include "AssemblingSystem/PartCellItem.h"
#include "BoardContent.h"
#include "Grid/ShapeData.h"
#include "Models/Robot/Arm.h"
#include "Models/Robot/Body.h"
#include "Models/Robot/Head.h"
#include "Models/Robot/Leg.h"
#include "Models/Robot/PartCollisionDetector.h"
#include "PartModels.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/TrailRenderer.h"

namespace Content {

using Engine::GameObject;
using Engine::Vector3;
using Vorplex::AssemlblingSystem::AssemblePartShopData;
using Vorplex::AssemlblingSystem::Part;
using Vorplex::AssemlblingSystem::PartCellItem;
using Vorplex::Grid::ShapeData;
using Type = Vorplex::Shop::ShopItemData::Type;

namespace {

// New parts come up from the shop panel towards the finger.
const Vector3 kSpawnPosition{0.f, 2.f, -1.f};
// How far a part's collider reaches out of the board, where the picker's ray meets it.
constexpr float kColliderDepth = 1.2f;

// Leg is the fallback: a name other than the three tested gives Leg, and no name is rejected here.
Type ToType(const std::string& name) {
    if (name == "Head") return Type::Head;
    if (name == "Body") return Type::Body;
    if (name == "Arm") return Type::Arm;
    return Type::Leg;
}

// Left is the fallback, in the same way as Leg in ToType.
ShapeData::Direction ToDirection(const std::string& name) {
    if (name == "Up") return ShapeData::Direction::Up;
    if (name == "Right") return ShapeData::Direction::Right;
    if (name == "Down") return ShapeData::Direction::Down;
    return ShapeData::Direction::Left;
}

// Keeps the steps in order, since each one starts from the cell the previous one reached. An empty
// list gives an empty path, which stays on the origin cell.
ShapeData::Path ToPath(const std::vector<std::string>& steps) {
    ShapeData::Path path;
    for (const std::string& s : steps) path.steps.push_back({ToDirection(s)});
    return path;
}

// The footprint's cells as board offsets from the origin, in cell units.
void FootprintBounds(const PartData& part, int& minX, int& maxX, int& minY, int& maxY) {
    // Starting all four at zero counts the origin cell, so a part without paths still measures one
    // cell. The limits are inclusive cell indices.
    minX = maxX = minY = maxY = 0;
    for (const auto& path : part.shape) {
        // Each path starts again from the origin, and the cells it passes count as well as its
        // last one. Right, Right, Up visits (1,0), (2,0) and (2,1), giving x from 0 to 2 and y
        // from 0 to 1.
        int x = 0, y = 0;
        for (const std::string& s : path) {
            x += s == "Right" ? 1 : s == "Left" ? -1 : 0;
            y += s == "Up" ? 1 : s == "Down" ? -1 : 0;
            minX = std::min(minX, x);
            maxX = std::max(maxX, x);
            minY = std::min(minY, y);
            maxY = std::max(maxY, y);
        }
    }
}

// Adds the component for the part's kind and fills in what only that kind has. The values common
// to all kinds, such as health and damage, are set afterwards by BuildPartTemplate through the
// returned Part pointer.
Part* AddKind(GameObject& model, const PartData& data, const RobotData& robot) {
    switch (ToType(data.type)) {
        case Type::Head: {
            auto* head = model.AddComponent<Vorplex::Head>();
            head->shotForce = robot.headShotForce;
            // Off until the head is shot off.
            auto* trail = model.AddComponent<Engine::TrailRenderer>();
            trail->time = robot.headTrailSeconds;
            trail->startWidth = robot.headTrailWidth;
            trail->endWidth = 0.f;
            trail->startColor = robot.headTrailColor;
            // The same colour with zero alpha, so the trail fades out along its length without
            // changing hue.
            trail->endColor = {robot.headTrailColor.r, robot.headTrailColor.g, robot.headTrailColor.b, 0.f};
            trail->SetEnabled(false);
            head->trailRenderer = trail;
            return head;
        }
        case Type::Body: {
            auto* body = model.AddComponent<Vorplex::Body>();
            body->SetSpinBoost(data.spinBoost);
            return body;
        }
        case Type::Arm: {
            auto* arm = model.AddComponent<Vorplex::Arm>();
            arm->SetSpinBoost(data.spinBoost);
            arm->startingRotation = robot.armStartingRotation;
            arm->finalRotation = robot.armFinalRotation;
            arm->resetFakeRotationDuration = robot.armResetSeconds;
            arm->fakeRotationDuration = robot.armSwingSeconds;
            return arm;
        }
        case Type::Leg: {
            auto* leg = model.AddComponent<Vorplex::Leg>();
            leg->SetBounceForce(data.bounceForce);
            return leg;
        }
    }
    // ToType returns one of the four cases, so this is reached only if a new type is added there
    // without a case here.
    throw std::logic_error("unknown part type");
}

// The part's box in the run: its model's bounds. Switched off on the grid, where the item's own box over the
// footprint is what the picker and the sell area see; the robot switches on its clones' colliders.
Engine::BoxCollider* AddRunCollider(GameObject& model, const Engine::Mesh& mesh, const RobotData& robot) {
    // The box goes on the model object itself, also for an arm, whose mesh is later hung below a
    // pivot.
    auto* collider = model.AddComponent<Engine::BoxCollider>(mesh.bounds.size(), mesh.bounds.center);
    collider->SetMaterial({robot.friction, robot.bounciness});
    collider->SetEnabled(false);
    return collider;
}

std::shared_ptr<const GameObject> BuildPartTemplate(const PartData& data, const CatalogueData& catalogue,
                                                    float cellSpacing, const RobotData& robot) {
    auto root = GameObject::Create("Part" + data.name);
    root->SetLayer(kGridItemLayer);
    root->transform().SetPosition(kSpawnPosition);
    auto* item = root->AddComponent<PartCellItem>();
    auto shape = std::make_shared<ShapeData>();
    for (const auto& path : data.shape) shape->paths.push_back(ToPath(path));
    // The shape is shared and handed over complete; the item gets it before its rules and its
    // part.
    item->SetShapeData(std::move(shape));
    for (const ConnectionRuleData& r : data.rules) {
        PartCellItem::ConnectionRule rule;
        rule.isLeft = r.isLeft;
        // Rule targets use the same step names as the footprint and the same type names as the
        // parts.
        for (const RuleTargetData& t : r.targets) rule.targets.push_back({ToPath(t.path), ToType(t.type)});
        item->connectionRules.push_back(std::move(rule));
    }

    // The picker finds the part by a box over its whole footprint; the sell area by a trigger contact,
    // which needs a body.
    int minX, maxX, minY, maxY;
    FootprintBounds(data, minX, maxX, minY, maxY);
    // The limits are inclusive, hence the + 1. The factor 0.92 leaves a gap between the boxes of
    // neighbouring parts: with x from 0 to 1 and a spacing of 1, the width is 2 * 0.92 = 1.84. The
    // box is the bounding rectangle, so an L-shaped footprint also covers its empty corner.
    const Vector3 size{(maxX - minX + 1) * cellSpacing * 0.92f, (maxY - minY + 1) * cellSpacing * 0.92f,
                       kColliderDepth};
    // The middle between the outer cells: x from 0 to 1 with a spacing of 1 gives 0.5. In depth
    // the centre lies at -0.6, so the box of 1.2 runs from the board plane at 0 out to -1.2,
    // towards the player.
    const Vector3 centre{(minX + maxX) * 0.5f * cellSpacing, (minY + maxY) * 0.5f * cellSpacing,
                         -kColliderDepth * 0.5f};
    root->AddComponent<Engine::BoxCollider>(size, centre);
    auto* body = root->AddComponent<Engine::Rigidbody>();
    // Kinematic, so forces and contacts don't move the item; its position is set from code.
    body->SetIsKinematic(true);
    body->SetUseGravity(false);

    GameObject* model = root->CreateChild("Model");
    model->SetLayer(kGridItemLayer);
    // Built once and used twice: the collider reads its bounds, then the renderer takes the
    // pointer. Nothing may read mesh after that move.
    std::shared_ptr<Engine::Mesh> mesh = BuildPartMesh(data);
    Part* part = AddKind(*model, data, robot);
    Engine::BoxCollider* runCollider = AddRunCollider(*model, *mesh, robot);
    part->SetPartCollisionDetector(model->AddComponent<Vorplex::PartCollisionDetector>());
    // An arm swings about its shoulder, the edge of its cell towards the body (drawn facing left, the
    // body is to its right): the mesh hangs below a pivot there.
    GameObject* meshObject = model;
    // Only an arm gets the extra levels; for the other kinds the renderer sits directly on the
    // model object.
    if (auto* arm = dynamic_cast<Vorplex::Arm*>(part)) {
        GameObject* pivot = model->CreateChild("Pivot");
        pivot->transform().SetLocalPosition({cellSpacing * 0.5f, 0.f, 0.f});
        meshObject = pivot->CreateChild("Mesh");
        // Undoes the pivot's offset, so an unturned arm is drawn exactly in its cell: with a
        // spacing of 1, 0.5 - 0.5 = 0. Change both offsets together or the arm shifts sideways.
        meshObject->transform().SetLocalPosition({-cellSpacing * 0.5f, 0.f, 0.f});
        arm->pivot = pivot;
        arm->collider = runCollider;
        // Comes after the pivot, the collider and the rotation values from AddKind have been set.
        arm->UpdateRotation();
    }
    // The material is plain white because the colours belong to the mesh's pieces.
    auto* renderer = meshObject->AddComponent<Engine::MeshRenderer>(
        std::move(mesh), Engine::Material::Create(Engine::Color::White()));
    // The second look of the part, kept ready beside the normal material. Its tint and saturation
    // are the same for the whole catalogue.
    auto inactive = Engine::Material::Create(catalogue.inactiveTint);
    inactive->saturation = catalogue.inactiveSaturation;
    part->model = renderer;
    part->inactiveMaterial = std::move(inactive);
    part->health = data.health;
    part->lightDamageAmount = data.lightDamage;
    part->heavyDamageAmount = data.heavyDamage;
    item->SetPart(part);
    // Ownership moves to a shared pointer to const, so holders share one template and can't alter
    // it through this pointer.
    return std::shared_ptr<const GameObject>(std::move(root));
}

}  // namespace

// The result keeps the order of catalogue.parts, and an empty catalogue gives an empty list. An
// exception from building one part leaves no partial list.
std::vector<std::shared_ptr<const AssemblePartShopData>> BuildCatalogue(const CatalogueData& catalogue,
                                                                        float cellSpacing,
                                                                        const RobotData& robot) {
    // Registers the pictures under the names that PartIconSprite gives below. A name is made from
    // the id alone, such as "part:7" for id 7, so ids have to be unique for each card to have its
    // own picture.
    DefinePartIcons(catalogue);
    std::vector<std::shared_ptr<const AssemblePartShopData>> out;
    for (const PartData& p : catalogue.parts) {
        auto data = std::make_shared<AssemblePartShopData>();
        data->SetId(p.id);
        data->SetItemType(ToType(p.type));
        data->SetName(p.name);
        data->SetPrice(p.price);
        data->SetInitialAmount(p.initialAmount);
        data->SetMaxAmount(p.maxAmount);
        data->SetIsInitiallyLocked(p.locked);
        data->SetImage(PartIconSprite(p));
        data->SetPart(BuildPartTemplate(p, catalogue, cellSpacing, robot));
        out.push_back(std::move(data));
    }
    return out;
}

}  // namespace Content
