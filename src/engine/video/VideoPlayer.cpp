/*
 * Turns elapsed time into a frame index and writes that frame's sprite name into the target image.
 * While playing, Update feeds unscaled time to Advance, which loops or ends the clip and passes an
 * index to Show.
 */
#include "engine/video/VideoPlayer.h"

#include <cmath>

#include "engine/core/Time.h"
#include "engine/scene/CloneMap.h"
#include "engine/ui/Image.h"

namespace Engine {

void VideoPlayer::Awake() {
    if (playOnAwake) Play();
}

void VideoPlayer::Play() {
    time = 0.0;
    isPlaying = true;
    // Forgetting the shown frame makes Show write the sprite even if frame 0 was already up.
    frame = -1;
    Show(0);
}

void VideoPlayer::Stop() {
    isPlaying = false;
    time = 0.0;
}

void VideoPlayer::Update() {
    if (isPlaying) Advance(Time::UnscaledDeltaTime());
}

void VideoPlayer::Advance(double seconds) {
    // A rate of zero or less would give a zero length, which fmod below cannot divide by.
    if (!clip || clip->frames.empty() || clip->frameRate <= 0.f) return;
    time += seconds;
    const double length = clip->Length();
    if (time >= length) {
        if (isLooping) {
            // Keeps the overshoot: 5.3 seconds into a 2 second clip becomes 1.3, which is frame 15
            // at 12 per second.
            time = std::fmod(time, length);
        } else {
            // A clip that does not loop holds its last frame.
            time = length;
            isPlaying = false;
            Show(static_cast<int>(clip->frames.size()) - 1);
            return;
        }
    }
    Show(static_cast<int>(time * clip->frameRate));
}

void VideoPlayer::Show(int index) {
    if (!clip || clip->frames.empty()) return;
    const int last = static_cast<int>(clip->frames.size()) - 1;
    if (index > last) index = last;
    if (index == frame) return;
    frame = index;
    // Frame names are short, so assigning one reuses the string's own buffer: no allocation per frame.
    if (Image* image = targetImage.Get()) image->sprite = clip->frames[static_cast<std::size_t>(index)];
}

void VideoPlayer::RemapReferences(const CloneMap& map) {
    map.Remap(targetImage);
}

}  // namespace Engine
