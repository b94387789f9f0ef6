#include "Models/Robot/PartCollisionDetector.h"

namespace Vorplex {

void PartCollisionDetector::OnCollisionEnter(const Engine::Collision& collision) {
    OnPartCollisionEnter.Raise(collision);
    // A landing can be over in one step: the step a contact begins counts as touching too.
    reportingFirstTouch = true;
    OnPartCollisionStay.Raise(collision);
    reportingFirstTouch = false;
}

void PartCollisionDetector::OnCollisionStay(const Engine::Collision& collision) {
    OnPartCollisionStay.Raise(collision);
}

void PartCollisionDetector::OnTriggerEnter(Engine::Collider& other) {
    OnPartTriggerEnter.Raise(other);
}

}  // namespace Vorplex
