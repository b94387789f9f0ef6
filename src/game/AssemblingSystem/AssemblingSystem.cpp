#include "AssemblingSystem/AssemblingSystem.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string>

#include "AssemblingSystem/PartCellItem.h"
#include "Grid/Cell.h"
#include "Grid/CellItem.h"
#include "Grid/Grid.h"
#include "Grid/GridItemsPicker.h"
#include "Grid/SellArea.h"
#include "Shop/Shop.h"
#include "Shop/ShopItem.h"
#include "engine/core/Log.h"
#include "engine/scene/CloneMap.h"
#include "engine/scene/GameObject.h"

namespace Vorplex::AssemlblingSystem {

namespace {

using Vorplex::Grid::Cell;
using Vorplex::Shop::ShopItem;

int IndexOf(const Cell* cell) {
    return cell && cell->Grid() ? cell->Grid()->GetIndex(cell) : -1;
}

std::int32_t SaturatingSum(std::int64_t a, std::int64_t b) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(a + b, std::numeric_limits<std::int32_t>::min(),
                                                              std::numeric_limits<std::int32_t>::max()));
}

void RemoveFirst(std::vector<std::int32_t>& cells, int index) {
    auto it = std::find(cells.begin(), cells.end(), index);
    if (it != cells.end()) cells.erase(it);
}

}  // namespace

// ---- the record ----

void AssemblingSystem::SaveData::RegisterBoughtItem(int itemId) {
    auto it = boughtItemsData.find(itemId);
    if (it != boughtItemsData.end())
        ++it->second.amountInTheShop;
    else
        boughtItemsData.emplace(itemId, ItemSaveData(1));
}

void AssemblingSystem::SaveData::RegisterMoveFromShopToTheGrid(const ShopItem& shopItem,
                                                               const Cell* targetCell) {
    if (!shopItem.Data()) return;
    ItemSaveData& entry = boughtItemsData[shopItem.Data()->Id()];
    entry.amountInTheShop = shopItem.Amount();
    if (const int index = IndexOf(targetCell); index >= 0) entry.itemsOnTheGrid.push_back(index);
}

void AssemblingSystem::SaveData::RegisterMoveFromGridToTheShop(const ShopItem& shopItem,
                                                               const Cell* currentCell) {
    if (!shopItem.Data()) return;
    // Every part on the grid was registered when it was placed or loaded, so the entry is normally there;
    // making it when it is not keeps a returned piece counted instead of failing.
    ItemSaveData& entry = boughtItemsData[shopItem.Data()->Id()];
    entry.amountInTheShop = shopItem.Amount();
    RemoveFirst(entry.itemsOnTheGrid, IndexOf(currentCell));
}

void AssemblingSystem::SaveData::RegisterMoveToAnotherCell(const ShopItem& shopItem, const Cell* currentCell,
                                                           const Cell* newCell) {
    if (!shopItem.Data()) return;
    ItemSaveData& entry = boughtItemsData[shopItem.Data()->Id()];
    RemoveFirst(entry.itemsOnTheGrid, IndexOf(currentCell));
    if (const int index = IndexOf(newCell); index >= 0) entry.itemsOnTheGrid.push_back(index);
}

// ---- the system ----

AssemblingSystem::AssemblingSystem() {
    UseCallbacks(Engine::kUpdate | Engine::kFocus);
}

void AssemblingSystem::SetGridItemsPicker(Vorplex::Grid::GridItemsPicker* value) {
    gridItemsPicker = value;
    if (isActiveAndEnabled()) ListenToPicker();
}

void AssemblingSystem::SetShop(Vorplex::Shop::Shop* value) {
    shop = value;
}

void AssemblingSystem::SetGrid(Vorplex::Grid::Grid* value) {
    grid = value;
}

Vorplex::Grid::Grid* AssemblingSystem::Grid() const {
    if (Vorplex::Grid::Grid* own = grid.Get()) return own;
    const Vorplex::Grid::GridItemsPicker* picker = gridItemsPicker.Get();
    return picker ? picker->Grid() : nullptr;
}

