/*
 * Opens an SDL window with an OpenGL context, turns SDL events into calls on the engine's input
 * state and switches between windowed and full screen. PrepareDriver comes before the first Open,
 * because the software renderer reads its environment when it starts. A Window that Open returns
 * owns both SDL handles until its destructor releases them. The drawable size in width_ and
 * height_ links the rest: opening, resizing and toggling refresh it, and PollEvents uses it to
 * place touches and the pointer before handing it to the input state.
 */
#include "engine/platform/Window.h"

#include <SDL.h>

#include <sched.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/input/Input.h"

namespace Engine {

struct Window::Impl {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
};

namespace {

// SDL's key names in the script's spelling: "Left Shift" -> "lshift", "Escape" -> "escape".
std::string KeyName(SDL_Keycode key) {
    // The modifiers need a case each: the general path below would make "leftshift" of "Left
    // Shift".
    switch (key) {
        case SDLK_LSHIFT:
            return "lshift";
        case SDLK_RSHIFT:
            return "rshift";
        case SDLK_LCTRL:
            return "lctrl";
        case SDLK_RCTRL:
            return "rctrl";
        case SDLK_LALT:
            return "lalt";
        case SDLK_RALT:
            return "ralt";
        case SDLK_PAGEUP:
            return "pageup";
        case SDLK_PAGEDOWN:
            return "pagedown";
        default:
            break;
    }
    std::string name = SDL_GetKeyName(key);
    std::string out;
    // The cast keeps bytes above 127, as in UTF-8 key names, from reaching tolower as negative
    // values, which it does not accept.
    for (char c : name)
        if (c != ' ') out.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
    return out;
}

// Leaves *context null on failure, so the caller can destroy the window and try again with fewer
// samples.
bool TryContext(SDL_Window* window, int samples, SDL_GLContext* context) {
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, samples > 0 ? 1 : 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, samples);
    *context = SDL_GL_CreateContext(window);
    return *context != nullptr;
}

// The cores this process may run on: fewer than the machine has when it is pinned to some of them.
int UsableCores() {
    cpu_set_t set;
    CPU_ZERO(&set);
    // If the affinity call fails or yields an empty set, the count falls back to SDL's figure for
    // the whole machine.
    if (sched_getaffinity(0, sizeof(set), &set) == 0 && CPU_COUNT(&set) > 0) return CPU_COUNT(&set);
    return SDL_GetCPUCount();
}

}  // namespace

// One core gives 2 threads and two give 4; three or more, or a count below 1, give 0.
int Window::SoftwareDrawingThreads(int cores) {
    return cores >= 1 && cores <= 2 ? 2 * cores : 0;
}

// Counts usable cores, not installed ones: a process pinned to 2 cores of 8 asks for 4 threads.
// With a result of 0 the environment is left untouched.
void Window::PrepareDriver() {
    // Read by Mesa's software renderer only; a value already set is not overwritten.
    if (const int threads = SoftwareDrawingThreads(UsableCores()); threads > 0)
        setenv("LP_NUM_THREADS", std::to_string(threads).c_str(), 0);
}

std::unique_ptr<Window> Window::Open(const WindowSettings& settings, std::string* error) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        if (error) *error = SDL_GetError();
        return nullptr;
    }
    // These attributes must be set before the window and context are created, since SDL reads them
    // at that point.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);

    // The constructor is private, so std::make_unique could not reach it.
    std::unique_ptr<Window> w(new Window());
    w->impl_ = std::make_unique<Impl>();
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (settings.hidden) flags |= SDL_WINDOW_HIDDEN;
    int width = settings.width, height = settings.height;
    if (settings.fullscreen) {
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
        // Made at the display's size: a window made small and switched to full screen can keep its old
        // drawing surface where no window manager resizes it (a virtual display, say).
        SDL_DisplayMode mode;
        // If the display can't be queried, the size from the settings stands.
        if (SDL_GetDesktopDisplayMode(0, &mode) == 0 && mode.w > 0 && mode.h > 0) {
            width = mode.w;
            height = mode.h;
        }
    }
    // Multisampling is chosen when the window is made: try 4x, then none.
    for (int samples : {settings.multisamples, 0}) {
        // Set ahead of SDL_CreateWindow because the window's pixel format is fixed there. With the
        // default settings the passes ask for 4 samples, then 0.
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, samples > 0 ? 1 : 0);
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, samples);
        w->impl_->window = SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                            SDL_WINDOWPOS_CENTERED, width, height, flags);
        if (w->impl_->window && TryContext(w->impl_->window, samples, &w->impl_->context)) {
            w->samples_ = samples;
            break;
        }
        // A window that got no context can't be reused for another sample count, so it goes; the
        // null pointer tells the check after the loop that this pass failed.
        if (w->impl_->window) SDL_DestroyWindow(w->impl_->window);
        w->impl_->window = nullptr;
    }
    if (!w->impl_->window) {
        if (error) *error = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    SDL_GL_MakeCurrent(w->impl_->window, w->impl_->context);
    // The swap interval applies to the current context, so this has to follow SDL_GL_MakeCurrent.
    SDL_GL_SetSwapInterval(0);  // vertical sync off; the front-end paces the frames
    // On a high-density display the drawable can have more pixels than the window size asked for.
    SDL_GL_GetDrawableSize(w->impl_->window, &w->width_, &w->height_);
    w->fullscreen_ = settings.fullscreen;
    return w;
}

