/*
 * Finds the folder with the game's data by listing candidate places and taking the first that
 * holds game.json. AssetsPlaces only builds the list and FindAssets only tests it, so each works
 * on given values; FindGameAssets feeds them this program's environment and paths.
 */
#include "AssetsFolder.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "engine/platform/ProgramPath.h"

namespace Content {
namespace fs = std::filesystem;

std::vector<AssetsPlace> AssetsPlaces(const char* environmentOverride, const std::string& programDir,
                                      const std::string& installDataDir) {
    // An override that points at the wrong folder is said so, not quietly passed over.
    if (environmentOverride && *environmentOverride) return {{environmentOverride, "TUMBLEBOT_ASSETS"}};
    std::vector<AssetsPlace> places;
    if (!programDir.empty()) {
        const fs::path here(programDir);
        places.push_back({(here / "assets").string(), "beside the program"});
        // For a program in /opt/game/bin this gives /opt/game/share/tumblebot. The folder must
        // come without a trailing slash, since parent_path would remove only that.
        places.push_back({(here.parent_path() / "share" / "tumblebot").lexically_normal().string(),
                          "the program's prefix"});
    }
    if (!installDataDir.empty()) {
        // Normalised like the entry above, so that a program run from its install prefix does not
        // list the same folder twice.
        const std::string prefix = fs::path(installDataDir).lexically_normal().string();
        bool listed = false;
        for (const AssetsPlace& p : places) listed = listed || p.path == prefix;
        if (!listed) places.push_back({prefix, "the install prefix"});
    }
    return places;
}

AssetsSearch FindAssets(const std::vector<AssetsPlace>& places) {
    AssetsSearch search;
    for (const AssetsPlace& place : places) {
        search.looked.push_back(place);
        std::error_code ec;
        // The error_code overload does not throw, so a folder that cannot be read counts as not
        // holding the data and the search goes on.
        if (fs::is_regular_file(fs::path(place.path) / "game.json", ec)) {
            search.found = place.path;
            break;
        }
    }
    return search;
}

std::string AssetsSearch::Message() const {
    std::string text = "cannot find the game's data (a folder with game.json); looked in:";
    for (const AssetsPlace& p : looked) text += "\n  " + p.path + " (" + p.why + ")";
    text += "\nSet TUMBLEBOT_ASSETS to the folder that holds game.json.";
    return text;
}

std::string InstallDataDir() {
    return TUMBLEBOT_INSTALL_DATADIR;
}

AssetsSearch FindGameAssets() {
    return FindAssets(
        AssetsPlaces(std::getenv("TUMBLEBOT_ASSETS"), Engine::ProgramDir().string(), InstallDataDir()));
}

std::string DefaultAssetsDir() {
    return FindGameAssets().found;
}

}  // namespace Content
