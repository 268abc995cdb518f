// Canvas scaling and anchor layout: where elements land on screens of different shapes.

#include "UiFixture.h"

#include "platform/core/Transform.h"

namespace {

struct LayoutCase {
    const char* name;
    int screenW, screenH;
    float match;
    Vector2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
    Rect expected;  // screen pixels, origin bottom-left
};

class UiLayout : public UiTest, public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(UiLayout, ElementLandsOnTheExpectedScreenRect) {
    const LayoutCase& c = GetParam();
    Screen::SetSize(c.screenW, c.screenH);
    canvas->matchWidthOrHeight = c.match;
    RectTransform* rt = CreateObject("Element", root())->AddComponent<RectTransform>();
    rt->anchorMin = c.anchorMin;
    rt->anchorMax = c.anchorMax;
    rt->pivot = c.pivot;
    rt->anchoredPosition = c.anchoredPosition;
    rt->sizeDelta = c.sizeDelta;
    ExpectRectNear(rt->ScreenRect(), c.expected);
}

// Stretched with 20-unit insets, and a 200x100 box pinned 40/60 units in from the top-right.
// 540x960 matching height: scale 0.5. 1080x1620 matching height: scale 0.84375, 1280 units wide.
// 1080x1080 matching half-way: scale sqrt(1 * 0.5625) = 0.75.
INSTANTIATE_TEST_SUITE_P(
    Shapes, UiLayout,
    ::testing::Values(
        LayoutCase{
            "StretchPhone", 540, 960, 1.0f, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-40, -40}, {10, 10, 520, 940}},
        LayoutCase{"StretchWide",
                   1080,
                   1620,
                   1.0f,
                   {0, 0},
                   {1, 1},
                   {0.5f, 0.5f},
                   {0, 0},
                   {-40, -40},
                   {16.875f, 16.875f, 1080 - 33.75f, 1620 - 33.75f}},
        LayoutCase{"CornerPhone",
                   540,
                   960,
                   1.0f,
                   {1, 1},
                   {1, 1},
                   {1, 1},
                   {-40, -60},
                   {200, 100},
                   {540 - 20 - 100, 960 - 30 - 50, 100, 50}},
        LayoutCase{"CornerWide",
                   1080,
                   1620,
                   1.0f,
                   {1, 1},
                   {1, 1},
                   {1, 1},
                   {-40, -60},
                   {200, 100},
                   {1080 - 0.84375f * 240, 1620 - 0.84375f * 160, 0.84375f * 200, 0.84375f * 100}},
        LayoutCase{
            "CornerSquareHalfMatch", 1080, 1080, 0.5f, {0, 0}, {0, 0}, {0, 0}, {40, 60}, {200, 100}, {30, 45, 150, 75}},
        LayoutCase{
            "BottomBarStretchedAcross", 540, 960, 1.0f, {0, 0}, {1, 0}, {0.5f, 0}, {0, 0}, {0, 160}, {0, 0, 540, 80}}),
    [](const ::testing::TestParamInfo<LayoutCase>& info) { return std::string(info.param.name); });

TEST_F(UiTest, NestedElementsResolveFromTheirParentRect) {
    RectTransform* panel = MakeRect("Panel", root(), {0.5f, 0.5f}, {100, 0}, {600, 400});
    RectTransform* child = CreateObject("Child", panel->transform())->AddComponent<RectTransform>();
    child->anchorMin = {0.5f, 0};
    child->anchorMax = {1, 1};
    child->offsetMin({10, 20});
    child->offsetMax({-30, -40});
    // Panel spans canvas x -200..400, y -200..200; the child covers its right half minus insets.
    EXPECT_FLOAT_EQ(child->rect().width, 300 - 40);
    EXPECT_FLOAT_EQ(child->rect().height, 400 - 60);
    ExpectRectNear(child->ScreenRect(), {ScreenAt({110, -180}).x, ScreenAt({110, -180}).y, 130, 170});

    child->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 100);
    EXPECT_FLOAT_EQ(child->rect().width, 100);
}

TEST_F(UiTest, TransformScaleAndAngleApplyAroundThePivotToChildrenToo) {
    RectTransform* popup = MakeRect("Popup", root(), {0.5f, 0.5f}, {200, 0}, {400, 400});
    popup->pivot = {0, 0.5f};  // scales toward its left edge
    RectTransform* inner = CreateObject("Inner", popup->transform())->AddComponent<RectTransform>();
    inner->Stretch(100, 100, 100, 100);

    popup->transform()->localScale({0.5f, 0.5f, 1});
    // Left edge stays at canvas x 200; width halves to 200 units, inner to 100 units.
    ExpectRectNear(popup->ScreenRect(), {ScreenAt({200, -100}).x, ScreenAt({200, -100}).y, 100, 100});
    ExpectRectNear(inner->ScreenRect(), {ScreenAt({250, -50}).x, ScreenAt({250, -50}).y, 50, 50});

    popup->transform()->localScale({1, 1, 1});
    popup->transform()->localAngle(90);
    Vector2 corners[4];
    inner->GetScreenCorners(corners);
    // Turned a quarter counter-clockwise about the pivot: the inner bottom-left corner (local
    // 100, -100 from the pivot) lands at pivot + (100, 100).
    EXPECT_NEAR(corners[0].x, ScreenAt({300, 100}).x, 0.01f);
    EXPECT_NEAR(corners[0].y, ScreenAt({300, 100}).y, 0.01f);
}

TEST_F(UiTest, ScreenConversionsFlipBetweenBottomLeftAndTopLeft) {
    EXPECT_EQ(Input::ScreenToDrawPixels({10, 0}), (Vector2{10, 960}));
    EXPECT_EQ(Input::DrawPixelsToScreen({10, 960}), (Vector2{10, 0}));
    RectTransform* top = MakeRect("Top", root(), {0.5f, 1}, {0, -50}, {200, 100});
    // 100 units tall at the very top of the canvas: draw-list y 0..50.
    ExpectRectNear(top->DrawRect(), {220, 0, 100, 50});
}

}  // namespace

// A canvas confined to part of the screen: its reference resolution fits that part, and
// elements anchor to its edges rather than the screen's.
TEST_F(UiTest, ACanvasCoveringPartOfTheScreenAnchorsToThatPart) {
    canvas->screenArea = {0.25f, 0.1f, 0.5f, 0.5f};  // 270x480 pixels from (135, 96)
    EXPECT_FLOAT_EQ(canvas->scaleFactor(), 0.25f);
    RectTransform* corner = CreateObject("Corner", root())->AddComponent<RectTransform>();
    corner->anchorMin = corner->anchorMax = corner->pivot = {0, 0};
    corner->anchoredPosition = {40, 60};
    corner->sizeDelta = {200, 100};
    ExpectRectNear(corner->ScreenRect(), {135 + 10, 96 + 15, 50, 25});
    RectTransform* fill = CreateObject("Fill", root())->AddComponent<RectTransform>();
    fill->Stretch();
    ExpectRectNear(fill->ScreenRect(), {135, 96, 270, 480});
}
