#pragma once

#include "engine/math/Color.h"

namespace Engine {

// The look of the world around the objects: the sky gradient behind everything and the distance fog
// that melts far things into the horizon. One set for the program; a scene sets it when it opens.
struct RenderSettings {
    Color skyTop{0.42f, 0.72f, 0.98f};
    Color skyHorizon{0.85f, 0.93f, 1.f};
    Color skyBottom{0.96f, 0.88f, 0.80f};
    bool fog = true;
    Color fogColor{0.85f, 0.93f, 1.f};  // the horizon's, so the far ground meets the sky
    float fogStart = 30.f;
    float fogEnd = 140.f;
    // Beside a camera whose rectangle leaves part of the window (a portrait game in a wide window), the
    // sky goes on at this share of its brightness, so the game's own area stands out.
    float backdropBrightness = 0.8f;
    // Only seen where the sky is not drawn (it is drawn on every frame that has a camera).
    Color clearColor{0.85f, 0.93f, 1.f};

    static RenderSettings& Current() {
        static RenderSettings settings;
        return settings;
    }
    static void Reset() { Current() = RenderSettings{}; }
};

}  // namespace Engine
