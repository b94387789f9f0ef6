// Draws the game's icon: a little robot (orange body, blue head, green legs) on a sky-blue rounded
// square, as PNG files of the sizes given. Each pixel averages a 4x4 grid of samples, so the edges are
// smooth at every size.
//   tumblebot_icon OUT_DIR SIZE...     writes OUT_DIR/tumblebot-SIZE.png
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <stb/stb_image_write.h>

namespace {

struct Rgba {
    float r, g, b, a;
};

// Signed distance to a rounded box centred at (cx, cy) with half sizes (hx, hy) and corner radius r,
// in units of the icon's side (0..1).
float RoundBox(float x, float y, float cx, float cy, float hx, float hy, float r) {
    const float qx = std::fabs(x - cx) - hx + r, qy = std::fabs(y - cy) - hy + r;
    const float ox = std::max(qx, 0.f), oy = std::max(qy, 0.f);
    return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.f) - r;
}
float Circle(float x, float y, float cx, float cy, float r) {
    return std::hypot(x - cx, y - cy) - r;
}

void Over(Rgba& dst, Rgba src) {
    const float a = src.a + dst.a * (1.f - src.a);
    if (a <= 0.f) return;
    dst.r = (src.r * src.a + dst.r * dst.a * (1.f - src.a)) / a;
    dst.g = (src.g * src.a + dst.g * dst.a * (1.f - src.a)) / a;
    dst.b = (src.b * src.a + dst.b * dst.a * (1.f - src.a)) / a;
    dst.a = a;
}

// The icon at one point; y runs down from the top.
Rgba Sample(float x, float y) {
    Rgba c{0.f, 0.f, 0.f, 0.f};
    if (RoundBox(x, y, 0.5f, 0.5f, 0.47f, 0.47f, 0.2f) > 0.f) return c;
    // Sky: brighter towards the bottom, then the slope the robot tumbles down.
    const float t = std::clamp(y, 0.f, 1.f);
    c = {0.35f + 0.4f * t, 0.62f + 0.26f * t, 0.95f + 0.04f * t, 1.f};
    if (y > 0.80f - 0.18f * x) c = {0.55f, 0.80f, 0.35f, 1.f};
    if (y > 0.80f - 0.18f * x && y < 0.835f - 0.18f * x) c = {0.96f, 0.87f, 0.62f, 1.f};
    // A soft shadow under the robot.
    if (Circle(x, y * 3.f, 0.5f, 0.745f * 3.f, 0.2f) < 0.f) Over(c, {0.1f, 0.2f, 0.1f, 0.25f});
    // Legs.
    for (float lx : {0.40f, 0.60f}) {
        if (RoundBox(x, y, lx, 0.66f, 0.035f, 0.07f, 0.02f) < 0.f) c = {0.55f, 0.58f, 0.63f, 1.f};
        if (RoundBox(x, y, lx, 0.735f, 0.07f, 0.03f, 0.025f) < 0.f) c = {0.25f, 0.72f, 0.35f, 1.f};
    }
    // Body with a panel.
    if (RoundBox(x, y, 0.5f, 0.50f, 0.20f, 0.12f, 0.06f) < 0.f) c = {0.98f, 0.58f, 0.16f, 1.f};
    if (RoundBox(x, y, 0.5f, 0.52f, 0.11f, 0.045f, 0.04f) < 0.f) c = {0.97f, 0.96f, 0.93f, 1.f};
    // Head with two eyes and an antenna.
    if (RoundBox(x, y, 0.5f, 0.23f, 0.008f, 0.05f, 0.006f) < 0.f) c = {0.30f, 0.33f, 0.40f, 1.f};
    if (Circle(x, y, 0.5f, 0.17f, 0.03f) < 0.f) c = {0.95f, 0.30f, 0.35f, 1.f};
    if (Circle(x, y, 0.5f, 0.31f, 0.095f) < 0.f) c = {0.20f, 0.45f, 0.92f, 1.f};
    for (float ex : {0.465f, 0.535f}) {
        if (Circle(x, y, ex, 0.30f, 0.026f) < 0.f) c = {1.f, 1.f, 1.f, 1.f};
        if (Circle(x, y, ex + 0.006f, 0.303f, 0.012f) < 0.f) c = {0.12f, 0.14f, 0.22f, 1.f};
    }
    return c;
}

bool Write(const std::string& path, int size) {
    constexpr int kGrid = 4;
    std::vector<unsigned char> pixels(static_cast<std::size_t>(size) * size * 4);
    for (int py = 0; py < size; ++py)
        for (int px = 0; px < size; ++px) {
            float r = 0.f, g = 0.f, b = 0.f, a = 0.f;
            for (int sy = 0; sy < kGrid; ++sy)
                for (int sx = 0; sx < kGrid; ++sx) {
                    const Rgba s =
                        Sample((px + (sx + 0.5f) / kGrid) / size, (py + (sy + 0.5f) / kGrid) / size);
                    r += s.r * s.a;
                    g += s.g * s.a;
                    b += s.b * s.a;
                    a += s.a;
                }
            unsigned char* out = &pixels[(static_cast<std::size_t>(py) * size + px) * 4];
            const auto byte = [](float v) {
                return static_cast<unsigned char>(std::lround(std::clamp(v, 0.f, 1.f) * 255.f));
            };
            out[0] = byte(a > 0.f ? r / a : 0.f);
            out[1] = byte(a > 0.f ? g / a : 0.f);
            out[2] = byte(a > 0.f ? b / a : 0.f);
            out[3] = byte(a / (kGrid * kGrid));
        }
    return stbi_write_png(path.c_str(), size, size, 4, pixels.data(), size * 4) != 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: tumblebot_icon OUT_DIR SIZE...\n");
        return 2;
    }
    for (int i = 2; i < argc; ++i) {
        const int size = std::atoi(argv[i]);
        const std::string path = std::string(argv[1]) + "/tumblebot-" + argv[i] + ".png";
        if (size < 16 || size > 1024 || !Write(path, size)) {
            std::fprintf(stderr, "tumblebot_icon: cannot write %s\n", path.c_str());
            return 1;
        }
    }
    return 0;
}
