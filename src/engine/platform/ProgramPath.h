#pragma once

#include <filesystem>

namespace Engine {

// The folder of the running program's file, links resolved; empty where the system does not say.
std::filesystem::path ProgramDir();

}  // namespace Engine
