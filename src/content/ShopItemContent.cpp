/*
 * Builds one shop card as a detached object tree and hands it to the caller as a template to copy.
 * Small helpers create a child with its rectangle, then put an image or a text on it, and the
 * builder links the results to the ShopItem on the root. Creation order matters throughout,
 * because later children lie over earlier ones: background first, then the select area and the buy
 * button, and the lock cover on top.
 */
#include "ShopItemContent.h"

#include "Shop/ShopItem.h"
#include "UI/HyperCasualButton.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace Content {

using Engine::Color;
using Engine::GameObject;
using Engine::Vector2;

namespace {

// Positions are measured from the card's centre. The select area, 270 high at y 55, covers 190
// down to -80; the buy button, 84 high at y -130, covers -88 down to -172, leaving 8 units between
// them. These are plain numbers, so a new card height means placing both again.
constexpr Vector2 kCardSize{300.f, 380.f};

// Also colours the amount and price texts, so a darker card would darken them too.
const Color kCard{1.f, 1.f, 1.f, 1.f};
const Color kInk{0.17f, 0.2f, 0.31f, 1.f};
const Color kPictureBackdrop{0.9f, 0.94f, 1.f, 1.f};
const Color kPicture{1.f, 1.f, 1.f, 1.f};
const Color kPicturePressed{0.8f, 0.8f, 0.86f, 1.f};
const Color kPictureEmpty{0.62f, 0.63f, 0.68f, 1.f};
const Color kPill{0.2f, 0.24f, 0.36f, 1.f};
const Color kBuy{0.3f, 0.79f, 0.36f, 1.f};
const Color kBuyPressed{0.22f, 0.6f, 0.27f, 1.f};
const Color kBuyInactive{0.66f, 0.69f, 0.74f, 1.f};
const Color kCoin{1.f, 0.8f, 0.18f, 1.f};
const Color kCoinRim{0.9f, 0.58f, 0.08f, 1.f};
// Translucent, so the card still shows through while locked; the padlock's keyhole uses it too.
const Color kCover{0.08f, 0.1f, 0.18f, 0.72f};
const Color kLock{0.96f, 0.97f, 1.f, 1.f};

Engine::RectTransform* Rect(GameObject* parent, const char* name, Vector2 size, Vector2 position = {}) {
    GameObject* o = parent->CreateChild(name);
    auto* rect = o->AddComponent<Engine::RectTransform>();
    rect->sizeDelta = size;
    rect->anchoredPosition = position;
    return rect;
}

// With the anchors on the parent's corners, the zero size means no difference from the parent, so
// the child follows its size.
Engine::RectTransform* Stretched(GameObject* parent, const char* name) {
    Engine::RectTransform* rect = Rect(parent, name, {});
    rect->anchorMin = {0.f, 0.f};
    rect->anchorMax = {1.f, 1.f};
    return rect;
}

// Pictures ignore the pointer unless asked, so decoration does not take presses meant for the
// button around it.
Engine::Image* AddImage(Engine::RectTransform* rect, const char* sprite, const Color& color,
                        bool catchesPointer = false) {
    auto* image = rect->gameObject()->AddComponent<Engine::Image>();
    image->sprite = sprite;
    image->color = color;
    image->raycastTarget = catchesPointer;
    return image;
}

Engine::Text* AddText(Engine::RectTransform* rect, const char* text, float size, const Color& color) {
    auto* label = rect->gameObject()->AddComponent<Engine::Text>();
    label->text = text;
    label->fontSize = size;
    label->color = color;
    label->bold = true;
    label->wrap = false;
    label->raycastTarget = false;
    return label;
}

// A padlock drawn from shapes: the shackle's lower half hides behind the body.
void AddPadlock(GameObject* cover) {
    GameObject* lock = Rect(cover, "Lock", {120.f, 140.f}, {0.f, 10.f})->gameObject();
    AddImage(Rect(lock, "Shackle", {84.f, 84.f}, {0.f, 30.f}), "Ring", kLock);
    AddImage(Rect(lock, "Body", {116.f, 88.f}, {0.f, -22.f}), "Rounded", kLock);
    // The circle spans y -28 to -4 and the slot -45 to -19, so the two join into one keyhole.
    AddImage(Rect(lock, "Keyhole", {24.f, 24.f}, {0.f, -16.f}), "Circle", kCover);
    AddImage(Rect(lock, "KeySlot", {10.f, 26.f}, {0.f, -32.f}), "Pill", kCover);
}

}  // namespace

