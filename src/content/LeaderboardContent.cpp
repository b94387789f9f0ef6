/*
 * Loads and checks the leaderboard's data, registers the shapes and icons it is drawn with, and
 * builds two widgets: the scrolling board and the better-than bar. The reading helpers throw on
 * the first bad value; LoadLeaderboardData catches that and returns nothing plus a message, so no
 * half-filled data reaches the builders. BuildFakeLeaderboard registers an icon for each flag in
 * the data and gives the board the same sprite names, so the two must stay in step. The bar needs
 * no loaded data. List, rows and floating player row are placed from shared constants, which keeps
 * them lined up.
 */
#include "LeaderboardContent.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <stdexcept>

#include "BetterThanBar/BetterThanBar.h"
#include "FakeLeaderboard/FakeLeaderboard.h"
#include "FakeLeaderboard/FakeLeaderboardItem.h"
#include "FakeLeaderboard/LeaderBoardData.h"
#include "JsonReading.h"
#include "UI/Currency/Counter.h"
#include "UiStyle.h"
#include "engine/render/UiRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"

namespace Content {

using namespace UiStyle;
using Engine::GameObject;
using Engine::Vector2;
using nlohmann::json;

namespace {

// ---- Reading the data -------------------------------------------------------------------------------

// A name longer than this would not fit its row.
constexpr std::size_t kMaxNameBytes = 24;
// The names file is read whole; a few hundred names are a few kilobytes.
constexpr std::uintmax_t kMaxNamesFileBytes = 1u << 20;
// Both rank limits have to fit in 32 bits, because WholeNumber narrows its result to int32 once
// the range check has passed.
constexpr std::int64_t kMaxRank = 10'000'000;
constexpr std::int64_t kMaxRankChange = 100'000;
// The shape names a flag piece may use; ToFlag refuses others. A name added here also needs a
// shape registered with UiRenderer, as DefineLeaderboardShapes does for LeaderboardFlag.
constexpr std::array kFlagShapes = {"", "Circle", "LeaderboardFlag"};

// Ends the reading of the data: the exception is caught in LoadLeaderboardData, which turns it
// into its error message. The building code below has no such handler.
[[noreturn]] void Fail(const std::string& message) {
    throw std::runtime_error(message);
}

// Accepts JSON integers only, so 5.0 is refused although its value is whole. `what` names the
// value in the message. `max` must not be negative, since it is also compared as an unsigned
// number.
std::int32_t WholeNumber(const json& v, const std::string& what, std::int64_t min, std::int64_t max) {
    if (!v.is_number_integer()) Fail(what + " must be a whole number, got " + v.dump());
    // A number above the signed 64-bit range would wrap when read as signed: 18446744073709551615
    // would become -1 and be reported or accepted as such. It is therefore compared unsigned
    // first, and the signed read is skipped when it is too large.
    const bool tooLarge = v.is_number_unsigned() && v.get<std::uint64_t>() > static_cast<std::uint64_t>(max);
    const std::int64_t n = tooLarge ? max : v.get<std::int64_t>();
    if (tooLarge || n < min || n > max)
        Fail(what + " " + v.dump() + " is out of range (" + std::to_string(min) + " to " +
             std::to_string(max) + ")");
    return static_cast<std::int32_t>(n);
}

// Checks in double and narrows afterwards, so a value such as 1e39, finite as a double but beyond
// float, meets the range test before the cast. Unlike Json::Number it takes the value itself, not
// a key, so it also serves array elements.
float Number(const json& v, const std::string& what, float min, float max) {
    if (!v.is_number()) Fail(what + " must be a number, got " + v.dump());
    const double d = v.get<double>();
    if (!std::isfinite(d) || d < min || d > max)
        Fail(what + " " + v.dump() + " is out of range (" + json(min).dump() + " to " + json(max).dump() +
             ")");
    return static_cast<float>(d);
}

// Two whole numbers [a, b].
std::array<std::int32_t, 2> Pair(const json& v, const std::string& what, std::int64_t min, std::int64_t max) {
    // The index goes into the name, so a bad second element is reported as, for example,
    // "initialRank[1]".
    if (!v.is_array() || v.size() != 2) Fail(what + " must be [a, b], got " + v.dump());
    return {WholeNumber(v[0], what + "[0]", min, max), WholeNumber(v[1], what + "[1]", min, max)};
}

// [r, g, b] or [r, g, b, a], each 0 to 1.
Engine::Color Colour(const json& v, const std::string& what) {
    if (!v.is_array() || (v.size() != 3 && v.size() != 4))
        Fail(what + " must be [r, g, b] or [r, g, b, a], got " + v.dump());
    // Channels not given keep their 1, so [1, 0.5, 0] becomes (1, 0.5, 0, 1), fully opaque.
    float c[4] = {1.f, 1.f, 1.f, 1.f};
    for (std::size_t i = 0; i < v.size(); ++i) c[i] = Number(v[i], what, 0.f, 1.f);
    return {c[0], c[1], c[2], c[3]};
}

// One line of text a person can read in a row: not empty, not too long, no control characters.
std::string Name(const std::string& name, const std::string& what) {
    if (name.empty()) Fail(what + " is empty");
    // Counts bytes, not letters: in UTF-8 an accented letter takes two or more, so such a name
    // reaches the limit with fewer letters.
    if (name.size() > kMaxNameBytes)
        Fail(what + " \"" + name + "\" is longer than " + std::to_string(kMaxNameBytes) + " bytes");
    // Read as unsigned char because plain char may be signed; the bytes of a non-ASCII UTF-8
    // letter would then be negative and count as control characters.
    for (unsigned char c : name)
        if (c < 0x20 || c == 0x7f) Fail(what + " \"" + name + "\" holds a control character");
    return name;
}

// Reads one flag: its sprite name and the coloured pieces that make up its icon. Messages use the
// zero-based index until the sprite name is known and the name after that. A missing key makes
// at() throw, which reaches the same handler as Fail.
FlagData ToFlag(const json& j, std::size_t index) {
    const std::string where = "flag " + std::to_string(index);
    if (!j.is_object()) Fail(where + " must be an object, got " + j.dump());
    FlagData flag;
    const json& sprite = j.at("sprite");
    if (!sprite.is_string() || sprite.get<std::string>().empty())
        Fail(where + " sprite must be a name, got " + sprite.dump());
    flag.sprite = sprite.get<std::string>();
    const std::string in = "flag \"" + flag.sprite + "\"";
    const json& pieces = j.at("pieces");
    if (!pieces.is_array() || pieces.empty())
        Fail(in + " pieces must be a list of shapes, got " + pieces.dump());
    for (const json& p : pieces) {
        const json& shape = p.at("shape");
        // The type is tested first, since get<std::string>() throws a less helpful error on
        // anything but a string. The search compares contents, as one side is a std::string.
        if (!shape.is_string() ||
            std::find(kFlagShapes.begin(), kFlagShapes.end(), shape.get<std::string>()) == kFlagShapes.end())
            Fail(in + ": unknown shape " + shape.dump());
        const json& area = p.at("area");
        if (!area.is_array() || area.size() != 4)
            Fail(in + ": area must be [x, y, w, h], got " + area.dump());
        IconPieceData piece;
        piece.shape = shape.get<std::string>();
        piece.x = Number(area[0], in + " area x", 0.f, 1.f);
        piece.y = Number(area[1], in + " area y", 0.f, 1.f);
        piece.width = Number(area[2], in + " area width", 0.f, 1.f);
        piece.height = Number(area[3], in + " area height", 0.f, 1.f);
        // A little slack for the rounding of decimal fractions.
        if (piece.x + piece.width > 1.0001f || piece.y + piece.height > 1.0001f)
            Fail(in + ": area " + area.dump() + " reaches outside the unit square");
        piece.color = Colour(p.at("color"), in + " color");
        flag.pieces.push_back(std::move(piece));
    }
    return flag;
}

// The names file's lines. The file's own final line feed ends the last name rather than starting an
// empty one; every other line must hold a name.
std::string ReadNames(const std::string& path) {
    // The size is asked for before the file is opened, so an oversized file is refused without
    // being read into memory.
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(path, ec);
    if (ec) Fail("cannot read " + path);
    if (size > kMaxNamesFileBytes)
        Fail(path + ": larger than " + std::to_string(kMaxNamesFileBytes) + " bytes");
    // Binary mode keeps line ends as they are stored. A file with CR LF endings then fails in
    // Name, because the CR left at the end of a name is a control character.
    std::ifstream in(path, std::ios::binary);
    if (!in) Fail("cannot read " + path);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Removes one line feed at most: "Ann\nBob\n" holds two names, while "Ann\n\n" still has an
    // empty second line and is refused.
    if (!text.empty() && text.back() == '\n') text.pop_back();
    if (text.empty()) Fail(path + ": no names");
    std::size_t start = 0;
    // Checks the lines without splitting the text for good. For "Ann\nBob" the first pass finds
    // the feed at 3 and checks "Ann"; the second starts at 4, finds no feed, checks "Bob" and
    // stops.
    for (int line = 1;; ++line) {
        const std::size_t end = text.find('\n', start);
        const std::string name = text.substr(start, end == std::string::npos ? end : end - start);
        try {
            // Called for its checks; the returned name is dropped. The handler adds the file's
            // path in front of the line number.
            Name(name, "line " + std::to_string(line));
        } catch (const std::exception& e) {
            Fail(path + ": " + e.what());
        }
        if (end == std::string::npos) break;
        start = end + 1;
    }
    // Still one string, with a line feed between names and none after the last.
    return text;
}

// ---- Drawing the icons ------------------------------------------------------------------------------

// A rectangle drawn wholly in its outline colour, which the image's tint leaves alone: the white parts
// of the tinted rank-change badges.
constexpr const char* kUntinted = "LeaderboardUntinted";
constexpr const char* kUntintedRound = "LeaderboardUntintedRound";
// The badge's disc: the tint's colour inside a white ring.
constexpr const char* kBadgeDisc = "LeaderboardBadge";
// The pointer of the better-than bar.
constexpr const char* kPointerSprite = "BetterThanPointer";

// A triangle from thin overlapping bands, its point up or down, filling `area` of the unit square. The
// renderer has no slanted edge, and bands a pixel or two high read as one.
void AddTriangle(std::vector<Engine::UiIconPart>& parts, const std::string& shape, Engine::Rect area,
                 bool pointUp, Engine::Color color, int bands) {
    // `bands` must be above zero. With the pointer's height of 0.7 and 24 bands, a step is about
    // 0.029 of the icon.
    const float step = area.height / static_cast<float>(bands);
    for (int k = 0; k < bands; ++k) {
        // Band k from the base; each reaches a band down into the next so no seam shows between them.
        const float width = area.width * (1.f - (static_cast<float>(k) + 0.5f) / static_cast<float>(bands));
        // The width is taken at the band's middle, so it never reaches zero: of 24 bands over a
        // width of 0.8, the first is about 0.783 wide and the last about 0.017.
        const float fromBase = static_cast<float>(k) * step;
        const float y = pointUp ? area.y + fromBase - (k > 0 ? step : 0.f) : area.yMax() - fromBase - step;
        // The first band has no neighbour behind it, so it stays one step high; doubling it would
        // push the base outside `area`.
        const float height = k > 0 ? 2.f * step : step;
        parts.push_back({shape, {area.center().x - width * 0.5f, y, width, height}, color});
    }
}

// The arrow in its disc, the two directions being mirror images about the icon's middle. Pointing
// up, the stem spans 0.2 to 0.51 and the head 0.47 to 0.78; pointing down, the head spans 0.22 to
// 0.53 and the stem 0.49 to 0.8. Both overlap by 0.04, so a change to one rectangle needs its
// mirror changed too.
std::vector<Engine::UiIconPart> RankBadge(bool up) {
    const Engine::Color white{1.f, 1.f, 1.f, 1.f};
    std::vector<Engine::UiIconPart> parts;
    parts.push_back({kBadgeDisc, {0.04f, 0.04f, 0.92f, 0.92f}, white});
    // The head's base overlaps the stem's end; the stem's free end is rounded.
    const Engine::Rect head =
        up ? Engine::Rect{0.22f, 0.47f, 0.56f, 0.31f} : Engine::Rect{0.22f, 0.22f, 0.56f, 0.31f};
    AddTriangle(parts, kUntinted, head, up, white, 40);
    parts.push_back({kUntintedRound,
                     up ? Engine::Rect{0.4f, 0.2f, 0.2f, 0.31f} : Engine::Rect{0.4f, 0.49f, 0.2f, 0.31f},
                     white});
    return parts;
}

// Runs for the board and again for the better-than bar, since either may be built without the
// other. It registers the same values under the same names both times.
void DefineLeaderboardShapes() {
    Engine::UiShape flag;
    flag.cornerRadius = 9.f;
    Engine::UiRenderer::DefineShape("LeaderboardFlag", flag);

    Engine::UiShape untinted;
    untinted.outlineWidth = 10000.f;
    untinted.outlineColor = {1.f, 1.f, 1.f, 1.f};
    Engine::UiRenderer::DefineShape(kUntinted, untinted);
    // The same object goes on to describe the rounded variant, so only the corner radius differs
    // between the two.
    untinted.cornerRadius = 6.f;
    Engine::UiRenderer::DefineShape(kUntintedRound, untinted);

    Engine::UiShape disc;
    disc.kind = Engine::UiShape::Kind::Circle;
    disc.outlineWidth = 5.f;
    disc.outlineColor = {1.f, 1.f, 1.f, 1.f};
    Engine::UiRenderer::DefineShape(kBadgeDisc, disc);

    Engine::UiShape row;
    row.cornerRadius = 30.f;
    row.shadowBlur = 4.f;
    row.shadowOffset = {0.f, -5.f};
    row.shadowColor = {0.07f, 0.1f, 0.25f, 0.18f};
    Engine::UiRenderer::DefineShape("LeaderboardRow", row);

    // The floating player row stands out of the list: a white rim and a deeper shadow.
    Engine::UiShape lifted;
    lifted.cornerRadius = 30.f;
    lifted.outlineWidth = 6.f;
    lifted.outlineColor = {1.f, 1.f, 1.f, 1.f};
    lifted.shadowBlur = 18.f;
    lifted.shadowOffset = {0.f, -10.f};
    lifted.shadowColor = {0.07f, 0.1f, 0.25f, 0.4f};
    Engine::UiRenderer::DefineShape("LeaderboardLifted", lifted);

    Engine::UiShape list;
    list.cornerRadius = 40.f;
    Engine::UiRenderer::DefineShape("LeaderboardList", list);
}

// ---- The panel --------------------------------------------------------------------------------------

// Ten rows, five in view: the middle one of the five is where the player's row ends both a climb
// (third row, list at its top) and a fall (third row from the bottom, list at its bottom).
constexpr int kRows = 10;
constexpr int kVisibleRows = 5;
// Counted from zero. With the list at its top this is row 2; scrolled to its bottom, five pitches
// or 720 units further, row 7 stands in the same place, which is the third from the bottom.
constexpr int kPlayerSlot = 2;
constexpr float kRowHeight = 132.f;
constexpr float kRowGap = 12.f;
// From the top of one row to the top of the next: 144.
constexpr float kPitch = kRowHeight + kRowGap;
constexpr float kListPad = 14.f;
// The last row has no gap after it, so one gap comes off: 5 * 144 - 12 + 28 = 736. The content
// height follows the same sum, 1456 for ten rows, so the scrolling distance is exactly five
// pitches and whole rows show at both ends.
constexpr float kViewHeight = kVisibleRows * kPitch - kRowGap + 2.f * kListPad;
constexpr float kContentHeight = kRows * kPitch - kRowGap + 2.f * kListPad;
constexpr float kListInset = 32.f;
constexpr float kRowInset = 14.f;

constexpr Vector2 kTitleSize{660.f, 120.f};
constexpr float kTitleGap = 30.f;
// Title and list as one block centred in the panel.
constexpr float kBlockHeight = kTitleSize.y + kTitleGap + kViewHeight;
// The block is 120 + 30 + 736 = 886 high. The title's centre lands at 443 - 60 = 383 and the
// list's at -443 + 368 = -75, leaving the 30 units between 323 and 293 free.
constexpr float kTitleY = kBlockHeight * 0.5f - kTitleSize.y * 0.5f;
constexpr float kListY = -kBlockHeight * 0.5f + kViewHeight * 0.5f;

// Within a row, left to right: the rank, the flag, the name.
constexpr float kRankWidth = 150.f;
// The rank column runs from 8 to 158 and the flag from 166 to 278, so the name starts 22 units
// after it. Widening either column means moving kNameStart.
constexpr float kFlagSize = 112.f;
constexpr float kNameStart = 300.f;

constexpr Engine::Color kPlayerRow{1.f, 0.84f, 0.29f, 1.f};

Engine::Image* Picture(GameObject* parent, std::string name, const std::string& sprite,
                       const Engine::Color& color, Vector2 size, Vector2 position = {}) {
    Engine::Image* image = AddImage(parent, std::move(name), sprite, color, size, position);
    // The board only shows: presses go through to the window.
    image->raycastTarget = false;
    return image;
}

// A row as wide as its parent, its top `top` units under the parent's top, centred pivot so it can scale
// in place.
Vorplex::FakeLeaderboardItem* AddRow(GameObject* parent, std::string name, float top,
                                     const std::string& sprite, const Engine::Color& color) {
    // Builds one row and fills in the item's references to its parts. The list rows and the
    // floating player row both come from here, so they share size and layout and can stand in for
    // one another.
    Engine::RectTransform* rect = parent->CreateChild(std::move(name))->AddComponent<Engine::RectTransform>();
    rect->anchorMin = {0.f, 1.f};
    rect->anchorMax = {1.f, 1.f};
    // The anchors span the parent's width, so the negative width is an inset: 14 units at each
    // side.
    rect->sizeDelta = {-2.f * kRowInset, kRowHeight};
    // The position is that of the row's centre, below the parent's top: a `top` of 14 gives -80.
    rect->anchoredPosition = {0.f, -(top + kRowHeight * 0.5f)};
    GameObject* object = rect->gameObject();
    auto* frame = object->AddComponent<Engine::Image>();
    frame->sprite = sprite;
    frame->color = color;
    frame->raycastTarget = false;
    auto* item = object->AddComponent<Vorplex::FakeLeaderboardItem>();
    item->frame = frame;
    item->frameColor = Palette::White;
    item->highlightColor = kPlayerRow;

    // The parts of the row sit under one child, apart from the frame, and the item gets a
    // reference to that child.
    GameObject* content = AddStretched(object, "Content")->gameObject();
    item->content = content;

    Engine::Text* rank =
        AddLabel(content, "Rank", "", 56.f, Palette::InkSoft, {kRankWidth, kRowHeight - 30.f});
    Anchor(rank->rectTransform(), {0.f, 0.5f}, {0.f, 0.5f});
    rank->rectTransform()->anchoredPosition = {8.f, 0.f};
    // The counter sits on the label's own object and holds the label, which BuildFakeLeaderboard
    // later reaches through it to recolour the rank.
    auto* counter = rank->gameObject()->AddComponent<Vorplex::Counter>();
    counter->label = rank;
    item->rankCounter = counter;

    Engine::Image* icon = Picture(content, "Icon", "", Palette::White, {kFlagSize, kFlagSize});
    Anchor(icon->rectTransform(), {0.f, 0.5f}, {0.f, 0.5f});
    icon->rectTransform()->anchoredPosition = {kRankWidth + 16.f, 0.f};
    item->icon = icon;

    // Created without a size because the anchors stretch it: it fills the row from kNameStart to
    // 30 units before the right edge, so its width follows the panel's.
    Engine::Text* username = AddLabel(content, "Username", "", 54.f, Palette::Ink, {});
    Engine::RectTransform* nameRect = username->rectTransform();
    nameRect->anchorMin = {0.f, 0.f};
    nameRect->anchorMax = {1.f, 1.f};
    nameRect->SetOffsetMin({kNameStart, 16.f});
    nameRect->SetOffsetMax({-30.f, -16.f});
    username->alignment = Engine::TextAnchor::MiddleLeft;
    item->username = username;
    return item;
}

void AddTitle(GameObject* panel) {
    Engine::Image* ribbon = Picture(panel, "Title", "Tab", Palette::Blue, kTitleSize, {0.f, kTitleY});
    AddLabel(ribbon->gameObject(), "Text", "LEADERBOARD", 72.f, Palette::White,
             {kTitleSize.x - 60.f, kTitleSize.y - 20.f});
}

}  // namespace

// Reads and checks leaderboard.json in full, then the names file it points to. On any failure the
// partly filled data is dropped and *error says which file and value were wrong, so `error` must
// not be null.
std::optional<LeaderboardContentData> LoadLeaderboardData(const std::string& assetsDir, std::string* error) {
    const std::string path = assetsDir + "/leaderboard.json";
    auto file = Json::ReadFile(path, error);
    if (!file) return std::nullopt;
    LeaderboardContentData data;
    std::string namesFile;
    try {
        const json& j = *file;
        if (!j.is_object()) Fail("must be an object");
        const json& player = j.at("playerName");
        if (!player.is_string()) Fail("playerName must be a text, got " + player.dump());
        data.playerName = Name(player.get<std::string>(), "playerName");
        const json& names = j.at("usernames");
        // The tests run left to right, so the text is taken only once the value is known to be a
        // string. A slash, "." and ".." are refused because the name is appended to the assets
        // directory and has to stay a plain file name there.
        if (!names.is_string() || names.get<std::string>().empty() ||
            names.get<std::string>().find('/') != std::string::npos || names.get<std::string>() == ".." ||
            names.get<std::string>() == ".")
            Fail("usernames must be the name of a file beside it, got " + names.dump());
        namesFile = names.get<std::string>();
        data.rankCounterAnimationDuration =
            Number(j.at("rankCounterAnimationDuration"), "rankCounterAnimationDuration", 0.01f, 30.f);
        data.popupAppearDuration = Number(j.at("popupAppearDuration"), "popupAppearDuration", 0.f, 10.f);
        data.popupDisappearDuration =
            Number(j.at("popupDisappearDuration"), "popupDisappearDuration", 0.f, 10.f);
        const auto initial = Pair(j.at("initialRank"), "initialRank", 1, kMaxRank);
        // Equal bounds are refused as well: with the second one left out, [5, 5] would hold no
        // rank to draw.
        if (initial[0] >= initial[1])
            Fail("initialRank " + j.at("initialRank").dump() + " must rise (the second bound is not drawn)");
        data.minInitialRank = initial[0];
        data.maxInitialRank = initial[1];
        const auto change = Pair(j.at("rankDecrement"), "rankDecrement", 0, kMaxRankChange);
        // Either order is accepted here, and equal bounds too: [30, 10] is stored as 10 and 30.
        data.minRankDecrement = std::min(change[0], change[1]);
        data.maxRankDecrement = std::max(change[0], change[1]);
        data.rankUpColor = Colour(j.at("rankUpColor"), "rankUpColor");
        data.rankDownColor = Colour(j.at("rankDownColor"), "rankDownColor");
        const json& flags = j.at("flags");
        if (!flags.is_array() || flags.empty()) Fail("flags must be a list of at least one flag");
        std::set<std::string> sprites;
        for (const json& f : flags) {
            // The number of flags read so far is the index of this one, used in messages.
            data.flags.push_back(ToFlag(f, data.flags.size()));
            // Sprite names must be unique, because DefineLeaderboardIcons registers each flag's
            // icon under its name.
            if (!sprites.insert(data.flags.back().sprite).second)
                Fail("flag \"" + data.flags.back().sprite + "\" is defined twice");
        }
    } catch (const std::exception& e) {
        *error = path + ": " + e.what();
        return std::nullopt;
    }
    // A separate block because ReadNames already puts its own path in the message; the handler
    // above would add the path of the JSON file.
    try {
        data.usernamesText = ReadNames(assetsDir + "/" + namesFile);
    } catch (const std::exception& e) {
        *error = e.what();
        return std::nullopt;
    }
    return data;
}

// Makes the sprite names in the data drawable. The pieces use shapes by name, so the shapes are
// registered first. The two rank badges are fixed drawings and do not come from the data.
void DefineLeaderboardIcons(const LeaderboardContentData& data) {
    DefineLeaderboardShapes();
    for (const FlagData& flag : data.flags) {
        std::vector<Engine::UiIconPart> parts;
        for (const IconPieceData& p : flag.pieces)
            parts.push_back({p.shape, {p.x, p.y, p.width, p.height}, p.color});
        Engine::UiRenderer::DefineIcon(flag.sprite, std::move(parts));
    }
    Engine::UiRenderer::DefineIcon(kRankUpSprite, RankBadge(true));
    Engine::UiRenderer::DefineIcon(kRankDownSprite, RankBadge(false));
}

// Copies the loaded values into the object the board reads at run time. It carries sprite names
// and no drawings, so DefineLeaderboardIcons has to run for the same data, as BuildFakeLeaderboard
// does.
std::shared_ptr<Vorplex::LeaderBoardData> MakeLeaderBoardData(const LeaderboardContentData& data) {
    auto asset = std::make_shared<Vorplex::LeaderBoardData>();
    asset->playerName = data.playerName;
    asset->usernamesText = data.usernamesText;
    for (const FlagData& flag : data.flags) asset->countries.push_back(flag.sprite);
    asset->rankUpSprite = kRankUpSprite;
    asset->rankUpColor = data.rankUpColor;
    asset->rankDownSprite = kRankDownSprite;
    asset->rankDownColor = data.rankDownColor;
    asset->rankCounterAnimationDuration = data.rankCounterAnimationDuration;
    asset->popupAppearDuration = data.popupAppearDuration;
    asset->popupDisappearDuration = data.popupDisappearDuration;
    asset->minInitialRankPosition = data.minInitialRank;
    asset->maxInitialRankPosition = data.maxInitialRank;
    // Passed larger first, as the board's draw takes them in either order.
    asset->rankDecrement = {data.maxRankDecrement, data.minRankDecrement};
    return asset;
}

// Builds the whole board under `parent` and returns its component, which belongs to the new
// "FakeLeaderboard" object. The object stays inactive until the list, the scroll and the floating
// row are all assigned.
Vorplex::FakeLeaderboard* BuildFakeLeaderboard(GameObject* parent, const LeaderboardContentData& data) {
    DefineShapes();
    DefineLeaderboardIcons(data);
    Engine::RectTransform* rootRect = AddStretched(parent, "FakeLeaderboard");
    GameObject* root = rootRect->gameObject();
    // Wired before it wakes: it takes its scale then.
    root->SetActive(false);
    auto* board = root->AddComponent<Vorplex::FakeLeaderboard>();
    board->data = MakeLeaderBoardData(data);

    // Created without a size; the anchors below stretch it over the root.
    Engine::Image* panelImage = Picture(root, "Panel", "Panel", Palette::Panel, {});
    Engine::RectTransform* panelRect = panelImage->rectTransform();
    panelRect->anchorMin = {0.f, 0.f};
    panelRect->anchorMax = {1.f, 1.f};
    GameObject* panel = panelImage->gameObject();
    AddTitle(panel);

    // The list's well, as wide as the panel allows and exactly five rows tall.
    Engine::Image* well = Picture(panel, "List", "LeaderboardList", Palette::PanelDeep, {});
    Engine::RectTransform* wellRect = well->rectTransform();
    wellRect->anchorMin = {0.f, 0.5f};
    wellRect->anchorMax = {1.f, 0.5f};
    // 32 units narrower than the panel at each side. The height is fixed, so the number of rows in
    // view does not change with the panel.
    wellRect->sizeDelta = {-2.f * kListInset, kViewHeight};
    wellRect->anchoredPosition = {0.f, kListY};

    // The viewport masks the rows, and the content under it is the part that moves.
    Engine::RectTransform* viewport = AddStretched(well->gameObject(), "Viewport");
    viewport->gameObject()->AddComponent<Engine::Mask>()->showMaskGraphic = false;
    Engine::RectTransform* content =
        viewport->gameObject()->CreateChild("Content")->AddComponent<Engine::RectTransform>();
    content->anchorMin = {0.f, 1.f};
    content->anchorMax = {1.f, 1.f};
    // Hung from its top edge, so an anchored position of zero shows the first row and the height
    // extends downwards.
    content->pivot = {0.5f, 1.f};
    content->sizeDelta = {0.f, kContentHeight};
    auto* scroll = viewport->gameObject()->AddComponent<Engine::ScrollRect>();
    scroll->content = content;
    scroll->viewport = viewport;
    scroll->horizontal = false;
    scroll->vertical = true;
    // Only the board moves the list.
    scroll->movementType = Engine::ScrollRect::MovementType::Clamped;
    scroll->inertia = false;
    board->scrollRect = scroll;
    // Row 0 starts 14 units down and row 9 at 1310, ending at 1442, which leaves the same 14 units
    // of padding at the bottom of the 1456.
    for (int i = 0; i < kRows; ++i)
        board->items.push_back(AddRow(content->gameObject(), "Row" + std::to_string(i),
                                      kListPad + static_cast<float>(i) * kPitch, "LeaderboardRow",
                                      Palette::White));

    // Over the list, on the row where the player's own row comes to rest.
    GameObject* floating = AddStretched(well->gameObject(), "FloatingRow")->gameObject();
    // A child of the well, not of the viewport, so it neither scrolls nor gets clipped by the
    // mask. Its top is 14 + 2 * 144 = 302 and its centre 368, the middle of the 736 units in view.
    Vorplex::FakeLeaderboardItem* front =
        AddRow(floating, "PlayerRow", kListPad + kPlayerSlot * kPitch, "LeaderboardLifted", kPlayerRow);
    // Both colours are the same, so the row keeps the player's colour whether or not it is
    // highlighted.
    front->frameColor = front->highlightColor = kPlayerRow;
    front->rankCounter->label->color = Palette::Ink;
    board->frontPlayerItem = front;
    // Starts hidden. The wrapper is switched off here, while the board's pointer is to the row
    // inside it.
    floating->SetActive(false);

    // Has to come last, when the items, the scroll and the front row are in place.
    root->SetActive(true);
    return board;
}

// Builds the bar with its text and pointer as a strip across the parent's width, 260 units high
// and centred vertically.
Vorplex::BetterThanBar* BuildBetterThanBar(GameObject* parent) {
    DefineLeaderboardShapes();
    Engine::UiRenderer::DefineIcon(kPointerSprite, [] {
        std::vector<Engine::UiIconPart> parts;
        // Points down at the bar. The ink colour is part of the icon, so the image that shows it
        // is given plain white.
        AddTriangle(parts, "", {0.1f, 0.15f, 0.8f, 0.7f}, false, Palette::Ink, 24);
        return parts;
    }());
    Engine::RectTransform* rootRect =
        parent->CreateChild("BetterThanBar")->AddComponent<Engine::RectTransform>();
    rootRect->anchorMin = {0.f, 0.5f};
    rootRect->anchorMax = {1.f, 0.5f};
    rootRect->sizeDelta = {0.f, 260.f};
    GameObject* root = rootRect->gameObject();
    auto* widget = root->AddComponent<Vorplex::BetterThanBar>();

    Engine::Text* text = AddLabel(root, "Text", "", 64.f, Palette::Ink, {760.f, 90.f}, {0.f, 70.f});
    text->richText = true;
    widget->text = text;

    // Red to green in four rounded steps, each over the next.
    constexpr Vector2 kBarSize{760.f, 48.f};
    Engine::Image* bar = Picture(root, "Bar", "Pill", Palette::Green, kBarSize, {0.f, -60.f});
    const Engine::Color steps[] = {Palette::Gold, Palette::Orange, Palette::Red};
    for (int i = 0; i < 3; ++i) {
        // Widths of 570, 380 and 190, from the left edge. The widest is added first and the
        // narrower ones lie over it, which leaves 190 units of each colour showing: red, orange,
        // gold, then the green of the bar itself.
        const float width = kBarSize.x * (0.75f - 0.25f * static_cast<float>(i));
        Engine::Image* step =
            Picture(bar->gameObject(), "Step" + std::to_string(i), "Pill", steps[i], {width, kBarSize.y});
        Anchor(step->rectTransform(), {0.f, 0.5f}, {0.f, 0.5f});
    }
    widget->bar = bar->rectTransform();
    // A child of the bar, so its position is measured from the bar's centre. At 24 + 26 = 50 the
    // image's lower edge is at 22, but the drawn tip begins 0.15 of 56 higher, at about 30, just
    // clear of the bar's top at 24.
    Engine::Image* arrow = Picture(bar->gameObject(), "Arrow", kPointerSprite, Palette::White, {56.f, 56.f},
                                   {0.f, kBarSize.y * 0.5f + 26.f});
    widget->arrow = arrow->rectTransform();
    // Comes after text, bar and arrow are assigned, and gives the widget a starting value of one
    // half.
    widget->SetPercent(0.5f);
    return widget;
}

}  // namespace Content
