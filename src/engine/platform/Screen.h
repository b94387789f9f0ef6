#pragma once

#include "engine/ui/RectTransform.h"

namespace Engine {

// The window and the part of it the game plays in. A game made for one shape (a portrait phone, say)
// plays in a centred column of that shape in a wider window, and in the whole of a narrower one, where
// its canvases and its camera keep everything of the reference shape in view. Rectangles are in window
// pixels from the bottom left, the same with and without a window (the size comes from the input state).
class Screen {
public:
    // The widest width:height the game plays in; 0 for any shape (the whole window).
    static void SetMaxAspect(float widthOverHeight);
    static float MaxAspect();

    // The game's area in a window of the given size: whole pixels, centred.
    static Rect GameRectFor(int windowWidth, int windowHeight, float maxAspect);
    // The game's area in the window as the input state sizes it now.
    static Rect GameRect();
};

}  // namespace Engine
