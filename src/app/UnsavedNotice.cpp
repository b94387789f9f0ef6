/*
 * Builds the warning strip in code: a root with its own canvas, a coloured strip under it and a
 * text label inside the strip. Nothing is returned or remembered, so each call would add another
 * notice.
 */
#include "UnsavedNotice.h"

#include "engine/math/Color.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace App {

void ShowUnsavedNotice(Engine::SceneManager& scenes) {
    // Survives the scene loads of the start-up; in front of the loading curtain too.
    Engine::GameObject* root = scenes.DontDestroyOnLoadScene().CreateObject("UnsavedNotice");
    root->AddComponent<Engine::RectTransform>();
    root->AddComponent<Engine::Canvas>()->sortingOrder = 200;

    Engine::GameObject* strip = root->CreateChild("Strip");
    auto* stripRect = strip->AddComponent<Engine::RectTransform>();
    // Both anchors sit on the top edge, so the width of 0 means the full width of the root, and
    // the pivot at the top makes the 46 units of height hang down.
    stripRect->anchorMin = {0.f, 1.f};
    stripRect->anchorMax = {1.f, 1.f};
    stripRect->pivot = {0.5f, 1.f};
    stripRect->sizeDelta = {0.f, 46.f};
    auto* backdrop = strip->AddComponent<Engine::Image>();
    backdrop->color = Engine::Color(0.55f, 0.08f, 0.08f, 0.85f);
    backdrop->raycastTarget = false;

    Engine::GameObject* label = strip->CreateChild("Text");
    auto* labelRect = label->AddComponent<Engine::RectTransform>();
    labelRect->anchorMin = {0.f, 0.f};
    labelRect->anchorMax = {1.f, 1.f};
    // Relative to the stretched anchors: 40 units narrower than the strip.
    labelRect->sizeDelta = {-40.f, 0.f};
    auto* text = label->AddComponent<Engine::Text>();
    text->text = kUnsavedNoticeText;
    text->fontSize = 27.f;
    text->color = Engine::Color(1.f, 1.f, 1.f, 1.f);
    text->raycastTarget = false;
}

}  // namespace App
