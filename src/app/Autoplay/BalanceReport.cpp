/*
 * Turns the changes of the game's state name, polled once a frame, into one row a level played.
 * Entering RobotFallingState opens a row, leaving it records how the run ended, the result states
 * refresh the reward, and reaching RobotAssemblingState adds the gold and files the row. The steps
 * share `row_` and `inRow_`, so what a frame may write depends on the states seen before it. Csv,
 * Summary and Write read the filed rows only, so a level still under way is in none of them.
 */
#include "Autoplay/BalanceReport.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <sstream>

#include "AssemblingSystem/AssemblingSystemAdapter.h"
#include "AssemblingSystem/Part.h"
#include "AssemblingSystem/PartCellItem.h"
#include "AssemblingSystem/RobotAssembler.h"
#include "Autoplay/BalanceChart.h"
#include "Infrastructure/ServicesLocator.h"
#include "LayoutDump.h"
#include "Models/Level.h"
#include "Models/Robot/Robot.h"
#include "Services/CurrencyController/ICurrencyController.h"
#include "Services/LevelsGenerator/ILevelsGenerator.h"
#include "Services/PlayerProgressManager/IPlayerProgressManager.h"
#include "Shop/ShopItem.h"
#include "Shop/ShopItemData.h"
#include "engine/platform/AtomicFile.h"
#include "engine/render/Renderer.h"
#include "engine/scene/GameObject.h"

