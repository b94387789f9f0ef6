#pragma once
// Drives a started game like a finger on the grid: finds the shop's cards and the board's cells where the
// layout dump shows them, presses a card and drags the part it gives over the board. Header-only, so
// the benchmarks use it too.
#include <cmath>
#include <string>

#include <nlohmann/json.hpp>

#include "GameSession.h"
#include "InputScript.h"
#include "LayoutDump.h"

namespace TestSupport {

class GameDrag {
public:
    static constexpr int kWidth = 540;
    static constexpr int kHeight = 960;

    explicit GameDrag(App::GameSession& game) : game_(game) { Refresh(); }

    // Reads the positions again (after a page change, say).
    void Refresh() { layout_ = nlohmann::json::parse(App::LayoutDumpJson(0, kWidth, kHeight)); }

    // Window pixels, origin top-left; false when the card or cell is not there.
    bool CardCentre(int id, float& x, float& y) const {
        for (const auto& card : layout_.at("shop"))
            if (card.at("id") == id && card.contains("select")) {
                const auto& r = card.at("select");
                x = r[0].get<float>() + r[2].get<float>() * 0.5f;
                y = r[1].get<float>() + r[3].get<float>() * 0.5f;
                return true;
            }
        return false;
    }
    bool CellCentre(int index, float& x, float& y) const {
        for (const auto& cell : layout_.at("cells"))
            if (cell.at("index") == index) {
                x = cell.at("screen")[0].get<float>();
                y = cell.at("screen")[1].get<float>();
                return true;
            }
        return false;
    }

    // One frame with the finger down, moved or lifted at a point.
    void Press(float x, float y) { Step(App::ScriptEvent::Kind::PointerDown, x, y); }
    void Move(float x, float y) { Step(App::ScriptEvent::Kind::PointerMove, x, y); }
    void Release(float x, float y) { Step(App::ScriptEvent::Kind::PointerUp, x, y); }

private:
    void Step(App::ScriptEvent::Kind kind, float x, float y) {
        App::ScriptEvent e;
        e.kind = kind;
        e.x = x;
        e.y = y;
        game_.Apply(e);
        game_.Frame();
    }

    App::GameSession& game_;
    nlohmann::json layout_;
};

}  // namespace TestSupport
