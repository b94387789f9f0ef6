/*
 * Turns loaded ContentData into the game's two scenes and its addressable assets. The constructor
 * builds the templates once, and Register hands over callbacks that build a scene or an asset when
 * they are called. The initial scene holds the bootstrap object with the services, the main scene
 * the camera, board, shop and robot assembler. Scene components point straight at templates owned
 * by GameContent, and several callbacks refer back to it, so it must stay alive and in place for
 * as long as those scenes and callbacks are in use.
 */
#include "GameContent.h"

#include "AudioContent.h"
#include "BoardContent.h"
#include "CourseContent.h"
#include "DebugMenuContent.h"
#include "EffectsContent.h"
#include "PartContent.h"
#include "RobotContent.h"
#include "ShopContent.h"
#include "ShopItemContent.h"
#include "TutorialContent.h"
#include "UiContent.h"

#include "AssemblingSystem/AssemblingSystem.h"
#include "AssemblingSystem/AssemblingSystemAdapter.h"
#include "AssemblingSystem/RobotAssembler.h"
#include "Grid/Grid.h"
#include "Grid/GridItemsPicker.h"
#include "Grid/SellArea.h"
#include "Infrastructure/Bootstraper.h"
#include "Infrastructure/GameStateMachine.h"
#include "Infrastructure/ServicesLocator.h"
#include "Models/CameraAgent.h"
#include "Models/Level.h"
#include "Models/Robot/Robot.h"
#include "Models/SpiralEffect.h"
#include "Services/CoroutineRunner/CoroutineRunner.h"
#include "Services/CurrencyController/CurrencyController.h"
#include "Services/EffectsFactory/EffectsFactory.h"
#include "Services/EffectsFactory/ScoreTextSpawner.h"
#include "Services/GameFactory/AssetsHolder.h"
#include "Services/GameManager/GameManager.h"
#include "Services/InputController/InputController.h"
#include "Services/InputJoystick/InputJoyStick.h"
#include "Services/LevelsGenerator/LevelsGenerator.h"
#include "Services/LoadingCurtainManager/LoadingCurtainManager.h"
#include "Services/NewRecordManager/NewRecordFlag.h"
#include "Services/NewRecordManager/NewRecordManager.h"
#include "Services/PlayerController/PlayerController.h"
#include "Services/SaveLoadManager/SaveLoadManager.h"
#include "Services/SoundManager/SoundManager.h"
#include "Services/UIFactory/UIFactory.h"
#include "Services/UpdateProvider/UpdateProvider.h"
#include "Services/VibrationController/VibrationController.h"
#include "Shop/Shop.h"
#include "Shop/ShopItem.h"
#include "UI/Loader.h"
#include "UI/UI.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace Content {

using namespace Vorplex;
using Engine::GameObject;

namespace {

// The distance between neighbouring cells, which footprints are measured in.
float CellSpacing(const GridData& grid) {
    // `right` is an index into the same list, and a negative value means no neighbour on that
    // side. The first cell that has one decides for the whole grid: if it and its neighbour lie
    // 1.5 apart, the result is 1.5. Any index of 0 or more must be valid, as it is used without a
    // check.
    for (const CellData& c : grid.cells)
        if (c.right >= 0)
            return (grid.cells[static_cast<std::size_t>(c.right)].position - c.position).Magnitude();
    // With no cells, or none with a right neighbour, footprints are measured in units of 1.
    return 1.f;
}

}  // namespace

// The templates and the catalogue read data_, not the moved-from parameter. Members are
// initialised in the order the class declares them, so data_ has to be declared ahead of them all.
GameContent::GameContent(ContentData data)
    : data_(std::move(data)),
      uiTemplate_(BuildUiTemplate()),
      shopItemTemplate_(BuildShopItemTemplate()),
      robotTemplate_(BuildRobotTemplate(data_.robot)),
      recordFlagTemplate_(BuildRecordFlagTemplate(data_.effects.recordFlag)),
      catalogue_(BuildCatalogue(data_.catalogue, CellSpacing(data_.grid), data_.robot)) {
    Engine::Physics::SetLayerName(kGridItemLayer, kGridItemLayerName);
    SetUpRobotLayers();
    // The spiral becomes a child of the finished robot template, so this can run only after the
    // initialiser list. The robot component keeps a plain pointer to it, and the template owns the
    // object.
    robotTemplate_->GetComponent<Vorplex::Robot>()->spiralEffect =
        AddSpiral(*robotTemplate_, data_.effects.spiral);
}

