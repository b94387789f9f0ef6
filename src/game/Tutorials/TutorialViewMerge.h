#pragma once

#include "Tutorials/TutorialView.h"

namespace Vorplex {

// A finger travelling again and again from one thing to another (a shop card to a cell), following both
// if they move. The motion runs every frame while it plays, instead of as a tween.
class TutorialViewMerge : public TutorialView {
    ENGINE_COMPONENT(TutorialViewMerge)

    // Canvas units per second.
    float speed = 10.f;
    // Compared with the squared canvas distance to the target: closer than this starts the gesture again.
    float changeDirectionMinDistance = 25.f;

    // The finger starts at `from` at once.
    void SetTargets(const Engine::Component* from, const Engine::Component* to);
    const Engine::Component* From() const { return from.Get(); }
    const Engine::Component* To() const { return to.Get(); }

    void RemapReferences(const Engine::CloneMap& map) override;

protected:
    void LateUpdate() override;

private:
    bool CanvasPointOf(const Engine::Component& target, Engine::Vector2& point) const;

    Engine::Weak<const Engine::Component> from;
    Engine::Weak<const Engine::Component> to;
};

}  // namespace Vorplex
