#pragma once
// Reads a --dump-layout file and finds elements in it by path, so scenario tests can press what the
// player would see.
#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

namespace TestSupport {

struct ScreenRect {
    float x = 0.f, y = 0.f, width = 0.f, height = 0.f;
    float CenterX() const { return x + width * 0.5f; }
    float CenterY() const { return y + height * 0.5f; }
};

class LayoutQuery {
public:
    explicit LayoutQuery(const std::filesystem::path& dump);

    const nlohmann::json& Json() const { return json_; }
    // The UI element with exactly this path; fails the calling test (and returns null) when missing.
    const nlohmann::json* Element(const std::string& path) const;
    bool Has(const std::string& path) const;
    ScreenRect Rect(const std::string& path) const;
    // "X Y" of the element's centre in window pixels, ready for an input script line.
    std::string At(const std::string& path) const;

private:
    nlohmann::json json_;
};

}  // namespace TestSupport
