#include "TutorialContent.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "Tutorials/TutorialViewMerge.h"
#include "Tutorials/TutorialViewTap.h"
#include "Tutorials/TutorialViewVideo.h"
#include "UI/HyperCasualButton.h"
#include "UI/Loader.h"
#include "UI/Windows/HUD.h"
#include "UI/Windows/MainMenu.h"
#include "UiStyle.h"
#include "engine/platform/AssetAddressing.h"
#include "engine/render/UiRenderer.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/video/VideoClip.h"
#include "engine/video/VideoPlayer.h"

namespace Content {

using namespace UiStyle;
using Engine::GameObject;
using Engine::UiIconPart;
using Engine::Vector2;

namespace {

constexpr const char* kFingerIcon = "TutorialFinger";
constexpr Vector2 kFingerSize{190.f, 240.f};
// Canvas units per second: the finger crosses from a card to the board in about a second.
constexpr float kMergeSpeed = 1100.f;

constexpr float kPi = 3.14159265f;

// A pointing hand in white with an ink outline, its fingertip at the top centre of the picture.
void DefineFinger() {
    const Engine::Color ink = Palette::Ink, white = Palette::White;
    Engine::UiRenderer::DefineIcon(kFingerIcon,
                                   {
                                       {"Pill", {0.38f, 0.44f, 0.24f, 0.56f}, ink},
                                       {"Pill", {0.405f, 0.465f, 0.19f, 0.515f}, white},
                                       {"Rounded", {0.30f, 0.02f, 0.58f, 0.52f}, ink},
                                       {"Rounded", {0.325f, 0.045f, 0.53f, 0.47f}, white},
                                       {"Pill", {0.14f, 0.18f, 0.26f, 0.16f}, ink, 35.f},
                                       {"Pill", {0.165f, 0.20f, 0.21f, 0.12f}, white, 35.f},
                                       {"Pill", {0.47f, 0.14f, 0.32f, 0.05f}, Palette::PanelDeep},
                                       {"Pill", {0.47f, 0.26f, 0.32f, 0.05f}, Palette::PanelDeep},
                                   });
}

Engine::Image* Picture(GameObject* parent, std::string name, const std::string& sprite,
                       const Engine::Color& color, Vector2 size, Vector2 position = {}) {
    Engine::Image* image = AddImage(parent, std::move(name), sprite, color, size, position);
    // The hints show the way; presses go through them to what they point at.
    image->raycastTarget = false;
    return image;
}

Engine::RectTransform* AddFinger(GameObject* parent) {
    Engine::Image* finger = Picture(parent, "Finger", kFingerIcon, Palette::White, kFingerSize);
    Engine::RectTransform* rect = finger->rectTransform();
    // The tip is the point placed on the target.
    rect->pivot = {0.5f, 1.f};
    return rect;
}

// A hint's group: see-through to presses, and invisible until shown.
Engine::CanvasGroup* HintGroup(GameObject* object) {
    auto* group = object->AddComponent<Engine::CanvasGroup>();
    group->alpha = 0.f;
    group->blocksRaycasts = false;
    group->interactable = false;
    return group;
}

// --- The clips -------------------------------------------------------------------------------------------

constexpr Engine::Color kSky{0.80f, 0.90f, 1.f, 1.f};
constexpr Engine::Color kGround{0.45f, 0.72f, 0.40f, 1.f};
constexpr Engine::Color kMetal{0.55f, 0.62f, 0.78f, 1.f};
constexpr Engine::Color kBodyColour{0.98f, 0.62f, 0.20f, 1.f};

// One part of a robot drawn in a clip frame: a shape centred at `offset` from the robot's centre.
struct Piece {
    const char* shape;
    Vector2 offset;
    Vector2 size;
    Engine::Color color;
};

// The robot of the clips, in the unit square: body, head above, two legs below.
const std::vector<Piece>& RobotPieces(bool withLegs, bool withHead) {
    static const std::vector<Piece> all = {
        {"Pill", {-0.07f, -0.2f}, {0.075f, 0.16f}, kMetal},
        {"Pill", {0.07f, -0.2f}, {0.075f, 0.16f}, kMetal},
        {"Rounded", {0.f, 0.f}, {0.26f, 0.23f}, kBodyColour},
        {"Circle", {0.f, 0.19f}, {0.15f, 0.15f}, Palette::Blue},
    };
    static const std::vector<Piece> bodyOnly = {all[2]};
    static const std::vector<Piece> noLegs = {all[2], all[3]};
    if (withLegs) return all;
    return withHead ? noLegs : bodyOnly;
}

void AddRobot(std::vector<UiIconPart>& frame, Vector2 centre, float degrees,
              const std::vector<Piece>& pieces) {
    const float r = degrees * kPi / 180.f, c = std::cos(r), s = std::sin(r);
    for (const Piece& p : pieces) {
        const Vector2 at{centre.x + c * p.offset.x - s * p.offset.y,
                         centre.y + s * p.offset.x + c * p.offset.y};
        frame.push_back({p.shape,
                         {at.x - p.size.x * 0.5f, at.y - p.size.y * 0.5f, p.size.x, p.size.y},
                         p.color,
                         degrees});
    }
}

void AddBackdrop(std::vector<UiIconPart>& frame) {
    frame.push_back({"Rounded", {0.f, 0.f, 1.f, 1.f}, kSky});
    // A slope going down to the right.
    frame.push_back({"", {-0.3f, -0.05f, 1.6f, 0.3f}, kGround, -12.f});
}

// A finger pressing at the bottom right of the picture, with its ring while it is down.
void AddPressingFinger(std::vector<UiIconPart>& frame, float press) {
    const float ring = 0.10f + 0.06f * press;
    frame.push_back(
        {"Ring", {0.80f - ring * 0.5f, 0.30f - ring * 0.5f, ring, ring}, {1.f, 1.f, 1.f, 0.9f * press}});
    frame.push_back({"Pill", {0.77f, 0.05f - 0.02f * press, 0.06f, 0.25f}, Palette::Ink});
    frame.push_back({"Pill", {0.778f, 0.058f - 0.02f * press, 0.044f, 0.234f}, Palette::White});
}

// Two seconds: the robot tumbles forward on its own, then a finger holds the screen and it turns back.
std::shared_ptr<Engine::VideoClip> DefineSpinClip() {
    auto clip = std::make_shared<Engine::VideoClip>();
    clip->name = "Spin";
    clip->frameRate = 12.f;
    constexpr int kFrames = 24;
    for (int i = 0; i < kFrames; ++i) {
        std::vector<UiIconPart> frame;
        AddBackdrop(frame);
        const float t = static_cast<float>(i) / (kFrames - 1);
        // Forward (clockwise) for the first half, back upright while the finger holds in the second.
        const float angle = t < 0.5f ? -200.f * (t / 0.5f) : -200.f * (1.f - (t - 0.5f) / 0.5f);
        const Vector2 centre{0.25f + 0.35f * t, 0.66f - 0.1f * t};
        AddRobot(frame, centre, angle, RobotPieces(true, true));
        if (t >= 0.5f) AddPressingFinger(frame, std::min(1.f, (t - 0.5f) * 6.f));
        const std::string name = "SpinClip." + std::to_string(i);
        Engine::UiRenderer::DefineIcon(name, std::move(frame));
        clip->frames.push_back(name);
    }
    return clip;
}

// Two seconds: the body, alone, lands; its head shoots off up and away and flies on, leaving a trail.
std::shared_ptr<Engine::VideoClip> DefineHeadClip() {
    auto clip = std::make_shared<Engine::VideoClip>();
    clip->name = "Head";
    clip->frameRate = 10.f;
    constexpr int kFrames = 20;
    for (int i = 0; i < kFrames; ++i) {
        std::vector<UiIconPart> frame;
        AddBackdrop(frame);
        const float t = static_cast<float>(i) / (kFrames - 1);
        const Vector2 body{0.25f + 0.1f * t, 0.38f};
        AddRobot(frame, body, -20.f * t, RobotPieces(false, t < 0.25f));
        if (t >= 0.25f) {
            // The head's flight: a parabola from the body's top, with fading dots behind it.
            auto at = [&](float u) { return Vector2{body.x + 0.55f * u, 0.55f + 0.5f * u - 0.45f * u * u}; };
            const float u = (t - 0.25f) / 0.75f;
            for (int k = 1; k <= 4; ++k) {
                const float back = u - 0.06f * static_cast<float>(k);
                if (back < 0.f) break;
                const Vector2 p = at(back);
                const float d = 0.08f - 0.012f * static_cast<float>(k);
                frame.push_back({"Circle",
                                 {p.x - d * 0.5f, p.y - d * 0.5f, d, d},
                                 {1.f, 1.f, 1.f, 0.8f - 0.15f * static_cast<float>(k)}});
            }
            const Vector2 h = at(u);
            frame.push_back(
                {"Circle", {h.x - 0.075f, h.y - 0.075f, 0.15f, 0.15f}, Palette::Blue, -300.f * u});
        }
        const std::string name = "HeadClip." + std::to_string(i);
        Engine::UiRenderer::DefineIcon(name, std::move(frame));
        clip->frames.push_back(name);
    }
    return clip;
}

const std::shared_ptr<Engine::VideoClip>& SpinClip() {
    static const std::shared_ptr<Engine::VideoClip> clip = DefineSpinClip();
    return clip;
}

const std::shared_ptr<Engine::VideoClip>& HeadClip() {
    static const std::shared_ptr<Engine::VideoClip> clip = DefineHeadClip();
    return clip;
}

std::unique_ptr<GameObject> BuildVideoPlayerTemplate(const char* name,
                                                     const std::shared_ptr<Engine::VideoClip>& clip) {
    auto root = GameObject::Create(name);
    auto* player = root->AddComponent<Engine::VideoPlayer>();
    player->clip = clip;
    player->isLooping = true;
    return root;
}

Vorplex::TutorialViewVideo* AddVideoHint(GameObject* parent, const char* name, const char* text,
                                         const char* asset, const std::shared_ptr<Engine::VideoClip>& clip) {
    GameObject* object = AddStretched(parent, name)->gameObject();
    object->SetActive(false);
    auto* view = object->AddComponent<Vorplex::TutorialViewVideo>();
    auto* group = object->AddComponent<Engine::CanvasGroup>();
    group->alpha = 0.f;
    view->canvasGroup = group;
    view->videoPlayerPrefab = {asset};
    // The shade catches presses, so while the game waits for the player only the close button works.
    AddStretched(object, "Shade")->gameObject()->AddComponent<Engine::Image>()->color = Palette::Shade;
    GameObject* card = AddImage(object, "Card", "Panel", Palette::White, {900.f, 1180.f})->gameObject();
    AddLabel(card, "Text", text, 58.f, Palette::Ink, {800.f, 170.f}, {0.f, 470.f});
    // The clip's pictures reach past their square here and there (a slope, a flying head): the frame
    // clips them.
    Engine::Image* frame = Picture(card, "VideoFrame", "Rounded", kSky, {800.f, 800.f}, {0.f, 10.f});
    frame->gameObject()->AddComponent<Engine::Mask>();
    Engine::Image* video =
        Picture(frame->gameObject(), "Video", clip->frames.front(), Palette::White, {800.f, 800.f});
    view->videoImage = video;
    Engine::Image* spinner = Picture(card, "Loader", "Ring", Palette::Blue, {120.f, 120.f}, {0.f, 10.f});
    spinner->gameObject()->SetActive(false);
    view->loader = spinner->gameObject()->AddComponent<Vorplex::Loader>();
    view->closeButton =
        AddButton(card, "CloseButton", "OK", Palette::Green, {420.f, 150.f}, {0.f, -480.f}, 80.f);
    return view;
}

}  // namespace

void BuildMainMenuHints(Vorplex::MainMenu* menu) {
    DefineShapes();
    DefineFinger();
    GameObject* base = WindowBase(menu)->gameObject();

    GameObject* merge = AddStretched(base, "TutorialViewMerge")->gameObject();
    merge->SetActive(false);
    auto* mergeView = merge->AddComponent<Vorplex::TutorialViewMerge>();
    mergeView->canvasGroup = HintGroup(merge);
    mergeView->finger = AddFinger(merge);
    mergeView->speed = kMergeSpeed;
    menu->tutorialViewMerge = mergeView;

    // Active in the template: it hides itself on its first frame, long before the tutorial asks for it.
    GameObject* tap = AddRect(base, "TutorialViewTap", {0.f, 0.f})->gameObject();
    auto* tapView = tap->AddComponent<Vorplex::TutorialViewTap>();
    tapView->canvasGroup = HintGroup(tap);
    Engine::Image* splash = Picture(tap, "ClickSplash", "Ring", Palette::White, {130.f, 130.f});
    splash->transform()->SetLocalScale({0.f, 0.f, 0.f});
    tapView->clickSplash = splash->rectTransform();
    tapView->finger = AddFinger(tap);
    tapView->duration = 0.5f;
    tapView->fingerScaleMultiplier = 0.85f;
    menu->tutorialViewTap = tapView;
}

void BuildVideoHints(Vorplex::HUD* hud) {
    DefineShapes();
    GameObject* base = WindowBase(hud)->gameObject();
    hud->tutorialViewVideoSpin =
        AddVideoHint(base, "TutorialViewVideoSpin", "Hold a finger down to turn the robot back!",
                     kSpinVideoAsset, SpinClip());
    hud->tutorialViewVideoHead =
        AddVideoHint(base, "TutorialViewVideoHead", "Only the body is left: the head flies on alone!",
                     kHeadVideoAsset, HeadClip());
}

void RegisterTutorialVideos(Engine::AssetAddressing& assets) {
    assets.Register(kSpinVideoAsset, [] { return BuildVideoPlayerTemplate("SpinVideoPlayer", SpinClip()); });
    assets.Register(kHeadVideoAsset, [] { return BuildVideoPlayerTemplate("HeadVideoPlayer", HeadClip()); });
}

}  // namespace Content
