#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <unordered_map>

namespace Engine {

// Glyphs of the regular and bold faces, rasterised on first use as signed distance fields into one
// single-channel atlas, so one texture draws text crisply at any size. Metrics are at the base size;
// multiply by Scale(size) for a font size in any unit.
class FontAtlas {
public:
    // Pixel height the distance fields are made at, and the distance margin around each glyph.
    static constexpr float kBaseSize = 48.f;
    static constexpr int kPadding = 6;
    static constexpr int kWidth = 1024;
    static constexpr int kHeight = 2048;

    struct Glyph {
        float advance = 0.f;
        // Bitmap offset from the pen on the baseline (y up) and size, base pixels.
        float left = 0.f, top = 0.f, width = 0.f, height = 0.f;
        // Atlas coordinates, 0..1, v from the first row.
        float u0 = 0.f, v0 = 0.f, u1 = 0.f, v1 = 0.f;
        bool visible = false;
    };
    struct Metrics {
        float ascent = 0.f, descent = 0.f, lineGap = 0.f;  // descent is negative
    };

    FontAtlas();
    ~FontAtlas();
    FontAtlas(const FontAtlas&) = delete;
    FontAtlas& operator=(const FontAtlas&) = delete;

    // Loads the faces; a file that cannot be read is one error line and leaves that face empty.
    bool Load(const std::string& regularPath, const std::string& boldPath);
    bool loaded() const;
    // A face that failed to load falls back to the other.
    const Glyph& GetGlyph(std::uint32_t codepoint, bool bold);
    float Kerning(std::uint32_t left, std::uint32_t right, bool bold) const;
    const Metrics& metrics() const { return metrics_; }
    static constexpr float Scale(float fontSize) { return fontSize / kBaseSize; }

    // Single-channel distance texels, first row first; the revision changes when glyphs are added.
    std::span<const std::uint8_t> pixels() const { return {pixels_.get(), kPixelCount}; }
    // Rows from the first that any glyph has been written to; the rest are all zero.
    int usedRows() const { return penY_ + rowHeight_; }
    std::uint32_t revision() const { return revision_; }
    // Rows written since the last call, so an upload can send only those; false when none were.
    bool TakeChangedRows(int& first, int& count);

    // The game's faces (DejaVu Sans and Sans Bold), loaded on first use.
    static FontAtlas& Shared();

private:
    static constexpr std::size_t kPixelCount = static_cast<std::size_t>(kWidth) * kHeight;
    struct Face;
    struct FreePixels {
        void operator()(std::uint8_t* p) const;
    };
    Face* FaceFor(bool bold) const;
    Glyph Rasterise(Face& face, std::uint32_t codepoint);

    std::unique_ptr<Face> faces_[2];
    Metrics metrics_;
    // Zeroed pages from the system, touched only where glyphs go: the text of a session fills a small
    // part of it.
    std::unique_ptr<std::uint8_t[], FreePixels> pixels_;
    std::uint32_t revision_ = 0;
    int penX_ = 0, penY_ = 0, rowHeight_ = 0;
    int changedFirst_ = kHeight, changedEnd_ = 0;
    bool fullReported_ = false;
};

}  // namespace Engine
