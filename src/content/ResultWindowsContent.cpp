/*
 * Builds the window shown after a completed level and the one shown after a failed run, out of the
 * same pieces. Each builder adds a window, lays a panel over a full-screen shade, and puts a
 * header, a reward display and a multiplier pointer with its claim button on it. The helpers
 * create the objects and hand back the components, which the builders store in the window's fields
 * for its own code to drive. Positions are fixed offsets within the parent, so moving one piece
 * means checking its neighbours.
 */
#include "ResultWindowsContent.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "FakeLeaderboard/FakeLeaderboard.h"
#include "LeaderboardContent.h"
#include "UI/Currency/CurrencyView.h"
#include "UI/HyperCasualButton.h"
#include "UI/TapOnTimeView.h"
#include "UI/Windows/CompletedWindow.h"
#include "UI/Windows/GameOverWindow.h"
#include "UiStyle.h"
#include "engine/math/Quaternion.h"
#include "engine/tween/Ease.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace Content {

using namespace UiStyle;
using Engine::GameObject;
using Engine::Vector2;

namespace {

// The header, reward and button offsets below are chosen for this size: half the height is 750,
// which puts the panel's top edge at y = 750 in its own space.
constexpr Vector2 kPanelSize{980.f, 1500.f};
constexpr float kPanelRaise = 40.f;
constexpr Vector2 kClaimSize{620.f, 190.f};
// The arc of the multiplier pointer, in the reward group's space.
constexpr float kArcHalfWidth = 400.f;
// The height of the arc's two ends; the middle rises above it by the arc height from the data.
constexpr float kArcY = -120.f;
// Only the height is used. The width stays 0 here because each bar's width is worked out from its
// zone.
constexpr Vector2 kZoneSize{0.f, 84.f};

// Multipliers other than 2, 3 and 4 share the last colour, so a new value in the data still gets a
// visible bar.
Engine::Color ZoneColor(int multiplier) {
    switch (multiplier) {
        case 2:
            return Palette::Blue;
        case 3:
            return Palette::Green;
        case 4:
            return Palette::Orange;
        default:
            return Palette::Pink;
    }
}

// The full-screen shade and the window's panel; returns the panel.
GameObject* AddPanel(Vorplex::UIWindow* window) {
    // The shade is added before the panel so that the panel is drawn over it.
    GameObject* base = WindowBase(window)->gameObject();
    Engine::RectTransform* shade = AddStretched(base, "Shade");
    shade->gameObject()->AddComponent<Engine::Image>()->color = Palette::Shade;
    return AddImage(base, "Panel", "Panel", Palette::Panel, kPanelSize, {0.f, kPanelRaise})->gameObject();
}

// The headline ribbon across the panel's top: "LEVEL n" over a word in big letters.
Engine::Text* AddHeader(GameObject* panel, const std::string& word, const Engine::Color& color) {
    // Centred at 660 and 190 high, the ribbon reaches from 565 to 755, just past the panel's top
    // edge at 750.
    Engine::Image* ribbon = AddImage(panel, "Ribbon", "Pill", color, {760.f, 190.f}, {0.f, 660.f});
    AddLabel(ribbon->gameObject(), "Word", word, 104.f, Palette::White, {720.f, 150.f});
    // A child of the panel, not of the ribbon: it spans 465 to 555, right under the ribbon. It is
    // the one returned because the level number changes, while the word stays fixed. "LEVEL 1" is
    // only the starting text.
    return AddLabel(panel, "LevelText", "LEVEL 1", 60.f, Palette::InkSoft, {700.f, 90.f}, {0.f, 510.f});
}

// "+120" with a coin beside it, counted down after the claim.
Vorplex::CurrencyView* AddRewardView(GameObject* parent, Vector2 position, const std::string& goldIcon) {
    Engine::RectTransform* rect = AddRect(parent, "RewardView", {600.f, 170.f}, position);
    GameObject* object = rect->gameObject();
    AddImage(object, "Bg", "Pill", Palette::White, {600.f, 170.f});
    Engine::Image* coin = AddImage(object, "Icon", goldIcon, Palette::White, {120.f, 120.f}, {-200.f, 0.f});
    // Placed clear of the coin: the coin ends at -200 + 60 = -140 and this label starts at 60 -
    // 190 = -130.
    Engine::Text* amount = AddLabel(object, "Amount", "+0", 110.f, Palette::Ink, {380.f, 150.f}, {60.f, 0.f});
    auto* view = object->AddComponent<Vorplex::CurrencyView>();
    view->textField = amount;
    view->image = coin;
    return view;
}

// The pointer over its coloured zones, and the claim button under them.
void AddMultiplier(GameObject* parent, const RewardPointerData& data, Vorplex::TapOnTimeView*& view,
                   Vorplex::HyperCasualButton*& claim) {
    // The arc is 800 wide, so this leaves 80 on each side for the pointer and the outer bars.
    Engine::RectTransform* area =
        AddRect(parent, "TapOnTime", {2.f * kArcHalfWidth + 160.f, 360.f}, {0.f, 0.f});
    GameObject* object = area->gameObject();
    // The view and the claim button go back through the reference parameters; the caller stores
    // them in its window.
    view = object->AddComponent<Vorplex::TapOnTimeView>();
    view->speed = data.speed;
    view->arcHeight = data.arcHeight;
    view->rotationOffset = data.rotationOffset;
    // A name that matches no easing falls back to linear movement.
    const Engine::Ease ease = Engine::EaseFromName(data.easing).value_or(Engine::Ease::Linear);
    // Captures the easing by value, because the function is called long after this one has
    // returned.
    view->arrowEasing = [ease](float t) { return Engine::EvaluateEase(ease, t); };
    // A zone's ends are fractions of the way along the arc, 0 at the left end and 1 at the right.
    // The bars below use the same numbers, so what is seen matches what is scored.
    for (const RewardZoneData& zone : data.zones)
        view->multipliers.push_back({{zone.from, zone.to}, zone.multiplier});
    // Markers whose position alone matters: (-400, -120) and (400, -120).
    view->arcStart = AddRect(object, "ArcStart", {1.f, 1.f}, {-kArcHalfWidth, kArcY});
    view->arcStop = AddRect(object, "ArcStop", {1.f, 1.f}, {kArcHalfWidth, kArcY});

    // Each zone is a bar along the arc, tilted with it, with its multiplier on it.
    for (std::size_t i = 0; i < data.zones.size(); ++i) {
        const RewardZoneData& zone = data.zones[i];
        const float mid = 0.5f * (zone.from + zone.to);
        const float x = -kArcHalfWidth + 2.f * kArcHalfWidth * mid;
        // A parabola that is 0 at both ends and reaches arcHeight in the middle. A zone from 0 to
        // 0.2 has its middle at 0.1, so x = -400 + 80 = -320 and y lies 0.36 * arcHeight above the
        // ends.
        const float y = kArcY + 4.f * data.arcHeight * mid * (1.f - mid);
        // The parabola's rise per unit of x: its derivative divided by the arc's width of 800. At
        // 0.1 with an arcHeight of 100 it is 320 / 800 = 0.4, and in the middle it is 0.
        const float slope = 4.f * data.arcHeight * (1.f - 2.f * mid) / (2.f * kArcHalfWidth);
        // The square root lengthens the bar for its tilt, so it still spans its share of the arc
        // horizontally. With a slope of 0.4, a share of 160 becomes about 172.
        const float width = 2.f * kArcHalfWidth * (zone.to - zone.from) * std::sqrt(1.f + slope * slope);
        // The extra 4 units make neighbouring bars overlap slightly rather than show a seam.
        Engine::Image* bar = AddImage(object, "Zone" + std::to_string(i), "Pill", ZoneColor(zone.multiplier),
                                      {width + 4.f, kZoneSize.y}, {x, y});
        // The factor turns radians into degrees; a slope of 0.4 tilts the bar by about 22 degrees,
        // rising to the right.
        bar->transform()->SetLocalRotation(Engine::Quaternion::Euler(0.f, 0.f, std::atan(slope) * 57.2958f));
        // A narrow zone still gets a label box of 70, so its text may be wider than its bar.
        AddLabel(bar->gameObject(), "Label", "x" + std::to_string(zone.multiplier), 50.f, Palette::White,
                 {std::max(width, 70.f), 70.f});
    }
    // The pointer: a dark needle standing on the arc, with a white rim so it reads over every zone.
    Engine::Image* arrow =
        AddImage(object, "Arrow", "Pill", Palette::White, {46.f, 170.f}, {-kArcHalfWidth, kArcY});
    Engine::RectTransform* arrowRect = arrow->rectTransform();
    // A quarter of the way up, 42.5 above the lower end, so the pointer is placed and turned about
    // that point. The hub below sits at -42 from the centre to cover it; move both together.
    arrowRect->pivot = {0.5f, 0.25f};
    // 16 less than the white shape in both directions, which leaves a rim of 8 all round.
    AddImage(arrow->gameObject(), "Needle", "Pill", Palette::Ink, {30.f, 154.f});
    AddImage(arrow->gameObject(), "Hub", "Circle", Palette::Gold, {40.f, 40.f}, {0.f, -42.f});
    view->arrow = arrowRect;

    // Added to the parent, beside the pointer's area and not inside it. The multiplier in the text
    // is only a starting value.
    claim = AddButton(parent, "ClaimButton", "Claim x2", Palette::Green, kClaimSize, {0.f, -420.f}, 84.f);
    claim->shakeIcon = true;
    // The label is what shakes, while the button's face stays still.
    claim->iconRect = claim->Text()->rectTransform();
    claim->shakePower = 6.f;
}

// A group of the completed window: a child filling the panel with its own alpha.
Engine::CanvasGroup* AddGroup(GameObject* panel, const std::string& name) {
    GameObject* group = AddStretched(panel, name)->gameObject();
    return group->AddComponent<Engine::CanvasGroup>();
}

}  // namespace

