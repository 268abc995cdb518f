// What the canvases put in the draw list: fill geometry, 9-slices, alpha, order and clipping.

#include "UiFixture.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/render/DrawList.h"
#include "platform/render/Sprite.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"

namespace {

// One fill setting with two checks: coverage fixes how much is filled, and the inside point fixes
// where. Area alone could not tell a clockwise fill from a counter-clockwise one.
struct FillCase {
    const char* name;
    Image::FillMethod method;
    int origin;
    bool clockwise;
    float amount;
    float coverage;  // share of the rectangle covered
    Vector2 inside;  // a point (fractions of the rectangle, y up) that must be covered
};

// No UiTest base is needed, since BuildMesh is called directly on a local Image with no canvas or
// frames.
class ImageFill : public ::testing::TestWithParam<FillCase> {};

// Tests the point against each triangle in turn. It is covered when it isn't strictly on different
// sides of two edges, so either winding works and points on an edge count. For (0,0), (4,0),
// (0,4), the point (1,1) gives 4, 8, 4 and is inside; (5,1) gives a 4 and a -8 and is outside.
bool Covers(const UiMesh& mesh, Vector2 p) {
    // Comparing i + 2 with the size skips an empty mesh and an incomplete last triangle without an
    // unsigned subtraction that could wrap.
    for (size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
        const Vector2 a = mesh.vertices[static_cast<size_t>(mesh.indices[i])].position;
        const Vector2 b = mesh.vertices[static_cast<size_t>(mesh.indices[i + 1])].position;
        const Vector2 c = mesh.vertices[static_cast<size_t>(mesh.indices[i + 2])].position;
        // Cross product of o to u and o to v: positive when v lies to the left of the line from o
        // to u, negative to the right, zero on it.
        auto side = [](Vector2 o, Vector2 u, Vector2 v) {
            return (u.x - o.x) * (v.y - o.y) - (v.x - o.x) * (u.y - o.y);
        };
        const float d1 = side(a, b, p), d2 = side(b, c, p), d3 = side(c, a, p);
        const bool negative = d1 < 0 || d2 < 0 || d3<0, positive = d1> 0 || d2 > 0 || d3 > 0;
        if (!(negative && positive)) return true;
    }
    return false;
}

// The rectangle's area is 40000, so an eighth must measure 5000. A fill of zero has to leave no
// indices at all, not merely triangles without area.
TEST_P(ImageFill, CoversTheExpectedShareOfTheRectangle) {
    const FillCase& c = GetParam();
    Image image;
    image.type = Image::Type::Filled;
    image.fillMethod = c.method;
    image.fillOrigin = c.origin;
    image.fillClockwise = c.clockwise;
    image.fillAmount = c.amount;
    const Rect rect{-200, -50, 400, 100};  // not square: angles still split the area evenly
    UiMesh mesh;
    image.BuildMesh(rect, Color::white(), mesh);
    EXPECT_NEAR(mesh.Area(), c.coverage * rect.width * rect.height, 0.5f);
    if (c.coverage > 0.0f)
        EXPECT_TRUE(Covers(mesh, {rect.x + rect.width * c.inside.x, rect.y + rect.height * c.inside.y}));
    else
        EXPECT_TRUE(mesh.indices.empty());
}

using M = Image::FillMethod;
// The inside points are picked to fail if the origin or direction is wrong. Clockwise from the
// bottom heads left, so the eighth is the triangle between the centre, the bottom middle and the
// bottom-left corner, which holds (0.3, 0.1); the opposite direction would fill only x above 0.5.
// An amount of 1.5 must act as 1.
INSTANTIATE_TEST_SUITE_P(
    Cases, ImageFill,
    ::testing::Values(
        FillCase{"RadialEmpty", M::Radial360, Image::Origin360Bottom, true, 0.0f, 0.0f, {}},
        FillCase{"RadialEighthFromBottomClockwise",
                 M::Radial360,
                 Image::Origin360Bottom,
                 true,
                 0.125f,
                 0.125f,
                 {0.3f, 0.1f}},
        FillCase{"RadialQuarterFromTopCounterClockwise",
                 M::Radial360,
                 Image::Origin360Top,
                 false,
                 0.25f,
                 0.25f,
                 {0.2f, 0.8f}},
        FillCase{"RadialHalfFromBottomClockwise", M::Radial360, Image::Origin360Bottom, true, 0.5f, 0.5f, {0.1f, 0.5f}},
        FillCase{"RadialHalfFromRightCounterClockwise",
                 M::Radial360,
                 Image::Origin360Right,
                 false,
                 0.5f,
                 0.5f,
                 {0.5f, 0.9f}},
        FillCase{"RadialThreeQuartersFromLeft", M::Radial360, Image::Origin360Left, true, 0.75f, 0.75f, {0.9f, 0.1f}},
        FillCase{"RadialFull", M::Radial360, Image::Origin360Top, true, 1.0f, 1.0f, {0.01f, 0.01f}},
        FillCase{"RadialOverfullClamps", M::Radial360, Image::Origin360Top, true, 1.5f, 1.0f, {0.99f, 0.99f}},
        FillCase{"HorizontalFromLeft", M::Horizontal, Image::OriginLeft, true, 0.3f, 0.3f, {0.25f, 0.5f}},
        FillCase{"HorizontalFromRight", M::Horizontal, Image::OriginRight, true, 0.3f, 0.3f, {0.75f, 0.5f}},
        FillCase{"VerticalFromTop", M::Vertical, Image::OriginTop, true, 0.6f, 0.6f, {0.5f, 0.5f}}),
    [](const ::testing::TestParamInfo<FillCase>& info) { return std::string(info.param.name); });

// A sliced image is a grid of three by three pieces, each a quad with six indices. The corners
// keep the border size while the rest stretches, and pieces without width are left out.
TEST(ImageSliced, KeepsBordersAndShrinksThemInATooSmallRect) {
    Sprite sprite("panel", nullptr, Rect{0, 0, 60, 60});
    sprite.border = {20, 20, 20, 20};
    Image image;
    image.sprite = &sprite;
    image.type = Image::Type::Sliced;
    UiMesh mesh;
    image.BuildMesh({0, 0, 300, 100}, Color::white(), mesh);
    EXPECT_EQ(mesh.indices.size(), 9u * 6u);
    EXPECT_NEAR(mesh.Area(), 300.0f * 100.0f, 0.01f);
    // The bottom-left corner piece stays 20x20 whatever the size.
    EXPECT_EQ(mesh.vertices[2].position, (Vector2{20, 20}));

    mesh.Clear();
    image.fillCenter = false;
    image.BuildMesh({0, 0, 300, 100}, Color::white(), mesh);
    EXPECT_EQ(mesh.indices.size(), 8u * 6u);
    // The hole is what remains inside the 20 unit borders: 300 - 40 = 260 by 100 - 40 = 60.
    EXPECT_NEAR(mesh.Area(), 300.0f * 100.0f - 260.0f * 60.0f, 0.01f);

    // Narrower than both borders: they share the width evenly and the middle column vanishes.
    mesh.Clear();
    // Two 20 unit borders don't fit in a width of 30, so each gets 15. The height of 300 has room,
    // so the corner is still 20 tall. Two columns of three pieces remain, and with no middle
    // column the open centre takes nothing from the area.
    image.BuildMesh({0, 0, 30, 300}, Color::white(), mesh);
    EXPECT_EQ(mesh.indices.size(), 6u * 6u);
    EXPECT_EQ(mesh.vertices[2].position, (Vector2{15, 20}));
    EXPECT_NEAR(mesh.Area(), 30.0f * 300.0f, 0.01f);
}

// The 100 x 50 sprite grows by 2 to fill the width, giving 200 x 100. The 100 units of height left
// over are split evenly, so it lies between y 50 and 150.
TEST(ImageSimple, PreserveAspectFitsTheSpriteCentred) {
    Sprite sprite("icon", nullptr, Rect{0, 0, 100, 50});
    Image image;
    image.sprite = &sprite;
    image.preserveAspect = true;
    UiMesh mesh;
    image.BuildMesh({0, 0, 200, 200}, Color::white(), mesh);
    ASSERT_EQ(mesh.vertices.size(), 4u);
    EXPECT_EQ(mesh.vertices[0].position, (Vector2{0, 50}));
    EXPECT_EQ(mesh.vertices[2].position, (Vector2{200, 150}));
}

// Each image adds four vertices in sibling order: Under holds 0 to 3, Over 4 to 7 and Corner 8 to
// 11. The index checks below rely on that order.
TEST_F(UiTest, OverlayDrawsInSiblingOrderWithGroupAlphaInTopLeftPixels) {
    Image* under = MakeImage("Under", root(), {0, 0}, {200, 200});
    under->color = {1, 0, 0, 1};
    Image* over = MakeImage("Over", root(), {0, 0}, {100, 100});
    over->color = {0, 0, 1, 0.8f};
    over->gameObject()->AddComponent<CanvasGroup>()->alpha = 0.5f;
    RectTransform* corner = MakeRect("Corner", root(), {0, 1}, {50, -50}, {100, 100});
    corner->gameObject()->AddComponent<Image>();

    DrawList list;
    Canvas::DrawAll(list);
    const auto& v = list.vertices();
    ASSERT_EQ(v.size(), 12u);
    EXPECT_EQ(v[0].r, 255);
    EXPECT_EQ(v[4].b, 255);
    // The colour's alpha times the group's, 0.8 * 0.5 = 0.4, or about 102 of 255. Blue stays at
    // 255, so the colour isn't multiplied by alpha.
    EXPECT_NEAR(v[4].a, 255 * 0.4f, 1.0f);
    // The corner element sits at the top-left of the draw list: pixels 0..50 down and across.
    float minX = 1e9f, minY = 1e9f, maxY = -1e9f;
    for (size_t i = 8; i < 12; ++i) {
        minX = std::min(minX, v[i].x);
        minY = std::min(minY, v[i].y);
        maxY = std::max(maxY, v[i].y);
    }
    EXPECT_NEAR(minX, 0.0f, 0.01f);
    EXPECT_NEAR(minY, 0.0f, 0.01f);
    EXPECT_NEAR(maxY, 50.0f, 0.01f);

    // An inactive object and one whose group alpha is zero both add no vertices, which leaves the
    // four of the corner image.
    under->gameObject()->SetActive(false);
    over->gameObject()->GetComponent<CanvasGroup>()->alpha = 0.0f;
    list.Reset();
    Canvas::DrawAll(list);
    EXPECT_EQ(list.vertices().size(), 4u);
}

// The view has no Image of its own here, so the row is the only thing drawn and the only thing a
// raycast can hit.
TEST_F(UiTest, ScrollViewportClipsWhatItsChildrenDraw) {
    RectTransform* view = MakeRect("View", root(), {0.5f, 0.5f}, {0, 0}, {400, 400});
    view->gameObject()->AddComponent<ScrollRect>();
    RectTransform* content = CreateObject("Content", view->transform())->AddComponent<RectTransform>();
    content->Stretch();
    view->gameObject()->GetComponent<ScrollRect>()->content = content;
    MakeImage("Row", content->transform(), {0, 0}, {100, 300});
    Frames();

    DrawList list;
    Canvas::DrawAll(list);
    ASSERT_EQ(list.clips().size(), 1u);
    // The 400 unit viewport is 200 pixels wide, centred on pixel (270, 480), so it starts at 270 -
    // 100 = 170 and 480 - 100 = 380.
    ExpectRectNear(list.clips()[0], {170, 380, 200, 200});
    EXPECT_EQ(list.triangleCount(), 2);
    ASSERT_FALSE(list.batches().empty());
    EXPECT_EQ(list.batches().back().clip, 0);
    // Scrolled half out of the viewport, the row can be hit only where it still shows.
    content->anchoredPosition = {0, 300};
    EXPECT_EQ(EventSystem::RaycastAt(ScreenAt({0, 300})), nullptr);
    EXPECT_NE(EventSystem::RaycastAt(ScreenAt({0, 190})), nullptr);
}

TEST_F(UiTest, TextFollowsItsLabelAndMeasuresItsContent) {
    RectTransform* rt = MakeRect("Label", root(), {0.5f, 0.5f}, {0, 0}, {600, 100});
    Text* text = rt->gameObject()->AddComponent<Text>();
    text->fontSize = 60;
    text->text = "Score";
    const float width = text->preferredWidth();
    EXPECT_GT(width, 0.0f);
    // The size tag affects only the text inside it, and the tagged part has to add to the measured
    // width.
    text->text = "Score<size=30> 1,234</size>";
    EXPECT_GT(text->preferredWidth(), width);
    EXPECT_GT(text->preferredHeight(), 0.0f);

    DrawList list;
    Canvas::DrawAll(list);
    // Despite its name this holds a vertex count. An equal count after the fade shows that no
    // letter was dropped or added.
    const size_t glyphs = list.vertices().size();
    EXPECT_GT(glyphs, 0u);
    // Fading keeps the layout and only changes the alpha the glyphs carry.
    text->color.a = 0.5f;
    list.Reset();
    Canvas::DrawAll(list);
    EXPECT_EQ(list.vertices().size(), glyphs);
    EXPECT_NEAR(list.vertices()[0].a, 128, 1);
}

// Nothing a player must read comes out below the legible size, whether the label or a <size>
// tag inside it asks for less: a size-18 "TURN" is about 7 px tall at 540x960 otherwise.
TEST_F(UiTest, LabelsAndSizeTagsBelowTheLegibleSizeAreRaisedToIt) {
    RectTransform* rt = MakeRect("Label", root(), {0.5f, 0.5f}, {0, 0}, {900, 200});
    Text* text = rt->gameObject()->AddComponent<Text>();
    const float least = Text::MinimumSize();
    // At 0.5 pixels a unit here, the legible size comes out as at least 16 px.
    EXPECT_GE(least * canvas->scaleFactor(), 16.0f);
    const auto width = [text](float size, const char* words) {
        text->fontSize = size;
        text->text = words;
        return text->preferredWidth();
    };
    const float legible = width(least, "TURN 12");
    struct Case {
        float size;
        const char* words;
        bool raised;
    };
    for (const Case c :
         {Case{18.0f, "TURN 12", true}, Case{least - 1.0f, "TURN 12", true},
          Case{least, "<size=18>TURN</size> <size=20>12</size>", true}, Case{least * 1.5f, "TURN 12", false}}) {
        SCOPED_TRACE(std::string(c.words) + " at " + std::to_string(c.size));
        if (c.raised)
            EXPECT_FLOAT_EQ(width(c.size, c.words), legible);
        else
            EXPECT_GT(width(c.size, c.words), legible * 1.4f);
    }
    // A tag that asks for more than the least still gets it.
    EXPECT_GT(width(least, "<size=48>TURN</size> 12"), legible);

    // A box too narrow for the words even at the least size: they shrink as a whole to fit it.
    rt->sizeDelta = {150, 200};
    width(20.0f, "2,000,000,000");
    DrawList list;
    Canvas::DrawAll(list);
    EXPECT_LE(text->shownTextSize().x, 150.5f);
    EXPECT_LT(text->shownFontSize(), least);
}

// Width of everything a label drew, in pixels.
float DrawnWidth() {
    DrawList list;
    Canvas::DrawAll(list);
    float lo = 1e9f, hi = -1e9f;
    for (const DrawList::PackedVertex& v : list.vertices()) {
        lo = std::min(lo, v.x);
        hi = std::max(hi, v.x);
    }
    return hi - lo;
}

// A larger size step grows a label (tags included) as far as its box has room, never past it
// and never below its own size; a wrapped label re-wraps inside its box.
TEST_F(UiTest, ASizeStepGrowsALabelWithinItsBox) {
    struct Case {
        const char* name;
        Vector2 box;
        const char* text;
        bool wrap;
        float growth;  // drawn width with a step of 1.2 over the width at 1, expected
    };
    const Case cases[] = {
        {"roomy box", {900, 200}, "Score<size=30> 1,234</size>", false, 1.2f},
        {"box no taller than the text", {900, 48}, "Score", false, 1.0f},
        {"text wider than its box", {120, 200}, "Score", false, 1.0f},
        {"wrapped in a tall box", {300, 600}, "many words wrapped in a box", true, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RectTransform* rt = MakeRect(c.name, root(), {0.5f, 0.5f}, {0, 0}, c.box);
        Text* text = rt->gameObject()->AddComponent<Text>();
        text->fontSize = 60;
        text->text = c.text;
        if (c.wrap) text->horizontalOverflow = HorizontalWrapMode::Wrap;
        Text::SizeStep(1.0f);
        const float plain = DrawnWidth();
        Text::SizeStep(1.2f);
        const float grown = DrawnWidth();
        Text::SizeStep(1.0f);
        if (c.wrap) {
            // Wrapped text keeps to its box's width at any step.
            EXPECT_LE(grown, c.box.x * 0.5f + 1.0f);
            EXPECT_GE(grown, plain * 0.9f);
        } else {
            EXPECT_NEAR(grown / plain, c.growth, 0.03f);
        }
        EXPECT_NEAR(DrawnWidth(), plain, 0.5f) << "back to its own size";
        rt->gameObject()->SetActive(false);
        Frames();
    }
}

}  // namespace
