/*
 * Checks which UI elements lie under a screen point and which of them receive the pointer's
 * events. The tests build small trees of graphics on the fixture's canvas. Raycast tests compare
 * the names of the hits, front first. Pointer tests play a list of steps: Run puts each into
 * Input, Frame() lets the EventSystem act on it, and Recorder components append what reaches them
 * to one shared log, whose order is then compared. Variations of a tree or a gesture are mostly
 * entries in parameter tables, each with its expected names or log lines.
 */
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "UiFixture.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Mask.h"

using namespace Engine;

namespace {

class UiRaycastTest : public UiFixture {
protected:
    void SetUp() override {
        // The base SetUp has to run first, as the next line already needs the scene.
        UiFixture::SetUp();
        events = scene->CreateObject("EventSystem")->AddComponent<EventSystem>();
    }
    // The Graphic is what makes an object a hit. Top in the CanvasInFront case has none and is
    // missing from the list, while its child Popup is there.
    GameObject* Element(GameObject* parent, const char* name, Vector2 size, Vector2 position = {}) {
        RectTransform* rt = Add(parent, name, size, position);
        rt->gameObject()->AddComponent<Graphic>();
        return rt->gameObject();
    }
    GameObject* Element(const char* name, Vector2 size, Vector2 position = {}) {
        return Element(canvas->gameObject(), name, size, position);
    }
    // Names of the hits under a screen point, front first.
    std::vector<std::string> Hits(Vector2 point) {
        std::vector<GameObject*> hits;
        events->RaycastAll(point, hits);
        std::vector<std::string> names;
        for (GameObject* h : hits) names.push_back(h->name());
        return names;
    }
    using Names = std::vector<std::string>;
    EventSystem* events = nullptr;
};

const Vector2 kCentre{540.f, 960.f};

// change edits the finished tree before the frame runs; expected holds the names under the centre
// of the screen, front first.
struct OrderCase {
    const char* name;
    std::function<void(Scene&, GameObject& ui)> change;
    std::vector<std::string> expected;
};

// ctest shows the case by its name.
void PrintTo(const OrderCase& c, std::ostream* out) {
    *out << c.name;
}

class UiRaycastOrderTest : public UiRaycastTest, public ::testing::WithParamInterface<OrderCase> {};

// Walking the tree parent first gives A, A1, A2, A2a, Elsewhere, B, and later elements lie in
// front, so the hits are that order reversed. Elsewhere is not among them: placed 300 to the right
// and 100 wide, it covers 250 to 350 from the centre.
TEST_P(UiRaycastOrderTest, ListsHitsFrontToBack) {
    GameObject* a = Element("A", {400.f, 400.f});
    Element(a, "A1", {300.f, 300.f});
    GameObject* a2 = Element(a, "A2", {300.f, 300.f});
    Element(a2, "A2a", {100.f, 100.f});
    Element(a, "Elsewhere", {100.f, 100.f}, {300.f, 0.f});
    Element("B", {200.f, 200.f});
    GetParam().change(*scene, *canvas->gameObject());
    Frame();
    EXPECT_EQ(Hits(kCentre), GetParam().expected);
}

// The function at the end names the cases. googletest needs these names to be unique and made of
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Trees, UiRaycastOrderTest,
    ::testing::Values(OrderCase{"AsBuilt", [](Scene&, GameObject&) {}, {"B", "A2a", "A2", "A1", "A"}},
                      OrderCase{"NotATarget",
                                [](Scene&, GameObject& ui) {
                                    ui.Find("B")->GetComponent<Graphic>()->raycastTarget = false;
                                },
                                {"A2a", "A2", "A1", "A"}},
                      OrderCase{"InactiveSubtree",
                                [](Scene&, GameObject& ui) { ui.Find("A/A2")->SetActive(false); },
                                {"B", "A1", "A"}},
                      OrderCase{"DisabledGraphic",
                                [](Scene&, GameObject& ui) {
                                    // Disabling the Graphic removes A2 alone and leaves A2a a hit,
                                    // whereas deactivating the object, as in InactiveSubtree,
                                    // removes both.
                                    ui.Find("A/A2")->GetComponent<Graphic>()->SetEnabled(false);
                                },
                                {"B", "A2a", "A1", "A"}},
                      OrderCase{"SiblingMovedBack",
                                [](Scene&, GameObject& ui) { ui.Find("B")->transform().SetSiblingIndex(0); },
                                {"A2a", "A2", "A1", "A", "B"}},
                      OrderCase{"NoBlockGroup",
                                [](Scene&, GameObject& ui) {
                                    // This group takes A and its whole subtree out of the hits.
                                    // A2a comes back only because its own group ignores the groups
                                    // above it; B is outside A and is not affected.
                                    ui.Find("A")->AddComponent<CanvasGroup>()->blocksRaycasts = false;
                                    auto* own = ui.Find("A/A2/A2a")->AddComponent<CanvasGroup>();
                                    own->ignoreParentGroups = true;
                                },
                                {"B", "A2a"}},
                      OrderCase{"DisabledCanvas",
                                [](Scene&, GameObject& ui) { ui.GetComponent<Canvas>()->SetEnabled(false); },
                                {}},
                      OrderCase{"NestedCanvasIsPartOfItsParent",
                                [](Scene&, GameObject& ui) {
                                    GameObject* a1 = ui.Find("A/A1");
                                    // If a nested canvas sorted by itself, order 5 would bring A1
                                    // and Inner in front of B. They keep their place in the tree
                                    // instead.
                                    a1->AddComponent<Canvas>()->sortingOrder = 5;
                                    auto* inner = a1->CreateChild("Inner");
                                    inner->AddComponent<RectTransform>()->sizeDelta = {50.f, 50.f};
                                    inner->AddComponent<Graphic>();
                                },
                                {"B", "A2a", "A2", "Inner", "A1", "A"}},
                      OrderCase{"CanvasInFront",
                                [](Scene& scene, GameObject&) {
                                    GameObject* top = scene.CreateObject("Top");
                                    top->AddComponent<RectTransform>();
                                    // Top is created in the scene and not under the other canvas,
                                    // so here sortingOrder does count and Popup comes ahead of B.
                                    top->AddComponent<Canvas>()->sortingOrder = 1;
                                    auto* child = top->CreateChild("Popup");
                                    child->AddComponent<RectTransform>()->sizeDelta = {50.f, 50.f};
                                    child->AddComponent<Graphic>();
                                },
                                {"Popup", "B", "A2a", "A2", "A1", "A"}}),
    [](const auto& info) { return std::string(info.param.name); });

