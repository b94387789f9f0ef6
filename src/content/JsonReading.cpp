/*
 * Turns a JSON file into a parsed value, and single JSON values into vectors, colours and bounded
 * numbers. ReadFile reports failure through an empty result and *error, while the converters
 * throw, so their callers need a handler. The library's own exceptions and std::runtime_error
 * share the base std::exception, so one catch covers both a wrong array length and a wrong element
 * type.
 */
#include "JsonReading.h"

#include <cmath>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>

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
        // An empty file also ends in the handler below, since empty text is not valid JSON.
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

float Number(const json& j, const char* key, float min, float max) {
    const json& v = j.at(key);
    if (!v.is_number()) throw std::runtime_error(std::string(key) + " must be a number");
    const float f = v.get<float>();
    // NaN fails both comparisons, so the range test alone would let it through.
    if (!std::isfinite(f) || f < min || f > max)
        throw std::runtime_error(std::string(key) + " must be between " + std::to_string(min) + " and " +
                                 std::to_string(max));
    return f;
}

}  // namespace Content::Json
