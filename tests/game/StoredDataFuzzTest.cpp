// The save file and the preferences store read back hundreds of thousands of damaged copies of real
// files: a seeded loop of mutations, in the text and in the tree. Whatever a file holds, reading it never
// crashes or hangs, every key and field comes back either as the file has it or as its default, every
// value is within its range, and what was written back reads again the same, without complaint.
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "AssemblingSystem/AssemblingSystem.h"
#include "Data/PlayerProgress.h"
#include "engine/core/Log.h"
#include "engine/platform/Preferences.h"
#include "engine/platform/SaveFile.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using Vorplex::PlayerProgress;
using SaveData = Vorplex::AssemlblingSystem::AssemblingSystem::SaveData;

const char* const kSave = R"({
  "AssemblingSaveData": {"type":"AssemblingSystem.SaveData","value":{"boughtItemsData":{"0":{"amountInTheShop":0,"itemsOnTheGrid":[21]},"1":{"amountInTheShop":2,"itemsOnTheGrid":[33]},"3":{"amountInTheShop":0,"itemsOnTheGrid":[8,9]}}}},
  "currentFlagPositionX": {"type":"float","value":12.5},
  "progress": {"type":"PlayerProgress","value":{"CurrentLevelIndex":4,"CurrentLevelNumber":5,"DistanceTraveled":1.5,"DistanceTraveledNormalized":0.25,"GemsAmount":7,"GoldAmount":1234,"IsSoundEnabled":true,"IsTutorialCompleted":true,"IsVibroEnabled":false,"MaxDistanceTraveled":42.5}}
}
)";

const char* const kPrefs = R"({
  "fake.lb.rank": {"type":"int32","value":17},
  "name": {"type":"string","value":"Tumble"},
  "volume": {"type":"float","value":0.25}
}
)";

// What damage looks like: numbers out of every range, other kinds, broken text, deep nesting.
const std::array<const char*, 24> kTokens = {"-5",
                                             "1e309",
                                             "3000000000",
                                             "2147483647",
                                             "-2147483648",
                                             "2.9",
                                             "true",
                                             "null",
                                             "\"x\"",
                                             "[]",
                                             "{}",
                                             "NaN",
                                             "3.5e38",
                                             "-0",
                                             "[[[[[[[[[[",
                                             "]]]]",
                                             "\"\\u0000\"",
                                             "1e-400",
                                             "18446744073709551616",
                                             "{\"type\":\"int32\",\"value\":1}",
                                             "\"\xff\"",
                                             ",",
                                             ":",
                                             "0.5"};

// Bytes a damaged file may hold where another was.
constexpr char kBytes[] = "{}[]\",:0123456789-.etrufalsn\\ \xff";

class Mutator {
public:
    explicit Mutator(std::uint64_t seed) : random_(seed) {}

    std::string Mutate(const std::string& original) {
        if (Chance(2)) {
            json tree = json::parse(original);
            const int edits = 1 + Below(3);
            for (int i = 0; i < edits; ++i) EditTree(tree);
            return tree.dump(-1, ' ', false, json::error_handler_t::replace);
        }
        std::string text = original;
        const int edits = 1 + Below(4);
        for (int i = 0; i < edits && !text.empty(); ++i) EditText(text);
        return text;
    }

private:
    int Below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random_); }
    bool Chance(int oneIn) { return Below(oneIn) == 0; }
    json Token() {
        const char* token = kTokens[Below(static_cast<int>(kTokens.size()))];
        try {
            return json::parse(token);
        } catch (const std::exception&) {
            return token;  // not JSON by itself: stored as a text
        }
    }

    // Replaces, removes or retypes one node anywhere in the tree.
    void EditTree(json& node) {
        json* at = &node;
        while ((at->is_object() || at->is_array()) && !at->empty() && !Chance(4)) {
            auto it = at->begin();
            std::advance(it, Below(static_cast<int>(at->size())));
            if ((it->is_object() || it->is_array()) || Chance(2)) {
                at = &*it;
                continue;
            }
            break;
        }
        if ((at->is_object() || at->is_array()) && !at->empty()) {
            auto it = at->begin();
            std::advance(it, Below(static_cast<int>(at->size())));
            switch (Below(3)) {
                case 0:
                    *it = Token();
                    break;
                case 1:
                    at->erase(it);
                    break;
                default:
                    if (at->is_object())
                        (*at)["extra" + std::to_string(Below(3))] = Token();
                    else
                        at->push_back(Token());
            }
        } else {
            *at = Token();
        }
    }

    void EditText(std::string& text) {
        const std::size_t at = static_cast<std::size_t>(Below(static_cast<int>(text.size())));
        switch (Below(5)) {
            case 0:
                text[at] = kBytes[Below(static_cast<int>(sizeof kBytes) - 1)];
                break;
            case 1:
                text.erase(at, 1 + Below(8));
                break;
            case 2:
                text.insert(at, kTokens[Below(static_cast<int>(kTokens.size()))]);
                break;
            case 3:
                text.insert(at, text.substr(at, 1 + Below(40)));
                break;
            default:
                text.resize(at);
                break;
        }
    }

    std::mt19937_64 random_;
};

