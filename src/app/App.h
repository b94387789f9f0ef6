#pragma once

#include <string>
#include <vector>

namespace App {

// The whole program behind main(): parses the command line, sets up the engine and the game, runs the
// frames and shuts down. Returns the exit status: 0 normal end, 2 bad arguments or script, 1 fatal error.
int Run(const std::vector<std::string>& args);

}  // namespace App
