/*
 * Passes the arguments, without the program's name, to App::Run.
 */
#include <string>
#include <vector>

#include "App.h"

int main(int argc, char** argv) {
    return App::Run(std::vector<std::string>(argv + 1, argv + argc));
}
