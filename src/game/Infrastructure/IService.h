#pragma once

namespace Vorplex {

// Marker of every object kept in the services registry.
class IService {
public:
    virtual ~IService() = default;
};

}  // namespace Vorplex
