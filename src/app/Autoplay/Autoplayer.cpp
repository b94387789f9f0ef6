#include "Autoplay/Autoplayer.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "LayoutDump.h"
#include "engine/core/Log.h"

namespace App {
namespace {

constexpr const char* kAssembling = "RobotAssemblingState";
constexpr const char* kFalling = "RobotFallingState";
constexpr const char* kCompleted = "LevelCompletedState";
constexpr const char* kFailed = "LevelFailedState";

// How a player paces the grid: a moment to look after arriving, after a drop, after a page change.
constexpr int kSettleFrames = 60;
constexpr int kAfterDrop = 20;
constexpr int kAfterPageTap = 40;
constexpr int kAfterBuy = 15;
// Start refused this often in a row: the bot cannot build here.
constexpr int kMaxRefusals = 3;

// The finger in the run: held once the robot has tipped this far forward (degrees, negative forward),
// lifted once it is back to a small forward lean, so it lands on its legs leaning into the slope.
constexpr float kHoldBelow = -55.f;
constexpr float kLiftAbove = -20.f;
// A robot that has not got a metre farther in this long is stuck; the player goes home.
constexpr int kStuckFrames = 60 * 10;
// How often the run's screen is looked over for a hint to close.
constexpr int kHintLookFrames = 15;
// The claim is tapped once its window has been shown this long (its fade is over).
constexpr int kClaimSettle = 20;
// The random tap waits up to about one swing of the pointer.
constexpr int kRandomTapSpan = 140;
// A claim that did not take is tried again after this long.
constexpr int kClaimRetry = 60 * 5;

float Lean(float angle) {
    float z = std::fmod(angle, 360.f);
    if (z < 0.f) z += 360.f;
    return z > 180.f ? z - 360.f : z;
}

// Strictly inside the rectangle at (x, y), `w` by `h`.
bool Inside(ScreenPoint p, float x, float y, float w, float h) {
    return p.x > x && p.x < x + w && p.y > y && p.y < y + h;
}

bool EndsWith(const std::string& text, const std::string& end) {
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// "Claim x3", "x5": the number after the last 'x'; 0 when there is none.
int Multiplier(const std::string& text) {
    const std::size_t x = text.rfind('x');
    if (x == std::string::npos || x + 1 >= text.size()) return 0;
    int value = 0;
    for (std::size_t i = x + 1; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i)
        value = value * 10 + (text[i] - '0');
    return value;
}

}  // namespace

Autoplayer::Autoplayer(AutoplayPolicy policy, std::optional<std::uint64_t> levels, std::uint64_t seed,
                       RobotPlanner planner, int screenWidth, int screenHeight)
    : policy_(policy),
      levels_(levels),
      planner_(std::move(planner)),
      random_(seed ^ 0x7475'6d62'6c65ULL),
      width_(screenWidth),
      height_(screenHeight) {}

void Autoplayer::GiveUp(const std::string& why) {
    Engine::Log::Error("autoplay stops: " + why);
    done_ = true;
    gaveUp_ = true;
}

const nlohmann::json* Autoplayer::Element(const std::string& pathEnd, bool interactableOnly) const {
    for (const auto& e : ui_)
        if (EndsWith(e.at("path").get_ref<const std::string&>(), pathEnd) &&
            (!interactableOnly || e.at("interactable").get<bool>()))
            return &e;
    return nullptr;
}

ScreenPoint Autoplayer::Centre(const nlohmann::json& rect) {
    return {rect[0].get<float>() + rect[2].get<float>() * 0.5f,
            rect[1].get<float>() + rect[3].get<float>() * 0.5f};
}

bool Autoplayer::OnScreen(const nlohmann::json& rect) const {
    return Inside(Centre(rect), 0.f, 0.f, static_cast<float>(width_), static_cast<float>(height_));
}

void Autoplayer::Enter(const std::string& state, std::uint64_t frame) {
    const std::string left = state_;
    state_ = state;
    if (state == kAssembling) {
        // Back on the grid after a result (or home from a stuck run): one level played.
        if (left == kCompleted || left == kFailed || left == kFalling) {
            ++levelsPlayed_;
            if (levels_ && static_cast<std::uint64_t>(levelsPlayed_) >= *levels_) done_ = true;
        }
        startTapped_ = false;
        Wait(frame, kSettleFrames);
    } else if (state == kFalling) {
        holding_ = false;
        farthest_ = 0.f;
        farthestAt_ = frame;
        homeTapped_ = false;
        refusals_ = 0;
    } else if (state == kCompleted || state == kFailed) {
        claimReady_ = false;
        claimed_ = false;
        tapDelay_ = policy_.tap == AutoplayPolicy::Tap::Random
                        ? static_cast<int>(random_() % static_cast<std::uint64_t>(kRandomTapSpan))
                        : 0;
    }
}

void Autoplayer::Play(std::uint64_t frame, std::vector<ScriptEvent>& out) {
    finger_.Emit(frame, out);
    const std::string state = LayoutDumpState();
    if (state != state_) Enter(state, frame);
    if (done_) return;
    if (state == kFalling) {
        Run(frame, out);
        return;
    }
    // A finger still down from the run comes up once it is over.
    if (holding_) {
        finger_.Up(out, {width_ * 0.5f, height_ * 0.58f});
        holding_ = false;
    }
    if (finger_.Busy() || frame < resumeAt_) return;
    if (state == kAssembling)
        Grid(frame);
    else if (state == kCompleted || state == kFailed)
        Result(frame);
}

bool Autoplayer::InShop(const nlohmann::json& rect) const {
    // The shop's other pages lie beside its viewport, clipped: on the window too where the interface is
    // narrower than it (a landscape window).
    const nlohmann::json* viewport = Element("/PagedTabMenu/Viewport");
    if (!viewport) return OnScreen(rect);
    const nlohmann::json& v = viewport->at("rect");
    return Inside(Centre(rect), v[0].get<float>(), v[1].get<float>(), v[2].get<float>(), v[3].get<float>());
}

bool Autoplayer::ShowCardPage(std::uint64_t frame, const nlohmann::json& card) {
    if (card.contains("select") && InShop(card.at("select"))) return true;
    const nlohmann::json* tab = Element("/Headers/" + card.at("type").get<std::string>());
    if (!tab) {
        GiveUp("no tab for the shop's " + card.at("type").get<std::string>() + " cards");
        return false;
    }
    finger_.Tap(frame, Centre(tab->at("rect")));
    Wait(frame, kAfterPageTap);
    return false;
}

void Autoplayer::Grid(std::uint64_t frame) {
    ui_ = LayoutDumpUi(height_);
    if (startTapped_) {
        // Still here a second after Start: the robot was refused; the popup says why.
        const nlohmann::json* popup = Element("/InfoPopup/Text");
        const std::string why = popup && popup->contains("text") ? popup->at("text").get<std::string>() : "";
        if (++refusals_ > kMaxRefusals) {
            GiveUp("Start refused the robot: " + why);
            return;
        }
        Engine::Log::Warning("autoplay: Start refused the robot (" + why + "); building it again");
        clearAll_ = true;
        keepAsIs_ = false;
        startTapped_ = false;
    }
    if (!Build(frame)) return;
    const nlohmann::json* start = Element("/MainMenu/Base/StartButton", true);
    if (!start) {
        Wait(frame, 10);
        return;
    }
    finger_.Tap(frame, Centre(start->at("rect")));
    startTapped_ = true;
    Wait(frame, kSettleFrames);
}

bool Autoplayer::Build(std::uint64_t frame) {
    const nlohmann::json cells = LayoutDumpCells(height_);
    const nlohmann::json shop = LayoutDumpShop(height_);
    std::vector<bool> locked(cells.size(), false), occupied(cells.size(), false);
    std::vector<ScreenPoint> cellAt(cells.size());
    for (const auto& c : cells) {
        const std::size_t i = c.at("index").get<std::size_t>();
        if (i >= cells.size()) continue;
        locked[i] = c.at("locked").get<bool>();
        // A locked cell does not count as free, yet holds nothing.
        occupied[i] = !c.at("free").get<bool>() && !locked[i];
        cellAt[i] = {c.at("screen")[0].get<float>(), c.at("screen")[1].get<float>()};
    }
    const nlohmann::json* viewport = Element("/PagedTabMenu/Viewport");
    if (!viewport || cells.empty() || shop.empty()) {
        Wait(frame, 10);
        return false;
    }
    const ScreenPoint shopPoint = Centre(viewport->at("rect"));

    if (!boardSeen_) {
        boardSeen_ = true;
        // Keep plays the robot it finds; only an empty board gets the free first robot.
        if (policy_.build == AutoplayPolicy::Build::Keep &&
            std::find(occupied.begin(), occupied.end(), true) != occupied.end()) {
            keepAsIs_ = true;
        }
    }
    if (keepAsIs_) return true;
    if (clearAll_) {
        placed_.clear();
        clearAll_ = std::find(occupied.begin(), occupied.end(), true) != occupied.end();
    }

    // A drop that did not take went back to the shop.
    std::erase_if(placed_, [&](const PartPlacement& p) {
        // Only a free cell says so: a locked one reads as taken whatever it holds.
        for (int c : planner_.Footprint(p.id, p.cell))
            if (!occupied[static_cast<std::size_t>(c)] && !locked[static_cast<std::size_t>(c)]) return true;
        return false;
    });
    // Parts the bot did not put there (a saved board) go back to the shop first.
    std::vector<bool> mine(cells.size(), false);
    for (const PartPlacement& p : placed_)
        for (int c : planner_.Footprint(p.id, p.cell)) mine[static_cast<std::size_t>(c)] = true;
    for (std::size_t i = 0; i < cells.size(); ++i)
        if (occupied[i] && !mine[i]) {
            finger_.Drag(frame, cellAt[i], shopPoint);
            Wait(frame, kAfterDrop);
            return false;
        }

    std::map<int, PartStock> stock;
    for (const auto& card : shop) {
        PartStock& s = stock[card.at("id").get<int>()];
        s.owned += card.at("amount").get<int>();
        s.price = card.at("price").get<std::uint64_t>();
    }
    for (const PartPlacement& p : placed_) ++stock[p.id].owned;

    const std::vector<PartPlacement> plan = planner_.Plan(stock, locked, placed_);
    if (policy_.build == AutoplayPolicy::Build::Greedy) {
        const auto rank = planner_.Rank(plan, stock);
        std::vector<const nlohmann::json*> buyable;
        for (const auto& card : shop)
            if (card.value("buyInteractable", false)) buyable.push_back(&card);
        std::stable_sort(buyable.begin(), buyable.end(), [](const auto* a, const auto* b) {
            return a->at("price").template get<std::uint64_t>() >
                   b->at("price").template get<std::uint64_t>();
        });
        for (const nlohmann::json* card : buyable) {
            std::map<int, PartStock> more = stock;
            ++more[card->at("id").get<int>()].owned;
            if (planner_.Rank(planner_.Plan(more, locked, placed_), more) <= rank) continue;
            if (!ShowCardPage(frame, *card)) return false;
            finger_.Tap(frame, Centre(card->at("buy")));
            Wait(frame, kAfterBuy);
            return false;
        }
    }

    if (plan.empty()) {
        std::string held;
        for (const auto& [id, st] : stock) held += " " + std::to_string(id) + "x" + std::to_string(st.owned);
        int lockedCount = 0;
        for (bool l : locked) lockedCount += l;
        GiveUp("no valid robot can be built from the parts held:" + held + " locked " +
               std::to_string(lockedCount));
        return false;
    }
    for (const PartPlacement& p : placed_)
        if (std::find(plan.begin(), plan.end(), p) == plan.end()) {
            finger_.Drag(frame, cellAt[static_cast<std::size_t>(p.cell)], shopPoint);
            std::erase(placed_, p);
            Wait(frame, kAfterDrop);
            return false;
        }
    bool waiting = false;
    for (const PartPlacement& p : plan) {
        if (std::find(placed_.begin(), placed_.end(), p) != placed_.end()) continue;
        // Cells still locked open later (the tutorial opens them as it goes).
        bool open = true;
        for (int c : planner_.Footprint(p.id, p.cell)) open = open && !locked[static_cast<std::size_t>(c)];
        if (!open) {
            waiting = true;
            continue;
        }
        const nlohmann::json* card = nullptr;
        for (const auto& c : shop)
            if (c.at("id").get<int>() == p.id) card = &c;
        if (!card || card->at("amount").get<int>() <= 0) {
            GiveUp("the shop holds no piece of part " + std::to_string(p.id));
            return false;
        }
        if (!ShowCardPage(frame, *card)) return false;
        finger_.Drag(frame, Centre(card->at("select")), cellAt[static_cast<std::size_t>(p.cell)]);
        placed_.push_back(p);
        Wait(frame, kAfterDrop);
        return false;
    }
    if (waiting) {
        Wait(frame, kAfterDrop);
        return false;
    }
    if (policy_.build == AutoplayPolicy::Build::Keep) keepAsIs_ = true;
    return true;
}

void Autoplayer::Run(std::uint64_t frame, std::vector<ScriptEvent>& out) {
    const nlohmann::json robot = LayoutDumpRobot();
    const ScreenPoint scene{width_ * 0.5f, height_ * 0.58f};
    if (robot.is_null()) return;
    const float x = robot.at("position")[0].get<float>();
    if (x > farthest_ + 1.f) {
        farthest_ = x;
        farthestAt_ = frame;
    }
    if (!homeTapped_ && frame > farthestAt_ + kStuckFrames && !finger_.Busy()) {
        ui_ = LayoutDumpUi(height_);
        if (const nlohmann::json* home = Element("/HomeButton", true)) {
            Engine::Log::Info("autoplay: the robot is stuck; going home at frame " + std::to_string(frame));
            if (holding_) finger_.Up(out, scene);
            holding_ = false;
            finger_.Tap(frame, Centre(home->at("rect")));
            homeTapped_ = true;
            return;
        }
    }
    if (finger_.Busy()) return;
    // A hint that stops the run (the first level's spin and head tips) is read and closed with its OK.
    if (frame % kHintLookFrames == 0) {
        ui_ = LayoutDumpUi(height_);
        if (const nlohmann::json* ok = Element("/Card/CloseButton", true)) {
            if (holding_) finger_.Up(out, scene);
            holding_ = false;
            finger_.Tap(frame, Centre(ok->at("rect")));
            farthestAt_ = frame;
            return;
        }
    }
    if (robot.at("headShot").get<bool>()) return;
    const float lean = Lean(robot.at("angle").get<float>());
    if (!holding_ && lean < kHoldBelow) {
        finger_.Down(out, scene);
        holding_ = true;
    } else if (holding_ && lean > kLiftAbove) {
        finger_.Up(out, scene);
        holding_ = false;
    }
}

void Autoplayer::Result(std::uint64_t frame) {
    ui_ = LayoutDumpUi(height_);
    const std::string window = state_ == kCompleted ? "CompletedWindow" : "GameOverWindow";
    const nlohmann::json* claim = nullptr;
    int best = 0;
    for (const auto& e : ui_) {
        const std::string& path = e.at("path").get_ref<const std::string&>();
        if (path.find(window) == std::string::npos) continue;
        if (EndsWith(path, "/ClaimButton") && e.at("interactable").get<bool>()) claim = &e;
        if (path.find("/TapOnTime/Zone") != std::string::npos && e.contains("text"))
            best = std::max(best, Multiplier(e.at("text").get<std::string>()));
    }
    if (claimed_) {
        if (frame > claimedAt_ + kClaimRetry) claimed_ = false;
        return;
    }
    if (!claim) {
        claimReady_ = false;
        return;
    }
    if (!claimReady_) {
        claimReady_ = true;
        claimReadySince_ = frame;
    }
    const std::uint64_t shown = frame - claimReadySince_;
    if (shown < kClaimSettle) return;
    bool tap = false;
    if (policy_.tap == AutoplayPolicy::Tap::Random) {
        tap = shown >= static_cast<std::uint64_t>(kClaimSettle + tapDelay_);
    } else {
        // The button names the zone under the pointer; lift the finger while it names the best.
        std::string text;
        for (const auto& e : ui_) {
            const std::string& path = e.at("path").get_ref<const std::string&>();
            if (path.find(window) != std::string::npos && path.find("/ClaimButton") != std::string::npos &&
                e.contains("text"))
                text = e.at("text").get<std::string>();
        }
        tap = best > 0 && Multiplier(text) == best;
    }
    if (!tap) return;
    finger_.Tap(frame, Centre(claim->at("rect")), 1);
    claimed_ = true;
    claimedAt_ = frame;
}

}  // namespace App
