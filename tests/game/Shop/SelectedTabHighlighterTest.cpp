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

// The current tab is the large one from the first frame, also after a jump that raises no event; every
// other tab is at the dehighlighted size, not only the one highlighted before.
TEST_F(ShopTabHighlighterTest, TheCurrentTabIsHighlightedFromTheStartAndEveryOtherOneIsNot) {
    Idle(30);
    ASSERT_TRUE(highlighter->highlightedMenu.has_value());
    EXPECT_EQ(highlighter->highlightedMenu->header.Get(), menu->menus[0].header.Get());
    EXPECT_EQ(TabScales(),
              (std::vector<float>{kHighlighted, kDehighlighted, kDehighlighted, kDehighlighted}));

    menu->SetCurrentMenu(2);
    Idle(30);
    EXPECT_EQ(highlighter->highlightedMenu->header.Get(), menu->menus[1].header.Get());
    EXPECT_EQ(TabScales(),
              (std::vector<float>{kDehighlighted, kHighlighted, kDehighlighted, kDehighlighted}));

    menu->HeaderClickHandler(3);
    ASSERT_TRUE(highlighter->highlightedMenu.has_value());
    EXPECT_EQ(highlighter->highlightedMenu->header.Get(), menu->menus[2].header.Get());
    Idle(30);
    EXPECT_EQ(TabScales(),
              (std::vector<float>{kDehighlighted, kDehighlighted, kHighlighted, kDehighlighted}));

    menu->HeaderClickHandler(1);
    Idle(30);
    EXPECT_EQ(highlighter->highlightedMenu->header.Get(), menu->menus[0].header.Get());
    EXPECT_EQ(TabScales(),
              (std::vector<float>{kHighlighted, kDehighlighted, kDehighlighted, kDehighlighted}));
}

TEST_F(ShopTabHighlighterTest, DisabledHighlighterIgnoresPageChanges) {
    Idle(30);
    highlighter->SetEnabled(false);
    menu->HeaderClickHandler(2);
    Idle(30);
    EXPECT_EQ(highlighter->highlightedMenu->header.Get(), menu->menus[0].header.Get());
    EXPECT_EQ(TabScales(),
              (std::vector<float>{kHighlighted, kDehighlighted, kDehighlighted, kDehighlighted}));

    highlighter->SetEnabled(true);
    menu->HeaderClickHandler(4);
    Idle(30);
    EXPECT_EQ(TabScales(),
              (std::vector<float>{kDehighlighted, kDehighlighted, kDehighlighted, kHighlighted}));
}

// Fault: the tab's button animated the tab's own scale on a press and set it back on release, and tinted
// its background back, so after a tap the current tab looked like the others. A tap on a tab (the current
// one's included) leaves the current tab alone in its size and its colour.
TEST_F(ShopTabHighlighterTest, ATapLeavesTheCurrentTabAloneInItsSizeAndColour) {
    const Engine::Color idle{0.5f, 0.5f, 0.5f, 1.f};
    const Engine::Color lit{0.1f, 0.3f, 1.f, 1.f};
    for (const auto& page : menu->menus) {
        page.header->initialColor = idle;
        page.header->highlightColor = lit;
    }
    Idle(30);
    struct Case {
        int tab;  // from 0
    };
    for (const Case c : {Case{1}, Case{1}, Case{3}, Case{0}}) {
        SCOPED_TRACE(c.tab);
        Tap(menu->menus[std::size_t(c.tab)].header.Get());
        Idle(60);
        std::vector<float> scales(kPages, kDehighlighted);
        scales[std::size_t(c.tab)] = kHighlighted;
        EXPECT_EQ(TabScales(), scales);
        for (int i = 0; i < kPages; ++i) {
            const Engine::Color colour = menu->menus[std::size_t(i)].header->bg->color;
            const Engine::Color want = i == c.tab ? lit : idle;
            EXPECT_NEAR(colour.r, want.r, 1e-3f) << i;
            EXPECT_NEAR(colour.g, want.g, 1e-3f) << i;
            EXPECT_NEAR(colour.b, want.b, 1e-3f) << i;
        }
    }
}

}  // namespace
