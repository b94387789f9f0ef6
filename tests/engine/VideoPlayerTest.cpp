// The clip player: frames at the clip's own rate on real time, looping or holding the last frame.
#include <gtest/gtest.h>

#include <ostream>

#include <memory>
#include <string>

#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/video/VideoPlayer.h"

namespace {

// Plays a five-frame clip at 10 frames a second and checks the sprite the player writes to its
// target image. A Case gives the time played and the frame expected. The test sets clip, image and
// looping before Play, then feeds the time through Advance.
struct Case {
    const char* name;
    bool looping;
    double seconds;  // played
    int frame;       // shown
};

void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

class VideoPlayerFrames : public ::testing::TestWithParam<Case> {};

// The clip lasts 0.5 s. Looping for 0.73 s leaves 0.23 s of the second round, which is frame 2;
// without looping, 0.9 s stays on frame 4 and playing ends.
TEST_P(VideoPlayerFrames, ShowsTheFrameOfTheTimePlayed) {
    const Case c = GetParam();
    auto clip = std::make_shared<Engine::VideoClip>();
    clip->frameRate = 10.f;
    for (int i = 0; i < 5; ++i) clip->frames.push_back("Clip." + std::to_string(i));
    auto object = Engine::GameObject::Create("Player");
    auto* image = object->AddComponent<Engine::Image>();
    auto* player = object->AddComponent<Engine::VideoPlayer>();
    player->clip = clip;
    player->targetImage = image;
    player->isLooping = c.looping;
    player->Play();
    // Play alone must show the first frame, before any Advance.
    EXPECT_EQ(image->sprite, "Clip.0");
    // In small steps, as frames come.
    for (double t = 0.0; t + 1e-9 < c.seconds; t += 0.01) player->Advance(0.01);
    EXPECT_EQ(player->Frame(), c.frame);
    EXPECT_EQ(image->sprite, "Clip." + std::to_string(c.frame));
    EXPECT_EQ(player->IsPlaying(), c.looping || c.seconds < clip->Length());
}

INSTANTIATE_TEST_SUITE_P(Clip, VideoPlayerFrames,
                         ::testing::Values(Case{"start", true, 0.05, 0}, Case{"second", true, 0.15, 1},
                                           Case{"last", true, 0.45, 4}, Case{"loopedBack", true, 0.52, 0},
                                           Case{"secondLoop", true, 0.73, 2},
                                           Case{"holdsLast", false, 0.9, 4}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
