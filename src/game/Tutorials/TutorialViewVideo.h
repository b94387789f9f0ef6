#pragma once

#include <cstdint>

#include "engine/core/Routine.h"
#include "engine/core/Subscription.h"
#include "engine/platform/AssetAddressing.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace Engine {
class CanvasGroup;
class Image;
class VideoPlayer;
}  // namespace Engine

namespace Vorplex {

class HyperCasualButton;
class IAssetsProvider;
class Loader;

// A panel playing a short clip, with a close button. Each time it becomes active it makes a fresh copy of
// its clip player from the player's template and plays it into its picture; each time it becomes
// inactive it stops and destroys that copy and releases the template. Its fades run on real time, so
// it comes and goes normally while the game is paused.
class TutorialViewVideo : public Engine::Component {
    ENGINE_COMPONENT(TutorialViewVideo)

    static constexpr float kFadeSeconds = 0.3f;

    Engine::AssetReference videoPlayerPrefab;
    Engine::Weak<Vorplex::Loader> loader;
    Engine::Weak<Engine::CanvasGroup> canvasGroup;
    Engine::Weak<HyperCasualButton> closeButton;
    // The picture that shows the clip.
    Engine::Weak<Engine::Image> videoImage;

    // Also wires the close button and hides the view at once.
    void Construct(IAssetsProvider* assetsProvider);
    bool IsConstructed() const { return isConstructed; }
    void Show();
    // IsClosed is set at once, before the fade has finished.
    void Hide();
    void HideNow();
    void PlayVideo();
    void StopVideo();
    void ReleaseVideo();
    bool IsClosed() const { return isClosed; }
    Engine::VideoPlayer* CurrentVideoPlayer() const { return currentVideoPlayer.Get(); }

    void RemapReferences(const Engine::CloneMap& map) override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    Engine::Routine DownloadVideo(std::uint32_t activation);

    IAssetsProvider* assetsProvider = nullptr;
    bool isConstructed = false;
    Engine::Weak<Engine::VideoPlayer> currentVideoPlayer;
    bool isClosed = false;
    // Counts activations, so a copy that arrives after the view was hidden again is thrown away.
    std::uint32_t activations = 0;
    Engine::Subscription<> closeClick;
};

}  // namespace Vorplex
