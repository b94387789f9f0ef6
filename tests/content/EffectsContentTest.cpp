// assets/effects.json: the shipped file reads, and a broken one is refused with a message that names the
// file and what is wrong.
#include <gtest/gtest.h>

#include <functional>
#include <nlohmann/json.hpp>

#include "ContentData.h"
#include "EffectsContent.h"
#include "JsonReading.h"
#include "support/TestSupport.h"

namespace {

using nlohmann::json;

// Reads the shipped effects.json into a JSON tree that each refusal case starts from. A case
// changes one thing in the tree, writes the result to a temporary folder and loads it through
// LoadEffectsData, the same call the first test makes on the untouched file. Only when that first
// test passes does a refusal point to the edit alone. If the file can't be read, the failure is
// recorded here and the tree comes back null.
json ShippedEffects() {
    std::string error;
    auto j = Content::Json::ReadFile(Content::DefaultAssetsDir() + "/effects.json", &error);
    EXPECT_TRUE(j) << error;
    return j ? *j : json{};
}

TEST(EffectsContent, TheShippedFileReadsWithEveryEffectEmitting) {
    std::string error;
    auto d = Content::LoadEffectsData(Content::DefaultAssetsDir() + "/effects.json", &error);
    ASSERT_TRUE(d) << error;
    // A rate of zero is fine for an effect made of bursts alone, and so is a steady rate without
    // bursts; only the lack of both fails. The fireworks keep their particles one level down,
    // beside their rules and colours.
    for (const Content::ParticleData* p : {&d->hit, &d->slam, &d->explosion, &d->smoke, &d->fireworks.particles})
        EXPECT_TRUE(p->rate > 0.f || !p->bursts.empty()) << p->name;
    EXPECT_EQ(d->slam.shape, Engine::EmitterShape::Circle) << "the dust ring lies flat";
    EXPECT_FALSE(d->fireworks.rules.empty());
    EXPECT_FALSE(d->fireworks.colors.empty());
    // Pinned to exact values, so retuning the spiral in the file means changing these two checks
    // as well.
    EXPECT_EQ(d->spiral.lifetime, (Engine::Vector2{1.f, 4.f}));
    EXPECT_EQ(d->spiral.speed, (Engine::Vector2{1.f, 2.f}));
}

struct Broken {
    const char* name;
    // Works on the parsed tree rather than on text, so the file's layout doesn't matter.
    std::function<void(json&)> mutate;
    const char* message;
};
void PrintTo(const Broken& b, std::ostream* out) {
    *out << b.name;
}

class BrokenEffects : public ::testing::TestWithParam<Broken> {};

TEST_P(BrokenEffects, AreRefusedWithTheFileAndTheProblem) {
    json j = ShippedEffects();
    GetParam().mutate(j);
    TestSupport::TempDir dir;
    // Must keep this name, as the message is searched for it below.
    TestSupport::WriteFile(dir / "effects.json", j.dump());
    std::string error;
    EXPECT_FALSE(Content::LoadEffectsData((dir / "effects.json").string(), &error));
    EXPECT_NE(error.find("effects.json"), std::string::npos) << error;
    EXPECT_NE(error.find(GetParam().message), std::string::npos) << error;
}

INSTANTIATE_TEST_SUITE_P(
    Effects, BrokenEffects,
    ::testing::Values(
        Broken{"MissingEffect", [](json& j) { j.erase("slam"); }, "slam"},
        Broken{"UnknownShape", [](json& j) { j["hit"]["shape"] = "Cube"; }, "unknown shape \"Cube\""},
        Broken{"UnknownBlend", [](json& j) { j["hit"]["blend"] = "Multiply"; }, "unknown blend"},
        Broken{"FallingRange", [](json& j) { j["explosion"]["lifetime"] = {2.0, 1.0}; }, "explosion: lifetime"},
        Broken{"ColourAboveOne", [](json& j) { j["smoke"]["color"][0] = {2.0, 0.0, 0.0}; }, "smoke: color"},
        Broken{"EmitsNothing",
               [](json& j) {
                   // Both sources have to go: with either one left, the effect would still emit.
                   j["hit"].erase("bursts");
                   j["hit"]["rate"] = 0.0;
               },
               "hit: emits nothing"},
        Broken{"NegativeCount", [](json& j) { j["fireworks"]["count"] = -1; }, "count"},
        Broken{"RuleUpsideDown", [](json& j) { j["fireworks"]["rules"][0] = {0.5, 0.2, 0.0, 1.0}; },
               "maximum is below its minimum"},
        Broken{"ChildrenTooDeep",
               [](json& j) {
                   // Copied before the tree changes. The result is hit, its first child, mid, then
                   // leaf: three levels below hit.
                   json leaf = j["hit"]["children"][0];
                   json mid = leaf;
                   mid["children"] = {leaf};
                   j["hit"]["children"][0]["children"] = {mid};
               },
               "nest too deep"},
        Broken{"ClothTallerThanPole", [](json& j) { j["recordFlag"]["clothSize"] = {2.0, 9.0}; }, "shorter than the pole"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
