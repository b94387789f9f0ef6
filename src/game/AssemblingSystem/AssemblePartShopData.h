#pragma once

#include <memory>
#include <utility>

#include "Shop/ShopItemData.h"
#include "engine/scene/GameObject.h"

namespace Vorplex::AssemlblingSystem {

class PartCellItem;

// The shop data of one part kind, with the template of the part item its card produces. The data shares
// the template with whoever built it, so the template lives as long as any card shows the kind.
class AssemblePartShopData : public Vorplex::Shop::ShopItemData {
public:
    // The part item on the template's root object; none without a template.
    const PartCellItem* Part() const;
    const std::shared_ptr<const Engine::GameObject>& PartTemplate() const { return partTemplate; }
    // A detached object tree whose root carries the PartCellItem.
    void SetPart(std::shared_ptr<const Engine::GameObject> partItemTemplate) {
        partTemplate = std::move(partItemTemplate);
    }

private:
    std::shared_ptr<const Engine::GameObject> partTemplate;
};

}  // namespace Vorplex::AssemlblingSystem