namespace App {
namespace {

// Null when there is no locator, so callers test the result and leave the row's default value in
// place.
template <class T>
T* Service() {
    auto* locator = Vorplex::ServicesLocator::Instance();
    return locator ? locator->GetService<T>() : nullptr;
}

Vorplex::RobotAssembler* Assembler() {
    auto* adapter = Service<Vorplex::AssemblingSystemAdapter>();
    return adapter ? adapter->RobotAssembler() : nullptr;
}

// The connected parts on the board by kind, body first, then head, arms and legs.
std::string RobotParts() {
    Vorplex::RobotAssembler* assembler = Assembler();
    if (!assembler) return {};
    using Type = Vorplex::Shop::ShopItemData::Type;
    static constexpr Type order[] = {Type::Body, Type::Head, Type::Arm, Type::Leg};
    std::map<std::pair<int, std::string>, int> counts;
    // The map's key sorts the text: rank in `order` first, then name. A body Crate, a head Dome
    // and two legs Spring give the keys {0, Crate}, {1, Dome} and {3, Spring} with counts 1, 1 and
    // 2, hence "Crate+Dome+2 Spring". A type not in `order` gets rank 4 and comes last.
    for (const auto& weak : assembler->CellItems()) {
        const auto* item = weak.Get();
        const auto* part = item ? item->Part() : nullptr;
        const auto* card = item ? item->ShopItem() : nullptr;
        // Inactive parts and items without a card are left out of the count.
        if (!part || !part->IsActive() || !card || !card->Data()) continue;
        const int rank = static_cast<int>(
            std::find(std::begin(order), std::end(order), card->Data()->ItemType()) - std::begin(order));
        ++counts[{rank, card->Data()->Name()}];
    }
    std::string text;
    for (const auto& [key, n] : counts) {
        if (!text.empty()) text += "+";
        text += (n > 1 ? std::to_string(n) + " " : "") + key.second;
    }
    return text;
}

std::string Fixed(float value, int decimals) {
    char buffer[32];
    std::snprintf(buffer, sizeof(buffer), "%.*f", decimals, static_cast<double>(value));
    return buffer;
}

}  // namespace

void BalanceReport::BeginRun() {
    // Clearing the whole row matters because a run left by the home button never sets a reward,
    // and would otherwise show the last level's.
    row_ = {};
    row_.played = static_cast<int>(rows_.size()) + 1;
    auto* progress = Service<Vorplex::IPlayerProgressManager>();
    if (progress) row_.level = progress->GetPlayerProgress().CurrentLevelNumber;
    if (auto* levels = Service<Vorplex::ILevelsGenerator>())
        if (Vorplex::Level* level = levels->CurrentLevel()) row_.course = level->gameObject()->name();
    row_.robot = RobotParts();
    frames_ = 0;
    lastSpins_ = 0;
    inRow_ = true;
}

void BalanceReport::EndRun(const std::string& end) {
    row_.end = end;
    // Time is counted in frames at 60 a second, not by a clock: 150 frames make 2.5 seconds.
    row_.seconds = static_cast<float>(frames_) / 60.f;
    if (auto* progress = Service<Vorplex::IPlayerProgressManager>())
        row_.distance = progress->GetPlayerProgress().DistanceTraveled;
    Vorplex::RobotAssembler* assembler = Assembler();
    if (auto* levels = Service<Vorplex::ILevelsGenerator>()) {
        const Vorplex::Level* level = levels->CurrentLevel();
        const Engine::Transform* finish = level ? level->Finish() : nullptr;
        // The length is the straight line from the assembler to the finish. A distance of 30 on a
        // course of 120 gives 0.25; a zero length gives 0 instead of a division by zero.
        if (finish && assembler) {
            const float length =
                Engine::Vector3::Distance(finish->position(), assembler->transform()->position());
            row_.share = length > 0.f ? std::min(1.f, row_.distance / length) : 0.f;
        }
    }
    // A finished run counts as the full course even if the distance travelled falls short of that
    // straight line.
    if (row_.Finished()) row_.share = 1.f;
    if (const Vorplex::Robot* robot = assembler ? assembler->CurrentRobot() : nullptr)
        row_.headShot = robot->IsHeadShot();
    // The gold held as the run ends is the base from which Observe works out the multiplier.
    if (auto* currency = Service<Vorplex::ICurrencyController>()) goldAtResult_ = currency->Gold().Amount;
}

// The order of the checks matters. A run left straight for RobotAssemblingState is ended as "home"
// and filed in the same call, so EndRun has to come before the filing. The frame that enters
// RobotFallingState opens the row and is also counted as its first frame.
void BalanceReport::Observe() {
    const std::string state = LayoutDumpState();
    if (state != state_) {
        const std::string left = state_;
        state_ = state;
        if (state == "RobotFallingState") BeginRun();
        if (inRow_ && left == "RobotFallingState")
            EndRun(state == "LevelCompletedState" ? "completed"
                   : state == "LevelFailedState"  ? "failed"
                                                  : "home");
        if (inRow_ && state == "RobotAssemblingState") {
            if (auto* currency = Service<Vorplex::ICurrencyController>()) {
                row_.goldAfter = currency->Gold().Amount;
                // The multiplier is the gold gained since the run ended, in whole rewards: from
                // 100 to 180 with a reward of 40 gives 2. The amounts are unsigned, so the
                // comparison keeps a drop in gold from wrapping to a huge number, and a zero
                // reward is never divided by.
                if (row_.reward > 0 && row_.goldAfter >= goldAtResult_)
                    row_.multiplier = (row_.goldAfter - goldAtResult_) / row_.reward;
            }
            rows_.push_back(row_);
            inRow_ = false;
        }
    }
    if (!inRow_) return;
    if (state == "RobotFallingState") {
        ++frames_;
        if (Vorplex::RobotAssembler* assembler = Assembler())
            if (const Vorplex::Robot* robot = assembler->CurrentRobot()) {
                // The count starts again after a hit; every step up is a spin made.
                const int spins = robot->SpinsCount();
                // Readings of 1, 2, 0, 1 add 1, 1, 0 and 1, three spins in all.
                if (spins > lastSpins_) row_.spins += spins - lastSpins_;
                lastSpins_ = spins;
            }
    } else if (state == "LevelCompletedState" || state == "LevelFailedState") {
        // Read again on each frame of the result, so the last value shown before leaving is the
        // one kept.
        if (auto* currency = Service<Vorplex::ICurrencyController>()) row_.reward = currency->LevelReward();
    }
}

std::string BalanceReport::Csv() const {
    std::ostringstream out;
    // The header and the values below must keep the same columns in the same order; a new column
    // goes into both.
    out << "played,level,course,robot,finished,end,distance,share,seconds,spins,head_shot,reward,multiplier,"
           "gold_after\n";
    for (const BalanceRow& r : rows_)
        out << r.played << "," << r.level << "," << r.course << "," << r.robot << ","
            << (r.Finished() ? 1 : 0) << "," << r.end << "," << Fixed(r.distance, 1) << ","
            << Fixed(r.share, 3) << "," << Fixed(r.seconds, 2) << "," << r.spins << ","
            << (r.headShot ? 1 : 0) << "," << r.reward << "," << r.multiplier << "," << r.goldAfter << "\n";
    return out.str();
}

std::string BalanceReport::Summary() const {
    int finished = 0;
    float share = 0.f, distance = 0.f;
    for (const BalanceRow& r : rows_) {
        finished += r.Finished();
        share += r.share;
        distance += r.distance;
    }
    // Dividing by at least 1 makes the means of an empty session 0. Runs ended as "home" count in
    // the means like the others.
    const float n = static_cast<float>(std::max<std::size_t>(1, rows_.size()));
    return std::to_string(rows_.size()) + " levels played, " + std::to_string(finished) +
           " finished, mean distance " + Fixed(distance / n, 1) + " m, mean share " + Fixed(share / n, 2) +
           ", gold " + std::to_string(rows_.empty() ? 0 : rows_.back().goldAfter);
}

bool BalanceReport::Write(const std::string& dir, const std::string& title, std::string* error) const {
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    // The error code is tested, not the return value, because create_directories also returns
    // false for a directory that already exists.
    if (ec) {
        if (error) *error = "cannot create " + dir + ": " + ec.message();
        return false;
    }
    const std::string base = (std::filesystem::path(dir) / "balance").string();
    // The table is written before the picture, so a failure in the PNG still leaves the CSV on
    // disk.
    if (!Engine::WriteFileAtomically(base + ".csv", Csv(), error)) return false;
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba;
    BalanceChart::Draw(rows_, title + ": " + Summary(), width, height, rgba);
    return Engine::WritePng(base + ".png", width, height, rgba, error);
}

}  // namespace App
