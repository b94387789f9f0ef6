// The rank number's counter: the value changes at once, the label counts to it linearly in whole numbers
// rounded down.
#include <string>
#include <vector>

#include "../../engine/ui/UiFixture.h"
#include "UI/Currency/Counter.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Text.h"

namespace {

// The counter and its label sit on one object but are separate components, so a test can destroy
// the counter and still read the label.
class CounterTest : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        Engine::RectTransform* rect = Add("Rank", {200.f, 100.f});
        label = rect->gameObject()->AddComponent<Engine::Text>();
        counter = rect->gameObject()->AddComponent<Vorplex::Counter>();
        counter->label = label;
    }
    // Every text the label shows, frame by frame, without repeats, until `seconds` have passed.
    std::vector<std::string> Watch(float seconds) {
        std::vector<std::string> shown{label->text};
        // Adding a half rounds to the nearest frame count; a product just under 66 for 1.1 seconds
        // would otherwise be cut to 65.
        for (int i = 0; i < static_cast<int>(seconds * 60.f + 0.5f); ++i) {
            Frame();
            if (label->text != shown.back()) shown.push_back(label->text);
        }
        return shown;
    }

    Engine::Text* label = nullptr;
    Vorplex::Counter* counter = nullptr;
};

TEST_F(CounterTest, CountsDownFromNineToFiveThroughEveryNumber) {
    counter->SetCountQuiet(9);
    counter->SetCount(5, 1.f);
    EXPECT_EQ(counter->GetCount(), 5) << "the value is set at once";
    EXPECT_EQ(label->text, "9") << "the label has not moved yet";
    EXPECT_EQ(Watch(1.1f), (std::vector<std::string>{"9", "8", "7", "6", "5"}));
}

TEST_F(CounterTest, CountingUpShowsTheNumberReachedSoFarRoundedDown) {
    counter->SetCountQuiet(0);
    counter->SetCount(3, 1.f);
    // Thirty frames are half a second: 3 * 0.5 = 1.5, shown as 1.
    for (int i = 0; i < 30; ++i) Frame();
    EXPECT_EQ(label->text, "1") << "1.5 halfway shows 1";
    EXPECT_EQ(Watch(0.6f), (std::vector<std::string>{"1", "2", "3"}));
}

TEST_F(CounterTest, QuietSetShowsAtOnceInTheFormatAndStopsACount) {
    counter->format = "#{0} place";
    counter->SetCountQuiet(42);
    EXPECT_EQ(label->text, "#42 place");
    counter->SetCount(100, 1.f);
    Frame();
    counter->SetCountQuiet(7);
    // Watches for longer than the stopped count would have run, so a late write of it would be
    // caught.
    EXPECT_EQ(Watch(1.2f), (std::vector<std::string>{"#7 place"})) << "the count no longer writes";
    EXPECT_EQ(counter->GetCount(), 7);
}

TEST_F(CounterTest, ANewCountStartsFromTheValueNotFromTheLabel) {
    counter->SetCountQuiet(9);
    counter->SetCount(5, 1.f);
    Frame();
    counter->SetCount(0, 1.f);
    for (int i = 0; i < 3; ++i) Frame();
    // The value was already 5 when the second count began, so three frames give 5 - 5 * 3 / 60 =
    // 4.75, shown as 4. Starting from the label would still show 8.
    EXPECT_EQ(label->text, "4");
    Watch(1.1f);
    EXPECT_EQ(label->text, "0");
}

TEST_F(CounterTest, ACounterDestroyedMidCountStopsCounting) {
    counter->SetCountQuiet(0);
    // A count this steep moves by about 16 a frame, so even one further step would change the
    // text.
    counter->SetCount(1000, 1.f);
    Frame();
    Engine::Destroy(counter);
    // Lets the frame of the destruction pass before the text is noted.
    Frame();
    const std::string left = label->text;
    for (int i = 0; i < 60; ++i) Frame();
    EXPECT_EQ(label->text, left);
}

}  // namespace
