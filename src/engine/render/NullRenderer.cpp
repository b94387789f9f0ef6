#include "engine/render/Renderer.h"

namespace Engine {
namespace {

// Headless runs: the simulation goes on (particles, trails), nothing is drawn.
class NullRenderer final : public Renderer {
public:
    void DrawView(const Camera&, int, int) override {}
    void ShowView(int, int) override {}
    void Clear(int, int) override {}
    void RenderOverUi(const Camera&, int, int) override {}
    void SetQuality(const RenderQuality&) override {}
    bool ReadPixels(int, int, std::vector<std::uint8_t>&) override { return false; }
};

}  // namespace

std::unique_ptr<Renderer> CreateNullRenderer() {
    return std::make_unique<NullRenderer>();
}

}  // namespace Engine
