#pragma once

#include <vector>

#include "engine/core/Event.h"
#include "engine/math/Vector2.h"
#include "engine/scene/Component.h"

namespace Engine {

class Runtime;
class RectTransform;

// The root of a screen-space user interface, on an object with a RectTransform. Content is authored in
// reference units and scaled to the screen; the root rectangle covers the whole screen in those units.
// Lays out its tree once a frame, at the runtime's layout point.
class Canvas : public Component {
    ENGINE_COMPONENT(Canvas)

    Canvas() = default;
    Canvas(const Canvas& other);
    ~Canvas() override;

    Vector2 referenceResolution{1080.f, 1920.f};
    // 0 scales by width, 1 by height; in between the two scales blend in log space, so the default half
    // keeps a portrait phone and a landscape desktop window both usable.
    float matchWidthOrHeight = 0.5f;
    // Higher orders are in front, for drawing and hit tests; equal orders: the later enabled in front.
    int sortingOrder = 0;

    static float ScaleFor(Vector2 screenPixels, Vector2 reference, float matchWidthOrHeight);
    // Pixels per reference unit for the current screen.
    float scaleFactor() const;
    // The screen in pixels, from the input state (the same with and without a window).
    Vector2 screenSize() const;

    // A canvas inside another canvas's tree is laid out and hit-tested as part of that tree.
    bool IsNested() const;

    // Lays out the whole tree now (the layout pass does this once a frame).
    void LayoutNow();
    Event<> OnLayoutDone;

    // Enabled canvases, in the order they were enabled.
    static const std::vector<Canvas*>& Enabled();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void Unsubscribe();

    Runtime* runtime_ = nullptr;
    EventToken token_ = 0;
};

}  // namespace Engine
