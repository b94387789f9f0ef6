/*
 * Drives the flag's pop-up, text and cleanup. The pop-up sequence carries this component as its
 * id, so a new pop-up or the flag's destruction can kill it by that id.
 */
#include "Services/NewRecordManager/NewRecordFlag.h"

#include "engine/render/WorldText.h"
#include "engine/scene/CloneMap.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/tween/TweenShortcuts.h"
#include "engine/tween/Tweens.h"

namespace Vorplex {

Engine::Vector3 NewRecordFlag::FlagPosition() const {
    return flagModel ? flagModel->position() : transform()->position();
}

void NewRecordFlag::SetText(std::string_view text) {
    if (Engine::WorldText* field = textField.Get()) field->SetText(text);
}

void NewRecordFlag::PlayPopupAnimation(std::function<void()> onComplete) {
    Engine::Transform& t = *transform();
    t.SetLocalScale(Engine::Vector3::Zero());
    // Without this an older sequence would go on writing the same scale as the new one.
    Engine::Tweens::Kill(this);
    Engine::Tweens::Sequence()
        .Append(Engine::ScaleTo(t, PopupScale, PopupStepSeconds))
        .Append(Engine::ScaleTo(t, 1.f, PopupStepSeconds))
        .AppendCallback(std::move(onComplete))
        .SetId(this);
}

void NewRecordFlag::OnDestroy() {
    Engine::Tweens::Kill(this);
}

void NewRecordFlag::RemapReferences(const Engine::CloneMap& map) {
    // The transform is reached through its owner: the game object is mapped to its clone, and the
    // clone's transform is taken.
    if (flagModel) flagModel = &map.Map(flagModel->gameObject())->transform();
    map.Remap(textField);
}

}  // namespace Vorplex
