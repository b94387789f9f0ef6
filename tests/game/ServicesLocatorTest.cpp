/*
 * These tests check how the services locator stores services by key, finds them again, and loads
 * or saves them as a group. Each test starts with a fresh runtime, a scene and an initialized
 * locator component, then registers small fakes whose Load and Save write a line to one shared
 * log. The load and save test compares that log with the expected order. The other tests check
 * returned pointers, key names and the logic_error that misuse raises.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Infrastructure/ISaveable.h"
#include "Infrastructure/ServicesLocator.h"
#include "Services/PlayerProgressManager/IPlayerProgressManager.h"
#include "engine/Runtime.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"

using namespace Vorplex;

namespace {

// Shared by all fakes at file scope, so it outlives a test; SetUp clears it to keep one test's
// lines out of the next.
std::vector<std::string> order;

struct IAlpha : IService {};
struct IBeta : IService {};
struct IGamma : IService {};
struct IDelta : IService {};
struct INotSaved : IService {};

// Gives any key type a saveable implementation. Key itself need not derive from ISaveable, which
// lets a test register a saveable object under a key that says nothing about saving.
template <typename Key>
struct Saver : Key, ISaveable {
    explicit Saver(std::string n) : name(std::move(n)) {}
    std::string name;
    void Load() override { order.push_back("load " + name); }
    void Save() override { order.push_back("save " + name); }
};

struct FakeProgress : IPlayerProgressManager {
    PlayerProgress record;
    PlayerProgress& GetPlayerProgress() override { return record; }
    void SetPlayerProgress(const PlayerProgress& p) override { record = p; }
    void Clear() override {}
    void Load() override { order.push_back("load progress"); }
    void Save() override { order.push_back("save progress"); }
};

struct SomeComponent : Engine::Component, IGamma {
    ENGINE_COMPONENT(SomeComponent)
};

class ServicesLocatorTest : public ::testing::Test {
protected:
    void SetUp() override {
        order.clear();
        runtime.Scenes().RegisterScene("S", [](Engine::Scene&) {});
        scene = runtime.Scenes().LoadScene("S");
        // The locator sits on an object of its own, because component services are searched for
        // below that object.
        locator = scene->CreateObject("Bootstrap")->AddComponent<ServicesLocator>();
        locator->Initialize();
    }
    Engine::Runtime runtime;
    Engine::Scene* scene = nullptr;
    ServicesLocator* locator = nullptr;
};

TEST_F(ServicesLocatorTest, ProgressLoadsFirstAndSavesLastWhereverItWasRegistered) {
    locator->RegisterService<IAlpha>(std::make_unique<Saver<IAlpha>>("alpha"));
    locator->RegisterService<INotSaved>(std::make_unique<Saver<INotSaved>>("plain"));
    locator->RegisterService<IPlayerProgressManager>(std::make_unique<FakeProgress>());
    locator->RegisterService<IBeta>(std::make_unique<Saver<IBeta>>("beta"));

    // The not-saved one still implements ISaveable here: what counts is the object, not its key.
    locator->LoadAllServicesData();
    // Loading follows the order of registration, so progress comes third here.
    EXPECT_EQ(order, (std::vector<std::string>{"load alpha", "load plain", "load progress", "load beta"}));
    order.clear();
    locator->SaveAllServicesData();
    // Saving moves progress behind beta, although beta was registered after it: services put their
    // state into the progress record when they save, so the record has to be written last.
    EXPECT_EQ(order, (std::vector<std::string>{"save alpha", "save plain", "save beta", "save progress"}));
}

TEST_F(ServicesLocatorTest, LookupIsByExactKeyAndMistakesThrow) {
    auto* alpha = locator->RegisterService<IAlpha>(std::make_unique<Saver<IAlpha>>("alpha"));
    EXPECT_EQ(locator->GetService<IAlpha>(), alpha);
    // Implemented but never registered under that key.
    EXPECT_THROW(locator->GetService<ISaveable>(), std::logic_error);
    // A taken key is refused even for a new object; the first registration stays.
    EXPECT_THROW(locator->RegisterService<IAlpha>(std::make_unique<Saver<IAlpha>>("again")),
                 std::logic_error);
    EXPECT_EQ(ServicesLocator::Instance(), locator);
}

TEST_F(ServicesLocatorTest, ComponentServicesAreFoundBelowTheLocatorOrLeftEmpty) {
    // Two levels down, so the search has to go deeper than direct children.
    Engine::GameObject* child = locator->gameObject()->CreateChild("Services")->CreateChild("Some");
    auto* some = child->AddComponent<SomeComponent>();
    scene->CreateObject("Elsewhere")->AddComponent<SomeComponent>();  // not under the locator
    EXPECT_EQ(locator->RegisterServiceComponent<IGamma>(), some);
    EXPECT_EQ(locator->RegisterServiceComponent<IDelta>(), nullptr);
    EXPECT_EQ(locator->GetService<IDelta>(), nullptr);  // an empty entry reads as none, not as an error
    // Keys come back in order of registration, and the one with an empty entry is listed too.
    EXPECT_EQ(locator->KeyNames(), (std::vector<std::string>{"IGamma", "IDelta"}));
}

TEST_F(ServicesLocatorTest, SavingWithoutAProgressManagerIsAnError) {
    locator->RegisterService<IAlpha>(std::make_unique<Saver<IAlpha>>("alpha"));
    EXPECT_THROW(locator->SaveAllServicesData(), std::logic_error);
}

}  // namespace