// Nothing is built here. The scene callbacks hold `this`, and the effect callbacks hold a
// reference into data_, so neither kind may be called once this object is gone.
void GameContent::Register(Engine::SceneManager& scenes, Engine::AssetAddressing& assets) {
    scenes.RegisterScene(InitialSceneName, [this](Engine::Scene& s) { BuildInitialScene(s); });
    scenes.RegisterScene(MainSceneName, [this](Engine::Scene& s) { BuildMainScene(s); });
    // Each level callback holds its own copy of the level data and needs nothing from this object.
    // The guid it is registered under is the one BuildInitialScene puts into the level queues.
    for (const auto* list : {&data_.startingLevels, &data_.randomLevels})
        for (const LevelData& level : *list)
            assets.Register(level.guid, [level] { return BuildLevelTemplate(level); });
    // Refers to the member, not to a copy, so the callbacks below stay valid after Register
    // returns.
    const EffectsData& fx = data_.effects;
    RegisterTutorialVideos(assets);
    assets.Register(kFireworksAsset, [&fx] { return BuildFireworksTemplate(fx.fireworks); });
    assets.Register(kSmokeAsset, [&fx] { return BuildVisualEffectTemplate("Smoke", fx.smoke); });
    assets.Register(kExplosionAsset, [&fx] { return BuildVisualEffectTemplate("Explosion", fx.explosion); });
    assets.Register(kHitAsset, [&fx] { return BuildVisualEffectTemplate("Hit", fx.hit); });
    assets.Register(kSlamAsset, [&fx] { return BuildVisualEffectTemplate("Slam", fx.slam); });
}

