/*
 * Contract for a service that hands out one fireworks object and four visual effects through const
 * accessors; Construct passes in the asset provider and camera manager, and Initialize is a
 * separate call.
 */
#pragma once

#include "Infrastructure/IService.h"

namespace Vorplex {

class IAssetsProvider;
class ICameraManager;
class Fireworks;
class VisualEffect;

class IEffectsFactory : public IService {
public:
    virtual void Construct(IAssetsProvider* assetsProvider, ICameraManager* cameraManager) = 0;
    virtual void Initialize() = 0;
    // The loaded effects; none until loaded.
    virtual Vorplex::Fireworks* Fireworks() const = 0;
    virtual VisualEffect* Smoke() const = 0;
    virtual VisualEffect* Explosion() const = 0;
    virtual VisualEffect* Hit() const = 0;
    virtual VisualEffect* Slam() const = 0;
};

}  // namespace Vorplex
