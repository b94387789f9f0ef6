#include "Shop/SelectedTabHighlighter.h"
#include "ShopFixture.h"

using namespace Engine;
using Vorplex::Shop::SelectedTabHighlighter;

namespace {

constexpr float kHighlighted = 1.25f;
constexpr float kDehighlighted = 0.9f;

class ShopTabHighlighterTest : public ShopFixture {
protected:
    void SetUp() override {
        ShopFixture::SetUp();
        GameObject* o = scene->CreateObject("Highlighter");
        o->SetActive(false);
        highlighter = o->AddComponent<SelectedTabHighlighter>();
        highlighter->pagedTabMenu = menu;
        highlighter->highlightedScale = kHighlighted;
        highlighter->dehighlightedScale = kDehighlighted;
        o->SetActive(true);
    }
    std::vector<float> TabScales() const {
        std::vector<float> scales;
        for (const auto& page : menu->menus) scales.push_back(page.header->transform()->localScale().x);
        return scales;
    }

    SelectedTabHighlighter* highlighter = nullptr;
};

TEST_F(ShopTabHighlighterTest, NothingIsHighlightedUntilTheFirstPageChange) {
    menu->SetCurrentMenu(2);
    Idle(30);
    EXPECT_FALSE(highlighter->highlightedMenu.has_value());
    EXPECT_EQ(TabScales(), (std::vector<float>{1.f, 1.f, 1.f, 1.f}));

    menu->HeaderClickHandler(3);
    ASSERT_TRUE(highlighter->highlightedMenu.has_value());
    EXPECT_EQ(highlighter->highlightedMenu->header.Get(), menu->menus[2].header.Get());
    Idle(30);
    EXPECT_EQ(TabScales(), (std::vector<float>{1.f, 1.f, kHighlighted, 1.f}));

    menu->HeaderClickHandler(1);
    Idle(30);
    EXPECT_EQ(highlighter->highlightedMenu->header.Get(), menu->menus[0].header.Get());
    EXPECT_EQ(TabScales(), (std::vector<float>{kHighlighted, 1.f, kDehighlighted, 1.f}));
}

TEST_F(ShopTabHighlighterTest, DisabledHighlighterIgnoresPageChanges) {
    highlighter->SetEnabled(false);
    menu->HeaderClickHandler(2);
    Idle(30);
    EXPECT_FALSE(highlighter->highlightedMenu.has_value());
    EXPECT_EQ(TabScales(), (std::vector<float>{1.f, 1.f, 1.f, 1.f}));

    highlighter->SetEnabled(true);
    menu->HeaderClickHandler(4);
    Idle(30);
    EXPECT_EQ(TabScales(), (std::vector<float>{1.f, 1.f, 1.f, kHighlighted}));
}

}  // namespace
