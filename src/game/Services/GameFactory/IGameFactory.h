/*
 * Gives game factories a service type of their own, without members.
 */
#pragma once

#include "Infrastructure/IService.h"

namespace Vorplex {

class IGameFactory : public IService {};

}  // namespace Vorplex
