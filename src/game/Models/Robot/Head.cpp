#include "Models/Robot/Head.h"

#include "engine/physics/Rigidbody.h"
#include "engine/render/TrailRenderer.h"
#include "engine/scene/CloneMap.h"
#include "engine/scene/GameObject.h"

namespace Vorplex {

void Head::Initialize() {
    Part::Initialize();
    HideTrail();
}

void Head::ShowTrail() {
    if (Engine::TrailRenderer* trail = trailRenderer.Get()) trail->SetEnabled(true);
}

void Head::HideTrail() {
    if (Engine::TrailRenderer* trail = trailRenderer.Get()) {
        trail->Clear();
        trail->SetEnabled(false);
    }
}

void Head::OnDestroyed() {
    // Nothing on the grid; the robot gives the run's reaction.
}

void Head::RemapReferences(const Engine::CloneMap& map) {
    Part::RemapReferences(map);
    map.Remap(trailRenderer);
    map.Remap(rigidbody);
}

}  // namespace Vorplex
