#pragma once

#include <cstddef>
#include <memory>

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/video/VideoClip.h"

namespace Engine {

class Image;

// Plays a clip into a picture of the user interface: the target image shows the clip's current frame.
// Clips run on unscaled time, so a paused game (time scale 0) still shows them moving, and at their own
// frame rate whatever the game's frame rate is.
class VideoPlayer : public Component {
    ENGINE_COMPONENT(VideoPlayer)

    VideoPlayer() { UseCallbacks(kUpdate); }

    std::shared_ptr<const VideoClip> clip;
    // The picture the frames go to.
    Weak<Image> targetImage;
    bool isLooping = true;
    bool playOnAwake = false;

    // From the start of the clip.
    void Play();
    void Stop();
    void Pause() { isPlaying = false; }
    bool IsPlaying() const { return isPlaying; }
    // Seconds played since Play, looped into the clip's length when it loops.
    double Time() const { return time; }
    // The frame shown, or -1 before the first one.
    int Frame() const { return frame; }
    // Moves the clip on by `seconds` of real time and shows the frame reached.
    void Advance(double seconds);

    void RemapReferences(const CloneMap& map) override;

protected:
    void Awake() override;
    void Update() override;

private:
    void Show(int index);

    double time = 0.0;
    int frame = -1;
    bool isPlaying = false;
};

}  // namespace Engine
