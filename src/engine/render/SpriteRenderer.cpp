/*
 * Adds the sprite to the shared render list on enable and removes it on disable or destruction.
 */
#include "engine/render/SpriteRenderer.h"

namespace Engine {

SpriteRenderer::~SpriteRenderer() {
    RenderList<SpriteRenderer>::Remove(this);
}

void SpriteRenderer::OnEnable() {
    RenderList<SpriteRenderer>::Add(this);
}

void SpriteRenderer::OnDisable() {
    RenderList<SpriteRenderer>::Remove(this);
}

}  // namespace Engine
