#pragma once
// The leaderboard panel as the content builds it, in a 960 x 1000 area of a 1080 x 1920 canvas, over a
// data dir of its own (the rank lives in its preferences store) and a seeded random source.
#include <cstdint>
#include <string>
#include <vector>

#include "../../engine/ui/UiFixture.h"
#include "FakeLeaderboard/FakeLeaderboard.h"
#include "FakeLeaderboard/FakeLeaderboardItem.h"
#include "LeaderboardContent.h"
#include "UI/Currency/Counter.h"
#include "engine/core/Random.h"
#include "engine/platform/DataDir.h"
#include "engine/platform/Preferences.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "support/TestSupport.h"

namespace LeaderboardTesting {

using Vorplex::FakeLeaderboard;
using Vorplex::FakeLeaderboardItem;

// Small pools so a test can tell every name and flag apart; the change per level is fixed unless a
// test sets its bounds.
inline Content::LeaderboardContentData TestData(std::int32_t decrement) {
    Content::LeaderboardContentData data;
    data.playerName = "YOU";
    data.usernamesText = "Alpha\nBravo\nCharlie";
    data.flags = {{"FlagA", {{"", 0.f, 0.f, 1.f, 1.f, {1.f, 0.f, 0.f, 1.f}}}},
                  {"FlagB", {{"Circle", 0.f, 0.f, 1.f, 1.f, {0.f, 0.f, 1.f, 1.f}}}}};
    data.rankCounterAnimationDuration = 1.f;
    data.popupAppearDuration = 0.5f;
    data.popupDisappearDuration = 0.25f;
    data.minInitialRank = 900;
    data.maxInitialRank = 1500;
    data.minRankDecrement = data.maxRankDecrement = decrement;
    return data;
}

class LeaderboardFixture : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        Engine::DataDir::Set(temp.Path());
        Engine::Preferences::ResetDefault();
        Engine::Random::Seed(11);
        area = Add("Area", {960.f, 1000.f})->gameObject();
    }
    void TearDown() override {
        Engine::DataDir::Reset();
        Engine::Preferences::ResetDefault();
        UiFixture::TearDown();
    }
    FakeLeaderboard* Build(const Content::LeaderboardContentData& data) {
        board = Content::BuildFakeLeaderboard(area, data);
        Frame();
        return board;
    }
    void Store(std::int32_t rank) { Engine::Preferences::Default().SetInt(FakeLeaderboard::saveKey, rank); }
    // The rank as the file on disk holds it, read by a store of its own; 0 when there is none.
    std::int32_t RankOnDisk() const {
        Engine::Preferences reader(Engine::DataDir::File("prefs.json"));
        return reader.GetInt(FakeLeaderboard::saveKey, 0);
    }
    void Seconds(float seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60.f + 0.5f); ++i) Frame();
    }
    FakeLeaderboardItem* Row(std::size_t i) const { return board->items.at(i).Get(); }
    FakeLeaderboardItem* Front() const { return board->frontPlayerItem.Get(); }
    static std::string Label(const FakeLeaderboardItem* item) { return item->RankCounter()->label->text; }
    static std::string Name(const FakeLeaderboardItem* item) { return item->username->text; }
    static bool ContentShown(const FakeLeaderboardItem* item) { return item->content->activeSelf(); }
    // The floating copy shows and hides through its parent.
    bool FrontShown() const { return Front()->gameObject()->activeInHierarchy(); }
    float Scroll() const { return board->scrollRect->normalizedPosition().y; }
    std::vector<std::int32_t> RowRanks() const {
        std::vector<std::int32_t> ranks;
        for (const auto& item : board->items) ranks.push_back(item->RankCounter()->GetCount());
        return ranks;
    }

    TestSupport::TempDir temp;
    Engine::GameObject* area = nullptr;
    FakeLeaderboard* board = nullptr;
};

}  // namespace LeaderboardTesting
