#include "PartModels.h"

#include <algorithm>

#include "engine/math/Quaternion.h"
#include "engine/render/Primitives.h"
#include "engine/render/UiRenderer.h"

namespace Content {

using Engine::Vector3;
namespace Meshes = Engine::Meshes;

namespace {

// Few facets on purpose: the parts are low-poly toys.
constexpr int kRoundSegments = 14;

Meshes::Piece ToPiece(const ModelPieceData& data) {
    Meshes::Piece piece;
    // The file counts depth out of the board; the world's out is -z. Mirroring z turns rotations about x
    // and y the other way.
    piece.position = {data.position.x, data.position.y, -data.position.z};
    piece.rotation = Engine::Quaternion::Euler(-data.rotation.x, -data.rotation.y, data.rotation.z);
    piece.color = data.color;
    const Vector3& s = data.size;
    if (data.mesh == "box") {
        piece.mesh = Meshes::Box(s);
    } else if (data.mesh == "roundedBox") {
        piece.mesh = Meshes::RoundedBox(s, std::min({s.x, s.y, s.z}) * 0.22f, 3);
    } else if (data.mesh == "sphere") {
        piece.mesh = Meshes::Sphere(0.5f, kRoundSegments, kRoundSegments / 2 + 2);
        piece.scale = s;
    } else if (data.mesh == "icoSphere") {
        piece.mesh = Meshes::IcoSphere(0.5f, 1);
        piece.scale = s;
    } else if (data.mesh == "cylinder") {
        piece.mesh = Meshes::Cylinder(0.5f, 1.f, kRoundSegments);
        piece.scale = s;
    } else if (data.mesh == "capsule") {
        // The capsule primitive is 2 tall with round ends of radius 0.5.
        piece.mesh = Meshes::Capsule(0.5f, 2.f, kRoundSegments);
        piece.scale = {s.x, s.y * 0.5f, s.z};
    } else if (data.mesh == "cone") {
        piece.mesh = Meshes::Cone(0.5f, 1.f, kRoundSegments);
        piece.scale = s;
    }
    return piece;
}

}  // namespace

std::shared_ptr<Engine::Mesh> BuildPartMesh(const PartData& part) {
    std::vector<Meshes::Piece> pieces;
    pieces.reserve(part.model.size());
    for (const ModelPieceData& p : part.model) pieces.push_back(ToPiece(p));
    return Meshes::Combine(pieces);
}

std::string PartIconSprite(const PartData& part) {
    return "part:" + std::to_string(part.id);
}

void DefinePartIcons(const CatalogueData& catalogue) {
    for (const PartData& part : catalogue.parts) {
        std::vector<Engine::UiIconPart> icon;
        for (const IconPieceData& p : part.icon)
            icon.push_back({p.shape, {p.x, p.y, p.width, p.height}, p.color});
        Engine::UiRenderer::DefineIcon(PartIconSprite(part), std::move(icon));
    }
}

}  // namespace Content
