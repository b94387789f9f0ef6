#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace Engine {

class Text;

// Shows the frame rate in a text, counted over half a second of real time.
class FrameRateCounter : public Component {
    ENGINE_COMPONENT(FrameRateCounter)

    FrameRateCounter() { UseCallbacks(kUpdate); }

    Weak<Text> text;
    float interval = 0.5f;

    float FramesPerSecond() const { return fps; }

protected:
    void Update() override;
    void RemapReferences(const CloneMap& map) override;

private:
    float elapsed = 0.f;
    int frames = 0;
    float fps = 0.f;
};

}  // namespace Engine