std::unique_ptr<GameObject> BuildShopItemTemplate() {
    auto root = GameObject::Create("ShopItem");
    root->AddComponent<Engine::RectTransform>()->sizeDelta = kCardSize;
    auto* item = root->AddComponent<Vorplex::Shop::ShopItem>();

    item->bg = AddImage(Stretched(root.get(), "Bg"), "Panel", kCard);

    // The top of the card (name, picture, amount) is the select button: pressing it pulls a piece.
    Engine::RectTransform* selectRect = Rect(root.get(), "SelectButton", {kCardSize.x, 270.f}, {0.f, 55.f});
    GameObject* select = selectRect->gameObject();
    // Clear, but it catches the pointer over the whole top of the card.
    select->AddComponent<Engine::Graphic>()->color = Color::Clear();

    Engine::RectTransform* headerRect = Rect(select, "Header", {264.f, 56.f}, {0.f, 96.f});
    item->headerText = AddText(headerRect, "", 40.f, kInk);
    // Wrapping is off, so a long name shrinks from 40 towards 24 to fit the box instead of
    // breaking into lines.
    item->headerText->autoSize = true;
    item->headerText->minFontSize = 24.f;
    item->headerText->maxFontSize = 40.f;

    AddImage(Rect(select, "ImageBackdrop", {176.f, 176.f}, {0.f, -28.f}), "Circle", kPictureBackdrop);
    item->image = AddImage(Rect(select, "Image", {140.f, 140.f}, {0.f, -28.f}), "Rounded", kPicture);

    // Overlaps the picture's top right corner, and is created after it to lie on top.
    Engine::RectTransform* pill = Rect(select, "AmountPill", {96.f, 52.f}, {92.f, 44.f});
    AddImage(pill, "Pill", kPill);
    item->amountText = AddText(Stretched(pill->gameObject(), "AmountText"), "x0", 32.f, kCard);

    auto* selectButton = select->AddComponent<Vorplex::HyperCasualButton>();
    selectButton->baseRect = selectRect;
    // Only the picture takes the button's tints; the name, backdrop and amount pill keep their
    // colours.
    selectButton->images = {item->image};
    selectButton->scale = {0.94f, 1.04f};
    selectButton->pressedColor = kPicturePressed;
    selectButton->inactiveColor = kPictureEmpty;
    item->selectButton = selectButton;

    // The buy button: a green pill with a coin and the price.
    Engine::RectTransform* buyRect = Rect(root.get(), "BuyButton", {236.f, 84.f}, {0.f, -130.f});
    GameObject* buy = buyRect->gameObject();
    Engine::Image* buyImage = AddImage(buyRect, "Button", kBuy, true);
    Engine::RectTransform* price = Stretched(buy, "Price");
    Engine::RectTransform* coin = Rect(price->gameObject(), "Coin", {48.f, 48.f}, {-74.f, 0.f});
    // The 36 unit face over this 48 unit circle leaves a rim 6 units wide.
    AddImage(coin, "Circle", kCoinRim);
    AddImage(Rect(coin->gameObject(), "Face", {36.f, 36.f}), "Circle", kCoin);
    Engine::Text* priceText =
        AddText(Rect(price->gameObject(), "PriceText", {150.f, 60.f}, {22.f, 0.f}), "0", 40.f, kCard);
    auto* buyButton = buy->AddComponent<Vorplex::HyperCasualButton>();
    buyButton->baseRect = buyRect;
    // The label is not tinted with the button, so the price stays readable while pressed.
    buyButton->images = {buyImage};
    buyButton->pressedColor = kBuyPressed;
    buyButton->inactiveColor = kBuyInactive;
    buyButton->SetText(priceText);
    item->buyButton = buyButton;

    // Last, so it lies over the whole card and takes its taps while locked.
    Engine::RectTransform* cover = Stretched(root.get(), "LockCover");
    AddImage(cover, "Panel", kCover, true);
    AddPadlock(cover->gameObject());
    // The template starts unlocked; the cover blocks the card's buttons only once it is activated.
    cover->gameObject()->SetActive(false);
    item->lockCover = cover;

    return root;
}

}  // namespace Content
