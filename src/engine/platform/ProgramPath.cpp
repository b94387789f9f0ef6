#include "engine/platform/ProgramPath.h"

#include <system_error>

namespace Engine {

std::filesystem::path ProgramDir() {
    std::error_code ec;
    // Linux names the running program's file here, wherever it was started from.
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::filesystem::path{} : self.parent_path();
}

}  // namespace Engine
