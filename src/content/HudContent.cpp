#include "HudContent.h"

#include <string>

#include "SpinsProgressBar/SpinsProgressBar.h"
#include "UI/HyperCasualButton.h"
#include "UI/ProgressBar.h"
#include "UI/Windows/HUD.h"
#include "UiStyle.h"
#include "engine/math/Quaternion.h"
#include "engine/render/UiRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace Content {

using namespace UiStyle;
using Engine::GameObject;
using Engine::Vector2;

namespace {

// Same corner inset and round button size as the main menu's settings button, so the two line up.
constexpr float kCornerInset = 40.f;
constexpr float kHomeSize = 150.f;
constexpr float kRowCentre = kCornerInset + kHomeSize * 0.5f;

// Along the top centre: the level badge, the bar starting just under its edge, and the finish badge
// with its flag at the bar's far end.
constexpr float kBadgeSize = 120.f;
constexpr Vector2 kTrackSize{360.f, 64.f};
constexpr float kTrackInset = 10.f;
constexpr float kTrackStart = kBadgeSize - 10.f;
constexpr float kFinishSize = 92.f;
constexpr float kFinishCentre = kTrackStart + kTrackSize.x + 30.f;
constexpr float kProgressWidth = kFinishCentre + kFinishSize * 0.5f;

constexpr Vector2 kDistanceSize{340.f, 124.f};
constexpr float kDistanceGap = 26.f;

constexpr Vector2 kSpinsSize{200.f, 140.f};
constexpr Vector2 kSpinsTrackSize{150.f, 22.f};

// A rounded rectangle with small corners, for the parts of the drawn icons.
constexpr const char* kSoft = "HudSoft";
// The bar's track: a white pill with a soft drop shadow.
constexpr const char* kTrack = "HudTrack";

void DefineHudShapes() {
    Engine::UiShape soft;
    soft.cornerRadius = 6.f;
    Engine::UiRenderer::DefineShape(kSoft, soft);

    Engine::UiShape track;
    track.cornerRadius = 10000.f;
    track.shadowBlur = 10.f;
    track.shadowOffset = {0.f, -6.f};
    track.shadowColor = {0.07f, 0.1f, 0.25f, 0.3f};
    Engine::UiRenderer::DefineShape(kTrack, track);
}

// Everything on the HUD but the home button lets presses through to the run.
Engine::Image* Picture(GameObject* parent, std::string name, const std::string& sprite,
                       const Engine::Color& color, Vector2 size, Vector2 position = {}) {
    Engine::Image* image = AddImage(parent, std::move(name), sprite, color, size, position);
    image->raycastTarget = false;
    return image;
}

Engine::Image* StretchedPicture(GameObject* parent, std::string name, const std::string& sprite,
                                const Engine::Color& color) {
    auto* image = AddStretched(parent, std::move(name))->gameObject()->AddComponent<Engine::Image>();
    image->sprite = sprite;
    image->color = color;
    image->raycastTarget = false;
    return image;
}

Engine::Image* Rotated(GameObject* parent, std::string name, const std::string& sprite,
                       const Engine::Color& color, Vector2 size, Vector2 position, float degrees) {
    Engine::Image* image = Picture(parent, std::move(name), sprite, color, size, position);
    image->transform()->SetLocalRotation(Engine::Quaternion::Euler(0.f, 0.f, degrees));
    return image;
}

// A house in ink: a roof of two bars meeting at the top, a chimney, the walls and a white door.
void AddHouse(GameObject* parent) {
    GameObject* house = AddRect(parent, "House", {96.f, 96.f})->gameObject();
    Picture(house, "Chimney", kSoft, Palette::Ink, {14.f, 26.f}, {24.f, 26.f});
    Picture(house, "Walls", kSoft, Palette::Ink, {58.f, 46.f}, {0.f, -14.f});
    Picture(house, "Door", kSoft, Palette::White, {18.f, 26.f}, {0.f, -24.f});
    Rotated(house, "RoofLeft", "Pill", Palette::Ink, {68.f, 20.f}, {-23.f, 18.f}, 38.f);
    Rotated(house, "RoofRight", "Pill", Palette::Ink, {68.f, 20.f}, {23.f, 18.f}, -38.f);
}

Vorplex::HyperCasualButton* AddHomeButton(GameObject* parent) {
    Engine::RectTransform* rect = AddRect(parent, "HomeButton", {kHomeSize, kHomeSize});
    // Centred pivot: the press squeezes it in place rather than into the corner.
    Anchor(rect, {0.f, 1.f}, {0.5f, 0.5f});
    rect->anchoredPosition = {kRowCentre, -kRowCentre};
    GameObject* object = rect->gameObject();
    // Wired before it wakes: the button reads its colours then.
    object->SetActive(false);
    auto* face = object->AddComponent<Engine::Image>();
    face->sprite = "Button";
    face->color = Palette::White;
    AddHouse(object);
    auto* button = object->AddComponent<Vorplex::HyperCasualButton>();
    button->baseRect = rect;
    button->images = {face};
    button->pressedColor = Palette::PanelDeep;
    button->inactiveColor = Palette::Inactive;
    object->SetActive(true);
    return button;
}

// A white round badge with a chequered flag on a pole.
void AddFinish(GameObject* parent, Vector2 position) {
    GameObject* badge =
        Picture(parent, "Finish", kTrack, Palette::White, {kFinishSize, kFinishSize}, position)->gameObject();
    Picture(badge, "Pole", "Pill", Palette::Ink, {8.f, 58.f}, {-17.f, -2.f});
    constexpr float cell = 12.f;
    GameObject* cloth =
        Picture(badge, "Cloth", kSoft, Palette::Ink, {3.f * cell + 4.f, 2.f * cell + 4.f}, {5.f, 11.f})
            ->gameObject();
    for (int row = 0; row < 2; ++row)
        for (int column = row % 2; column < 3; column += 2)
            Picture(cloth, "Square" + std::to_string(row * 3 + column), "", Palette::White, {cell, cell},
                    {(static_cast<float>(column) - 1.f) * cell, (0.5f - static_cast<float>(row)) * cell});
}

// The level badge, the bar towards the finish and the flag, centred along the top.
Vorplex::ProgressBar* AddLevelProgress(GameObject* parent, Engine::Text*& levelText) {
    Engine::RectTransform* group = AddRect(parent, "LevelProgress", {kProgressWidth, kBadgeSize});
    Anchor(group, {0.5f, 1.f}, {0.5f, 0.5f});
    group->anchoredPosition = {0.f, -kRowCentre};
    GameObject* object = group->gameObject();
    const float left = -kProgressWidth * 0.5f;

    // The track starts under the badge's edge, so even a short fill shows beside it.
    const float trackX = left + kTrackStart + kTrackSize.x * 0.5f;
    Engine::RectTransform* barRect = AddRect(object, "ProgressBar", kTrackSize, {trackX, 0.f});
    GameObject* bar = barRect->gameObject();
    // Wired before it wakes: it finds its fill's rects and colour then.
    bar->SetActive(false);
    auto* progress = bar->AddComponent<Vorplex::ProgressBar>();
    Picture(bar, "Track", kTrack, Palette::White, kTrackSize);
    GameObject* area = AddStretched(bar, "FillArea", kTrackInset)->gameObject();
    StretchedPicture(area, "Groove", "Pill", Palette::PanelDeep);
    Engine::Image* fill = StretchedPicture(area, "Fill", "Pill", Palette::Green);
    Engine::RectTransform* fillRect = fill->rectTransform();
    fillRect->anchorMax = {0.f, 1.f};
    // Thinned towards the middle, not towards the bottom.
    fillRect->pivot = {0.f, 0.5f};
    progress->fill = fill;
    progress->fillDuration = 0.5f;
    progress->highlightColor = {0.55f, 0.95f, 0.55f, 1.f};
    progress->SetType(Vorplex::ProgressBar::Type::Sliced);
    progress->SetDirection(Vorplex::ProgressBar::Direction::LeftToRight);
    bar->SetActive(true);

    Engine::Image* badge = Picture(object, "LevelBadge", "Badge", Palette::Blue, {kBadgeSize, kBadgeSize},
                                   {left + kBadgeSize * 0.5f, 0.f});
    levelText = AddLabel(badge->gameObject(), "LevelText", "1", 64.f, Palette::White,
                         {kBadgeSize - 24.f, kBadgeSize - 30.f});
    AddFinish(object, {left + kFinishCentre, 0.f});
    return progress;
}

// The distance in big ink figures on a white card, under the bar.
Engine::Text* AddDistance(GameObject* parent) {
    Engine::Image* card = Picture(parent, "Distance", "Card", Palette::White, kDistanceSize);
    Engine::RectTransform* rect = card->rectTransform();
    Anchor(rect, {0.5f, 1.f}, {0.5f, 1.f});
    rect->anchoredPosition = {0.f, -(kCornerInset + kHomeSize + kDistanceGap)};
    return AddLabel(card->gameObject(), "DistanceText", "0M", 96.f, Palette::Ink,
                    {kDistanceSize.x - 40.f, kDistanceSize.y - 16.f});
}

// "X3" in orange over a bar with the share of the turn in progress, at the top right.
Vorplex::SpinsProgressBar* AddSpinsCounter(GameObject* parent) {
    Engine::Image* card = Picture(parent, "SpinsProgressBar", "Card", Palette::White, kSpinsSize);
    Engine::RectTransform* rect = card->rectTransform();
    // Centred pivot: it grows out of its middle when it shows.
    Anchor(rect, {1.f, 1.f}, {0.5f, 0.5f});
    rect->anchoredPosition = {-(kCornerInset + kSpinsSize.x * 0.5f), -kRowCentre};
    GameObject* object = card->gameObject();
    // Wired before it wakes. It must wake with the HUD (so stays active in the template): it hides
    // itself then, before the run's first count.
    object->SetActive(false);
    auto* spins = object->AddComponent<Vorplex::SpinsProgressBar>();

    // A turning arrow: an open ring (the card's white cuts the gap) with its head at the top.
    GameObject* icon = AddRect(object, "SpinIcon", {56.f, 56.f}, {-52.f, 18.f})->gameObject();
    Picture(icon, "Ring", "Ring", Palette::Orange, {56.f, 56.f});
    Rotated(icon, "Gap", "", Palette::White, {16.f, 18.f}, {19.7f, 7.2f}, 20.f);
    Rotated(icon, "Head", kSoft, Palette::Orange, {20.f, 20.f}, {4.f, 21.f}, 45.f);
    spins->countText =
        AddLabel(object, "CountText", "X0", 76.f, Palette::Orange, {110.f, 84.f}, {32.f, 16.f});

    Engine::Image* track = Picture(object, "Track", "Pill", Palette::PanelDeep, kSpinsTrackSize,
                                   {0.f, -kSpinsSize.y * 0.5f + 30.f});
    Engine::Image* fill = StretchedPicture(track->gameObject(), "Fill", "Pill", Palette::Orange);
    fill->type = Engine::Image::Type::Filled;
    fill->fillOrigin = 0;
    fill->fillAmount = 0.f;
    spins->fill = fill;
    object->SetActive(true);
    return spins;
}

}  // namespace

Vorplex::HUD* BuildHud(GameObject* content) {
    DefineShapes();
    DefineHudShapes();
    auto* hud = AddWindow<Vorplex::HUD>(content, "HUD");
    GameObject* base = WindowBase(hud)->gameObject();

    hud->homeButton = AddHomeButton(base);
    Engine::Text* levelText = nullptr;
    hud->progressBar = AddLevelProgress(base, levelText);
    hud->levelText = levelText;
    hud->distanceTextField = AddDistance(base);
    hud->SetSpinsProgressBar(AddSpinsCounter(base));
    return hud;
}

}  // namespace Content
