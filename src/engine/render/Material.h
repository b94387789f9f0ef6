#pragma once

#include <memory>

#include "engine/math/Color.h"
#include "engine/render/BlendMode.h"
#include "engine/render/Texture.h"

namespace Engine {

// How a surface looks: a colour (times the mesh's vertex colours and the texture), and a few soft
// shading touches. Colours are sRGB as a designer picks them.
struct Material {
    Color color = Color::White();
    std::shared_ptr<Texture> texture;  // optional
    // Light along the silhouette, so shapes stand out from the background without outlines.
    float rimStrength = 0.35f;
    // A broad, gentle highlight, like soft plastic toys.
    float specular = 0.15f;
    // Light of its own, added on top of the shading (0: none, 1: the full colour).
    float emission = 0.f;
    // Flat colour with no light or fog: UI-like sprites, glows.
    bool unlit = false;
    BlendMode blend = BlendMode::Opaque;
    // 1 keeps the colours, 0 turns them to their grey (a switched-off look).
    float saturation = 1.f;
    // Drawn from both sides (thin things such as flags and leaves).
    bool doubleSided = false;

    static std::shared_ptr<Material> Create(const Color& color) {
        auto m = std::make_shared<Material>();
        m->color = color;
        return m;
    }
};

}  // namespace Engine
