/*
 * Passes the service's Show and Hide on to the LoadingCurtain component; Hide returns while the
 * fade is still running.
 */
#pragma once

#include "Services/LoadingCurtainManager/ILoadingCurtainManager.h"
#include "Services/LoadingCurtainManager/LoadingCurtain.h"
#include "engine/scene/CloneMap.h"
#include "engine/scene/Component.h"

namespace Vorplex {

class LoadingCurtainManager : public Engine::Component, public ILoadingCurtainManager {
    ENGINE_COMPONENT(LoadingCurtainManager)

    LoadingCurtain* loadingCurtain = nullptr;

    // loadingCurtain must be set before either call, as neither checks for null.
    void Show() override { loadingCurtain->ShowNow(); }
    void Hide() override { loadingCurtain->Hide(); }

    void RemapReferences(const Engine::CloneMap& map) override { map.Remap(loadingCurtain); }
};

}  // namespace Vorplex
