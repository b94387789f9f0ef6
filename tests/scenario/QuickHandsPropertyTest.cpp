// Random hands on the grid phase: seeded sequences of presses, moves and releases with the mouse and with
// one or two fingers, at any pace, over the cards, their buy buttons, the tabs, the board and the shop
// panel. Each sequence ends with the game quitting (the finger may still be down) and a new game on the
// same data dir. Whatever the hands did, the new game must hold every piece the player owns, once:
// per part kind, pieces in the shop plus pieces on the board equal the starting pieces plus the purchases,
// no two pieces share a cell, and nothing stored fails to fit.
#include <gtest/gtest.h>

#include <map>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "AssemblingSystem/AssemblingSystem.h"
#include "AssemblingSystem/AssemblingSystemAdapter.h"
#include "AssemblingSystem/PartCellItem.h"
#include "Grid/Cell.h"
#include "Grid/Grid.h"
#include "Infrastructure/ServicesLocator.h"
#include "LayoutDump.h"
#include "Services/CurrencyController/ICurrencyController.h"
#include "Shop/Shop.h"
#include "Shop/ShopItem.h"
#include "Shop/ShopItemData.h"
#include "support/ScenarioScript.h"
#include "support/TestSupport.h"

using namespace TestSupport;
using Vorplex::AssemlblingSystem::AssemblingSystem;
using Vorplex::AssemlblingSystem::PartCellItem;

namespace {

constexpr int kSequences = 300;
constexpr std::uint32_t kSeed = 20261224;
constexpr int kWarmUpFrames = 60;
constexpr int kWidth = 540;
constexpr int kHeight = 960;

AssemblingSystem* System() {
    auto* adapter = Vorplex::ServicesLocator::Instance()->GetService<Vorplex::AssemblingSystemAdapter>();
    return adapter ? adapter->AssemblingSystem() : nullptr;
}

struct Point {
    float x = 0.f, y = 0.f;
};

// Where the hands go, read from the layout as the game shows it at the start of a sequence.
struct Targets {
    std::vector<Point> cards, buys, cells, tabs;
    struct Area {
        float x0, y0, x1, y1;
    };
    Area shop{}, board{};
    Area start{}, settings{};
};

Point Centre(const nlohmann::json& r) {
    return {r[0].get<float>() + r[2].get<float>() * 0.5f, r[1].get<float>() + r[3].get<float>() * 0.5f};
}

Targets::Area AreaOf(const nlohmann::json& r) {
    return {r[0].get<float>(), r[1].get<float>(), r[0].get<float>() + r[2].get<float>(),
            r[1].get<float>() + r[3].get<float>()};
}

Targets ReadTargets() {
    const auto layout = nlohmann::json::parse(App::LayoutDumpJson(0, kWidth, kHeight));
    Targets t;
    // The cards of the page shown: those of any other page stand at the same places once it is shown.
    for (const auto& card : layout.at("shop")) {
        if (!card.contains("select") || !card.contains("buy")) continue;
        const Point select = Centre(card.at("select"));
        if (select.x < 0.f || select.x > kWidth) continue;
        t.cards.push_back(select);
        t.buys.push_back(Centre(card.at("buy")));
    }
    float x0 = kWidth, y0 = kHeight, x1 = 0.f, y1 = 0.f;
    for (const auto& cell : layout.at("cells")) {
        const Point p{cell.at("screen")[0].get<float>(), cell.at("screen")[1].get<float>()};
        t.cells.push_back(p);
        x0 = std::min(x0, p.x), y0 = std::min(y0, p.y), x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
    }
    t.board = {x0 - 40.f, y0 - 40.f, x1 + 40.f, y1 + 40.f};
    for (const auto& e : layout.at("ui")) {
        const std::string path = e.at("path");
        if (path == "ShopCanvas/Shop/PagedTabMenu/Viewport") t.shop = AreaOf(e.at("rect"));
        if (path.ends_with("MainMenu/Base/StartButton")) t.start = AreaOf(e.at("rect"));
        if (path.ends_with("MainMenu/Base/settingsButton")) t.settings = AreaOf(e.at("rect"));
        const std::string tabs = "ShopCanvas/Shop/PagedTabMenu/Headers/";
        if (path.starts_with(tabs) && path.find('/', tabs.size()) == std::string::npos)
            t.tabs.push_back(Centre(e.at("rect")));
    }
    EXPECT_FALSE(t.cards.empty() || t.cells.empty() || t.tabs.empty())
        << t.cards.size() << " cards, " << t.cells.size() << " cells, " << t.tabs.size() << " tabs";
    return t;
}

bool Inside(const Targets::Area& a, const Point& p) {
    return p.x >= a.x0 && p.x <= a.x1 && p.y >= a.y0 && p.y <= a.y1;
}

// One hand: the mouse (-1) or a finger (0, 1).
struct Hand {
    int id;
    bool down = false;
    Point at;
};

class RandomHands {
public:
    RandomHands(std::uint32_t seed, const Targets& targets) : rng_(seed), t_(targets) {}

