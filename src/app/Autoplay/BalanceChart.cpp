/*
 * Draws one picture from the rows in a single pass down the canvas: bars for the share of the
 * course on top, a line for the gold below. Both plots use the same slot width per row, so a bar
 * and the gold point under it belong to the same level. Later strokes cover earlier ones, which is
 * why grid lines come before the data and the dark axis lines after it.
 */
#include "Autoplay/BalanceChart.h"

#include <algorithm>
#include <cmath>

#include "Autoplay/ChartCanvas.h"

namespace App {
namespace {

using Rgb = ChartCanvas::Rgb;

constexpr Rgb kBackground{250, 250, 252};
constexpr Rgb kInk{40, 44, 56};
constexpr Rgb kGridLine{222, 226, 234};
constexpr Rgb kFinished{72, 184, 96};
constexpr Rgb kFailed{232, 98, 82};
constexpr Rgb kHome{160, 164, 176};
constexpr Rgb kGold{226, 160, 20};

// The division drops the remainder, yet axis labels stay exact: NiceStep gives 2500 only for tops
// up to 10000, and larger steps are whole thousands.
std::string Short(std::uint64_t n) {
    if (n >= 10000) return std::to_string(n / 1000) + "k";
    return std::to_string(n);
}

// A round step for an axis running to `top` in about four steps.
double NiceStep(double top) {
    // For a top of 9000, raw is 2250 and power 1000, so 2.5 is the first multiplier that reaches
    // it and the step is 2500. The floor of 1.0 keeps log10 away from zero.
    const double raw = std::max(top, 1.0) / 4.0;
    const double power = std::pow(10.0, std::floor(std::log10(raw)));
    for (double m : {1.0, 2.0, 2.5, 5.0, 10.0})
        if (raw <= m * power) return m * power;
    return 10.0 * power;
}

}  // namespace

void BalanceChart::Draw(const std::vector<BalanceRow>& rows, const std::string& title, int& width,
                        int& height, std::vector<std::uint8_t>& rgba) {
    width = 1200;
    height = 820;
    ChartCanvas canvas(width, height, kBackground);
    const float left = 90.f, right = float(width) - 30.f;
    const float plotWidth = right - left;
    // Counting at least one slot keeps the division below valid for an empty report, which then
    // shows only titles, grids and axes.
    const std::size_t n = std::max<std::size_t>(rows.size(), 1);
    const float slot = plotWidth / float(n);
    // Level labels: about thirty at most along the axis.
    const std::size_t every = std::max<std::size_t>(1, (n + 29) / 30);

    canvas.Text(left, 38.f, title, 20.f, kInk, true);

    // Distance share and completion, one bar a level played.
    const float shareTop = 90.f, shareBottom = 400.f;
    canvas.Text(left, shareTop - 14.f, "Share of the course covered (green: finished, red: not)", 17.f, kInk);
    for (int i = 0; i <= 4; ++i) {
        const float y = shareBottom - (shareBottom - shareTop) * float(i) / 4.f;
        canvas.Line(left, y, right, y, kGridLine, 1.f);
        const std::string label = std::to_string(i * 25) + "%";
        canvas.Text(left - 12.f - canvas.TextWidth(label, 15.f), y + 5.f, label, 15.f, kInk);
    }
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const BalanceRow& r = rows[i];
        // A gap between bars while there is room for one; packed bars touch.
        const float gap = slot >= 4.f ? std::min(slot * 0.15f, 3.f) : 0.f;
        const float x0 = left + slot * float(i) + gap;
        const float w = std::max(1.f, slot - 2.f * gap);
        const float h = (shareBottom - shareTop) * std::clamp(r.share, 0.f, 1.f);
        const Rgb colour = r.Finished() ? kFinished : r.end == "home" ? kHome : kFailed;
        const int x = int(std::lround(x0));
        // Both edges are rounded and the width is their difference, so packed bars meet without a
        // hole: with a slot of 2.5 the first spans 90 to 93 and the second starts at 93.
        canvas.Fill(x, int(std::lround(shareBottom - h)), std::max(1, int(std::lround(x0 + w)) - x),
                    int(std::lround(h)), colour);
        // With 100 rows `every` is 129 / 30 = 4, so 25 labels are drawn.
        if (i % every == 0) {
            const std::string label = std::to_string(r.level);
            canvas.Text(left + slot * (float(i) + 0.5f) - canvas.TextWidth(label, 13.f) * 0.5f,
                        shareBottom + 18.f, label, 13.f, kInk);
        }
    }
    canvas.Line(left, shareBottom, right, shareBottom, kInk, 1.5f);
    canvas.Text(left, shareBottom + 38.f, "level number of each level played", 14.f, kInk);

    // Gold held after each level.
    const float goldTop = 490.f, goldBottom = 770.f;
    canvas.Text(left, goldTop - 14.f, "Gold after each level played", 17.f, kInk);
    // Starting from 1 keeps `top` above zero when no gold was ever held, as the heights are
    // divided by it.
    std::uint64_t most = 1;
    for (const BalanceRow& r : rows) most = std::max(most, r.goldAfter);
    const double step = NiceStep(double(most));
    const double top = std::ceil(double(most) / step) * step;
    for (int i = 0; double(i) * step <= top + 0.5; ++i) {
        const float y = goldBottom - (goldBottom - goldTop) * float(double(i) * step / top);
        canvas.Line(left, y, right, y, kGridLine, 1.f);
        const std::string label = Short(std::uint64_t(double(i) * step));
        canvas.Text(left - 12.f - canvas.TextWidth(label, 15.f), y + 5.f, label, 15.f, kInk);
    }
    float lastX = 0.f, lastY = 0.f;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const float x = left + slot * (float(i) + 0.5f);
        const float y = goldBottom - (goldBottom - goldTop) * float(double(rows[i].goldAfter) / top);
        if (i > 0) canvas.Line(lastX, lastY, x, y, kGold, 3.f);
        // A line of no length comes out as a round dot. At 120 rows a slot is 9 pixels wide, so
        // dots 7 across still stand apart.
        if (rows.size() <= 120) canvas.Line(x, y, x, y, kGold, 7.f);
        lastX = x;
        lastY = y;
    }
    canvas.Line(left, goldBottom, right, goldBottom, kInk, 1.5f);
    canvas.Text(left, goldBottom + 30.f, "levels played, in order", 14.f, kInk);
    rgba = std::move(canvas.Pixels());
}

}  // namespace App
