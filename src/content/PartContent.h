#pragma once

#include <memory>
#include <vector>

#include "AssemblyData.h"
#include "RobotContent.h"

namespace Vorplex::AssemlblingSystem {
class AssemblePartShopData;
}

namespace Content {

// The shop's catalogue: one card data per part, each holding the template of its part item (the grid
// item with its footprint, connection rules, collider on the grid item layer, and below it the part's
// model with its kind, health and run values, and the collider and contact forwarder it runs with, which
// stay switched off on the grid).
std::vector<std::shared_ptr<const Vorplex::AssemlblingSystem::AssemblePartShopData>> BuildCatalogue(
    const CatalogueData& catalogue, float cellSpacing, const RobotData& robot);

}  // namespace Content
