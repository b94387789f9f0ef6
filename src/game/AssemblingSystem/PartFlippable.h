#pragma once

#include "AssemblingSystem/Part.h"

namespace Vorplex::AssemlblingSystem {

// A part mirrored to face left or right (arms and legs). The side is the sign of its object's local x
// scale: positive faces left.
class PartFlippable : public Part {
public:
    bool IsLeft() const { return isLeft; }

    void SetLeft();
    void SetRight();

protected:
    PartFlippable() = default;
    PartFlippable(const PartFlippable&) = default;

private:
    bool isLeft = false;
};

}  // namespace Vorplex::AssemlblingSystem
