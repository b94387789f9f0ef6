#include "CurrencyContent.h"

#include <string>
#include <vector>

#include "AttractableParticlesSystemUI/AttractableParticleUI.h"
#include "AttractableParticlesSystemUI/AttractableParticlesSystemUI.h"
#include "UI/Currency/CurrencyViewGems.h"
#include "UI/Currency/CurrencyViewGold.h"
#include "UI/GridPhasePanel.h"
#include "UiStyle.h"
#include "engine/render/UiRenderer.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace Content {

using namespace UiStyle;
using Engine::Color;
using Engine::GameObject;
using Engine::Vector2;

namespace {

// The row of pills at the top left, clear of the settings button in the top right corner and above
// the board. The icons sit over the pills' left ends.
constexpr float kInsetX = 40.f;
constexpr float kInsetTop = 34.f;
constexpr Vector2 kPillSize{270.f, 88.f};
constexpr float kIconSize = 108.f;
constexpr float kIconOverhang = 26.f;
constexpr float kPillGap = 62.f;
constexpr float kTextInset = 20.f;
constexpr float kFontSize = 58.f;

// The flying coins: a little larger than the counter's icon, so the burst reads as a handful.
constexpr Vector2 kCoinSize{84.f, 84.f};
constexpr int kPoolSize = 64;
constexpr int kBurstCoins = 20;
constexpr float kBurstSeconds = 1.f;
constexpr float kSplashRadius = 150.f;

constexpr const char* kPill = "CurrencyPill";
constexpr const char* kCoinRing = "CoinRing";
constexpr const char* kFlat = "";

const Color kCoinRim{0.91f, 0.56f, 0.07f, 1.f};
const Color kCoinFace{1.f, 0.80f, 0.18f, 1.f};
const Color kCoinInner{0.97f, 0.68f, 0.11f, 1.f};
const Color kShine{1.f, 1.f, 1.f, 0.85f};
const Color kGemLight{1.f, 0.62f, 0.80f, 1.f};
const Color kGemMid{0.95f, 0.30f, 0.58f, 1.f};
const Color kGemDeep{0.74f, 0.13f, 0.44f, 1.f};
const Color kGemTable{1.f, 0.78f, 0.90f, 1.f};

void DefineCurrencyShapes() {
    Engine::UiShape pill;
    pill.cornerRadius = 10000.f;
    pill.shadowBlur = 10.f;
    pill.shadowOffset = {0.f, -6.f};
    pill.shadowColor = {0.07f, 0.1f, 0.25f, 0.3f};
    Engine::UiRenderer::DefineShape(kPill, pill);

    Engine::UiShape ring;
    ring.kind = Engine::UiShape::Kind::Circle;
    ring.ringWidth = 5.f;
    Engine::UiRenderer::DefineShape(kCoinRing, ring);
}

// A gold coin: a darker rim, the face with an engraved ring and a bar in the middle, and a glint.
std::vector<Engine::UiIconPart> CoinParts() {
    return {
        {"Circle", {0.f, 0.f, 1.f, 1.f}, kCoinRim},
        {"Circle", {0.08f, 0.1f, 0.84f, 0.84f}, kCoinFace},
        {kCoinRing, {0.22f, 0.24f, 0.56f, 0.56f}, kCoinInner},
        {"Pill", {0.43f, 0.33f, 0.14f, 0.38f}, kCoinRim},
        {"Circle", {0.2f, 0.62f, 0.14f, 0.14f}, kShine},
    };
}

// A cut gem seen from the side: the crown widening down to the girdle, the pavilion narrowing to the
// point, each drawn as thin rows with a light and a dark half for the facets. Rows overlap a little so
// no seam shows between them.
std::vector<Engine::UiIconPart> GemParts() {
    std::vector<Engine::UiIconPart> parts;
    constexpr float kRow = 0.0125f;
    constexpr float kOverlap = 0.008f;
    constexpr float kGirdle = 0.64f;
    constexpr float kTop = 0.9f;
    constexpr float kPoint = 0.1f;
    constexpr float kTableWidth = 0.5f;
    constexpr float kGirdleWidth = 0.96f;
    auto row = [&](float y, float width, const Color& left, const Color& right) {
        const float half = width * 0.5f;
        parts.push_back({kFlat, {0.5f - half, y, half + 0.002f, kRow + kOverlap}, left});
        parts.push_back({kFlat, {0.5f, y, half, kRow + kOverlap}, right});
    };
    for (float y = kGirdle; y < kTop - 1e-4f; y += kRow) {
        const float t = (y + kRow - kGirdle) / (kTop - kGirdle);
        row(y, kGirdleWidth + (kTableWidth - kGirdleWidth) * t, kGemLight, kGemMid);
    }
    for (float y = kGirdle - kRow; y > kPoint - 1e-4f; y -= kRow) {
        const float t = (kGirdle - y) / (kGirdle - kPoint);
        row(y, kGirdleWidth * (1.f - t) + 0.04f, kGemMid, kGemDeep);
    }
    // The table's glint and a spark on the light side.
    parts.push_back({"Pill", {0.36f, kTop - 0.07f, 0.22f, 0.05f}, kGemTable});
    parts.push_back({"Circle", {0.24f, kGirdle + 0.04f, 0.1f, 0.1f}, kShine});
    return parts;
}

template <class View>
View* AddCounter(GameObject* bar, const char* name, float left, const std::string& icon) {
    Engine::RectTransform* rect = AddRect(bar, name, kPillSize);
    Anchor(rect, {0.f, 0.5f}, {0.f, 0.5f});
    rect->anchoredPosition = {left, 0.f};
    GameObject* object = rect->gameObject();
    // Wired before it wakes: it binds its currency then.
    object->SetActive(false);
    auto* pill = object->AddComponent<Engine::Image>();
    pill->sprite = kPill;
    pill->color = Palette::White;
    pill->raycastTarget = false;

    auto* view = object->AddComponent<View>();
    const float textLeft = kIconSize - kIconOverhang;
    view->textField = AddLabel(object, "Text", "0", kFontSize, Palette::Ink,
                               {kPillSize.x - textLeft - kTextInset, kPillSize.y - 12.f},
                               {(textLeft - kTextInset) * 0.5f, 0.f});
    view->textField->wrap = false;
    Engine::Image* image = AddImage(object, "Icon", icon, Palette::White, {kIconSize, kIconSize},
                                    {-kPillSize.x * 0.5f + kIconSize * 0.5f - kIconOverhang, 0.f});
    image->raycastTarget = false;
    view->image = image;
    object->SetActive(true);
    return view;
}

}  // namespace

