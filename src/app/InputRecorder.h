#pragma once

#include <cstdint>
#include <fstream>
#include <string>

#include "engine/core/Event.h"

namespace Engine {
struct InputChange;
}

namespace App {

// Writes the input the game receives, from whatever feeds it (the window, a script, the autoplayer), as an
// input script: replayed with the same seed and window size it gives the same run. Lines go to the file
// as they come, so a long session keeps no growing buffer.
class InputRecorder {
public:
    // Positions go back from the state's bottom-left origin to window pixels from the top left, by the
    // screen's height as it is at each change (a full-screen window is not the size asked for).
    explicit InputRecorder(std::uint64_t seed);
    ~InputRecorder();
    InputRecorder(const InputRecorder&) = delete;
    InputRecorder& operator=(const InputRecorder&) = delete;

    // False with the reason when the file cannot be created.
    bool Open(const std::string& path, std::string* error);
    // The frame the coming changes are fed for.
    void SetFrame(std::uint64_t frame) { frame_ = frame; }
    void Focus(bool focused);
    // The last line: the session ends before this frame runs, as it did here.
    void Quit();

private:
    void OnChange(const Engine::InputChange& change);
    void Point(const char* what, float x, float y);

    static float FromTop(float y);

    std::uint64_t seed_ = 0;
    std::uint64_t frame_ = 0;
    std::ofstream out_;
    Engine::EventToken token_ = 0;
    float mouseX_ = 0.f, mouseY_ = 0.f;
};

}  // namespace App
