#include "PagedTabMenu/PagedTabMenuScrollRect.h"

#include "PagedTabMenu/PagedTabMenu.h"

namespace Vorplex {

PagedTabMenu* PagedTabMenuScrollRect::OwnMenu() const {
    PagedTabMenu* menu = GetComponentInParent<PagedTabMenu>();
    return menu && menu->menusScrollRect.Get() == this ? menu : nullptr;
}

// The menu hands the drag back to this view's own scrolling, so nothing goes round twice.
void PagedTabMenuScrollRect::OnBeginDrag(const Engine::PointerEventData& e) {
    if (PagedTabMenu* menu = OwnMenu())
        menu->OnBeginDrag(e);
    else
        ScrollRect::OnBeginDrag(e);
}

void PagedTabMenuScrollRect::OnDrag(const Engine::PointerEventData& e) {
    if (PagedTabMenu* menu = OwnMenu())
        menu->OnDrag(e);
    else
        ScrollRect::OnDrag(e);
}

void PagedTabMenuScrollRect::OnEndDrag(const Engine::PointerEventData& e) {
    if (PagedTabMenu* menu = OwnMenu())
        menu->OnEndDrag(e);
    else
        ScrollRect::OnEndDrag(e);
}

}  // namespace Vorplex
