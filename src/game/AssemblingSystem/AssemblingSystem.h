#pragma once

#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "AssemblingSystem/AssemblePartShopData.h"
#include "PagedTabMenu/PagedTabMenu.h"
#include "Shop/ShopItemData.h"
#include "engine/core/Subscription.h"
#include "engine/platform/SaveFile.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace Vorplex::Grid {
class Cell;
class CellItem;
class Grid;
class GridItemsPicker;
class SellArea;
}  // namespace Vorplex::Grid

namespace Vorplex::Shop {
class Shop;
class ShopItem;
}  // namespace Vorplex::Shop

namespace Vorplex::AssemlblingSystem {

class PartCellItem;

// The rules of the grid phase: fills the shop with a card per part kind, puts a fresh part on the finger
// when a card is pressed, decides where a dropped part goes (its new cell, back to its cell, or back to
// the shop), and keeps the record of the parts in the shop and on the grid. The record is read when the
// component starts and written when the app loses focus, and only then.
class AssemblingSystem : public Engine::Component {
    ENGINE_COMPONENT(AssemblingSystem)

    using Type = Vorplex::Shop::ShopItemData::Type;

    // What the player holds: per part kind (its data's Id), the pieces in the shop and the origin cell
    // index of every piece on the grid, in the order they were placed.
    struct SaveData {
        struct ItemSaveData {
            std::int32_t amountInTheShop = 0;
            std::vector<std::int32_t> itemsOnTheGrid;

            ItemSaveData() = default;
            explicit ItemSaveData(std::int32_t amountInTheShop_) : amountInTheShop(amountInTheShop_) {}
            ItemSaveData(std::int32_t amountInTheShop_, std::vector<std::int32_t> itemsOnTheGrid_)
                : amountInTheShop(amountInTheShop_), itemsOnTheGrid(std::move(itemsOnTheGrid_)) {}

            bool operator==(const ItemSaveData&) const = default;

            // More pieces of one kind than anyone buys, and far enough from the int limit that no count
            // made from it can overflow.
            static constexpr std::int32_t kMaxAmountInTheShop = 1'000'000;

            // A piece whose stored cell cannot be read comes back as one outside the grid, so loading
            // returns it to its card instead of losing it.
            template <class Self, class Fields>
            static void SaveFields(Self& self, Fields& fields) {
                fields("amountInTheShop", self.amountInTheShop,
                       Engine::SaveFieldOptions<std::int32_t>{.min = 0, .max = kMaxAmountInTheShop});
                fields("itemsOnTheGrid", self.itemsOnTheGrid,
                       Engine::SaveListOptions<std::int32_t>{.unreadableElement = -1});
            }
        };

        std::map<int, ItemSaveData> boughtItemsData;

        // {"boughtItemsData": {"<id>": {"amountInTheShop": n, "itemsOnTheGrid": [...]}, ...}}
        template <class Self, class Fields>
        static void SaveFields(Self& self, Fields& fields) {
            fields("boughtItemsData", self.boughtItemsData);
        }

        bool Contains(const Vorplex::Shop::ShopItemData& data) const {
            return boughtItemsData.count(data.Id()) > 0;
        }
        void RegisterBoughtItem(int itemId);
        // Cells are recorded by their index in their grid; a cell of no grid is not recorded.
        void RegisterMoveFromShopToTheGrid(const Vorplex::Shop::ShopItem& shopItem,
                                           const Vorplex::Grid::Cell* targetCell);
        // Without an entry for the card, one is made (the card's amount, nothing on the grid).
        void RegisterMoveFromGridToTheShop(const Vorplex::Shop::ShopItem& shopItem,
                                           const Vorplex::Grid::Cell* currentCell);
        void RegisterMoveToAnotherCell(const Vorplex::Shop::ShopItem& shopItem,
                                       const Vorplex::Grid::Cell* currentCell,
                                       const Vorplex::Grid::Cell* newCell);

        bool operator==(const SaveData&) const = default;
    };

    static constexpr const char* kSaveKey = "AssemblingSaveData";
    static constexpr float kLoadMoveDuration = 0.01f;
    static constexpr float kDropMoveDuration = 0.2f;

    AssemblingSystem();

