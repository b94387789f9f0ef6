/*
 * Switches a window between its groups, either by a timed cross-fade or at once. Both forms first
 * kill the tweens filed under this window's id, so the latest call decides what is shown. An index
 * beyond the list fades or switches every group off.
 */
#include "UI/UIWindowGroups.h"

#include "engine/scene/CloneMap.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/TweenShortcuts.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"

namespace Vorplex {

void UIWindowGroups::ShowGroup(std::size_t index, float time) {
    Engine::Tweens::Kill(this);
    Engine::Sequence sequence = Engine::Tweens::Sequence();
    sequence.SetId(this).SetLink(gameObject());
    for (std::size_t i = 0; i < groups.size(); ++i) {
        Engine::CanvasGroup* group = groups[i].Get();
        if (!group) continue;
        if (i == index) {
            group->gameObject()->SetActive(true);
            // The fade-in starts from transparent, even if this group was already showing.
            group->alpha = 0.f;
            sequence.Join(Engine::FadeTo(*group, 1.f, time));
        } else if (group->gameObject()->activeSelf()) {
            // The group may be destroyed before its fade ends, so the callback holds it weakly and
            // checks again.
            Engine::Weak<Engine::CanvasGroup> weak(group);
            sequence.Join(Engine::FadeTo(*group, 0.f, time).OnComplete([weak] {
                if (Engine::CanvasGroup* g = weak.Get()) g->gameObject()->SetActive(false);
            }));
        }
    }
}

void UIWindowGroups::ShowGroup(std::size_t index) {
    Engine::Tweens::Kill(this);
    for (std::size_t i = 0; i < groups.size(); ++i) {
        Engine::CanvasGroup* group = groups[i].Get();
        if (!group) continue;
        // Alpha is set as well as the active flag, because a killed cross-fade can leave it
        // part-way.
        group->alpha = i == index ? 1.f : 0.f;
        group->gameObject()->SetActive(i == index);
    }
}

void UIWindowGroups::RemapReferences(const Engine::CloneMap& map) {
    UIWindow::RemapReferences(map);
    map.RemapAll(groups);
}

}  // namespace Vorplex
