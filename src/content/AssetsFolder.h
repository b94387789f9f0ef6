#pragma once

#include <string>
#include <vector>

namespace Content {

// Where the game's data folder (the one holding game.json) can be, in the order it is looked for:
// the TUMBLEBOT_ASSETS environment variable alone when it is set; otherwise `assets` beside the program
// (the build tree links one there), then the share folder of the prefix the program sits in
// (<prefix>/bin/tumblebot -> <prefix>/share/tumblebot), then the share folder of the prefix it was built
// for (for a program linked or copied elsewhere).
struct AssetsPlace {
    std::string path;
    std::string why;  // said in the message when nothing is found
};
std::vector<AssetsPlace> AssetsPlaces(const char* environmentOverride, const std::string& programDir,
                                      const std::string& installDataDir);

struct AssetsSearch {
    std::string found;  // empty when no place holds the data
    std::vector<AssetsPlace> looked;
    // "cannot find the game's data..." with every place looked in, one a line.
    std::string Message() const;
};
AssetsSearch FindAssets(const std::vector<AssetsPlace>& places);

// <prefix>/share/tumblebot of the prefix the program was built for.
std::string InstallDataDir();

// The search for this program: its environment, its own folder, the prefix it was built for.
AssetsSearch FindGameAssets();

// The folder the game's data is read from: the first place of the search, or empty.
std::string DefaultAssetsDir();

}  // namespace Content
