#pragma once

#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

namespace App {

// The frame's layout as JSON for tests and tools: every active user-interface element with its path,
// its rectangle in window pixels (origin top-left, as input scripts use), whether it takes input and its
// text; the current game state. Returns false with the reason in `error` when the file cannot be written.
bool WriteLayoutDump(const std::string& path, std::uint64_t frame, int screenWidth, int screenHeight,
                     std::string* error);

// The same document as text.
std::string LayoutDumpJson(std::uint64_t frame, int screenWidth, int screenHeight);

// The document's parts one by one, for tools that look at the screen every frame (the autoplayer reads
// only what it needs): the current state's name, the "ui", "cells", "shop" and "robot" entries.
std::string LayoutDumpState();
nlohmann::json LayoutDumpUi(int screenHeight);
nlohmann::json LayoutDumpCells(int screenHeight);
nlohmann::json LayoutDumpShop(int screenHeight);
nlohmann::json LayoutDumpRobot();

}  // namespace App