void AssemblingSystem::OnEnable() {
    ListenToPicker();
}

void AssemblingSystem::ListenToPicker() {
    pickedListener.Stop();
    droppedListener.Stop();
    Vorplex::Grid::GridItemsPicker* picker = gridItemsPicker.Get();
    if (!picker) return;
    pickedListener.Listen(picker->OnItemPicked, picker,
                          [this](Vorplex::Grid::CellItem* item) { GridItemsPicker_OnItemPicked(item); });
    droppedListener.Listen(picker->OnItemDropped, picker,
                           [this](Vorplex::Grid::CellItem* item, Cell* target, bool fits) {
                               GridItemsPickerOnItemDropped(item, target, fits);
                           });
}

void AssemblingSystem::OnDisable() {
    pickedListener.Stop();
    droppedListener.Stop();
}

void AssemblingSystem::Update() {
    if (Vorplex::Grid::GridItemsPicker* picker = gridItemsPicker.Get()) picker->TryToDetectOverlappingCells();
}

void AssemblingSystem::OnApplicationFocus(bool hasFocus) {
    if (!hasFocus) Save();
}

void AssemblingSystem::Initialize() {
    for (const auto& weak : sellAreas)
        if (Vorplex::Grid::SellArea* area = weak.Get()) area->HideNow();
    Load();
    if (Vorplex::Shop::Shop* s = shop.Get()) s->UpdateShopMenusIndicators();
}

void AssemblingSystem::Load() {
    currentSaveData = Engine::SaveFile::Default().Load<SaveData>(kSaveKey, SaveData{});
    Vorplex::Shop::Shop* s = shop.Get();
    if (!s) {
        Engine::Log::Error("AssemblingSystem: no shop to fill");
        return;
    }
    Vorplex::Grid::Grid* g = Grid();
    std::vector<bool> claimed(g ? g->Cells().size() : 0, false);
    int returned = 0;

    for (const auto& data : shopItemData) {
        if (!data) continue;
        ShopItem* card = s->CreateItem(data, GetMenuIndexFromType(data->ItemType()));
        cardListeners.emplace_back().Listen(card->OnSelect, card,
                                            [this](ShopItem* item) { ShopItem_OnSelect(item); });
        cardListeners.emplace_back().Listen(card->OnBuy, card,
                                            [this](ShopItem* item) { ShopItem_OnBuy(item); });

        // Entries of ids outside the catalogue are kept as they are.
        auto it = currentSaveData->boughtItemsData.find(data->Id());
        if (it == currentSaveData->boughtItemsData.end()) continue;
        SaveData::ItemSaveData& entry = it->second;
        const int misfits = KeepPlaceable(*data, entry.itemsOnTheGrid, claimed);
        // Stored amounts may be as large as an int holds: the sums stop there instead of wrapping.
        entry.amountInTheShop = SaturatingSum(entry.amountInTheShop, misfits);
        returned = SaturatingSum(returned, misfits);

        // The limit counts what the player owns, in the shop and on the grid: the pieces beyond the
        // starting ones were bought. A restart therefore leaves the limit where it was. Stored amounts
        // may be as large as an int holds: the sums stop there instead of wrapping.
        const std::int32_t owned =
            SaturatingSum(entry.amountInTheShop, static_cast<std::int64_t>(entry.itemsOnTheGrid.size()));
        card->SetBoughtAmount(std::max(0, SaturatingSum(owned, -std::int64_t(data->InitialAmount()))));
        card->SetAmount(entry.amountInTheShop);
        for (const std::int32_t index : entry.itemsOnTheGrid) {
            PartCellItem* item = CreatePartFrom(card);
            Cell* cell = g->GetCell(index);
            Engine::Weak<PartCellItem> weakItem(item);
            Engine::Weak<Cell> weakCell(cell);
            item->MoveTo(cell->Position(), kLoadMoveDuration, [weakItem, weakCell] {
                if (PartCellItem* loaded = weakItem.Get(); loaded && weakCell)
                    loaded->AttachTo(weakCell.Get());
            });
        }
    }

    if (returned > 0)
        Engine::Log::Warning(
            Engine::FormatText("{0}: {1} stored part{2} did not fit the grid and went back to the shop",
                               {kSaveKey, std::to_string(returned), returned == 1 ? "" : "s"}));
}

