/*
 * Ties a renderer's place in the shared render list to its being enabled, and keeps track of
 * whether its material is shared or its own.
 */
#include "engine/render/MeshRenderer.h"

namespace Engine {

MeshRenderer::MeshRenderer(const MeshRenderer& other)
    : Component(other),
      mesh(other.mesh),
      coarseMesh(other.coarseMesh),
      material(other.material),
      ownsMaterial_(other.ownsMaterial_) {
    if (ownsMaterial_ && material) material = std::make_shared<Material>(*material);
}

MeshRenderer::~MeshRenderer() {
    // The list holds raw pointers, so none may outlive the renderer.
    RenderList<MeshRenderer>::Remove(this);
}

Material& MeshRenderer::OwnMaterial() {
    // The flag alone is not enough, as the public `material` may have been cleared since.
    if (!ownsMaterial_ || !material) {
        material = material ? std::make_shared<Material>(*material) : std::make_shared<Material>();
        ownsMaterial_ = true;
    }
    return *material;
}

void MeshRenderer::OnEnable() {
    RenderList<MeshRenderer>::Add(this);
}

void MeshRenderer::OnDisable() {
    RenderList<MeshRenderer>::Remove(this);
}

}  // namespace Engine
