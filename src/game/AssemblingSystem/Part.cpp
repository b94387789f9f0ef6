/*
 * Keeps a part's health, its active look and its link to the grid item above it. Awake fills the
 * health and remembers the model's material before Initialize runs, and Activate later puts that
 * material back. The active flag is set from outside, by the item's connection check.
 */
#include "AssemblingSystem/Part.h"

#include "AssemblingSystem/PartCellItem.h"
#include "Models/Robot/PartCollisionDetector.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/CloneMap.h"
#include "engine/scene/GameObject.h"

namespace Vorplex::AssemlblingSystem {

void Part::Awake() {
    currentHealth = health;
    if (const Engine::MeshRenderer* renderer = model.Get()) initialMaterial = renderer->material;
    Initialize();
}

void Part::Initialize() {
    if (AssemlblingSystem::PartCellItem* item = GetComponentInParent<AssemlblingSystem::PartCellItem>())
        partCellItem = item;
}

// Asked of the item each time, so the answer follows its card.
std::optional<Part::Type> Part::PartType() const {
    const AssemlblingSystem::PartCellItem* item = partCellItem.Get();
    return item ? item->ItemType() : std::nullopt;
}

// Health and the active flag are not copied; they stay the clone's own.
void Part::CopyDataFrom(const Part& part) {
    partCellItem = part.partCellItem;
}

void Part::SetPartCollisionDetector(Vorplex::PartCollisionDetector* value) {
    partCollisionDetector = value;
}

void Part::TakeLightDamage() {
    TakeDamage(lightDamageAmount);
}

void Part::TakeHeavyDamage() {
    TakeDamage(heavyDamageAmount);
}

void Part::TakeDamage(float damageAmount) {
    // With 10 health, hits of 4 leave 6, 2 and -2: the third calls OnDestroyed and a fourth stops
    // here.
    if (currentHealth <= 0.f) return;
    currentHealth -= damageAmount;
    if (currentHealth <= 0.f) OnDestroyed();
}

void Part::Activate() {
    if (Engine::MeshRenderer* renderer = model.Get()) renderer->material = initialMaterial;
    isActive = true;
}

void Part::Deactivate() {
    if (Engine::MeshRenderer* renderer = model.Get(); renderer && inactiveMaterial)
        renderer->material = inactiveMaterial;
    isActive = false;
}

void Part::RemapReferences(const Engine::CloneMap& map) {
    map.Remap(model);
    map.Remap(partCellItem);
    map.Remap(partCollisionDetector);
}

}  // namespace Vorplex::AssemlblingSystem
