// The game in a real window on a virtual display: what it draws, and that a script runs the same there.
#include <gtest/gtest.h>

#include <stb/stb_image.h>

#include <nlohmann/json.hpp>
#include <set>
#include <tuple>

#include "ContentData.h"
#include "support/TestSupport.h"

using namespace TestSupport;
namespace fs = std::filesystem;

namespace {

// Pixels are packed three bytes each, row after row from the top, with no padding. At checks no
// bounds: at width 540, pixel (270, 2) starts at byte (2 * 540 + 270) * 3 = 4050.
struct Image {
    int width = 0, height = 0;
    std::vector<unsigned char> rgb;
    const unsigned char* At(int x, int y) const {
        return &rgb[static_cast<std::size_t>((y * width + x) * 3)];
    }
};

// A picture that cannot be decoded leaves rgb empty, so callers must check the size before they
// call At.
Image Load(const fs::path& path) {
    Image image;
    int channels = 0;
    // The final 3 makes stb convert to RGB whatever the file holds, which is why the copy below
    // can count on three bytes a pixel; channels only receives the file's own count.
    unsigned char* data = stbi_load(path.c_str(), &image.width, &image.height, &channels, 3);
    if (data) {
        image.rgb.assign(data, data + image.width * image.height * 3);
        stbi_image_free(data);
    }
    return image;
}

TEST(WindowScenario, TheGridViewIsDrawnUnderTheSky) {
    if (!HaveProgram("xvfb-run")) GTEST_SKIP() << "no xvfb-run to make a display";
    TempDir dir;
    fs::path shot = dir / "shot.png";
    // The shot is taken at frame 100 of 120, so the run goes on past it before it exits.
    auto r = RunInVirtualWindow(
        {"--frames", "120", "--screenshot", "100:" + shot.string(), "--data-dir", (dir / "d").string()});
    ASSERT_EQ(r.status, 0) << r.output;
    ASSERT_TRUE(fs::exists(shot)) << r.output;
    Image image = Load(shot);
    ASSERT_EQ(image.width, 540);
    ASSERT_EQ(image.height, 960);

    // Not blank, not one flat colour: count distinct colours on a coarse grid.
    std::set<std::tuple<int, int, int>> colours;
    for (int y = 0; y < image.height; y += 8)
        for (int x = 0; x < image.width; x += 8) {
            const unsigned char* p = image.At(x, y);
            // Dividing by 8 folds the 256 levels of a channel into 32 steps, so near shades mostly
            // count once: 200 and 207 both give 25.
            colours.insert({p[0] / 8, p[1] / 8, p[2] / 8});
        }
    EXPECT_GT(colours.size(), 20u);

    // The top of the picture is the sky's top colour.
    auto sky = ShippedContent().skyTop;
    const unsigned char* top = image.At(image.width / 2, 2);
    // The content holds colours as fractions of one, hence the scaling to bytes; each channel may
    // be 12 levels off.
    EXPECT_NEAR(top[0], sky.r * 255.f, 12.f);
    EXPECT_NEAR(top[1], sky.g * 255.f, 12.f);
    EXPECT_NEAR(top[2], sky.b * 255.f, 12.f);
}

TEST(WindowScenario, AScriptEndsInTheSameStateInTheWindowAndHeadless) {
    if (!HaveProgram("xvfb-run")) GTEST_SKIP() << "no xvfb-run to make a display";
    TempDir dir;
    // The script quits at frame 170, before the limit of 200 frames that both runs are given.
    WriteFile(dir / "script.txt",
              "20 down 270 480\n25 move 300 500\n30 up 300 500\n40 key q down\n41 key q up\n"
              "60 touch 0 down 100 100\n62 touch 0 cancel 100 100\n150 focus lost\n170 quit\n");
    // Seed, frames and script are the same for both runs. Each has its own data directory, so
    // neither starts from the other's save.
    auto run = [&](const std::string& name, bool headless) {
        std::vector<std::string> args = {"--seed",         "5",
                                         "--frames",       "200",
                                         "--data-dir",     (dir / name).string(),
                                         "--input-script", (dir / "script.txt").string()};
        if (headless) args.insert(args.begin(), "--headless");
        return headless ? RunProgram(args) : RunInVirtualWindow(args);
    };
    auto headless = run("headless", true);
    auto windowed = run("windowed", false);
    ASSERT_EQ(headless.status, 0) << headless.output;
    ASSERT_EQ(windowed.status, 0) << windowed.output;
    EXPECT_EQ(ReadFile(dir / "headless" / "save.json"), ReadFile(dir / "windowed" / "save.json"));
    // Searching back from position 0 can match only at the start of a line, so this keeps the
    // state machine's lines in order and drops other output, which may differ between the runs.
    auto entries = [](const std::string& out) {
        std::vector<std::string> lines;
        std::stringstream s(out);
        for (std::string line; std::getline(s, line);)
            if (line.rfind("GameStateMachine.", 0) == 0) lines.push_back(line);
        return lines;
    };
    EXPECT_EQ(entries(headless.output), entries(windowed.output));
}

}  // namespace
