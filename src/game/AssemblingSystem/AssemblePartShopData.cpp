/*
 * Looks the part item up on the template at each call, so a replaced template takes effect at
 * once.
 */
#include "AssemblingSystem/AssemblePartShopData.h"

#include "AssemblingSystem/PartCellItem.h"

namespace Vorplex::AssemlblingSystem {

const PartCellItem* AssemblePartShopData::Part() const {
    return partTemplate ? partTemplate->GetComponent<PartCellItem>() : nullptr;
}

}  // namespace Vorplex::AssemlblingSystem
