#pragma once

#include <string>
#include <vector>

namespace Engine {

// A short looping animation made by our own code: each frame is a picture registered with the user
// interface's renderer under a sprite name (a drawn icon), shown in turn at the clip's own rate.
struct VideoClip {
    std::string name;
    std::vector<std::string> frames;
    float frameRate = 12.f;

    float Length() const { return frameRate > 0.f ? static_cast<float>(frames.size()) / frameRate : 0.f; }
};

}  // namespace Engine