Vorplex::CompletedWindow* BuildCompletedWindow(GameObject* content, const ContentData& data) {
    DefineShapes();
    auto* window = AddWindow<Vorplex::CompletedWindow>(content, "CompletedWindow");
    GameObject* panel = AddPanel(window);
    window->levelText = AddHeader(panel, "COMPLETED!", Palette::Green);

    Engine::CanvasGroup* reward = AddGroup(panel, "Reward");
    Engine::CanvasGroup* board = AddGroup(panel, "Leaderboard");
    // Both groups fill the same panel and would overlap if shown together, so each has its own
    // alpha. The reward comes first in the list, the leaderboard second.
    window->groups = {reward, board};

    window->rewardView = AddRewardView(reward->gameObject(), {0.f, 260.f}, data.goldIcon);
    Vorplex::TapOnTimeView* view = nullptr;
    Vorplex::HyperCasualButton* claim = nullptr;
    AddMultiplier(reward->gameObject(), data.rewardPointer, view, claim);
    window->tapOnTimeView = view;
    window->multiRewardButton = claim;

    // Spans -620 to 380, which keeps the table below the level text and inside the panel, with 10
    // to spare on each side.
    GameObject* boardArea =
        AddRect(board->gameObject(), "Area", {960.f, 1000.f}, {0.f, -120.f})->gameObject();
    window->fakeLeaderboard = BuildFakeLeaderboard(boardArea, data.leaderboard);
    return window;
}

// There is no second page here, so the pieces go straight onto the panel without groups.
Vorplex::GameOverWindow* BuildGameOverWindow(GameObject* content, const ContentData& data) {
    DefineShapes();
    auto* window = AddWindow<Vorplex::GameOverWindow>(content, "GameOverWindow");
    GameObject* panel = AddPanel(window);
    window->levelText = AddHeader(panel, "OUCH!", Palette::Pink);
    AddLabel(panel, "DistanceCaption", "YOU GOT", 56.f, Palette::InkSoft, {600.f, 80.f}, {0.f, 400.f});
    window->distanceTextField =
        AddLabel(panel, "DistanceText", "0M", 150.f, Palette::Ink, {700.f, 180.f}, {0.f, 290.f});

    // Lower than in the completed window, to make room for the distance: that label ends at 200
    // and this view's top is at 185.
    window->rewardView = AddRewardView(panel, {0.f, 100.f}, data.goldIcon);
    Vorplex::TapOnTimeView* view = nullptr;
    Vorplex::HyperCasualButton* claim = nullptr;
    AddMultiplier(panel, data.rewardPointer, view, claim);
    window->tapOnTimeView = view;
    window->multiRewardButton = claim;
    return window;
}

}  // namespace Content
