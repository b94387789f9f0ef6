#pragma once

namespace Vorplex {

// A service that keeps data between runs.
class ISaveable {
public:
    virtual ~ISaveable() = default;
    virtual void Load() = 0;
    virtual void Save() = 0;
};

}  // namespace Vorplex
