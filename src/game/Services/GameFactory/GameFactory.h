/*
 * Keeps the asset provider and assets holder it is constructed with as plain pointers that it
 * never deletes, and adds no behaviour of its own.
 */
#pragma once

#include "Services/AssetsProvider/IAssetsProvider.h"
#include "Services/GameFactory/AssetsHolder.h"
#include "Services/GameFactory/IGameFactory.h"

namespace Vorplex {

class GameFactory : public IGameFactory {
public:
    GameFactory(IAssetsProvider* assetsProvider, AssetsHolder* assetsHolder)
        : assetsProvider(assetsProvider), assetsHolder(assetsHolder) {}

private:
    IAssetsProvider* assetsProvider;
    AssetsHolder* assetsHolder;
};

}  // namespace Vorplex
