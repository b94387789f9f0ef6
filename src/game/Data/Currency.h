#pragma once

#include <cstdint>
#include <limits>
#include <string>

#include "engine/core/Event.h"

namespace Vorplex {

// An amount that never goes below zero, with an event for every change but Reset.
class Currency {
public:
    std::string Icon;  // the picture shown next to the amount
    std::uint64_t Amount = 0;
    Engine::Event<std::uint64_t> OnChanged;

    bool IsEmpty() const { return Amount == 0; }

    // Stops at the largest amount: a stored amount near it plus a reward must not wrap round to little.
    void Add(std::uint64_t amount) {
        Amount = amount > std::numeric_limits<std::uint64_t>::max() - Amount
                     ? std::numeric_limits<std::uint64_t>::max()
                     : Amount + amount;
        OnChanged.Raise(Amount);
    }
    // Stops at zero: spending more than is held is not an error.
    void Reduce(std::uint64_t amount) {
        Amount = Amount < amount ? 0 : Amount - amount;
        OnChanged.Raise(Amount);
    }
    void Set(std::uint64_t amount) {
        Amount = amount;
        OnChanged.Raise(Amount);
    }
    // Silent: views keep showing the old value until the next change.
    void Reset() { Amount = 0; }
};

}  // namespace Vorplex
