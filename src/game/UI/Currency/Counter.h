#pragma once

#include <cstdint>
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace Engine {
class Text;
}

namespace Vorplex {

// A whole number on a label that can count to a new value. The count is only what the label shows: the
// value itself changes at once, so callers always read the number they set.
class Counter : public Engine::Component {
    ENGINE_COMPONENT(Counter)

    // "{0}" stands for the number.
    std::string format = "{0}";
    Engine::Weak<Engine::Text> label;

    std::int32_t GetCount() const { return value; }
    // Stores and shows the value at once, stopping a count in progress.
    void SetCountQuiet(std::int32_t newValue);
    // Stores the value at once and counts the label linearly from the old value to it over `duration`
    // seconds of scaled time, showing whole numbers rounded down.
    void SetCount(std::int32_t newValue, float duration);

    void RemapReferences(const Engine::CloneMap& map) override;

private:
    void Show(std::int64_t number);

    std::int32_t value = 0;
    // What the label shows, so a count rewrites the text only when the number changes.
    std::int64_t shown = 0;
    bool hasShown = false;
};

}  // namespace Vorplex