// The file's value under `key` as far as it goes: its "value" when the file parsed and the entry has the
// type asked for, else nothing.
const json* Stored(const json& file, const char* key, const char* type) {
    if (!file.is_object() || !file.contains(key)) return nullptr;
    const json& entry = file[key];
    if (!entry.is_object() || !entry.contains("type") || entry["type"] != type || !entry.contains("value"))
        return nullptr;
    return &entry["value"];
}

// A loaded number is the file's when the file holds that very number there.
template <class T>
bool IsTheFiles(const json* value, T loaded) {
    if (!value) return false;
    if constexpr (std::is_same_v<T, bool>) {
        return value->is_boolean() && value->get<bool>() == loaded;
    } else if constexpr (std::is_floating_point_v<T>) {
        return value->is_number() && static_cast<T>(value->get<double>()) == loaded;
    } else {
        return (value->is_number_integer() || value->is_number_unsigned()) && *value == json(loaded);
    }
}

const json* Field(const json* record, const char* name) {
    return record && record->is_object() && record->contains(name) ? &(*record)[name] : nullptr;
}

// Every field of the loaded record is the file's or the new record's, and within its range.
void CheckProgress(const PlayerProgress& p, const json* stored) {
    const PlayerProgress d(1);
#define FIELD(name) \
    EXPECT_TRUE(p.name == d.name || IsTheFiles(Field(stored, #name), p.name)) << #name << " = " << p.name
    FIELD(CurrentLevelNumber);
    FIELD(CurrentLevelIndex);
    FIELD(IsVibroEnabled);
    FIELD(IsSoundEnabled);
    FIELD(GoldAmount);
    FIELD(GemsAmount);
    FIELD(DistanceTraveled);
    FIELD(MaxDistanceTraveled);
    FIELD(DistanceTraveledNormalized);
    FIELD(IsTutorialCompleted);
#undef FIELD
    EXPECT_GE(p.CurrentLevelNumber, 1);
    EXPECT_GE(p.CurrentLevelIndex, 0);
    for (float f : {p.DistanceTraveled, p.MaxDistanceTraveled, p.DistanceTraveledNormalized})
        EXPECT_TRUE(std::isfinite(f) && f >= 0.f) << f;
    EXPECT_LE(p.DistanceTraveledNormalized, 1.f);
}

// Every kind of part comes from the file; its amount is the file's or none; each cell is the file's at
// that place, or outside the grid (-1) where the file's could not be read.
void CheckGrid(const SaveData& grid, const json* stored) {
    const json* items = Field(stored, "boughtItemsData");
    for (const auto& [id, item] : grid.boughtItemsData) {
        const json* entry = items && items->is_object() && items->contains(std::to_string(id))
                                ? &(*items)[std::to_string(id)]
                                : nullptr;
        ASSERT_NE(entry, nullptr) << "part " << id << " is not in the file";
        EXPECT_TRUE(item.amountInTheShop == 0 ||
                    IsTheFiles(Field(entry, "amountInTheShop"), item.amountInTheShop));
        EXPECT_GE(item.amountInTheShop, 0);
        EXPECT_LE(item.amountInTheShop, SaveData::ItemSaveData::kMaxAmountInTheShop);
        const json* cells = Field(entry, "itemsOnTheGrid");
        if (!cells || !cells->is_array()) {
            EXPECT_TRUE(item.itemsOnTheGrid.empty());
            continue;
        }
        ASSERT_EQ(item.itemsOnTheGrid.size(), cells->size());
        for (std::size_t i = 0; i < cells->size(); ++i)
            EXPECT_TRUE(IsTheFiles(&(*cells)[i], item.itemsOnTheGrid[i]) || item.itemsOnTheGrid[i] == -1);
    }
}

class StoredDataFuzz : public ::testing::Test {
protected:
    void SetUp() override {
        // In memory where there is such a folder: the loop writes and syncs a few files per case.
        const fs::path base = fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
        std::string pattern = (base / "tumblebot-fuzz-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir = pattern;
        // Hundreds of thousands of damaged files make as many error lines: counted, not printed.
        Engine::Log::SetStdoutEnabled(false);
        listener = Engine::Log::AddListener([this](Engine::LogLevel level, std::string_view) {
            if (level == Engine::LogLevel::Error) ++errors;
        });
    }
    void TearDown() override {
        Engine::Log::RemoveListener(listener);
        Engine::Log::SetStdoutEnabled(true);
        std::error_code ec;
        fs::remove_all(dir, ec);
    }

    // Writes the case's file alone in the folder.
    void Prepare(const fs::path& path, const std::string& text) {
        for (const auto& entry : fs::directory_iterator(dir)) fs::remove_all(entry.path());
        std::ofstream(path, std::ios::binary) << text;
        errors = 0;
    }

    static json ParsedOrNothing(const std::string& text) {
        try {
            return json::parse(text);
        } catch (const std::exception&) {
            return nullptr;
        }
    }

    fs::path dir;
    std::uint64_t listener = 0;
    int errors = 0;
};

// Per reader; fewer under the sanitizers, which make each case many times slower.
#if defined(__SANITIZE_ADDRESS__)
constexpr int kCases = 20000;
#else
constexpr int kCases = 125000;
#endif

TEST_F(StoredDataFuzz, TheSaveFileReadsEveryDamagedCopyAsTheFileHasItOrAsItsDefaultsKeyByKey) {
    Mutator mutator(20261224);
    const fs::path path = dir / "save.json";
    for (int n = 0; n < kCases; ++n) {
        const std::string text = mutator.Mutate(kSave);
        SCOPED_TRACE("case " + std::to_string(n) + ": " + text.substr(0, 600));
        Prepare(path, text);
        const json file = ParsedOrNothing(text);

        PlayerProgress progress;
        float flag = 0.f;
        SaveData grid;
        {
            Engine::SaveFile save(path);
            progress = save.Load("progress", PlayerProgress(1));
            flag = save.Load("currentFlagPositionX", 0.f);
            grid = save.Load("AssemblingSaveData", SaveData{});
        }
        CheckProgress(progress, Stored(file, "progress", "PlayerProgress"));
        EXPECT_TRUE(flag == 0.f || IsTheFiles(Stored(file, "currentFlagPositionX", "float"), flag)) << flag;
        EXPECT_TRUE(std::isfinite(flag));
        CheckGrid(grid, Stored(file, "AssemblingSaveData", "AssemblingSystem.SaveData"));
        EXPECT_LE(errors, 1);

        // What is on disk now is what was read, whole.
        errors = 0;
        Engine::SaveFile again(path);
        EXPECT_EQ(again.Load("progress", PlayerProgress(1)), progress);
        EXPECT_EQ(again.Load("currentFlagPositionX", 0.f), flag);
        EXPECT_EQ(again.Load("AssemblingSaveData", SaveData{}), grid);
        EXPECT_EQ(errors, 0);
        if (HasFailure()) break;
    }
}

TEST_F(StoredDataFuzz, ThePreferencesReadEveryDamagedCopyAsTheFileHasItOrAsTheirDefaults) {
    Mutator mutator(1224);
    const fs::path path = dir / "prefs.json";
    for (int n = 0; n < kCases; ++n) {
        const std::string text = mutator.Mutate(kPrefs);
        SCOPED_TRACE("case " + std::to_string(n) + ": " + text);
        Prepare(path, text);
        const json file = ParsedOrNothing(text);

        std::int32_t rank = 0;
        float volume = 0.f;
        std::string name;
        {
            Engine::Preferences prefs(path);
            rank = prefs.GetInt("fake.lb.rank", -1);
            volume = prefs.GetFloat("volume", -1.f);
            name = prefs.GetString("name", "none");
        }
        EXPECT_TRUE(rank == -1 || IsTheFiles(Stored(file, "fake.lb.rank", "int32"), rank)) << rank;
        EXPECT_TRUE(volume == -1.f || IsTheFiles(Stored(file, "volume", "float"), volume)) << volume;
        EXPECT_TRUE(std::isfinite(volume));
        const json* storedName = Stored(file, "name", "string");
        EXPECT_TRUE(name == "none" || (storedName && storedName->is_string() && *storedName == name)) << name;

        Engine::Preferences again(path);
        EXPECT_EQ(again.GetInt("fake.lb.rank", -1), rank);
        EXPECT_EQ(again.GetFloat("volume", -1.f), volume);
        EXPECT_EQ(again.GetString("name", "none"), name);
        if (HasFailure()) break;
    }
}

}  // namespace