    int Int(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }
    float Real(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng_); }

    // A place worth pressing or passing over; never Start or the settings button, which leave the grid
    // phase for something else.
    Point Somewhere() {
        for (;;) {
            Point p;
            switch (Int(0, 6)) {
                case 0:
                case 1:
                    p = Pick(t_.cards);
                    break;
                case 2:
                    p = Pick(t_.buys);
                    break;
                case 3:
                    p = Pick(t_.tabs);
                    break;
                case 4:
                    p = Pick(t_.cells);
                    break;
                case 5:
                    p = {Real(t_.shop.x0, t_.shop.x1), Real(t_.shop.y0, t_.shop.y1)};
                    break;
                default:
                    p = {Real(t_.board.x0, t_.board.x1), Real(t_.board.y0, t_.board.y1)};
                    break;
            }
            p = Near(p);
            if (!Inside(t_.start, p) && !Inside(t_.settings, p)) return p;
        }
    }

    // A finger is never quite where it aims.
    Point Near(Point p) {
        return {std::clamp(p.x + Real(-12.f, 12.f), 1.f, kWidth - 1.f),
                std::clamp(p.y + Real(-12.f, 12.f), 1.f, kHeight - 1.f)};
    }

    // The next event for one of the hands: a press where it is up, a move or a release where it is down.
    App::ScriptEvent Next(std::vector<Hand>& hands, std::ostringstream& log) {
        Hand& hand = hands[std::size_t(Int(0, int(hands.size()) - 1))];
        App::ScriptEvent e;
        if (!hand.down) {
            hand.at = Somewhere();
            hand.down = true;
            Fill(e, hand, App::ScriptEvent::Phase::Down);
        } else if (Int(0, 3) > 0) {
            // A short step towards a new place, or a jump there; a held part is mostly taken to the board.
            const Point to = Int(0, 1) == 0 ? Near(Pick(t_.cells)) : Somewhere();
            const float share = Int(0, 2) == 0 ? 1.f : Real(0.2f, 0.6f);
            hand.at = {hand.at.x + (to.x - hand.at.x) * share, hand.at.y + (to.y - hand.at.y) * share};
            Fill(e, hand, App::ScriptEvent::Phase::Move);
        } else {
            hand.down = false;
            Fill(e, hand, App::ScriptEvent::Phase::Up);
        }
        static const char* phases[] = {"down", "move", "up"};
        log << (hand.id < 0 ? "mouse" : "touch " + std::to_string(hand.id)) << " "
            << phases[static_cast<int>(e.phase)] << " " << int(e.x) << " " << int(e.y) << "; ";
        return e;
    }

private:
    Point Pick(const std::vector<Point>& from) { return from[std::size_t(Int(0, int(from.size()) - 1))]; }
    static void Fill(App::ScriptEvent& e, const Hand& hand, App::ScriptEvent::Phase phase) {
        e.x = hand.at.x;
        e.y = hand.at.y;
        e.phase = phase;
        if (hand.id >= 0) {
            e.kind = App::ScriptEvent::Kind::Touch;
            e.touchId = hand.id;
        } else {
            static constexpr App::ScriptEvent::Kind kinds[] = {App::ScriptEvent::Kind::PointerDown,
                                                               App::ScriptEvent::Kind::PointerMove,
                                                               App::ScriptEvent::Kind::PointerUp};
            e.kind = kinds[static_cast<int>(phase)];
        }
    }

    std::mt19937 rng_;
    const Targets& t_;
};

// What a started game holds: per kind the pieces in the shop and on the board, and which cells each
// piece on the board takes.
struct Holding {
    std::map<int, int> inTheShop, onTheBoard;
    std::map<int, int> starting;
    std::vector<std::string> problems;
};

