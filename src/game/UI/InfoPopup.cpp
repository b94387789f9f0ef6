/*
 * Scales a popup up to show it and down to nothing to hide it, and hides it when the input service
 * reports a pointer press. Without that service only a direct call to Hide closes it. The scale
 * tweens share the popup as their id, so Show and Hide interrupt each other and continue from the
 * scale reached.
 */
#include "UI/InfoPopup.h"

#include "Infrastructure/ServicesLocator.h"
#include "Services/InputController/IInputController.h"
#include "engine/scene/CloneMap.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/TweenShortcuts.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Text.h"

namespace Vorplex {

InfoPopup::InfoPopup() {
    UseCallbacks(Engine::kUpdate);
}

void InfoPopup::Construct(IInputController* inputController_) {
    inputController = inputController_;
}

void InfoPopup::Start() {
    // A popup wired by hand keeps its input service; otherwise the registry provides it.
    if (!inputController) {
        if (ServicesLocator* locator = ServicesLocator::Instance();
            locator && locator->HasService<IInputController>())
            inputController = locator->GetService<IInputController>();
    }
    HideNow();
}

void InfoPopup::Update() {
    if (inputController && inputController->GetPointerDown()) Hide();
}

void InfoPopup::HideNow() {
    Engine::Tweens::Kill(this);
    // The object stays active at zero scale; only a finished Hide switches it off.
    transform()->SetLocalScale({0.f, 0.f, 0.f});
}

void InfoPopup::Show() {
    gameObject()->SetActive(true);
    // Drops a closing tween before its completion can switch off the popup being opened.
    Engine::Tweens::Kill(this);
    Engine::ScaleTo(*transform(), 1.f, kScaleTime).SetId(this);
}

void InfoPopup::Show(const std::string& message) {
    if (Engine::Text* t = text.Get()) t->text = message;
    Show();
}

void InfoPopup::Hide() {
    Engine::Tweens::Kill(this);
    Engine::Weak<InfoPopup> self(this);
    Engine::ScaleTo(*transform(), 0.f, kScaleTime).SetId(this).OnComplete([self] {
        if (self) self->gameObject()->SetActive(false);
    });
}

void InfoPopup::RemapReferences(const Engine::CloneMap& map) {
    map.Remap(text);
}

}  // namespace Vorplex
