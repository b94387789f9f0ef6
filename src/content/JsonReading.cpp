#include "JsonReading.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace Content::Json {

using nlohmann::json;

std::optional<json> ReadFile(const std::string& path, std::string* error) {
    std::ifstream in(path);
    if (!in) {
        *error = "cannot read " + path;
        return std::nullopt;
    }
    std::stringstream text;
    text << in.rdbuf();
    try {
        return json::parse(text.str());
    } catch (const json::exception& e) {
        *error = path + ": " + e.what();
        return std::nullopt;
    }
}

Engine::Vector2 ToVector2(const json& j) {
    if (!j.is_array() || j.size() != 2) throw std::runtime_error("expected [x, y], got " + j.dump());
    return {j[0].get<float>(), j[1].get<float>()};
}

Engine::Vector3 ToVector3(const json& j) {
    if (!j.is_array() || j.size() != 3) throw std::runtime_error("expected [x, y, z], got " + j.dump());
    return {j[0].get<float>(), j[1].get<float>(), j[2].get<float>()};
}

Engine::Color ToColor(const json& j) {
    if (!j.is_array() || (j.size() != 3 && j.size() != 4))
        throw std::runtime_error("expected [r, g, b], got " + j.dump());
    return {j[0].get<float>(), j[1].get<float>(), j[2].get<float>(), j.size() == 4 ? j[3].get<float>() : 1.f};
}

}  // namespace Content::Json
