#pragma once

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

// Reading the game's data files: each failure is an exception or a message naming what was wrong, so a
// broken file is reported rather than half used.
namespace Content::Json {

// The parsed file, or nothing and "cannot read PATH" / "PATH: parse error".
std::optional<nlohmann::json> ReadFile(const std::string& path, std::string* error);

Engine::Vector2 ToVector2(const nlohmann::json& j);
Engine::Vector3 ToVector3(const nlohmann::json& j);
// [r, g, b] or [r, g, b, a].
Engine::Color ToColor(const nlohmann::json& j);
// The number under `key`, finite and within [min, max]; otherwise an exception naming the key.
float Number(const nlohmann::json& j, const char* key, float min, float max);

}  // namespace Content::Json