// The bootstrap object survives every scene load and carries the registry, the state machine and,
// below it, every service that is a component.
void GameContent::BuildInitialScene(Engine::Scene& scene) const {
    // The tree is built and wired while still detached, and enters the scene in the last line. A
    // service added here needs its fields set before that line.
    auto bootstrap = GameObject::Create("Bootstrap");
    auto* bootstraper = bootstrap->AddComponent<Bootstraper>();
    bootstraper->servicesLocator = bootstrap->AddComponent<ServicesLocator>();
    bootstraper->gameStateMachine = bootstrap->AddComponent<GameStateMachine>();

    GameObject* services = bootstrap->CreateChild("Services");
    services->CreateChild("CoroutineRunner")->AddComponent<CoroutineRunner>();
    services->CreateChild("SaveLoadManager")->AddComponent<SaveLoadManager>();
    services->CreateChild("GameManager")->AddComponent<GameManager>();
    services->CreateChild("InputController")->AddComponent<InputController>();
    services->CreateChild("InputJoyStick")->AddComponent<InputJoyStick>();
    services->CreateChild("PlayerController")->AddComponent<PlayerController>();
    auto* currency = services->CreateChild("CurrencyController")->AddComponent<CurrencyController>();
    // The reward limits and the icons come from the content data, so tuning them needs no change
    // to the controller.
    currency->levelReward = {data_.levelRewardMin, data_.levelRewardMax};
    currency->Gold().Icon = data_.goldIcon;
    currency->Gems().Icon = data_.gemsIcon;
    auto* levels = services->CreateChild("LevelsGenerator")->AddComponent<LevelsGenerator>();
    // The queues hold guids, not built levels, with starting and random levels in separate queues.
    // Each guid has to be registered as an asset in Register for the level to be found.
    for (const LevelData& l : data_.startingLevels)
        levels->StartingLevelPrefabsQueue.levelPrefabs.push_back({l.guid});
    for (const LevelData& l : data_.randomLevels)
        levels->RandomLevelPrefabsQueue.levelPrefabs.push_back({l.guid});
    services->CreateChild("VibrationController")->AddComponent<VibrationController>();
    BuildSoundManager(*services->CreateChild("SoundManager"), ShippedSounds(), data_.sounds);
    auto* effects = services->CreateChild("EffectsFactory")->AddComponent<EffectsFactory>();
    // These are the same constants that Register uses as asset names. Both places must change
    // together, or the factory asks for an address nobody registered.
    effects->fireworks = {kFireworksAsset};
    effects->smoke = {kSmokeAsset};
    effects->explosion = {kExplosionAsset};
    effects->hit = {kHitAsset};
    effects->slam = {kSlamAsset};
    // A plain pointer to a template that GameContent keeps; the factory does not own it.
    services->CreateChild("UIFactory")->AddComponent<UIFactory>()->uiPrefab = uiTemplate_.get();
    services->CreateChild("ScoreTextSpawner")->AddComponent<ScoreTextSpawner>();

    // The curtain is a canvas of its own in front of everything: a full-screen panel with the game's
    // name and a spinning ring.
    GameObject* curtainObject = services->CreateChild("LoadingCurtain");
    curtainObject->AddComponent<Engine::RectTransform>();
    auto* curtainCanvas = curtainObject->AddComponent<Engine::Canvas>();
    curtainCanvas->sortingOrder = 100;
    curtainCanvas->scaleMode = Engine::Canvas::ScaleMode::Expand;
    // The curtain hides the whole window while the game loads, not only the game's column.
    curtainCanvas->area = Engine::Canvas::Area::Window;
    // The curtain, its canvas group and its manager share one object with the canvas. The loader
    // is filled in further down, once the ring exists.
    auto* curtain = curtainObject->AddComponent<LoadingCurtain>();
    curtain->canvasGroup = curtainObject->AddComponent<Engine::CanvasGroup>();
    curtain->hideSeconds = data_.curtainHideSeconds;
    GameObject* backdrop = curtainObject->CreateChild("Backdrop");
    auto* backdropRect = backdrop->AddComponent<Engine::RectTransform>();
    // Anchors at opposite corners tie the panel to its parent's size, so it follows the window,
    // while the title and the ring get fixed sizes.
    backdropRect->anchorMin = {0.f, 0.f};
    backdropRect->anchorMax = {1.f, 1.f};
    backdrop->AddComponent<Engine::Image>()->color = data_.curtainColor;
    GameObject* title = curtainObject->CreateChild("Title");
    auto* titleRect = title->AddComponent<Engine::RectTransform>();
    titleRect->sizeDelta = {900.f, 220.f};
    // The title is shifted by 260 and the ring by -220, which puts them 480 apart. That is more
    // than their heights together, 220 + 150 = 370, so they do not overlap. Keep this in mind when
    // enlarging either one.
    titleRect->anchoredPosition = {0.f, 260.f};
    auto* titleText = title->AddComponent<Engine::Text>();
    titleText->text = "<b>TUMBLEBOT</b>";
    titleText->fontSize = 140.f;
    GameObject* loaderObject = curtainObject->CreateChild("Loader");
    auto* loaderRect = loaderObject->AddComponent<Engine::RectTransform>();
    loaderRect->sizeDelta = {150.f, 150.f};
    loaderRect->anchoredPosition = {0.f, -220.f};
    loaderObject->AddComponent<Engine::Image>()->sprite = "Ring";
    curtain->loader = loaderObject->AddComponent<Loader>();
    curtain->loader->turnSeconds = data_.loaderTurnSeconds;
    // The manager goes on last, when the curtain it is given has its canvas group and its loader.
    curtainObject->AddComponent<LoadingCurtainManager>()->loadingCurtain = curtain;

    services->CreateChild("AssetsHolder")->AddComponent<AssetsHolder>();
    services->CreateChild("AssemblingSystemAdapter")->AddComponent<AssemblingSystemAdapter>();
    services->CreateChild("UpdateProvider")->AddComponent<UpdateProvider>();
    // Points at the component inside the flag template built by the constructor, not at an object
    // in the scene.
    services->CreateChild("NewRecordManager")->AddComponent<NewRecordManager>()->flagGroupPrefab =
        recordFlagTemplate_->GetComponent<NewRecordFlag>();
    scene.AddRootObject(std::move(bootstrap));
}

