#pragma once

#include <vector>

#include "engine/core/Event.h"
#include "engine/math/Vector2.h"
#include "engine/scene/Component.h"
#include "engine/ui/RectTransform.h"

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
    // How the reference size meets the screen. MatchWidthOrHeight blends the width and height scales by
    // `matchWidthOrHeight`; Expand takes the smaller of the two, so the whole reference size is always on
    // screen and the longer side of the screen gets the room to spare.
    enum class ScaleMode { MatchWidthOrHeight, Expand };
    ScaleMode scaleMode = ScaleMode::MatchWidthOrHeight;
    // 0 scales by width, 1 by height; in between the two scales blend in log space, so the default half
    // keeps a portrait phone and a landscape desktop window both usable.
    float matchWidthOrHeight = 0.5f;
    // The game's area of the window (Screen::GameRect) or the whole window (a curtain over the sides too).
    enum class Area { Game, Window };
    Area area = Area::Game;
    // Higher orders are in front, for drawing and hit tests; equal orders: the later enabled in front.
    int sortingOrder = 0;

    static float ScaleFor(Vector2 screenPixels, Vector2 reference, float matchWidthOrHeight);
    static float ExpandScaleFor(Vector2 screenPixels, Vector2 reference);
    // Pixels per reference unit for the current screen.
    float scaleFactor() const;
    // The part of the window the canvas covers, in pixels from the bottom left, from the input state (the
    // same with and without a window).
    Rect screenRect() const;
    Vector2 screenSize() const { return screenRect().size(); }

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
