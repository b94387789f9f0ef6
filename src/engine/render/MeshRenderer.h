#pragma once

#include <memory>
#include <span>

#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderList.h"
#include "engine/scene/Component.h"

namespace Engine {

// Draws a mesh with a material at its object's transform.
class MeshRenderer : public Component {
    ENGINE_COMPONENT(MeshRenderer)

    MeshRenderer() = default;
    MeshRenderer(std::shared_ptr<const Mesh> mesh, std::shared_ptr<Material> material)
        : mesh(std::move(mesh)), material(std::move(material)) {}
    // A copy of a renderer that owns its material gets a material of its own too.
    MeshRenderer(const MeshRenderer& other);
    ~MeshRenderer() override;

    std::shared_ptr<const Mesh> mesh;
    // Optional: the same shape with fewer facets, drawn instead of `mesh` at the quality steps that ask
    // for coarse meshes. It must fit within the mesh's bounds.
    std::shared_ptr<const Mesh> coarseMesh;
    // May be shared by many renderers; none draws in plain white.
    std::shared_ptr<Material> material;
    // Drawn after the user interface, over it, instead of with the scene: for a thing held under the
    // finger, which must stay in sight over any panel.
    bool overUi = false;

    // This renderer's own material, copied from the shared one on first use, for changes that must not
    // reach the other renderers.
    Material& OwnMaterial();

    static std::span<MeshRenderer* const> All() { return RenderList<MeshRenderer>::All(); }
    RenderListSlot& RenderSlot() { return slot_; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    RenderListSlot slot_;
    bool ownsMaterial_ = false;
};

}  // namespace Engine