int AssemblingSystem::KeepPlaceable(const AssemblePartShopData& data, std::vector<std::int32_t>& cells,
                                    std::vector<bool>& claimed) const {
    const Vorplex::Grid::Grid* g = Grid();
    const PartCellItem* prefab = data.Part();
    std::vector<Cell*> footprint;
    std::vector<int> footprintIndices;
    const auto placeable = [&](std::int32_t index) {
        if (!g || !prefab || index < 0 || static_cast<std::size_t>(index) >= g->Cells().size()) return false;
        Cell* origin = g->GetCell(index);
        if (!origin || !prefab->CanFit(origin, footprint)) return false;
        footprintIndices.clear();
        for (const Cell* cell : footprint) {
            const int at = g->GetIndex(cell);
            if (at < 0 || claimed[static_cast<std::size_t>(at)]) return false;
            footprintIndices.push_back(at);
        }
        for (const int at : footprintIndices) claimed[static_cast<std::size_t>(at)] = true;
        return true;
    };
    // In order: an earlier part keeps its cells against a later one.
    std::vector<std::int32_t> kept;
    kept.reserve(cells.size());
    for (const std::int32_t index : cells)
        if (placeable(index)) kept.push_back(index);
    const int dropped = static_cast<int>(cells.size() - kept.size());
    cells = std::move(kept);
    return dropped;
}

void AssemblingSystem::Save() {
    if (currentSaveData) Engine::SaveFile::Default().Save(kSaveKey, *currentSaveData);
}

void AssemblingSystem::Clear() {
    currentSaveData = SaveData{};
}

int AssemblingSystem::GetMenuIndexFromType(Type type) {
    switch (type) {
        case Type::Body:
            return 0;
        case Type::Head:
            return 1;
        case Type::Arm:
            return 2;
        case Type::Leg:
            return 3;
    }
    return -1;
}

void AssemblingSystem::SelectCurrentShopMenu(Type type) {
    const Vorplex::Shop::Shop* s = shop.Get();
    Vorplex::PagedTabMenu* menu = s ? s->PagedTabMenu() : nullptr;
    // Pages are numbered from 1 there; 0 for a type outside the four.
    if (menu) menu->SetCurrentMenu(GetMenuIndexFromType(type) + 1);
}

Vorplex::PagedTabMenu::Menu AssemblingSystem::GetShopMenu(Type type) const {
    const Vorplex::Shop::Shop* s = shop.Get();
    const Vorplex::PagedTabMenu* menu = s ? s->PagedTabMenu() : nullptr;
    const int index = GetMenuIndexFromType(type);
    if (!menu || index < 0 || static_cast<std::size_t>(index) >= menu->menus.size())
        throw std::out_of_range("AssemblingSystem::GetShopMenu: no page for type " +
                                std::to_string(static_cast<int>(type)));
    return menu->menus[static_cast<std::size_t>(index)];
}

PartCellItem* AssemblingSystem::CreatePartFrom(ShopItem* shopItem) {
    const auto data = shopItem ? shopItem->DataAs<AssemblePartShopData>() : nullptr;
    const PartCellItem* prefab = data ? data->Part() : nullptr;
    if (!prefab) return nullptr;
    PartCellItem* item = Engine::Instantiate(*prefab);
    if (item) item->SetShopItem(shopItem);
    return item;
}

void AssemblingSystem::ShowSellAreas() {
    for (const auto& weak : sellAreas)
        if (Vorplex::Grid::SellArea* area = weak.Get()) area->Show();
}

void AssemblingSystem::HideSellArea() {
    for (const auto& weak : sellAreas)
        if (Vorplex::Grid::SellArea* area = weak.Get()) area->Hide();
}

