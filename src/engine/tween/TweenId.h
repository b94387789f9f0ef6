#pragma once

#include <string>
#include <utility>
#include <variant>

namespace Engine {

// What a tween is tagged with so it can be found and killed later: the address of the thing it animates,
// or a text (often formed from an object's name). An object id never equals a text id, and an empty id
// matches nothing.
class TweenId {
public:
    TweenId() = default;
    TweenId(const void* object) {
        if (object) value_ = object;
    }
    // Without this a literal would turn into an address, not a text.
    TweenId(const char* text) : value_(std::string(text ? text : "")) {}
    TweenId(std::string text) : value_(std::move(text)) {}

    bool IsEmpty() const { return std::holds_alternative<std::monostate>(value_); }
    bool Matches(const TweenId& other) const { return !IsEmpty() && value_ == other.value_; }

private:
    std::variant<std::monostate, const void*, std::string> value_;
};

}  // namespace Engine