void DefineCurrencyIcons(const ContentData& data) {
    DefineCurrencyShapes();
    Engine::UiRenderer::DefineIcon(data.goldIcon, CoinParts());
    Engine::UiRenderer::DefineIcon(data.gemsIcon, GemParts());
}

TopBar BuildTopBar(GameObject* root, const ContentData& data) {
    DefineShapes();
    DefineCurrencyIcons(data);
    TopBar bar;
    const float width = kIconOverhang + 2.f * kPillSize.x + kPillGap;
    bar.rect = AddRect(root, "TopBar", {width, kIconSize});
    Anchor(bar.rect, {0.f, 1.f}, {0.f, 1.f});
    // The pills' tops at the inset; the taller icons stand out above and below them.
    bar.rect->anchoredPosition = {kInsetX, -(kInsetTop - (kIconSize - kPillSize.y) * 0.5f)};
    GameObject* object = bar.rect->gameObject();

    // The run's HUD has the top of the screen to itself.
    object->SetActive(false);
    bar.panel = object->AddComponent<Vorplex::GridPhasePanel>();
    bar.panel->canvasGroup = object->AddComponent<Engine::CanvasGroup>();
    // By window type name: the grid phase's windows, and the result windows that pay gold into the bar.
    bar.panel->shownWith = {"MainMenu", "SettingsWindow", "CompletedWindow", "GameOverWindow"};
    bar.panel->deactivateWhenHidden = true;
    object->SetActive(true);

    bar.gold = AddCounter<Vorplex::CurrencyViewGold>(object, "Gold", kIconOverhang, data.goldIcon);
    bar.gems = AddCounter<Vorplex::CurrencyViewGems>(object, "Gems", kIconOverhang + kPillSize.x + kPillGap,
                                                     data.gemsIcon);
    bar.goldIcon = bar.gold->image->rectTransform();
    return bar;
}

Vorplex::AttractableParticlesSystemUI* BuildRewardParticles(GameObject* root,
                                                            Engine::RectTransform* attractor,
                                                            const ContentData& data) {
    DefineCurrencyIcons(data);
    // Over the windows and the top bar: the coins fly in front of everything on the canvas.
    Engine::RectTransform* layer = AddStretched(root, "RewardParticles");

    // The coin every particle is copied from; it never shows itself.
    Engine::Image* coin = AddImage(root, "CoinParticle", data.goldIcon, Palette::White, kCoinSize);
    coin->raycastTarget = false;
    GameObject* coinObject = coin->gameObject();
    coinObject->SetActive(false);
    auto* particle = coinObject->AddComponent<Vorplex::AttractableParticleUI>();

    auto* system = root->AddComponent<Vorplex::AttractableParticlesSystemUI>();
    system->attractor = attractor;
    system->particlePrefab = particle;
    system->container = layer;
    system->sprites = {data.goldIcon};
    system->poolSize = kPoolSize;
    system->splashParticlesAmount = kBurstCoins;
    system->splashDuration = kBurstSeconds;
    system->splashRadius = kSplashRadius;
    return system;
}

}  // namespace Content
