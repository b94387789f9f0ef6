// One frame of the game while the player drags a part over the board: the part follows the finger, the
// footprint under it is found and the cells are coloured; the whole game runs around it.
#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>

#include "ContentData.h"
#include "GameSession.h"
#include "support/GameDrag.h"

namespace {

void BM_FrameDraggingAPartOverTheBoard(benchmark::State& state) {
    const auto dir = std::filesystem::temp_directory_path() / "tumblebot-drag-bench";
    std::filesystem::remove_all(dir);
    std::string error;
    auto data = Content::LoadContentData(Content::DefaultAssetsDir(), &error);
    if (!data) {
        state.SkipWithError(error.c_str());
        return;
    }
    App::GameSession::Settings settings;
    settings.dataDir = dir.string();
    {
        App::GameSession game(settings, std::move(*data));
        game.Start();
        game.Frames(180);
        TestSupport::GameDrag drag(game);
        float cardX, cardY, fromX, fromY, toX, toY;
        if (!drag.CardCentre(0, cardX, cardY) || !drag.CellCentre(0, fromX, fromY) ||
            !drag.CellCentre(35, toX, toY)) {
            state.SkipWithError("no card or cells on screen");
            return;
        }
        drag.Press(cardX, cardY);
        // Corner to corner and back, crossing many cells: the footprint changes every few frames.
        int i = 0;
        for (auto _ : state) {
            const float t = 0.5f - 0.5f * std::cos(float(i++) * 0.05f);
            drag.Move(fromX + (toX - fromX) * t, fromY + (toY - fromY) * t);
        }
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_FrameDraggingAPartOverTheBoard)->Unit(benchmark::kMicrosecond);

}  // namespace
