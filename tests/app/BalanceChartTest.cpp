// The balance report's picture shows what its rows say: one bar a level played, as tall as the share of
// the course covered, green when finished and red when not; the gold after each level as a rising line.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "Autoplay/BalanceChart.h"

namespace {

struct Pixel {
    int r, g, b;
    bool Green() const { return g > r + 60 && g > b + 40; }
    bool Red() const { return r > g + 60 && r > b + 60; }
    bool Blank() const { return r > 240 && g > 240 && b > 240; }
};

Pixel At(const std::vector<std::uint8_t>& rgba, int width, int x, int y) {
    const std::size_t i = (std::size_t(y) * std::size_t(width) + std::size_t(x)) * 4;
    return {rgba[i], rgba[i + 1], rgba[i + 2]};
}

App::BalanceRow Row(int level, const char* end, float share, std::uint64_t gold) {
    App::BalanceRow r;
    r.level = level;
    r.end = end;
    r.share = share;
    r.goldAfter = gold;
    return r;
}

}  // namespace

TEST(BalanceChart, BarsShowShareAndCompletionOfEachLevel) {
    const std::vector<App::BalanceRow> rows = {Row(1, "completed", 1.f, 100), Row(2, "failed", 0.5f, 300),
                                               Row(2, "completed", 1.f, 700)};
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba;
    App::BalanceChart::Draw(rows, "test", width, height, rgba);
    ASSERT_GT(width, 0);
    ASSERT_EQ(rgba.size(), std::size_t(width) * std::size_t(height) * 4);

    // Find the share panel's bars along a row just above its base line: three runs of colour.
    int baseY = -1;
    for (int y = height / 2; y > 0 && baseY < 0; --y)
        if (At(rgba, width, width / 6, y).Green()) baseY = y;
    ASSERT_GT(baseY, 0) << "the first bar stands on the left";
    std::vector<int> starts;
    std::vector<bool> green;
    bool inBar = false;
    for (int x = 0; x < width; ++x) {
        const Pixel p = At(rgba, width, x, baseY - 2);
        const bool bar = p.Green() || p.Red();
        if (bar && !inBar) {
            starts.push_back(x);
            green.push_back(p.Green());
        }
        inBar = bar;
    }
    ASSERT_EQ(starts.size(), 3u);
    EXPECT_EQ(green, (std::vector<bool>{true, false, true}));

    // The failed level's bar is half as tall as a finished one's.
    auto barTop = [&](int x) {
        int y = baseY - 2;
        while (y > 0 && !At(rgba, width, x, y - 1).Blank() &&
               (At(rgba, width, x, y - 1).Green() || At(rgba, width, x, y - 1).Red()))
            --y;
        return y;
    };
    const int full = baseY - barTop(starts[0] + 5);
    const int half = baseY - barTop(starts[1] + 5);
    EXPECT_NEAR(double(half) / double(full), 0.5, 0.03);
}

TEST(BalanceChart, AnEmptyReportStillDrawsItsAxes) {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba;
    App::BalanceChart::Draw({}, "nothing played", width, height, rgba);
    EXPECT_EQ(rgba.size(), std::size_t(width) * std::size_t(height) * 4);
    int ink = 0;
    for (std::size_t i = 0; i + 3 < rgba.size(); i += 4) ink += rgba[i] < 100;
    EXPECT_GT(ink, 1000) << "titles, labels and axes";
}