// The context is deleted while the window it was made for still exists.
Window::~Window() {
    if (impl_) {
        if (impl_->context) SDL_GL_DeleteContext(impl_->context);
        if (impl_->window) SDL_DestroyWindow(impl_->window);
    }
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// Empties SDL's queue in one call. Closing, resizing and F11 work whatever feedInput says; focus
// changes, keys, mouse and touches are held back without it.
void Window::PollEvents(Input& input, bool feedInput) {
    SDL_Event e;
    const float h = static_cast<float>(height_);
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT:
                closeRequested_ = true;
                break;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_CLOSE)
                    closeRequested_ = true;
                else if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST && feedInput)
                    OnFocusChanged.Raise(false);
                else if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED && feedInput)
                    OnFocusChanged.Raise(true);
                else if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
                    SDL_GL_GetDrawableSize(impl_->window, &width_, &height_);
                break;
            case SDL_KEYDOWN:
            case SDL_KEYUP:
                // Toggles on the first press only, since a held key sends repeats that would flip
                // the mode back and forth. F11 still goes on to the input state below.
                if (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_F11 && !e.key.repeat)
                    ToggleFullscreen();
                if (feedInput && !e.key.repeat)
                    input.SetKey(KeyName(e.key.keysym.sym), e.type == SDL_KEYDOWN);
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                // Touches also arrive as mouse events; they are taken as touches below.
                if (!feedInput || e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT)
                    break;
                // SDL counts y from the top, the engine from the bottom: with h = 960, y = 100
                // becomes 860. The position goes in before the button, so a press is reported
                // where it happened.
                input.SetMousePosition({static_cast<float>(e.button.x), h - static_cast<float>(e.button.y)});
                input.SetMouseButton(e.type == SDL_MOUSEBUTTONDOWN);
                break;
            case SDL_MOUSEMOTION:
                if (!feedInput || e.motion.which == SDL_TOUCH_MOUSEID) break;
                input.SetMousePosition({static_cast<float>(e.motion.x), h - static_cast<float>(e.motion.y)});
                break;
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP: {
                if (!feedInput) break;
                TouchPhase phase = e.type == SDL_FINGERDOWN ? TouchPhase::Began
                                   : e.type == SDL_FINGERUP ? TouchPhase::Ended
                                                            : TouchPhase::Moved;
                // Finger positions are fractions of the window from its top left: (0.25, 0.25) in
                // 540 x 960 becomes (135, 720).
                Vector2 p{e.tfinger.x * static_cast<float>(width_), (1.f - e.tfinger.y) * h};
                input.SetTouch(static_cast<int>(e.tfinger.fingerId), phase, p);
                break;
            }
            default:
                break;
        }
    }
    // Passed on even when feedInput is false, because Screen::GameRect works from the size in the
    // input state.
    input.SetScreenSize(width_, height_);
}

void Window::Present() {
    SDL_GL_SwapWindow(impl_->window);
}

void Window::ToggleFullscreen() {
    fullscreen_ = !fullscreen_;
    SDL_DisplayMode mode;
    const int display = SDL_GetWindowDisplayIndex(impl_->window);
    if (fullscreen_ && SDL_GetDesktopDisplayMode(display < 0 ? 0 : display, &mode) == 0) {
        // As when opened full screen: the surface takes the display's size even without a window manager.
        SDL_GetWindowSize(impl_->window, &windowedWidth_, &windowedHeight_);
        // The windowed size has to be saved before this call; afterwards it would read as the
        // display's.
        SDL_SetWindowSize(impl_->window, mode.w, mode.h);
    }
    SDL_SetWindowFullscreen(impl_->window, fullscreen_ ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    // windowedWidth_ is still 0 if the window was opened full screen and has had no windowed size
    // saved; then no size is forced here.
    if (!fullscreen_ && windowedWidth_ > 0) SDL_SetWindowSize(impl_->window, windowedWidth_, windowedHeight_);
    // Refreshed here so that Width and Height are right at once, without waiting for a size event.
    SDL_GL_GetDrawableSize(impl_->window, &width_, &height_);
}

}  // namespace Engine