// Runs on every load of the main scene and, being const, leaves the templates and the data
// unchanged for the next load. Objects are wired together through plain pointers first and handed
// to the scene afterwards.
void GameContent::BuildMainScene(Engine::Scene& scene) const {
    auto camera = GameObject::Create("Main Camera");
    camera->SetTag("MainCamera");
    camera->transform().SetLocalPosition(data_.cameraPosition);
    camera->transform().SetLocalEulerAngles(data_.cameraEulerAngles);
    auto* lens = camera->AddComponent<Engine::Camera>();
    lens->fieldOfView = data_.cameraFieldOfView;
    // A window narrower than the game's shape sees at least as much from side to side.
    lens->fitAspect = data_.screenAspect;
    camera->AddComponent<CameraAgent>();
    GameObject* mainCamera = scene.AddRootObject(std::move(camera));
    // The rig takes the camera object by reference, so the camera is moved into the scene first
    // and used through the pointer that AddRootObject returns.
    AddCameraRig(scene, *mainCamera, data_.cameraRig);

    scene.AddRootObject(GameObject::Create("EventSystem"))->AddComponent<Engine::EventSystem>();
    // The flag is read when the scene is built, not in Register, so it can still be set after
    // registration as long as the scene has not been loaded.
    if (developerTools_) scene.AddRootObject(BuildDeveloperTools());
    ApplyRenderSettings(data_);
    // Gravity is set through a static call, not on an object of this scene, and is set again on
    // each load.
    Engine::Physics::SetGravity(data_.robot.gravity);
    scene.AddRootObject(BuildSun(data_));
    // The shop comes before the board because BuildBoard needs the shop's sell overlay.
    ShopCanvas shop = BuildShopCanvas(shopItemTemplate_->GetComponent<Vorplex::Shop::ShopItem>());
    Board board = BuildBoard(data_.grid, shop.sellOverlay);
    // The rule book and the robot assembler: both start after the board and the shop are in the scene.
    auto assembling = GameObject::Create("AssemblingSystem");
    auto* system = assembling->AddComponent<Vorplex::AssemlblingSystem::AssemblingSystem>();
    // These pointers have to be taken before the moves below, which leave board.grid and its
    // neighbours null. They stay valid afterwards, since moving a unique_ptr changes the owner and
    // not the object's address.
    auto* grid = board.grid->GetComponent<Vorplex::Grid::Grid>();
    auto* picker = board.picker->GetComponent<Vorplex::Grid::GridItemsPicker>();
    system->SetGrid(grid);
    system->SetGridItemsPicker(picker);
    // The Shop component may sit on the root or below it, hence the search through the children.
    system->SetShop(shop.root->GetComponentInChildren<Vorplex::Shop::Shop>());
    auto* sellArea = board.sellArea->GetComponent<Vorplex::Grid::SellArea>();
    // The hints are graphics of the shop, yet the sell area on the board has to know them, so the
    // link is made here, where both are at hand.
    for (Engine::Graphic* hint : shop.hints) sellArea->AddCovered(hint);
    system->sellAreas = {sellArea};
    // A copy: the method is const, so catalogue_ remains whole for the next load of the scene.
    system->shopItemData = catalogue_;
    auto assembler = GameObject::Create("RobotAssembler");
    // The robot starts from here: the middle of the board.
    assembler->transform().SetPosition(data_.grid.position);
    auto* robotAssembler = assembler->AddComponent<RobotAssembler>();
    robotAssembler->gridItemsPicker = picker;
    // The template itself, still owned by GameContent, and not an instance made for this scene.
    robotAssembler->robotPrefab = robotTemplate_.get();

    // From here on only the scene owns these objects. The grid, picker, sell area and shop go in
    // ahead of the two systems that point at them; keep that order when adding another object.
    scene.AddRootObject(std::move(board.grid));
    scene.AddRootObject(std::move(board.picker));
    scene.AddRootObject(std::move(board.sellArea));
    scene.AddRootObject(std::move(shop.root));
    scene.AddRootObject(std::move(assembling));
    scene.AddRootObject(std::move(assembler));

    // A placeholder course; the level generator replaces it with the stored level at start-up.
    auto placeholder = GameObject::Create("Level");
    auto* level = placeholder->AddComponent<Level>();
    // The spawn point, the road and its finish are all filled in, so code that reads the level
    // before it is replaced finds real objects and not null.
    level->spawnPoint = &placeholder->CreateChild("SpawnPoint")->transform();
    level->roadGenerator = placeholder->CreateChild("Road")->AddComponent<RoadGenerator>();
    level->roadGenerator->Finish = &placeholder->CreateChild("Finish")->transform();
    scene.AddRootObject(std::move(placeholder));
}

// The Content:: prefix is needed because this member hides the free function of the same name. The
// constructor calls it while members are still being initialised, so it may use nothing but data_.
std::unique_ptr<GameObject> GameContent::BuildUiTemplate() const {
    return Content::BuildUiTemplate(data_);
}

// Called from the level callbacks in Register, which do not hold `this`, so it has to remain a
// static member that works from its argument alone.
std::unique_ptr<GameObject> GameContent::BuildLevelTemplate(const LevelData& data) {
    return BuildCourse(data);
}

}  // namespace Content
