#include "FakeLeaderboard/FakeLeaderboard.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "FakeLeaderboard/FakeLeaderboardItem.h"
#include "UI/Currency/Counter.h"
#include "engine/core/Random.h"
#include "engine/platform/Preferences.h"
#include "engine/scene/CloneMap.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/TweenShortcuts.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/ScrollRect.h"

namespace Vorplex {
namespace {

// Where the list starts and ends, 0 being its bottom and 1 its top: a climb scrolls up to the top
// rows, a fall down to the bottom ones.
constexpr float kClimbStart = 0.25f;
constexpr float kFallStart = 0.75f;

}  // namespace

void FakeLeaderboard::Awake() {
    initialScale = transform()->localScale();
}

std::int32_t FakeLeaderboard::CurrentRank() const {
    Engine::Preferences& prefs = Engine::Preferences::Default();
    // A rank below 1 cannot have been stored by the board: the file was edited or damaged, so it is
    // treated as no rank at all.
    if (prefs.HasKey(saveKey))
        if (const std::int32_t stored = prefs.GetInt(saveKey, 0); stored >= 1) return stored;
    if (!data) return 1;
    return Engine::Random::Range(data->minInitialRankPosition, data->maxInitialRankPosition);
}

void FakeLeaderboard::StoreRank(std::int32_t rank) const {
    Engine::Preferences& prefs = Engine::Preferences::Default();
    prefs.SetInt(saveKey, rank);
    // The rank is the one value written at once: a level completed just before a crash still counts.
    prefs.Save();
}

void FakeLeaderboard::ResetRank() {
    if (!data) return;
    StoreRank(Engine::Random::Range(data->minInitialRankPosition, data->maxInitialRankPosition));
}

FakeLeaderboardItem* FakeLeaderboard::TargetPlayerItem() const {
    return targetPlayerItem.Get();
}

void FakeLeaderboard::Initialize() {
    Initialize(isUp);
}

void FakeLeaderboard::Initialize(bool up) {
    isUp = up;
    const std::int32_t old = CurrentRank();
    previousRank = old;
    const std::int64_t change = data ? data->RandomRankDecrement() : 0;
    // Wide arithmetic: a fall from a very high stored rank stops at the largest rank instead of wrapping.
    const std::int64_t moved = up ? std::int64_t{old} - change : std::int64_t{old} + change;
    const auto rank = static_cast<std::int32_t>(
        std::clamp<std::int64_t>(moved, 1, std::numeric_limits<std::int32_t>::max()));
    StoreRank(rank);

    const int count = static_cast<int>(items.size());
    // Climbing, the player sits on one of the first three rows; falling, on the third from the bottom.
    const int index = up ? (rank <= 2 ? rank - 1 : 2) : count - 3;
    targetPlayerItem.Reset();
    for (int i = 0; i < count; ++i) {
        FakeLeaderboardItem* item = items[static_cast<std::size_t>(i)].Get();
        if (!item) continue;
        // Rows are reused from one animation to the next: last time's player row must look like any
        // other again (its content showing, a flag in its own colours, the plain frame).
        item->ShowContent();
        item->SetIconColor(Engine::Color::White());
        item->SetHighlighted(false);
        const PlayerInfo info = data ? data->CreatePlayerInfo() : PlayerInfo{};
        item->Initialize(info, static_cast<std::int32_t>(std::int64_t{rank} - index + i));
        if (i == index) targetPlayerItem = item;
    }

    const std::string name = data ? data->PlayerName() : std::string();
    const std::string& sprite = data ? (up ? data->RankUpSprite() : data->RankDownSprite()) : name;
    const Engine::Color tint =
        data ? (up ? data->RankUpColor() : data->RankDownColor()) : Engine::Color::White();
    if (FakeLeaderboardItem* target = targetPlayerItem.Get()) {
        target->SetPlayerInfo({sprite, name});
        target->SetIconColor(tint);
        target->SetHighlighted(true);
        target->HideContent();
    }
    SetFrontRowShown(true);
    if (FakeLeaderboardItem* front = frontPlayerItem.Get()) {
        front->SetPlayerInfo({sprite, name});
        front->SetIconColor(tint);
        if (Counter* counter = front->RankCounter()) counter->SetCountQuiet(previousRank);
    }
    SetScroll(up ? kClimbStart : kFallStart);
    isInitialized = true;
}

void FakeLeaderboard::Play(bool up, std::function<void()> onComplete) {
    if (up != isUp) Initialize(up);
    Play(std::move(onComplete));
}

void FakeLeaderboard::Play(std::function<void()> onComplete) {
    if (!isInitialized) Initialize(isUp);
    const float duration = data ? data->RankCounterAnimationDuration() : 0.f;
    Engine::ScrollRect* scroll = scrollRect.Get();
    Engine::Tweens::Kill(scroll);
    Engine::Sequence sequence = Engine::Tweens::Sequence();
    sequence.SetId(scroll).SetEase(Engine::Ease::Linear).SetLink(this);
    sequence.Append(Engine::Tweens::To<float>([this] { return Scroll(); },
                                              [this](const float& v) { SetScroll(v); }, isUp ? 1.f : 0.f,
                                              duration)
                        .SetEase(Engine::Ease::Linear));
    sequence.OnComplete([this, onComplete = std::move(onComplete)] {
        if (FakeLeaderboardItem* target = targetPlayerItem.Get()) target->ShowContent();
        SetFrontRowShown(false);
        isInitialized = false;
        if (onComplete) onComplete();
    });
    if (FakeLeaderboardItem* front = frontPlayerItem.Get())
        if (Counter* counter = front->RankCounter()) counter->SetCount(CurrentRank(), duration);
}

void FakeLeaderboard::Show() {
    Engine::Transform* t = transform();
    Engine::Tweens::Kill(t);
    const float duration = data ? data->PopupShowAnimationDuration() : 0.f;
    Engine::ScaleTo(*t, initialScale, duration).SetId(t);
}

void FakeLeaderboard::Hide() {
    Engine::Transform* t = transform();
    Engine::Tweens::Kill(t);
    const float duration = data ? data->PopupHideAnimationDuration() : 0.f;
    Engine::ScaleTo(*t, 0.f, duration).SetId(t);
}

void FakeLeaderboard::SetFrontRowShown(bool shown) {
    FakeLeaderboardItem* front = frontPlayerItem.Get();
    if (!front) return;
    Engine::GameObject* holder = front->gameObject()->parent();
    (holder ? holder : front->gameObject())->SetActive(shown);
}

float FakeLeaderboard::Scroll() const {
    const Engine::ScrollRect* scroll = scrollRect.Get();
    return scroll ? scroll->normalizedPosition().y : 0.f;
}

void FakeLeaderboard::SetScroll(float vertical) {
    Engine::ScrollRect* scroll = scrollRect.Get();
    if (!scroll) return;
    scroll->SetNormalizedPosition({scroll->normalizedPosition().x, vertical});
}

void FakeLeaderboard::RemapReferences(const Engine::CloneMap& map) {
    map.RemapAll(items);
    map.Remap(frontPlayerItem);
    map.Remap(targetPlayerItem);
    map.Remap(scrollRect);
}

}  // namespace Vorplex
