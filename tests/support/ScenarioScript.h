#pragma once
// Input scripts written as a player's moves: taps, drags from a shop card to a cell, waits, found where a
// layout dump shows things.
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "support/LayoutQuery.h"
#include "support/TestSupport.h"

namespace TestSupport {

inline const std::string kShopMenu = "ShopCanvas/Shop/PagedTabMenu/";
inline const std::string kStartButton = "UI/Content/MainMenu/Base/StartButton";
inline const std::string kSettingsButton = "UI/Content/MainMenu/Base/settingsButton";
inline const std::string kSettingsPanel = "UI/Content/SettingsWindow/Base/Panel/";

struct Point {
    int x = 0, y = 0;
};

// The centre of a laid-out element, in window pixels.
inline Point Centre(const LayoutQuery& layout, const std::string& path) {
    const ScreenRect r = layout.Rect(path);
    return {int(std::lround(r.CenterX())), int(std::lround(r.CenterY()))};
}

inline Point CellPoint(const LayoutQuery& dump, int index) {
    for (const auto& c : dump.Json().at("cells"))
        if (c.at("index") == index)
            return {int(std::lround(c.at("screen")[0].get<float>())),
                    int(std::lround(c.at("screen")[1].get<float>()))};
    ADD_FAILURE() << "no cell " << index;
    return {};
}

// The centre of a card's select button as it is while its page is current.
inline Point CardPoint(const LayoutQuery& dump, int id, float pageShift) {
    for (const auto& card : dump.Json().at("shop"))
        if (card.at("id") == id) {
            const auto& r = card.at("select");
            return {int(std::lround(r[0].get<float>() + r[2].get<float>() * 0.5f - pageShift)),
                    int(std::lround(r[1].get<float>() + r[3].get<float>() * 0.5f))};
        }
    ADD_FAILURE() << "no card " << id;
    return {};
}

// Writes script lines frame by frame: taps, drags from a card to a cell, waits.
class Script {
public:
    explicit Script(int firstFrame) : frame_(firstFrame) {}
    void Tap(Point p) {
        out_ << frame_ << " down " << p.x << " " << p.y << "\n";
        out_ << frame_ + 2 << " up " << p.x << " " << p.y << "\n";
        frame_ += 3;
    }
    void Drag(Point from, Point to, int steps = 16) {
        out_ << frame_++ << " down " << from.x << " " << from.y << "\n";
        for (int i = 1; i <= steps; ++i)
            out_ << frame_++ << " move " << from.x + (to.x - from.x) * i / steps << " "
                 << from.y + (to.y - from.y) * i / steps << "\n";
        // Held still a few frames so the part catches up with the finger.
        frame_ += 8;
        out_ << frame_++ << " up " << to.x << " " << to.y << "\n";
    }
    // The finger down at p for `frames` frames, then lifted.
    void Hold(Point p, int frames) {
        out_ << frame_ << " down " << p.x << " " << p.y << "\n";
        frame_ += frames;
        out_ << frame_++ << " up " << p.x << " " << p.y << "\n";
    }
    void Wait(int frames) { frame_ += frames; }
    void Quit() { out_ << frame_++ << " quit\n"; }
    int Frame() const { return frame_; }
    std::string Text() const { return out_.str(); }

private:
    int frame_;
    std::ostringstream out_;
};

// A headless run over the data dir with more arguments.
inline std::vector<std::string> Args(const std::filesystem::path& data, std::vector<std::string> more) {
    std::vector<std::string> args = {"--headless", "--data-dir", data.string()};
    args.insert(args.end(), more.begin(), more.end());
    return args;
}

// Where the main menu's and the settings window's buttons are: a headless run over `dir`/probe that opens
// the settings and writes `dir`/menu.json (the menu, frame 100) and `dir`/settings.json (frame 140).
inline void DumpMenuAndSettings(const std::filesystem::path& dir) {
    WriteFile(dir / "open-settings.txt", "100 down 482 57\n102 up 482 57\n");
    auto probe = RunProgram(Args(
        dir / "probe",
        {"--frames", "141", "--input-script", (dir / "open-settings.txt").string(), "--dump-layout",
         "100:" + (dir / "menu.json").string(), "--dump-layout", "140:" + (dir / "settings.json").string()}));
    ASSERT_EQ(probe.status, 0) << probe.output;
}

// Body at 21, head at 33, legs at 8 and 9: the first level's robot.
inline void BuildTheFirstRobot(const LayoutQuery& layout, Script& script) {
    const float viewX = layout.Rect(kShopMenu + "Viewport").x;
    auto shift = [&](const char* page) {
        return layout.Rect(kShopMenu + "Viewport/Content/" + page).x - viewX;
    };
    auto tab = [&](const char* page) {
        const ScreenRect r = layout.Rect(kShopMenu + "Headers/" + page);
        return Point{int(r.CenterX()), int(r.CenterY())};
    };
    script.Drag(CardPoint(layout, 0, shift("Body")), CellPoint(layout, 21));
    script.Wait(20);
    script.Tap(tab("Head"));
    script.Wait(40);
    script.Drag(CardPoint(layout, 1, shift("Head")), CellPoint(layout, 33));
    script.Wait(20);
    script.Tap(tab("Leg"));
    script.Wait(40);
    script.Drag(CardPoint(layout, 3, shift("Leg")), CellPoint(layout, 8));
    script.Wait(20);
    script.Drag(CardPoint(layout, 3, shift("Leg")), CellPoint(layout, 9));
    script.Wait(20);
}

// A player who has been through the first level's tutorial, so its locked cells and hints leave a test of
// the grid alone: sets the stored flag in `data`'s save, or writes a save that holds only the progress
// record of a new player with the flag set.
inline void SkipTheTutorial(const std::filesystem::path& data) {
    std::filesystem::create_directories(data);
    const std::filesystem::path file = data / "save.json";
    nlohmann::json save = nlohmann::json::object();
    if (std::filesystem::exists(file)) {
        std::ifstream in(file);
        save = nlohmann::json::parse(in);
    } else {
        save["progress"] = {{"type", "PlayerProgress"},
                            {"value",
                             {{"CurrentLevelIndex", 0},
                              {"CurrentLevelNumber", 1},
                              {"DistanceTraveled", 0.0},
                              {"DistanceTraveledNormalized", 0.0},
                              {"GemsAmount", 0},
                              {"GoldAmount", 0},
                              {"IsSoundEnabled", false},
                              {"IsTutorialCompleted", true},
                              {"IsVibroEnabled", true},
                              {"MaxDistanceTraveled", 0.0}}}};
    }
    save.at("progress").at("value")["IsTutorialCompleted"] = true;
    std::ofstream(file) << save.dump(2);
}

// The Start button's centre.
inline Point StartPoint(const LayoutQuery& layout) {
    return {int(layout.Rect(kStartButton).CenterX()), int(layout.Rect(kStartButton).CenterY())};
}

inline const std::string kSpinHintClose = "UI/Content/HUD/Base/TutorialViewVideoSpin/Card/CloseButton";
// Frames from the tap on START until the first level's spin hint is up, faded in and ready for its button.
inline constexpr int kSpinHintUp = 70;

// Where the spin hint's close button shows after the first launch on the first level: a probe run (in
// `dir`/spin-probe) builds the first robot, starts it and looks once the hint is up.
inline Point SpinHintClosePoint(const TempDir& dir, const LayoutQuery& layout) {
    Script s(110);
    BuildTheFirstRobot(layout, s);
    s.Wait(2);
    s.Tap(StartPoint(layout));
    s.Wait(kSpinHintUp);
    const int shown = s.Frame();
    WriteFile(dir / "spin-probe.txt", s.Text());
    auto run = RunProgram(
        Args(dir / "spin-probe",
             {"--frames", std::to_string(shown + 1), "--input-script", (dir / "spin-probe.txt").string(),
              "--dump-layout", std::to_string(shown) + ":" + (dir / "spin-probe.json").string()}));
    EXPECT_EQ(run.status, 0) << run.output;
    LayoutQuery dump(dir / "spin-probe.json");
    const ScreenRect r = dump.Rect(kSpinHintClose);
    return {int(std::lround(r.CenterX())), int(std::lround(r.CenterY()))};
}

}  // namespace TestSupport
