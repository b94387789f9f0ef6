#pragma once

#include <memory>
#include <span>

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/render/BlendMode.h"
#include "engine/render/RenderList.h"
#include "engine/render/Texture.h"
#include "engine/scene/Component.h"

namespace Engine {

// A flat picture: a coloured, optionally textured quad in its transform's xy plane, centred on the
// object and seen from both sides. Drawn with the blended surfaces.
class SpriteRenderer : public Component {
    ENGINE_COMPONENT(SpriteRenderer)

    SpriteRenderer() = default;
    SpriteRenderer(const SpriteRenderer&) = default;
    ~SpriteRenderer() override;

    Vector2 size = Vector2::One();  // world units, before the transform's scale
    Color color = Color::White();
    std::shared_ptr<Texture> texture;  // optional
    bool unlit = true;
    BlendMode blend = BlendMode::Alpha;

    static std::span<SpriteRenderer* const> All() { return RenderList<SpriteRenderer>::All(); }
    RenderListSlot& RenderSlot() { return slot_; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    RenderListSlot slot_;
};

}  // namespace Engine
