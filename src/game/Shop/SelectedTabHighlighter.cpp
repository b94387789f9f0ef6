#include "Shop/SelectedTabHighlighter.h"

#include "PagedTabMenu/PagedTabMenuHeader.h"
#include "engine/scene/CloneMap.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/TweenShortcuts.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/RectTransform.h"

namespace Vorplex::Shop {

namespace {

constexpr float kScaleTime = 0.1f;

// A page is a pair of references, not an object: its content rectangle stands for it as a tween id.
const void* PageId(const Vorplex::PagedTabMenu::Menu& menu) {
    if (const void* page = menu.menu.Get()) return page;
    return menu.header.Get();
}

}  // namespace

SelectedTabHighlighter::SelectedTabHighlighter() {
    UseCallbacks(Engine::kUpdate);
}

void SelectedTabHighlighter::OnEnable() {
    Vorplex::PagedTabMenu* menu = pagedTabMenu.Get();
    if (!menu) return;
    menuListener_.Listen(menu->OnMenuStartedChanging, menu,
                         [this](int number) { PagedTabMenu_OnMenuChanged(number); });
}

void SelectedTabHighlighter::OnDisable() {
    menuListener_.Stop();
}

void SelectedTabHighlighter::PagedTabMenu_OnMenuChanged(int) {
    Follow();
}

void SelectedTabHighlighter::Update() {
    // A jump (SetCurrentMenu) raises no event, and nothing is raised for the page shown at start.
    const Vorplex::PagedTabMenu* menu = pagedTabMenu.Get();
    if (menu && !menu->menus.empty() && menu->CurrentMenuIndex() != followedIndex_) Follow();
}

void SelectedTabHighlighter::Follow() {
    Vorplex::PagedTabMenu* menu = pagedTabMenu.Get();
    if (!menu) return;
    followedIndex_ = menu->CurrentMenuIndex();
    highlightedMenu = menu->CurrentMenu();
    // Every other tab, not only the one highlighted before: all of them must look alike.
    for (const Vorplex::PagedTabMenu::Menu& page : menu->menus)
        if (page.header.Get() != highlightedMenu->header.Get()) DehighlightMenu(page);
    HighlightMenu(*highlightedMenu);
}

void SelectedTabHighlighter::HighlightMenu(const Vorplex::PagedTabMenu::Menu& menu) {
    ScaleHeader(menu, highlightedScale);
    if (PagedTabMenuHeader* header = menu.header.Get()) header->Hightlight();
}

void SelectedTabHighlighter::DehighlightMenu(const Vorplex::PagedTabMenu::Menu& menu) {
    ScaleHeader(menu, dehighlightedScale);
    if (PagedTabMenuHeader* header = menu.header.Get()) header->Dehighlight();
}

void SelectedTabHighlighter::ScaleHeader(const Vorplex::PagedTabMenu::Menu& menu, float scale) {
    const void* id = PageId(menu);
    Engine::Tweens::Kill(id);
    PagedTabMenuHeader* header = menu.header.Get();
    if (!header) return;
    Engine::ScaleTo(*header->transform(), scale, kScaleTime).SetId(id);
}

void SelectedTabHighlighter::RemapReferences(const Engine::CloneMap& map) {
    map.Remap(pagedTabMenu);
    if (highlightedMenu) {
        map.Remap(highlightedMenu->menu);
        map.Remap(highlightedMenu->header);
    }
}

}  // namespace Vorplex::Shop