void AssemblingSystem::ShopItem_OnSelect(ShopItem* shopItem) {
    Vorplex::Grid::GridItemsPicker* picker = gridItemsPicker.Get();
    // A second finger on a card while a part is dragged: the card keeps its piece.
    if (!shopItem || !picker || picker->IsItemPicked()) return;
    PartCellItem* item = CreatePartFrom(shopItem);
    if (!item) return;
    item->MarkAsRecentlyBought();
    picker->PickItem(item);
    shopItem->SetAmount(shopItem->Amount() - 1);
    shopItem->PlayAmountPopup();
}

void AssemblingSystem::ShopItem_OnBuy(ShopItem* shopItem) {
    if (!shopItem || !shopItem->Data()) return;
    if (!currentSaveData) currentSaveData.emplace();
    // A kind's first entry starts from what the shop holds of it now (its free starting pieces included,
    // and the one on the finger if it was just pulled from this card and not dropped yet); counting only
    // the purchase would lose those pieces at the next start.
    int inTheShop = shopItem->Amount();
    if (const Vorplex::Grid::GridItemsPicker* picker = gridItemsPicker.Get();
        picker && picker->IsItemPicked())
        if (const auto* held = dynamic_cast<const PartCellItem*>(picker->PickedItem());
            held && held->IsRecentlyBought() && held->ShopItem() == shopItem)
            ++inTheShop;
    currentSaveData->boughtItemsData.try_emplace(shopItem->Data()->Id(), inTheShop);
    currentSaveData->RegisterBoughtItem(shopItem->Data()->Id());
}

void AssemblingSystem::GridItemsPicker_OnItemPicked(Vorplex::Grid::CellItem*) {
    ShowSellAreas();
}

void AssemblingSystem::GridItemsPickerOnItemDropped(Vorplex::Grid::CellItem* cellItem, Cell* targetCell,
                                                    bool fits) {
    if (auto* item = dynamic_cast<PartCellItem*>(cellItem)) {
        // The sell area wins over a fit.
        if (item->IsInSellArea())
            MoveBackToTheShop(*item);
        else if (fits && targetCell)
            MoveToTheNewCell(*item, *targetCell);
        else if (!item->Cell())
            MoveBackToTheShop(*item);
        else
            MoveBackToItsCell(*item);
        item->RemoveRecentlyBoughtMark();
    }
    HideSellArea();
}

void AssemblingSystem::MoveBackToTheShop(PartCellItem& item) {
    ShopItem* card = item.ShopItem();
    if (Vorplex::Shop::Shop* s = shop.Get()) s->AddItemBack(card);
    if (!item.IsRecentlyBought() && card) {
        if (!currentSaveData) currentSaveData.emplace();
        currentSaveData->RegisterMoveFromGridToTheShop(*card, item.Cell());
    }
    item.Destruct();
}

void AssemblingSystem::MoveToTheNewCell(PartCellItem& item, Cell& targetCell) {
    // Recorded at once, so a save during the move already holds the new place.
    if (ShopItem* card = item.ShopItem()) {
        if (!currentSaveData) currentSaveData.emplace();
        if (item.IsRecentlyBought())
            currentSaveData->RegisterMoveFromShopToTheGrid(*card, &targetCell);
        else
            currentSaveData->RegisterMoveToAnotherCell(*card, item.Cell(), &targetCell);
    }
    // The cells are taken at the drop, as the record is: a part grabbed again while it lands is picked up
    // from its new cell, and no other part can be dropped where it is going.
    item.AttachAndMoveTo(&targetCell, kDropMoveDuration);
}

void AssemblingSystem::MoveBackToItsCell(PartCellItem& item) {
    Engine::Weak<PartCellItem> weakItem(&item);
    item.MoveBackToCell(kDropMoveDuration, [weakItem] {
        if (PartCellItem* moved = weakItem.Get(); moved && moved->Cell()) moved->AttachTo(moved->Cell());
    });
}

void AssemblingSystem::RemapReferences(const Engine::CloneMap& map) {
    map.RemapAll(sellAreas);
    map.Remap(gridItemsPicker);
    map.Remap(shop);
    map.Remap(grid);
}

}  // namespace Vorplex::AssemlblingSystem