struct MaskCase {
    const char* name;
    bool inverted;
    Vector2 point;
    std::vector<std::string> expected;
};

// ctest shows the case by its name.
void PrintTo(const MaskCase& c, std::ostream* out) {
    *out << c.name;
}

class UiMaskTest : public UiRaycastTest, public ::testing::WithParamInterface<MaskCase> {};

// M is 200 wide and C 800, both centred. The point {840, 960} lies 300 right of the centre: inside
// C, which reaches 400, but outside M, which reaches 100. Behind is no child of M, so the mask
// does not affect it and it is hit in all four cases.
TEST_P(UiMaskTest, ClipsChildrenOrCutsAHole) {
    Element("Behind", {1080.f, 1920.f});
    GameObject* m = Element("M", {200.f, 200.f});
    m->AddComponent<Mask>()->inverted = GetParam().inverted;
    Element(m, "C", {800.f, 800.f});
    Frame();
    EXPECT_EQ(Hits(GetParam().point), GetParam().expected);
}

// An inverted mask turns its rectangle into a hole: inside it neither C nor M is hit and the ray
// goes on to Behind. Outside it C is hit again, while M is absent because the point is beyond its
// rectangle.
INSTANTIATE_TEST_SUITE_P(Points, UiMaskTest,
                         ::testing::Values(MaskCase{"InsideMask", false, kCentre, {"C", "M", "Behind"}},
                                           MaskCase{"OutsideMask", false, {840.f, 960.f}, {"Behind"}},
                                           MaskCase{"InsideCutout", true, kCentre, {"Behind"}},
                                           MaskCase{"OutsideCutout", true, {840.f, 960.f}, {"C", "Behind"}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(UiRaycastTest, AlphaMultipliesDownTheGroupsUntilOneIgnoresItsParents) {
    GameObject* a = Element("A", {100.f, 100.f});
    GameObject* b = Element(a, "B", {100.f, 100.f});
    GameObject* c = Element(b, "C", {100.f, 100.f});
    a->AddComponent<CanvasGroup>()->alpha = 0.5f;
    b->AddComponent<CanvasGroup>()->alpha = 0.5f;
    c->GetComponent<Graphic>()->color.a = 0.8f;
    // A's 0.5 times B's 0.5 times the 0.8 of C's own colour gives 0.2.
    EXPECT_FLOAT_EQ(c->GetComponent<Graphic>()->EffectiveAlpha(), 0.2f);
    b->GetComponent<CanvasGroup>()->ignoreParentGroups = true;
    // B now ends the walk upward, so A's factor drops out: 0.5 * 0.8 = 0.4.
    EXPECT_FLOAT_EQ(c->GetComponent<Graphic>()->EffectiveAlpha(), 0.4f);
    a->GetComponent<CanvasGroup>()->interactable = false;
    EXPECT_FALSE(CanvasGroup::InteractableAt(a));
    // The same flag shields C from A's interactable = false, since the lookup from C also stops at
    // B.
    EXPECT_TRUE(CanvasGroup::InteractableAt(c));
}

TEST_F(UiRaycastTest, PointerOverUIOnlyOverTargets) {
    Element("A", {100.f, 100.f});
    Frame();
    EXPECT_TRUE(events->IsPointerOverUI(kCentre));
    // A covers 490 to 590 across, so this point is on no element; the bare canvas does not count
    // as UI.
    EXPECT_FALSE(events->IsPointerOverUI({10.f, 10.f}));
}

// Logs what it receives as "Kind Name".
class Recorder : public Component, public PointerHandler {
    ENGINE_COMPONENT(Recorder)
    std::vector<std::string>* log = nullptr;
    // An event left out of this mask is not delivered here and can go to an ancestor that handles
    // it.
    std::uint32_t handles = kAllPointerEvents;

    std::uint32_t HandledPointerEvents() const override { return handles; }
    void OnPointerDown(const PointerEventData&) override { Log("Down"); }
    void OnPointerUp(const PointerEventData&) override { Log("Up"); }
    void OnPointerClick(const PointerEventData& e) override {
        Log("Click");
        // pressed is the object that handles the press, not the topmost hit: with Label in front
        // of Button, it is still Button.
        EXPECT_EQ(e.pressed, gameObject());
    }
    void OnPointerEnter(const PointerEventData&) override { Log("Enter"); }
    void OnPointerExit(const PointerEventData&) override { Log("Exit"); }
    void OnBeginDrag(const PointerEventData& e) override {
        Log("BeginDrag");
        EXPECT_TRUE(e.dragging);
    }
    void OnDrag(const PointerEventData&) override { Log("Drag"); }
    void OnEndDrag(const PointerEventData&) override { Log("EndDrag"); }

private:
    // log has to be set before the first event arrives; Record does so right after adding the
    // component.
    void Log(const char* kind) { log->push_back(std::string(kind) + " " + gameObject()->name()); }
};

struct Step {
    enum Kind { Move, Down, Up, TouchDown, TouchMove, TouchUp } kind;
    Vector2 at;
};

// By default the panel takes drags and clicks but not Enter, Exit, Down or Up, so it adds no lines
// for those. Events that Button handles itself do not reach the panel.
struct DeliveryCase {
    const char* name;
    std::vector<Step> steps;
    std::vector<std::string> expected;
    std::uint32_t buttonHandles = kAllPointerEvents;
    std::uint32_t panelHandles = kBeginDrag | kDrag | kEndDrag | kPointerClick;
};

// ctest shows the case by its name.
void PrintTo(const DeliveryCase& c, std::ostream* out) {
    *out << c.name;
}

// The TEST_F tests below also use this fixture and have no parameter, so its helpers must not call
// GetParam().
class UiPointerTest : public UiRaycastTest, public ::testing::WithParamInterface<DeliveryCase> {
protected:
    void Run(const std::vector<Step>& steps) {
        Input& in = Input::State();
        for (const Step& s : steps) {
            // One step is one frame: BeginFrame() comes before the new input and Frame() after it,
            // so a step's events are delivered before the next step changes the state.
            in.BeginFrame();
            switch (s.kind) {
                case Step::Move:
                    in.SetMousePosition(s.at);
                    break;
                case Step::Down:
                case Step::Up:
                    in.SetMousePosition(s.at);
                    // Position and button change within one frame, so Down needs no Move before
                    // it: Enter and Down are then logged in the same step.
                    in.SetMouseButton(s.kind == Step::Down);
                    break;
                case Step::TouchDown:
                    // The three touch kinds pass the same first argument, so the steps follow a
                    // single touch.
                    in.SetTouch(3, TouchPhase::Began, s.at);
                    break;
                case Step::TouchMove:
                    in.SetTouch(3, TouchPhase::Moved, s.at);
                    break;
                case Step::TouchUp:
                    in.SetTouch(3, TouchPhase::Ended, s.at);
                    break;
            }
            Frame();
        }
    }
    Recorder* Record(GameObject* o, std::uint32_t handles = kAllPointerEvents) {
        auto* r = o->AddComponent<Recorder>();
        r->log = &log;
        r->handles = handles;
        return r;
    }
    std::vector<std::string> log;
};

// Lies outside the panel, which covers 240 to 840 across, so moving here leaves both the button
// and the panel.
const Vector2 kOff{10.f, 10.f};
const Vector2 kOnButton = kCentre;

TEST_P(UiPointerTest, DeliversTheSequence) {
    GameObject* panel = Element("Panel", {600.f, 600.f});
    Record(panel, GetParam().panelHandles);
    GameObject* button = Element(panel, "Button", {200.f, 200.f});
    Element(button, "Label", {100.f, 50.f});  // not a handler: notifications bubble past it
    Record(button, GetParam().buttonHandles);
    Frame();
    Run(GetParam().steps);
    EXPECT_EQ(log, GetParam().expected);
}

// These two distances lie on either side of the drag threshold: after 5 a release still clicks,
// after 60 a drag has begun. Both points stay on the button, which reaches 100 from its centre, so
// the moves log no Exit.
const Vector2 kNudge = kOnButton + Vector2{5.f, 0.f};
const Vector2 kFar = kOnButton + Vector2{60.f, 0.f};

// Once a drag has begun, releasing over the button gives no click. BeginDrag and the first Drag
// come in the same step, and Up comes before EndDrag. SlideOffNoClick leaves out the drag
// handlers, so there it is the release outside the button that prevents the click. After a touch
// ends Exit follows, as the pointer is gone; a mouse stays over the button and logs none.
INSTANTIATE_TEST_SUITE_P(
    Sequences, UiPointerTest,
    ::testing::Values(
        DeliveryCase{"PressReleaseClicks",
                     {{Step::Move, kOff}, {Step::Down, kOnButton}, {Step::Up, kOnButton}},
                     {"Enter Button", "Down Button", "Up Button", "Click Button"}},
        DeliveryCase{"SlideOffNoClick",
                     {{Step::Down, kOnButton}, {Step::Move, kOff}, {Step::Up, kOff}},
                     {"Enter Button", "Down Button", "Exit Button", "Up Button"},
                     kPointerDown | kPointerUp | kPointerClick | kPointerEnter | kPointerExit,
                     0},
        DeliveryCase{"SmallMoveStillClicks",
                     {{Step::Down, kOnButton}, {Step::Move, kNudge}, {Step::Up, kNudge}},
                     {"Enter Button", "Down Button", "Up Button", "Click Button"}},
        DeliveryCase{"DragPastThreshold",
                     {{Step::Down, kOnButton},
                      {Step::Move, kFar},
                      {Step::Move, kFar + Vector2{5.f, 0.f}},
                      {Step::Up, kFar + Vector2{5.f, 0.f}}},
                     {"Enter Button", "Down Button", "BeginDrag Button", "Drag Button", "Drag Button",
                      "Up Button", "EndDrag Button"}},
        DeliveryCase{"DragBubblesToAncestor",
                     {{Step::Down, kOnButton}, {Step::Move, kFar}, {Step::Up, kFar}},
                     {"Down Button", "BeginDrag Panel", "Drag Panel", "Up Button", "EndDrag Panel"},
                     kPointerDown | kPointerUp | kPointerClick},
        DeliveryCase{"TouchTap",
                     {{Step::TouchDown, kOnButton}, {Step::TouchUp, kOnButton}},
                     {"Enter Button", "Down Button", "Up Button", "Click Button", "Exit Button"}},
        DeliveryCase{"TouchDrag",
                     {{Step::TouchDown, kOnButton}, {Step::TouchMove, kFar}, {Step::TouchUp, kFar}},
                     {"Enter Button", "Down Button", "BeginDrag Button", "Drag Button", "Up Button",
                      "EndDrag Button", "Exit Button"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(UiPointerTest, NothingIsDeliveredWhileTheEventSystemIsDisabled) {
    GameObject* button = Element("Button", {200.f, 200.f});
    Record(button);
    events->SetEnabled(false);
    Run({{Step::Down, kOnButton}, {Step::Up, kOnButton}});
    EXPECT_TRUE(log.empty());
    // Disabling stops delivery only; asking what lies under a point still works.
    EXPECT_TRUE(events->IsPointerOverUI(kOnButton));
    events->SetEnabled(true);
    // The log begins with Enter although the pointer has not moved since, so the disabled steps
    // left no hover state behind.
    Run({{Step::Down, kOnButton}, {Step::Up, kOnButton}});
    EXPECT_EQ(log, (std::vector<std::string>{"Enter Button", "Down Button", "Up Button", "Click Button"}));
}

// Both objects handle nothing but clicks, so the log shows directly who got it. The button's group
// makes it count as no handler, and the search goes on to Panel, which then is also the pressed
// object that Recorder checks.
TEST_F(UiPointerTest, NonInteractableGroupsPassNotificationsToTheirAncestors) {
    GameObject* panel = Element("Panel", {600.f, 600.f});
    Record(panel, kPointerClick);
    GameObject* button = Element(panel, "Button", {200.f, 200.f});
    Record(button, kPointerClick);
    button->AddComponent<CanvasGroup>()->interactable = false;
    Run({{Step::Down, kOnButton}, {Step::Up, kOnButton}});
    EXPECT_EQ(log, (std::vector<std::string>{"Click Panel"}));
}

}  // namespace
