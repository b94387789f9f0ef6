#pragma once

#include <memory>
#include <string>

#include "engine/core/Event.h"

namespace Engine {

class Input;

struct WindowSettings {
    int width = 540;
    int height = 960;
    bool fullscreen = false;
    bool hidden = false;
    // Samples per pixel asked for first; without them the window falls back to none.
    int multisamples = 4;
    std::string title = "Tumblebot";
};

// The game's window: an OpenGL 3.3 core context (multisampled where the machine offers it, vertical sync
// off), mouse, touch and key events into the engine's input state, focus changes and closing.
class Window {
public:
    // None, with the reason in `error`, when no display can be opened.
    static std::unique_ptr<Window> Open(const WindowSettings& settings, std::string* error);
    // What the graphics driver reads from the environment when it starts; to be called before the first
    // window opens and before any other thread runs. On a machine of one or two cores a software renderer
    // is asked for two drawing threads a core: the game's own thread takes a core for part of every
    // frame, and with one drawing thread a core the work of the one it displaces waits until it is done.
    // A thread count the user has set is kept.
    static void PrepareDriver();
    // The software renderer's drawing threads asked for on a machine of `cores` cores; 0 leaves the
    // driver's own choice (one a core).
    static int SoftwareDrawingThreads(int cores);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Takes the pending window events. With `feedInput` the pointer, touch and key events go into `input`;
    // without (a script drives the input) they are dropped so a run stays repeatable.
    void PollEvents(Input& input, bool feedInput);
    void Present();
    void ToggleFullscreen();

    // Drawable size in pixels.
    int Width() const { return width_; }
    int Height() const { return height_; }
    bool CloseRequested() const { return closeRequested_; }
    int Samples() const { return samples_; }

    Event<bool> OnFocusChanged;

private:
    Window() = default;
    struct Impl;
    std::unique_ptr<Impl> impl_;
    int width_ = 0;
    int height_ = 0;
    int samples_ = 0;
    bool closeRequested_ = false;
    bool fullscreen_ = false;
    int windowedWidth_ = 0;  // the size to go back to from full screen
    int windowedHeight_ = 0;
};

}  // namespace Engine