    // Scene content.
    std::vector<Engine::Weak<Vorplex::Grid::SellArea>> sellAreas;
    // The part catalogue, in shop order.
    std::vector<std::shared_ptr<const AssemblePartShopData>> shopItemData;

    Vorplex::Grid::GridItemsPicker* GridItemsPicker() const { return gridItemsPicker.Get(); }
    void SetGridItemsPicker(Vorplex::Grid::GridItemsPicker* value);
    Vorplex::Shop::Shop* Shop() const { return shop.Get(); }
    void SetShop(Vorplex::Shop::Shop* value);
    // The grid the parts stand on, the picker's unless one is set; cell indices in the record are
    // positions in its Cells.
    Vorplex::Grid::Grid* Grid() const;
    void SetGrid(Vorplex::Grid::Grid* value);
    // The record in memory; none before Load.
    const SaveData* CurrentSaveData() const { return currentSaveData ? &*currentSaveData : nullptr; }

    // Runs once when the component starts: hides the sell areas, loads, refreshes the shop's tab markers.
    void Initialize();
    // Once, from Initialize. Reads the record (empty when absent), makes the cards and puts the recorded
    // parts on their cells. Parts the grid cannot take (a cell index outside it, a footprint leaving it or
    // overlapping a part placed before) go back to their card's amount, with one warning line; the record in
    // memory is corrected, so the next save stores what the grid holds.
    void Load();
    void Save();
    // An empty record in memory.
    void Clear();

    // The shop page of a type, from 0 (body, head, arm, leg); -1 for any other value.
    static int GetMenuIndexFromType(Type type);
    // Turns the shop to a type's page.
    void SelectCurrentShopMenu(Type type);
    // Throws std::out_of_range for a type outside the four.
    Vorplex::PagedTabMenu::Menu GetShopMenu(Type type) const;
    // A new item of the card's kind at its template's pose, at the scene root; none when the card's data
    // has no part template.
    PartCellItem* CreatePartFrom(Vorplex::Shop::ShopItem* shopItem);

    void ShowSellAreas();
    void HideSellArea();

    void ShopItem_OnSelect(Vorplex::Shop::ShopItem* shopItem);
    void ShopItem_OnBuy(Vorplex::Shop::ShopItem* shopItem);
    void GridItemsPicker_OnItemPicked(Vorplex::Grid::CellItem* item);
    void GridItemsPickerOnItemDropped(Vorplex::Grid::CellItem* item, Vorplex::Grid::Cell* targetCell,
                                      bool fits);

    void RemapReferences(const Engine::CloneMap& map) override;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Start() override { Initialize(); }
    void Update() override;
    void OnApplicationFocus(bool hasFocus) override;

private:
    void ListenToPicker();
    void MoveBackToTheShop(PartCellItem& item);
    void MoveToTheNewCell(PartCellItem& item, Vorplex::Grid::Cell& targetCell);
    void MoveBackToItsCell(PartCellItem& item);
    // Drops from `cells` the indices whose part cannot stand there; returns how many were dropped.
    // `claimed` marks the cells of the parts kept so far.
    int KeepPlaceable(const AssemblePartShopData& data, std::vector<std::int32_t>& cells,
                      std::vector<bool>& claimed) const;

    Engine::Weak<Vorplex::Grid::GridItemsPicker> gridItemsPicker;
    Engine::Weak<Vorplex::Shop::Shop> shop;
    Engine::Weak<Vorplex::Grid::Grid> grid;
    std::optional<SaveData> currentSaveData;
    Engine::Subscription<Vorplex::Grid::CellItem*> pickedListener;
    Engine::Subscription<Vorplex::Grid::CellItem*, Vorplex::Grid::Cell*, bool> droppedListener;
    // A list, so listeners never move once they listen.
    std::list<Engine::Subscription<Vorplex::Shop::ShopItem*>> cardListeners;
};

}  // namespace Vorplex::AssemlblingSystem

ENGINE_SAVE_RECORD(Vorplex::AssemlblingSystem::AssemblingSystem::SaveData::ItemSaveData,
                   "AssemblingSystem.SaveData.ItemSaveData");
ENGINE_SAVE_RECORD(Vorplex::AssemlblingSystem::AssemblingSystem::SaveData, "AssemblingSystem.SaveData");
