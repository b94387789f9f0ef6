/*
 * Ties a clip player's life to the panel being active. Construct comes first, since activation
 * does nothing before it. Enabling shows the loader and starts an asynchronous copy of the player,
 * which is attached and played once it arrives. Disabling undoes all of this, and the activations
 * counter lets a late copy be recognised. Show and Hide only fade and switch the object, leaving
 * the rest to OnEnable and OnDisable.
 */
#include "Tutorials/TutorialViewVideo.h"

#include "Services/AssetsProvider/IAssetsProvider.h"
#include "UI/HyperCasualButton.h"
#include "UI/Loader.h"
#include "engine/scene/CloneMap.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/TweenShortcuts.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/video/VideoPlayer.h"

namespace Vorplex {

void TutorialViewVideo::Construct(IAssetsProvider* assetsProvider_) {
    assetsProvider = assetsProvider_;
    isConstructed = true;
    if (HyperCasualButton* button = closeButton.Get())
        closeClick.Listen(button->OnClickUp(), button, [this] { Hide(); });
    HideNow();
}

void TutorialViewVideo::Show() {
    if (!gameObject()->activeSelf()) gameObject()->SetActive(true);
    if (Engine::CanvasGroup* group = canvasGroup.Get()) {
        // Ends a fade-out still running, whose completion would otherwise switch the panel off
        // after it was shown again.
        Engine::Tweens::Kill(group);
        Engine::FadeTo(*group, 1.f, kFadeSeconds).SetUpdate(true);
    }
    isClosed = false;
}

void TutorialViewVideo::Hide() {
    isClosed = true;
    Engine::CanvasGroup* group = canvasGroup.Get();
    if (!group) {
        HideNow();
        return;
    }
    Engine::Tweens::Kill(group);
    Engine::FadeTo(*group, 0.f, kFadeSeconds).SetUpdate(true).OnComplete([this] { HideNow(); });
}

void TutorialViewVideo::HideNow() {
    gameObject()->SetActive(false);
    // Leaves the group clear, so the next Show fades in from nothing.
    if (Engine::CanvasGroup* group = canvasGroup.Get()) group->alpha = 0.f;
}

void TutorialViewVideo::OnEnable() {
    if (!isConstructed) return;
    ++activations;
    if (Loader* l = loader.Get()) l->ShowAndPlay();
    if (auto* scheduler = Engine::RoutineScheduler::Current())
        scheduler->Start(DownloadVideo(activations), this);
}

void TutorialViewVideo::OnDisable() {
    if (!isConstructed) return;
    // Counting here as well makes a copy still on its way out of date at once. Enabling gives 1,
    // disabling 2 and enabling again 3, so a copy asked for under 1 no longer matches.
    ++activations;
    if (Loader* l = loader.Get()) l->HideAndStop();
    StopVideo();
    ReleaseVideo();
    // The copy is a separate object from the template released above, so it is destroyed on its
    // own.
    if (Engine::VideoPlayer* player = currentVideoPlayer.Get()) Engine::Destroy(player->gameObject());
    currentVideoPlayer.Reset();
}

// The activation number is taken by value, so it still names the request after the wait, when the
// member may have moved on.
Engine::Routine TutorialViewVideo::DownloadVideo(std::uint32_t activation) {
    if (!assetsProvider) co_return;
    Engine::VideoPlayer* player =
        co_await assetsProvider->InstantiateAsync<Engine::VideoPlayer>(videoPlayerPrefab);
    if (!player) co_return;
    // Hidden (or hidden and shown again) while the copy was being made: that copy is not ours any more.
    if (activation != activations) {
        Engine::Destroy(player->gameObject());
        co_return;
    }
    currentVideoPlayer = player;
    player->transform()->SetParent(transform(), false);
    player->transform()->SetLocalPosition(Engine::Vector3::Zero());
    player->targetImage = videoImage;
    PlayVideo();
    // The loader stays up until the player is in place and told to play.
    if (Loader* l = loader.Get()) l->HideAndStop();
}

void TutorialViewVideo::PlayVideo() {
    if (Engine::VideoPlayer* player = currentVideoPlayer.Get()) player->Play();
}

void TutorialViewVideo::StopVideo() {
    if (Engine::VideoPlayer* player = currentVideoPlayer.Get()) player->Stop();
}

// Releases the template reference, not the playing copy.
void TutorialViewVideo::ReleaseVideo() {
    if (assetsProvider) assetsProvider->Release(videoPlayerPrefab);
}

void TutorialViewVideo::RemapReferences(const Engine::CloneMap& map) {
    map.Remap(loader);
    map.Remap(canvasGroup);
    map.Remap(closeButton);
    map.Remap(videoImage);
}

}  // namespace Vorplex
