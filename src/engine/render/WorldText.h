#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/math/Color.h"
#include "engine/render/Texture.h"
#include "engine/scene/Component.h"
#include "engine/ui/TextLayout.h"

namespace Engine {

class SpriteRenderer;

// A line of text in the world: rasterised from the game's font into a texture whenever it changes and
// shown by the SpriteRenderer on the same object (added when missing), centred on the object in its xy
// plane. Changing the text costs a small rasterisation into the same texture (no allocation once it has
// been as large); showing it costs a quad.
class WorldText : public Component {
    ENGINE_COMPONENT(WorldText)

    WorldText() = default;
    WorldText(const WorldText& other);

    // World height of a line; the width follows the text.
    float height = 1.f;
    bool bold = true;
    Color color = Color::White();
    // A rim around the letters so they read over any background; width in texels of the font's base size.
    Color outlineColor{0.f, 0.f, 0.f, 0.8f};
    float outlineWidth = 2.5f;
    // Texts up to this long change without an allocation once the object is awake.
    int reserveCharacters = 12;

    void SetText(std::string_view text);
    const std::string& text() const { return text_; }
    // The rasterised text (empty until there is one); its width over height is the sprite's shape.
    const std::shared_ptr<Texture>& texture() const { return texture_; }
    // Width of the shown text in world units.
    float width() const;

protected:
    void Awake() override;

private:
    void Rebuild();
    SpriteRenderer* Sprite();
    // The line's height and the rim around it in base-size pixels.
    float LineHeight() const;
    float Margin() const { return outlineWidth + 2.f; }

    std::string text_;
    std::shared_ptr<Texture> texture_;
    std::unique_ptr<TextLayout> layout_;
};

}  // namespace Engine
