#pragma once

#include <cstdint>
#include <string>
#include <utility>

namespace Vorplex::Shop {

// One kind of robot part as the shop sells it. The catalogue owns these; cards share them.
class ShopItemData {
public:
    // The part type everywhere in the game; also picks the shop page.
    enum class Type { Head = 0, Body = 1, Arm = 2, Leg = 3 };

    ShopItemData() = default;
    ShopItemData(const ShopItemData&) = default;
    ShopItemData& operator=(const ShopItemData&) = default;
    ShopItemData(ShopItemData&&) = default;
    ShopItemData& operator=(ShopItemData&&) = default;
    // Part data with its template derives from this.
    virtual ~ShopItemData() = default;

    // Key of the stored record and of Shop::GetShopItem.
    int Id() const { return id; }
    void SetId(int value) { id = value; }
    bool IsInitiallyLocked() const { return isInitiallyLocked; }
    void SetIsInitiallyLocked(bool value) { isInitiallyLocked = value; }
    // Pieces in the shop before any purchase.
    int InitialAmount() const { return initialAmount; }
    void SetInitialAmount(int value) { initialAmount = value; }
    // Limit for the initial amount plus the pieces counted since.
    int MaxAmount() const { return maxAmount; }
    void SetMaxAmount(int value) { maxAmount = value; }
    // Gold for one piece.
    std::uint64_t Price() const { return price; }
    void SetPrice(std::uint64_t value) { price = value; }
    const std::string& Name() const { return name; }
    void SetName(std::string value) { name = std::move(value); }
    // Sprite name of the part's picture.
    const std::string& Image() const { return image; }
    void SetImage(std::string value) { image = std::move(value); }
    Type ItemType() const { return itemType; }
    void SetItemType(Type value) { itemType = value; }

    // "Head", "Body", "Arm", "Leg"; "" for a value outside the four.
    static const char* TypeName(Type type) {
        switch (type) {
            case Type::Head:
                return "Head";
            case Type::Body:
                return "Body";
            case Type::Arm:
                return "Arm";
            case Type::Leg:
                return "Leg";
        }
        return "";
    }

private:
    int id = 0;
    bool isInitiallyLocked = false;
    int initialAmount = 0;
    int maxAmount = 0;
    std::uint64_t price = 0;
    std::string name;
    std::string image;
    Type itemType = Type::Head;
};

}  // namespace Vorplex::Shop
