#pragma once

#include <memory>
#include <optional>

#include "Shop/ShopItemData.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace Engine {
class MeshRenderer;
struct Material;
}  // namespace Engine

namespace Vorplex {
class PartCollisionDetector;
}

namespace Vorplex::AssemlblingSystem {

class PartCellItem;

// The model, health and damage of one robot part, and whether it counts on the grid. It sits on the
// part's model object below its part item; the clones the robot is built from find no item above them and
// get it from CopyDataFrom. Abstract: each kind reacts to its destruction in its own way.
class Part : public Engine::Component {
public:
    using Type = Vorplex::Shop::ShopItemData::Type;

    // Template wiring.
    Engine::Weak<Engine::MeshRenderer> model;
    // Shown while the part is inactive; none keeps the model's own.
    std::shared_ptr<Engine::Material> inactiveMaterial;
    float health = 10.f;
    float lightDamageAmount = 1.f;
    float heavyDamageAmount = 1.f;

    // Template wiring: the forwarder of the part's contacts, which the robot listens to in the run.
    Vorplex::PartCollisionDetector* PartCollisionDetector() const { return partCollisionDetector.Get(); }
    void SetPartCollisionDetector(Vorplex::PartCollisionDetector* value);

    // The grid item that carries this part (found when the part is created, or copied).
    AssemlblingSystem::PartCellItem* PartCellItem() const { return partCellItem.Get(); }
    float CurrentHealth() const { return currentHealth; }
    // The model's material when the part was created.
    const std::shared_ptr<Engine::Material>& InitialMaterial() const { return initialMaterial; }
    // Connected on the grid, so it goes into the robot.
    bool IsActive() const { return isActive; }
    bool IsDestroyed() const { return currentHealth <= 0.f; }
    // The type of the card the part's item came from; none without an item or a card.
    std::optional<Type> PartType() const;

    // Finds the part item on this object or above it. Kinds may extend it; it runs when the part is
    // created, before anything else reaches it.
    virtual void Initialize();
    // For a clone of `part`: it belongs to the same item, and so has the same type.
    void CopyDataFrom(const Part& part);

    void TakeLightDamage();
    void TakeHeavyDamage();
    // Nothing once destroyed; OnDestroyed runs once, when the health first reaches 0.
    void TakeDamage(float damageAmount);

    void Activate();
    void Deactivate();

    virtual void OnDestroyed() = 0;

    void RemapReferences(const Engine::CloneMap& map) override;

protected:
    Part() = default;
    Part(const Part&) = default;

    void Awake() override;

private:
    Engine::Weak<AssemlblingSystem::PartCellItem> partCellItem;
    Engine::Weak<Vorplex::PartCollisionDetector> partCollisionDetector;
    float currentHealth = 10.f;
    std::shared_ptr<Engine::Material> initialMaterial;
    bool isActive = false;
};

}  // namespace Vorplex::AssemlblingSystem
