#pragma once

namespace Engine {

// How a surface meets what is behind it. Blended surfaces are drawn after the opaque ones, far to near.
enum class BlendMode {
    Opaque,
    Alpha,
    Additive,
};

}  // namespace Engine
