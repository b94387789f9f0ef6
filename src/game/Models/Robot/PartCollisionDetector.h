#pragma once

#include "engine/core/Event.h"
#include "engine/physics/CollisionListener.h"
#include "engine/scene/Component.h"

namespace Vorplex {

// On a part's collider object: hands the engine's contacts of that collider on to the robot. It also
// hears them once the part has a body of its own (the shot head, a lost leg).
class PartCollisionDetector : public Engine::Component, public Engine::CollisionListener {
    ENGINE_COMPONENT(PartCollisionDetector)

    PartCollisionDetector() = default;

    // Every physics step while the collider touches another one, the first step included.
    Engine::Event<const Engine::Collision&> OnPartCollisionStay;
    Engine::Event<Engine::Collider&> OnPartTriggerEnter;
    Engine::Event<const Engine::Collision&> OnPartCollisionEnter;

    // True while the contact being reported began in this step.
    bool IsReportingFirstTouch() const { return reportingFirstTouch; }

    void OnCollisionEnter(const Engine::Collision& collision) override;
    void OnCollisionStay(const Engine::Collision& collision) override;
    void OnTriggerEnter(Engine::Collider& other) override;

private:
    bool reportingFirstTouch = false;
};

}  // namespace Vorplex
