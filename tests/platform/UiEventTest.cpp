// Pointer routing: which element receives down, drag, up and click, and when nothing does.

#include "UiFixture.h"

#include "platform/ui/CanvasGroup.h"

namespace {

using Lines = std::vector<std::string>;

// Front is the later sibling and covers x -100 to 300, over Back's -200 to 200. At x 100 the icon
// is hit, and the event climbs through its parents to Front and stops there. Back is a sibling and
// not a parent, so it hears nothing.
TEST_F(UiTest, TapGoesToTheTopmostTargetAndBubblesToTheFirstHandler) {
    Image* back = MakeImage("Back", root(), {0, 0}, {400, 400});
    back->gameObject()->AddComponent<PointerProbe>(&log, "back");
    Image* front = MakeImage("Front", root(), {100, 0}, {400, 400});
    front->gameObject()->AddComponent<PointerProbe>(&log, "front");
    // The icon has no handler of its own: its events go to Front.
    MakeImage("Icon", front->transform(), {0, 0}, {100, 100});

    TapAt(ScreenAt({100, 0}));
    EXPECT_EQ(log, (Lines{"front:Down", "front:Up", "front:Click"}));
    log.clear();
    TapAt(ScreenAt({-150, 0}));  // only Back is there
    EXPECT_EQ(log, (Lines{"back:Down", "back:Up", "back:Click"}));
}

// The canvas with order 10 is created first, so choosing the latest canvas would give the wrong
// receiver. The last entry in DrawOrder is painted on top and is also the one that gets the
// pointer.
TEST_F(UiTest, HigherSortingOrderCanvasTakesThePointerWhateverTheCreationOrder) {
    Canvas* top = MakeCanvas("Top", 10);
    Canvas* bottom = MakeCanvas("Bottom", 5);
    MakeImage("A", top->transform(), {0, 0}, {300, 300})->gameObject()->AddComponent<PointerProbe>(&log, "top");
    MakeImage("B", bottom->transform(), {0, 0}, {300, 300})->gameObject()->AddComponent<PointerProbe>(&log, "bottom");
    TapAt(ScreenAt({0, 0}));
    EXPECT_EQ(log, (Lines{"top:Down", "top:Up", "top:Click"}));
    EXPECT_EQ(Canvas::DrawOrder().back(), top);
}

// The setup is a plain function pointer, so the lambdas below can't capture anything and work only
// through the cover they are given. The receiver is the name of the probe that must log the whole
// tap.
struct CoverCase {
    const char* name;
    void (*setup)(GameObject* cover);
    const char* receiver;
};

class UiCover : public UiTest, public ::testing::WithParamInterface<CoverCase> {};

// The cover is the later sibling and larger, so it takes the tap unless the setup opens it up.
// Comparing the full log also shows that the other probe got nothing.
TEST_P(UiCover, CoverLetsThePointerThroughOnlyWhenItShould) {
    MakeImage("Under", root(), {0, 0}, {300, 300})->gameObject()->AddComponent<PointerProbe>(&log, "under");
    Image* cover = MakeImage("Cover", root(), {0, 0}, {600, 600});
    cover->gameObject()->AddComponent<PointerProbe>(&log, "cover");
    GetParam().setup(cover->gameObject());
    TapAt(ScreenAt({0, 0}));
    const std::string who = GetParam().receiver;
    EXPECT_EQ(log, (Lines{who + ":Down", who + ":Up", who + ":Click"}));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UiCover,
    ::testing::Values(CoverCase{"PlainCoverBlocks", [](GameObject*) {}, "cover"},
                      CoverCase{"TransparentCoverStillBlocks",
                                [](GameObject* g) { g->GetComponent<Image>()->color.a = 0; }, "cover"},
                      CoverCase{"GroupNotBlockingLetsThrough",
                                [](GameObject* g) { g->AddComponent<CanvasGroup>()->blocksRaycasts = false; }, "under"},
                      CoverCase{"ParentGroupNotBlockingLetsThrough",
                                [](GameObject* g) {
                                    // The holder goes between the cover and its old parent, so the
                                    // group acts from above. Stretched over that parent, it has
                                    // the same rectangle, and passing false to SetParent keeps the
                                    // cover's local placement, which leaves it over the tapped
                                    // point.
                                    GameObject* holder = CreateObject("Holder", g->transform()->parent());
                                    holder->AddComponent<RectTransform>()->Stretch();
                                    holder->AddComponent<CanvasGroup>()->blocksRaycasts = false;
                                    g->transform()->SetParent(holder->transform(), false);
                                },
                                "under"},
                      CoverCase{"NotARaycastTargetLetsThrough",
                                [](GameObject* g) { g->GetComponent<Image>()->raycastTarget = false; }, "under"},
                      CoverCase{"HiddenCoverLetsThrough", [](GameObject* g) { g->SetActive(false); }, "under"},
                      CoverCase{"ZeroScaleCoverLetsThrough",
                                [](GameObject* g) {
                                    // With x and y at zero the cover has no area left to hit,
                                    // although it is still active and a raycast target.
                                    g->transform()->localScale({0, 0, 1});
                                },
                                "under"}),
    [](const ::testing::TestParamInfo<CoverCase>& info) { return std::string(info.param.name); });

// Disabling the component and deactivating its object must each stop delivery. The last tap logs a
// single sequence, so input made while the system was off isn't stored and replayed.
TEST_F(UiTest, SwitchedOffEventSystemDeliversNothing) {
    MakeImage("Target", root(), {0, 0}, {300, 300})->gameObject()->AddComponent<PointerProbe>(&log, "t");
    GameObject* systemObject = CreateObject("EventSystem");
    EventSystem* system = systemObject->AddComponent<EventSystem>();
    ASSERT_EQ(EventSystem::current(), system);

    system->enabled(false);
    TapAt(ScreenAt({0, 0}));
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(EventSystem::current(), nullptr);

    // The component is enabled again before the object goes off, so the second silent tap is down
    // to the object alone.
    system->enabled(true);
    systemObject->SetActive(false);
    TapAt(ScreenAt({0, 0}));
    EXPECT_TRUE(log.empty());

    systemObject->SetActive(true);
    TapAt(ScreenAt({0, 0}));
    EXPECT_EQ(log, (Lines{"t:Down", "t:Up", "t:Click"}));
}

// Switching off drops the press for good. The first release comes while nothing is delivered, and
// the second, after switching on again, finds no press to finish.
TEST_F(UiTest, PressDroppedWhenSwitchedOffMidPressGetsNoUpOrClick) {
    MakeImage("Target", root(), {0, 0}, {300, 300})->gameObject()->AddComponent<PointerProbe>(&log, "t");
    EventSystem* system = CreateObject("EventSystem")->AddComponent<EventSystem>();
    Input::InjectPointerDown(ScreenAt({0, 0}));
    Frames();
    system->enabled(false);
    Input::InjectPointerUp(ScreenAt({0, 0}));
    Frames();
    system->enabled(true);
    // Had the press been kept, this release on the same target would have logged an Up and a
    // Click.
    Input::InjectPointerUp(ScreenAt({0, 0}));
    Frames();
    EXPECT_EQ(log, (Lines{"t:Down"}));
}

// The offsets are added after ScreenAt, so they are pixels. Four pixels remain a press; thirty
// start the drag, and that same move gives both BeginDrag and the first Drag. On release Up comes
// before EndDrag, and there is no Click.
TEST_F(UiTest, DragSequenceStartsPastTheThresholdAndEndsWithoutClick) {
    MakeImage("Pad", root(), {0, 0}, {800, 800})->gameObject()->AddComponent<PointerProbe>(&log, "pad");
    const Vector2 start = ScreenAt({0, 0});
    Input::InjectPointerDown(start);
    Frames();
    Input::InjectPointerMove(start + Vector2{4, 0});  // below the threshold: still a press
    Frames();
    EXPECT_EQ(log, (Lines{"pad:Down"}));
    Input::InjectPointerMove(start + Vector2{30, 0});
    Frames();
    Input::InjectPointerMove(start + Vector2{60, 10});
    Frames();
    Input::InjectPointerUp(start + Vector2{60, 10});
    Frames();
    EXPECT_EQ(log, (Lines{"pad:Down", "pad:BeginDrag", "pad:Drag", "pad:Drag", "pad:Up", "pad:EndDrag"}));
    auto* probe = FindObject("Canvas/Pad")->GetComponent<PointerProbe>();
    // The delta is measured from the previous pointer position, (60, 10) - (30, 0) = (30, 10),
    // while pressPosition stays at the point where the press began.
    EXPECT_EQ(probe->lastDrag.delta, (Vector2{30, 10}));
    EXPECT_EQ(probe->lastDrag.pressPosition, start);
    EXPECT_TRUE(probe->lastDrag.dragging);
}

// A shift of (6, -5) is about 7.8 pixels, still under the drag threshold, so the handler gets a
// click and no drag events.
TEST_F(UiTest, SmallMovesStillClick) {
    MakeImage("Pad", root(), {0, 0}, {800, 800})->gameObject()->AddComponent<PointerProbe>(&log, "pad");
    Drag(ScreenAt({0, 0}), ScreenAt({0, 0}) + Vector2{6, -5});
    EXPECT_EQ(log, (Lines{"pad:Down", "pad:Up", "pad:Click"}));
}

// A quick tap can begin and end between two frames. Both edges have to be reported in that one
// frame, while the held state is already false because the pointer is up again.
TEST_F(UiTest, DownAndUpInTheSameFrameStillClick) {
    MakeImage("Pad", root(), {0, 0}, {300, 300})->gameObject()->AddComponent<PointerProbe>(&log, "pad");
    Input::InjectPointerDown(ScreenAt({0, 0}));
    Input::InjectPointerUp(ScreenAt({0, 0}));
    Frames();
    EXPECT_EQ(log, (Lines{"pad:Down", "pad:Up", "pad:Click"}));
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_FALSE(Input::GetMouseButton(0));
}

TEST_F(UiTest, HandlerDestroyedWhilePressedIsNotCalledAgain) {
    Image* target = MakeImage("Target", root(), {0, 0}, {300, 300});
    target->gameObject()->AddComponent<PointerProbe>(&log, "t");
    Input::InjectPointerDown(ScreenAt({0, 0}));
    Frames();
    Destroy(target->gameObject());
    // Gives the destruction a frame to take effect before the release. The press still refers to
    // the destroyed target, so the release must notice that it is gone.
    Frames();
    Input::InjectPointerUp(ScreenAt({0, 0}));
    Frames();
    EXPECT_EQ(log, (Lines{"t:Down"}));
}

// The image has no handler, yet it counts as being under the pointer. Input still reports the
// button, position and touch wherever the pointer is, so game code has to ask the event system if
// it wants to ignore presses on the UI.
TEST_F(UiTest, PointerOverUiIsReportedButTheWorldGetsRawInputAnyway) {
    MakeImage("Button", root(), {0, 0}, {300, 300});
    EventSystem* system = CreateObject("EventSystem")->AddComponent<EventSystem>();
    Input::InjectPointerDown(ScreenAt({0, 0}));
    Frames();
    EXPECT_TRUE(system->IsPointerOverGameObject());
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    // 500 and 900 lie within the canvas but far outside the image, which reaches only 150 from the
    // centre.
    Input::InjectPointerMove(ScreenAt({500, 900}));
    Frames();
    EXPECT_FALSE(system->IsPointerOverGameObject());
    EXPECT_TRUE(Input::GetMouseButton(0));
    EXPECT_EQ(Input::mousePosition(), Vector3(ScreenAt({500, 900})));
    EXPECT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    Input::InjectPointerUp(ScreenAt({500, 900}));
    Frames();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    // An ended touch remains listed for the frame that reports Ended and is gone in the next.
    Frames();
    EXPECT_EQ(Input::touchCount(), 0);
}

// The back key is reported as Escape. Backspace shows up both as a key and as a \b in the typed
// string, after the text injected before it. The second frame must clear all of this, or one press
// would be handled twice.
TEST_F(UiTest, BackKeyAndTypedTextLastOneFrame) {
    Input::InjectBackKey();
    Input::InjectText("hi");
    Input::InjectKey(KeyCode::Backspace);
    Frames();
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape));
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Backspace));
    EXPECT_EQ(Input::inputString(), "hi\b");
    Frames();
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Escape));
    EXPECT_EQ(Input::inputString(), "");
}

}  // namespace
