#pragma once

#include "ContentData.h"
#include "engine/scene/GameObject.h"

namespace Engine {
class RectTransform;
}
namespace Vorplex {
class AttractableParticlesSystemUI;
class CurrencyViewGems;
class CurrencyViewGold;
class GridPhasePanel;
}  // namespace Vorplex

namespace Content {

// The pictures of the two currencies, drawn from shapes under the currencies' icon names. Safe to call
// often.
void DefineCurrencyIcons(const ContentData& data);

// The bar along the top of the screen with the gold and the gems counters, each a white pill with its
// icon. It shows while the grid phase's windows are open and goes while the run's HUD is.
struct TopBar {
    Engine::RectTransform* rect = nullptr;
    Vorplex::GridPhasePanel* panel = nullptr;
    Vorplex::CurrencyViewGold* gold = nullptr;
    Vorplex::CurrencyViewGems* gems = nullptr;
    // Where the flying coins go.
    Engine::RectTransform* goldIcon = nullptr;
};
TopBar BuildTopBar(Engine::GameObject* root, const ContentData& data);

// The flying coins, on the user interface's root: a full-screen layer over everything else that takes
// the coins, and the coin they are made from. They fly to `attractor` unless told otherwise.
Vorplex::AttractableParticlesSystemUI* BuildRewardParticles(Engine::GameObject* root,
                                                            Engine::RectTransform* attractor,
                                                            const ContentData& data);

}  // namespace Content
