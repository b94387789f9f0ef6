/*
 * Builds the board's object trees from grid data: a tilted grid with frame, cells and cell groups,
 * plus a picker and a sell area. BuildBoard creates all the cells first, in data order, and the
 * sibling links and groups then find them by index in that list. Frame and cells are placed in
 * world space, so the grid's tilt doesn't turn them. The caller owns the three roots through the
 * returned Board.
 */
#include "BoardContent.h"

#include <algorithm>
#include <cmath>

#include "Grid/Cell.h"
#include "Grid/CellsGroup.h"
#include "Grid/Grid.h"
#include "Grid/GridItemsPicker.h"
#include "Grid/SellArea.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "engine/ui/CanvasGroup.h"

namespace Content {

using Engine::GameObject;
using Engine::Quaternion;
using Engine::Vector3;
namespace G = Vorplex::Grid;

namespace {

// The grid object's up direction is the board's normal, towards the grid camera (-z).
const Quaternion kBoardFacing = Quaternion::Euler(-90.f, 0.f, 0.f);
// How far the frame's face lies behind the cells.
constexpr float kFrameDepth = 0.5f;

// A white rounded square with a soft edge, tinted per cell.
std::shared_ptr<Engine::Texture> CellTexture() {
    // Made on the first call and then shared, so all cell sprites use one texture and take their
    // tint from the sprite's own colour.
    static const std::shared_ptr<Engine::Texture> texture = [] {
        constexpr int kSize = 64;
        constexpr float kRadius = 14.f;
        std::vector<std::uint8_t> rgba(kSize * kSize * 4, 255);
        for (int y = 0; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x) {
                // Distance outside a rounded square, in texels.
                const float half = kSize * 0.5f;
                // The straight part of a side ends 32 - 14 - 1 = 17 texels from the centre. The
                // extra 1 leaves a clear border: in a middle row, x = 0 gives qx = 31.5 - 17 =
                // 14.5.
                const float qx = std::abs(x + 0.5f - half) - (half - kRadius - 1.f);
                const float qy = std::abs(y + 0.5f - half) - (half - kRadius - 1.f);
                // Signed distance to the rounded edge: the hypot term measures around the corners
                // and the min term makes the inside negative. The texel above gives 14.5 - 14 =
                // 0.5, and its neighbour at x = 1 gives -0.5.
                const float outside = std::hypot(std::max(qx, 0.f), std::max(qy, 0.f)) +
                                      std::min(std::max(qx, qy), 0.f) - kRadius;
                // The edge fades over one texel: half a texel outside is fully clear, half a texel
                // inside is fully opaque.
                const float alpha = std::clamp(0.5f - outside, 0.f, 1.f);
                // A slightly darker rim gives each cell a soft bevel.
                const float shade = outside > -4.f ? 0.86f : 1.f;
                std::uint8_t* p = &rgba[static_cast<std::size_t>(y * kSize + x) * 4];
                p[0] = p[1] = p[2] = static_cast<std::uint8_t>(255.f * shade);
                p[3] = static_cast<std::uint8_t>(255.f * alpha);
            }
        return Engine::Texture::Create(kSize, kSize, std::move(rgba));
    }();
    return texture;
}

// The cell's offset is added along world x and y rather than through the grid's transform, whose
// tilt would turn y into depth.
Vector3 CellWorldPosition(const GridData& data, const CellData& cell) {
    return data.position + Vector3{cell.position.x, cell.position.y, 0.f};
}

void AddFrame(GameObject& grid, const GridData& data) {
    float minX = 0.f, maxX = 0.f, minY = 0.f, maxY = 0.f;
    for (const CellData& c : data.cells) {
        minX = std::min(minX, c.position.x);
        maxX = std::max(maxX, c.position.x);
        minY = std::min(minY, c.position.y);
        maxY = std::max(maxY, c.position.y);
    }
    // Cell positions are centres, so half a cell reaches the outer edge and 0.35 is the border.
    // With cells of size 1 centred from -2 to 2, the frame is 4 + 2 * 0.85 = 5.7 wide.
    const float margin = data.cellSize * 0.5f + 0.35f;
    GameObject* frame = grid.CreateChild("Frame");
    frame->AddComponent<Engine::MeshRenderer>(
        Engine::Meshes::RoundedBox({maxX - minX + 2.f * margin, maxY - minY + 2.f * margin, kFrameDepth},
                                   0.45f, 4),
        Engine::Material::Create(data.frameColor));
    // The box is placed by its centre: 0.25 + 0.02 back leaves its near face 0.02 behind the
    // cells' plane, so the two don't coincide.
    frame->transform().SetPositionAndRotation(
        data.position + Vector3{(minX + maxX) * 0.5f, (minY + maxY) * 0.5f, kFrameDepth * 0.5f + 0.02f},
        Quaternion::Identity());
}

}  // namespace

Board BuildBoard(const GridData& data, Engine::CanvasGroup* sellOverlay) {
    Board board;
    board.grid = GameObject::Create("Grid");
    GameObject* gridObject = board.grid.get();
    gridObject->transform().SetPositionAndRotation(data.position, kBoardFacing);
    auto* grid = gridObject->AddComponent<G::Grid>();
    AddFrame(*gridObject, data);

    // Cells keep the world's orientation, so parts stand upright on them facing the camera.
    GameObject* cellsObject = gridObject->CreateChild("Cells");
    std::vector<Engine::Weak<G::Cell>> cells;
    for (std::size_t i = 0; i < data.cells.size(); ++i) {
        GameObject* o = cellsObject->CreateChild("Cell" + std::to_string(i));
        o->transform().SetPositionAndRotation(CellWorldPosition(data, data.cells[i]), Quaternion::Identity());
        auto* cell = o->AddComponent<G::Cell>();
        cell->SetGrid(grid);
        cell->unlockedColor = data.unlockedColor;
        cell->lockedColor = data.lockedColor;
        cell->successHighlightColor = data.successColor;
        cell->failureHighlightColor = data.failureColor;
        GameObject* bgObject = o->CreateChild("Bg");
        // Slightly towards the camera, in front of the cell's own plane and the frame.
        bgObject->transform().SetLocalPosition({0.f, 0.f, -0.01f});
        auto* bg = bgObject->AddComponent<Engine::SpriteRenderer>();
        bg->size = {data.cellSize, data.cellSize};
        bg->texture = CellTexture();
        bg->color = data.unlockedColor;
        // Lit like the rest of the board rather than glowing.
        bg->unlit = false;
        cell->bg = bg;
        cells.emplace_back(cell);
    }
    // Linking needs a second pass because a cell's neighbour may come later in the list. A
    // negative index means no neighbour on that side; any other must be below the cell count.
    for (std::size_t i = 0; i < data.cells.size(); ++i) {
        const CellData& c = data.cells[i];
        auto at = [&](int index) {
            return index < 0 ? nullptr : cells[static_cast<std::size_t>(index)].Get();
        };
        cells[i]->SetUpSibling(at(c.up));
        cells[i]->SetRightSibling(at(c.right));
        cells[i]->SetDownSibling(at(c.down));
        cells[i]->SetLeftSibling(at(c.left));
    }
    grid->SetCells(cells);

    GameObject* groupsObject = gridObject->CreateChild("CellsGroups");
    for (const CellsGroupData& g : data.cellsGroups) {
        auto* group =
            groupsObject->CreateChild("CellsGroup" + std::to_string(g.id))->AddComponent<G::CellsGroup>();
        group->SetId(g.id);
        group->price = g.price;
        // Group entries index the same list as the siblings, but here a negative value has no
        // special meaning: each must name an existing cell.
        for (int index : g.cells) group->cells.emplace_back(cells[static_cast<std::size_t>(index)].Get());
        grid->cellsGroups.emplace_back(group);
    }

    board.picker = GameObject::Create("GridItemsPicker");
    auto* picker = board.picker->AddComponent<G::GridItemsPicker>();
    picker->SetGrid(grid);
    // The mask has one bit per layer, so layer 8 becomes 256.
    picker->itemsLayer = 1u << kGridItemLayer;
    picker->pickedItemOffset = data.pickedItemOffset;
    picker->responsiveness = data.responsiveness;

    // Where dragged parts float while the finger is over the shop: a drop there puts the part back.
    board.sellArea = GameObject::Create("SellArea");
    board.sellArea->SetTag(G::CellItem::kSellAreaTag);
    board.sellArea->transform().SetPosition(data.sellAreaCenter);
    // As a trigger, the box can be detected without physically blocking anything.
    board.sellArea->AddComponent<Engine::BoxCollider>(data.sellAreaSize)->SetIsTrigger(true);
    auto* sell = board.sellArea->AddComponent<G::SellArea>();
    sell->canvasGroup = sellOverlay;
    sell->fadeDuration = data.sellAreaFadeSeconds;
    return board;
}

}  // namespace Content