Holding Read(AssemblingSystem& system) {
    Holding h;
    for (const auto& weak : system.Shop()->CurrentItems())
        if (const Vorplex::Shop::ShopItem* card = weak.Get()) {
            h.inTheShop[card->Data()->Id()] = card->Amount();
            h.starting[card->Data()->Id()] = card->Data()->InitialAmount();
        }
    const Vorplex::Grid::Grid* grid = system.Grid();
    std::set<const PartCellItem*> pieces;
    std::map<const Vorplex::Grid::Cell*, const PartCellItem*> taken;
    for (const auto& weak : grid->Cells()) {
        const Vorplex::Grid::Cell* cell = weak.Get();
        if (!cell || cell->IsFree()) continue;
        const auto* piece = dynamic_cast<const PartCellItem*>(cell->Child());
        if (!piece) {
            h.problems.push_back("cell " + std::to_string(grid->GetIndex(cell)) + " taken by no piece");
            continue;
        }
        pieces.insert(piece);
    }
    for (const PartCellItem* piece : pieces) {
        ++h.onTheBoard[piece->ShopItem()->Data()->Id()];
        for (const auto& weak : piece->OccupiedCells()) {
            const Vorplex::Grid::Cell* cell = weak.Get();
            if (!cell) continue;
            // A footprint may reach one cell by two of its paths: only another piece there is a fault.
            if (auto [it, fresh] = taken.emplace(cell, piece); !fresh && it->second != piece)
                h.problems.push_back("cell " + std::to_string(grid->GetIndex(cell)) +
                                     " shared by two pieces");
            if (cell->Child() != piece)
                h.problems.push_back("cell " + std::to_string(grid->GetIndex(cell)) +
                                     " does not know the piece on it");
        }
    }
    return h;
}

TEST(QuickHandsProperty, RandomHandsNeverMakeOrLoseAPieceNorStackTwoOnACell) {
    const std::vector<std::vector<int>> handSets = {{-1}, {0}, {0, 1}, {-1, 0}};
    int sequencesWithPieces = 0, sequencesWithPurchases = 0;
    for (int sequence = 0; sequence < kSequences; ++sequence) {
        SCOPED_TRACE("sequence " + std::to_string(sequence));
        TempDir dir;
        std::map<int, int> purchases;
        std::ostringstream log;
        SkipTheTutorial(dir.Path());
        {
            auto game = StartGame(dir.Path(), kSeed + sequence);
            game->Frames(kWarmUpFrames);
            AssemblingSystem* system = System();
            ASSERT_NE(system, nullptr);
            const Targets targets = ReadTargets();
            ASSERT_FALSE(HasFailure());
            RandomHands hands(kSeed + sequence, targets);
            // Some players can buy, some cannot.
            const int gold = hands.Int(0, 2) == 0 ? 0 : 5000;
            Vorplex::ServicesLocator::Instance()->GetService<Vorplex::ICurrencyController>()->Gold().Add(
                gold);
            std::vector<Engine::Subscription<Vorplex::Shop::ShopItem*>> buys;
            buys.reserve(system->Shop()->CurrentItems().size());
            for (const auto& weak : system->Shop()->CurrentItems())
                if (Vorplex::Shop::ShopItem* card = weak.Get())
                    buys.emplace_back().Listen(card->OnBuy, card, [&purchases](Vorplex::Shop::ShopItem* c) {
                        ++purchases[c->Data()->Id()];
                    });

            std::vector<Hand> active;
            for (int id : handSets[std::size_t(sequence) % handSets.size()])
                active.push_back({id, false, {}});
            const int events = hands.Int(20, 60);
            for (int i = 0; i < events; ++i) {
                game->Apply(hands.Next(active, log));
                // Often a few frames, now and then none (two events in one frame) or a longer wait.
                const int roll = hands.Int(0, 9);
                game->Frames(roll == 0  ? 0
                             : roll < 6 ? hands.Int(1, 4)
                             : roll < 9 ? hands.Int(5, 15)
                                        : hands.Int(15, 30));
            }
            game->Frames(hands.Int(0, 20));
            log << "quit";
            game->Quit();
        }
        LogCapture capture;
        auto again = StartGame(dir.Path(), kSeed + sequence);
        again->Frames(kWarmUpFrames);
        AssemblingSystem* system = System();
        ASSERT_NE(system, nullptr);
        const Holding h = Read(*system);
        SCOPED_TRACE(log.str());
        EXPECT_TRUE(h.problems.empty()) << ::testing::PrintToString(h.problems);
        for (const auto& [id, starting] : h.starting) {
            const int owned = h.inTheShop.at(id) + (h.onTheBoard.count(id) ? h.onTheBoard.at(id) : 0);
            EXPECT_EQ(owned, starting + (purchases.count(id) ? purchases.at(id) : 0)) << "kind " << id;
        }
        EXPECT_FALSE(capture.Contains("did not fit")) << ::testing::PrintToString(capture.Lines());
        if (!h.onTheBoard.empty()) ++sequencesWithPieces;
        if (!purchases.empty()) ++sequencesWithPurchases;
        if (HasFailure()) break;  // one sequence's story is enough to read
    }
    // The hands must have done something worth checking.
    EXPECT_GT(sequencesWithPieces, kSequences / 10);
    EXPECT_GT(sequencesWithPurchases, kSequences / 10);
}

}  // namespace
