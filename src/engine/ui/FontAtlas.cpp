// The implementation of stb_truetype comes from the system's libstb.
#include "engine/ui/FontAtlas.h"

#include <stb/stb_truetype.h>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <new>

#include "engine/core/Log.h"

namespace Engine {

namespace {

// A font file mapped read-only: the faces are large, and only the tables and glyphs the game's text
// uses are ever read, so only those pages are brought in.
class MappedFile {
public:
    MappedFile() = default;
    ~MappedFile() {
        if (data_) munmap(data_, size_);
    }
    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;

    // The mapping outlives the closed descriptor, so the file need not stay open. Empty files are
    // refused because mmap rejects a zero length.
    bool Open(const std::string& path) {
        const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) return false;
        struct stat st {};
        if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0) {
            void* p = mmap(nullptr, static_cast<std::size_t>(st.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
            if (p != MAP_FAILED) {
                data_ = static_cast<unsigned char*>(p);
                size_ = static_cast<std::size_t>(st.st_size);
            }
        }
        close(fd);
        return data_ != nullptr;
    }
    const unsigned char* data() const { return data_; }

private:
    unsigned char* data_ = nullptr;
    std::size_t size_ = 0;
};

}  // namespace

// The font info keeps a pointer into the mapped file, so the two must live and die together.
struct FontAtlas::Face {
    MappedFile file;
    stbtt_fontinfo info{};
    float scale = 1.f;
    // Latin-1 is looked up directly; the rest goes through the map.
    std::array<Glyph, 256> latin{};
    // Tells a glyph not made yet from one made with nothing to draw, such as a space; both have
    // visible false.
    std::array<bool, 256> latinReady{};
    std::unordered_map<std::uint32_t, Glyph> others;
};

void FontAtlas::FreePixels::operator()(std::uint8_t* p) const {
    std::free(p);
}

FontAtlas::FontAtlas() : pixels_(static_cast<std::uint8_t*>(std::calloc(kPixelCount, 1))) {
    if (!pixels_) throw std::bad_alloc();
}
// Defined here because destroying faces_ needs the complete Face.
FontAtlas::~FontAtlas() = default;

// True only when both faces load, while loaded() is content with one. FaceFor gives the other face
// in place of a failed one. The line metrics come from the regular face, or from the bold one if
// the regular is missing, and serve both styles.
bool FontAtlas::Load(const std::string& regularPath, const std::string& boldPath) {
    const std::string* paths[2] = {&regularPath, &boldPath};
    for (int i = 0; i < 2; ++i) {
        auto face = std::make_unique<Face>();
        // A file that is no font at all makes the offset negative.
        const int offset =
            face->file.Open(*paths[i]) ? stbtt_GetFontOffsetForIndex(face->file.data(), 0) : -1;
        if (offset < 0 || !stbtt_InitFont(&face->info, face->file.data(), offset)) {
            Log::Error(FormatText("cannot load font {0}", {*paths[i]}));
            faces_[i].reset();
            continue;
        }
        face->scale = stbtt_ScaleForPixelHeight(&face->info, kBaseSize);
        faces_[i] = std::move(face);
    }
    if (Face* f = FaceFor(false)) {
        int ascent = 0, descent = 0, gap = 0;
        stbtt_GetFontVMetrics(&f->info, &ascent, &descent, &gap);
        metrics_ = {ascent * f->scale, descent * f->scale, gap * f->scale};
    }
    return faces_[0] && faces_[1];
}

bool FontAtlas::loaded() const {
    return faces_[0] || faces_[1];
}

FontAtlas::Face* FontAtlas::FaceFor(bool bold) const {
    Face* f = faces_[bold ? 1 : 0].get();
    return f ? f : faces_[bold ? 0 : 1].get();
}

// Caches in the face actually used, so with one face missing both styles share a single copy in
// the atlas. References stay good as the cache grows, since the map does not move its elements,
// but end when a face is loaded again.
const FontAtlas::Glyph& FontAtlas::GetGlyph(std::uint32_t codepoint, bool bold) {
    static const Glyph kNone{};
    Face* face = FaceFor(bold);
    if (!face) return kNone;
    if (codepoint < 256) {
        if (!face->latinReady[codepoint]) {
            face->latin[codepoint] = Rasterise(*face, codepoint);
            face->latinReady[codepoint] = true;
        }
        return face->latin[codepoint];
    }
    auto it = face->others.find(codepoint);
    if (it == face->others.end()) it = face->others.emplace(codepoint, Rasterise(*face, codepoint)).first;
    return it->second;
}

float FontAtlas::Kerning(std::uint32_t left, std::uint32_t right, bool bold) const {
    Face* face = FaceFor(bold);
    if (!face || (!face->info.kern && !face->info.gpos)) return 0.f;
    return stbtt_GetCodepointKernAdvance(&face->info, static_cast<int>(left), static_cast<int>(right)) *
           face->scale;
}

FontAtlas::Glyph FontAtlas::Rasterise(Face& face, std::uint32_t codepoint) {
    Glyph g;
    const int cp = static_cast<int>(codepoint);
    // A character the font lacks is drawn as U+FFFD and cached under its own code. Excluding
    // U+FFFD itself ends the recursion after one step.
    if (stbtt_FindGlyphIndex(&face.info, cp) == 0 && codepoint != 0xFFFD && codepoint >= 32)
        return Rasterise(face, 0xFFFD);
    int advance = 0, bearing = 0;
    stbtt_GetCodepointHMetrics(&face.info, cp, &advance, &bearing);
    g.advance = advance * face.scale;
    // Edge at the middle of the byte range; one byte step is a sixth of the padding in pixels.
    constexpr unsigned char kOnEdge = 128;
    // About 21.3 byte values per pixel: from 128 on the edge the value falls to 0 six pixels
    // outside, just where the padding ends.
    constexpr float kDistanceScale = 128.f / kPadding;
    int w = 0, h = 0, xoff = 0, yoff = 0;
    unsigned char* sdf = stbtt_GetCodepointSDF(&face.info, face.scale, cp, kPadding, kOnEdge, kDistanceScale,
                                               &w, &h, &xoff, &yoff);
    if (!sdf) return g;
    // Glyphs fill a row from left to right with a one-texel gap between them. With the pen at 1000
    // and w 40, 1041 exceeds 1024, so a new row starts below the tallest glyph of this one.
    if (penX_ + w + 1 > kWidth) {
        penX_ = 0;
        penY_ += rowHeight_ + 1;
        rowHeight_ = 0;
    }
    if (penY_ + h + 1 > kHeight || w + 1 > kWidth) {
        if (!fullReported_) Log::Error("font atlas is full; further glyphs are not drawn");
        fullReported_ = true;
        stbtt_FreeSDF(sdf, nullptr);
        return g;
    }
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            pixels_[static_cast<std::size_t>(penY_ + y) * kWidth + penX_ + x] = sdf[y * w + x];
    stbtt_FreeSDF(sdf, nullptr);
    g.left = static_cast<float>(xoff);
    // stb_truetype counts y downwards: an offset of -40 means the bitmap starts 40 pixels above
    // the baseline.
    g.top = static_cast<float>(-yoff);
    g.width = static_cast<float>(w);
    g.height = static_cast<float>(h);
    g.u0 = static_cast<float>(penX_) / kWidth;
    g.v0 = static_cast<float>(penY_) / kHeight;
    g.u1 = static_cast<float>(penX_ + w) / kWidth;
    g.v1 = static_cast<float>(penY_ + h) / kHeight;
    g.visible = true;
    changedFirst_ = std::min(changedFirst_, penY_);
    changedEnd_ = std::max(changedEnd_, penY_ + h);
    penX_ += w + 1;
    rowHeight_ = std::max(rowHeight_, h);
    ++revision_;
    return g;
}

// Gives one range spanning the rows written since the last call, then empties it. Empty is kHeight
// to 0, so the next min and max simply take the new glyph's rows: heights 60 and 50 in the row at
// 0 give first 0 and count 60.
bool FontAtlas::TakeChangedRows(int& first, int& count) {
    if (changedEnd_ <= changedFirst_) return false;
    first = changedFirst_;
    count = changedEnd_ - changedFirst_;
    changedFirst_ = kHeight;
    changedEnd_ = 0;
    return true;
}

FontAtlas& FontAtlas::Shared() {
    static FontAtlas atlas;
    // A static initialiser runs once, so a failed load is not tried again.
    static const bool loaded = atlas.Load("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
                                          "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf");
    (void)loaded;
    return atlas;
}

}  // namespace Engine
