/*
 * Checks text handling from raw bytes to vertices: tags are parsed into runs, UTF-8 is decoded
 * into codepoints, and a layout turns runs into positioned quads that Draw writes to a list. The
 * parsing tests need no font, while the Layout tests use the default one and are skipped without
 * it. As glyph shapes depend on that font, the layout checks compare measurements with one another
 * and allow small tolerances instead of expecting fixed pixel positions.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/render/DrawList.h"
#include "platform/render/Font.h"
#include "platform/render/TextLayout.h"

namespace {

struct ExpectedRun {
    std::string text;
    float size;
    Color color;
};

// One source string and the runs it must give, in order. An empty list means that no run may come
// out at all.
struct ParseCase {
    const char* source;
    std::vector<ExpectedRun> runs;
};

const Color W = Color::white();
const Color Red{1, 0, 0, 1};
const Color Blue{0, 0, 1, 1};

TEST(RichText, TagsSplitTextIntoRunsOfSizeAndColour) {
    // The base size is 32, so 150% gives 48. A nested tag changes one property and keeps the
    // other: "A" is 50 and blue, and after the colour closes "B" is still 50 but white. An
    // unclosed tag lasts to the end of the text, and a tag pair around nothing makes no run. The
    // last two colour digits are alpha, 80 being 128 of 255.
    const ParseCase cases[] = {
        {"plain", {{"plain", 32, W}}},
        {"a<size=40>b</size>c", {{"a", 32, W}, {"b", 40, W}, {"c", 32, W}}},
        {"<color=#ff0000>red</color> rest", {{"red", 32, Red}, {" rest", 32, W}}},
        {"<color=#00FF0080>x</color>", {{"x", 32, {0, 1, 0, 128.0f / 255.0f}}}},
        {"<size=50><color=#0000ff>A</color>B</size>", {{"A", 50, Blue}, {"B", 50, W}}},
        {"<size=40>big", {{"big", 40, W}}},
        {"<size=150%>h</size>", {{"h", 48, W}}},
        {"<size=40></size>", {}},
        {"Score <size=20><color=#ff0000>+5</color></size>!", {{"Score ", 32, W}, {"+5", 20, Red}, {"!", 32, W}}},
        // Anything that is not one of our tags, or is malformed or unbalanced, stays literal.
        {"<b>bold</b>", {{"<b>bold</b>", 32, W}}},
        {"<color=#12>x</color>", {{"<color=#12>x</color>", 32, W}}},
        {"<size=big>x", {{"<size=big>x", 32, W}}},
        {"x</size>", {{"x</size>", 32, W}}},
        {"a < b > c", {{"a < b > c", 32, W}}},
        {"x<", {{"x<", 32, W}}},
    };
    // Reused for all cases, so ParseRichText has to replace the old contents. If it appended, the
    // size check would fail from the second case on.
    std::vector<TextRun> runs;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.source);
        const std::string_view src = c.source;
        TextLayout::ParseRichText(src, 32.0f, W, runs);
        ASSERT_EQ(runs.size(), c.runs.size());
        for (size_t i = 0; i < runs.size(); ++i) {
            // begin and end are byte offsets into the source, tags included, so the visible text
            // is cut out of src and not stored in the run.
            EXPECT_EQ(std::string(src.substr(static_cast<size_t>(runs[i].begin),
                                             static_cast<size_t>(runs[i].end - runs[i].begin))),
                      c.runs[i].text);
            EXPECT_FLOAT_EQ(runs[i].size, c.runs[i].size);
            EXPECT_NEAR(runs[i].color.r, c.runs[i].color.r, 1e-4f);
            EXPECT_NEAR(runs[i].color.g, c.runs[i].color.g, 1e-4f);
            EXPECT_NEAR(runs[i].color.b, c.runs[i].color.b, 1e-4f);
            EXPECT_NEAR(runs[i].color.a, c.runs[i].color.a, 1e-4f);
        }
    }
}

// A valid sequence advances by its full length: C3 A9 gives 0xC0 + 0x29 = 0xE9 and moves two
// bytes. A broken one gives U+FFFD and moves a single byte, so in C3 followed by "(" the bracket
// is still there to be read next.
TEST(RichText, DecodesUtf8AndReplacesBrokenSequences) {
    struct Case {
        std::string bytes;
        uint32_t codepoint;
        int advance;
    } cases[] = {
        {"A", 'A', 1},       {"\xC3\xA9", 0xE9, 2},   {"\xE2\x82\xAC", 0x20AC, 3}, {"\xF0\x9F\x98\x80", 0x1F600, 4},
        {"\xFF", 0xFFFD, 1}, {"\xE2\x82", 0xFFFD, 1}, {"\xC3(", 0xFFFD, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bytes);
        int i = 0;
        EXPECT_EQ(TextLayout::NextCodepoint(c.bytes, i), c.codepoint);
        EXPECT_EQ(i, c.advance);
    }
}

class Layout : public ::testing::Test {
protected:
    void SetUp() override {
        // Skipping in SetUp also skips the test body, so the tests can rely on a valid font.
        if (!Fonts::Default()->valid()) GTEST_SKIP() << "no font on this machine";
        settings.fontSize = 20.0f;
    }

    // Smallest rectangle around the glyph quads. The limits start inverted so that the first quad
    // replaces them all. Without quads the size comes out negative, so this needs text with
    // visible glyphs.
    static Rect Ink(const TextLayout& layout) {
        float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
        for (const auto& q : layout.quads()) {
            x0 = std::min(x0, q.box.x);
            y0 = std::min(y0, q.box.y);
            x1 = std::max(x1, q.box.x + q.box.width);
            y1 = std::max(y1, q.box.y + q.box.height);
        }
        return {x0, y0, x1 - x0, y1 - y0};
    }

    TextSettings settings;
};

TEST_F(Layout, AlignmentPlacesTheTextInItsBox) {
    const Vector2 box{200, 100};
    struct Case {
        TextAnchor anchor;
        float fx, fy;  // fraction of the free space left of / above the text
    } cases[] = {
        {TextAnchor::UpperLeft, 0, 0},     {TextAnchor::UpperCenter, 0.5f, 0},     {TextAnchor::UpperRight, 1, 0},
        {TextAnchor::MiddleLeft, 0, 0.5f}, {TextAnchor::MiddleCenter, 0.5f, 0.5f}, {TextAnchor::MiddleRight, 1, 0.5f},
        {TextAnchor::LowerLeft, 0, 1},     {TextAnchor::LowerCenter, 0.5f, 1},     {TextAnchor::LowerRight, 1, 1},
    };
    TextLayout reference;
    settings.alignment = TextAnchor::UpperLeft;
    reference.Build("Hi there", settings, box);
    // The ink need not begin exactly at the corner of the text rectangle. The upper-left layout
    // gives that offset, and the other anchors are compared by how far they move from it.
    const Rect refInk = Ink(reference);
    const Vector2 size = reference.textSize();
    ASSERT_GT(size.x, 0.0f);
    ASSERT_GT(size.y, 0.0f);
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.anchor));
        TextLayout layout;
        settings.alignment = c.anchor;
        layout.Build("Hi there", settings, box);
        const Rect r = layout.textRect();
        // The free space is the box minus the text, and the fraction says how much of it lies
        // before the text: none for the left, half for the centre, the whole of it for the right.
        EXPECT_NEAR(r.x, (box.x - size.x) * c.fx, 0.01f);
        EXPECT_NEAR(r.y, (box.y - size.y) * c.fy, 0.01f);
        // The glyphs move with the rectangle.
        const Rect ink = Ink(layout);
        EXPECT_NEAR(ink.x - refInk.x, r.x, 0.01f);
        EXPECT_NEAR(ink.y - refInk.y, r.y, 0.01f);
    }
}

TEST_F(Layout, NewlinesAndWrappingMakeLinesThatFit) {
    TextLayout two;
    // Wrapping has not been switched on yet, so the second line comes from the newline alone.
    two.Build("one\ntwo", settings, {0, 0});
    EXPECT_EQ(two.lineCount(), 2);
    // The newline makes no quad, so there are three per word and index 3 is the 't'.
    ASSERT_EQ(two.quads().size(), 6u);
    EXPECT_GT(two.quads()[3].box.y, two.quads()[0].box.y + settings.fontSize * 0.5f);
    EXPECT_NEAR(two.quads()[3].box.x, two.quads()[0].box.x, 2.0f);  // 't' starts where 'o' did, near 0

    const float oneLine = TextLayout::Measure("alpha beta gamma delta", settings).x;
    TextLayout wrapped;
    settings.wrap = true;
    // At 0.6 of the full length the text cannot fit on one line, but has room on two.
    const float width = oneLine * 0.6f;
    wrapped.Build("alpha beta gamma delta", settings, {width, 0});
    EXPECT_EQ(wrapped.lineCount(), 2);
    EXPECT_LE(wrapped.textSize().x, width);
    // Ink can reach slightly past the width used for measuring, hence the half unit.
    for (const auto& q : wrapped.quads()) EXPECT_LE(q.box.x + q.box.width, width + 0.5f);
    // Measuring with the same width agrees with the built layout.
    const Vector2 measured = TextLayout::Measure("alpha beta gamma delta", settings, width);
    EXPECT_FLOAT_EQ(measured.x, wrapped.textSize().x);
    EXPECT_FLOAT_EQ(measured.y, wrapped.textSize().y);

    // A single word longer than the box breaks between letters rather than overflowing forever.
    TextLayout longWord;
    // wrap is still on, and the box is 40 wide for sixteen letters without a space to break at.
    longWord.Build("abcdefghijklmnop", settings, {settings.fontSize * 2.0f, 0});
    EXPECT_GT(longWord.lineCount(), 2);
}

TEST_F(Layout, SizeTagsScaleGlyphsAndColourTagsTintThem) {
    TextLayout layout;
    layout.Build("H<size=40><color=#ff0000>H</color></size>", settings, {0, 0});
    ASSERT_EQ(layout.quads().size(), 2u);
    const auto& small = layout.quads()[0];
    const auto& big = layout.quads()[1];
    // The base size is 20 and the tag asks for 40, so the heights should differ by a factor of
    // two, give or take rounding of the glyph pictures.
    EXPECT_NEAR(big.box.height / small.box.height, 2.0f, 0.25f);
    EXPECT_EQ(big.color, Red);
    EXPECT_EQ(small.color, W);
    // Both stand on the same baseline.
    EXPECT_NEAR(big.box.y + big.box.height, small.box.y + small.box.height, 1.5f);

    // Drawing multiplies the run colour by the tint and places quads by the given axes.
    DrawList list;
    layout.Draw(list, {100, 50}, 2.0f, {1, 1, 1, 0.5f});
    // Four vertices per quad, so index 4 is the first corner of the large red letter.
    ASSERT_EQ(list.vertices().size(), 8u);
    EXPECT_EQ(list.vertices()[4].r, 255);
    EXPECT_EQ(list.vertices()[4].g, 0);
    // Half of 255 is 127.5, which rounds up to 128.
    EXPECT_EQ(list.vertices()[4].a, 128);
    EXPECT_NEAR(list.vertices()[0].x, 100 + small.box.x * 2.0f, 1e-3f);
    EXPECT_NEAR(list.vertices()[0].y, 50 + small.box.y * 2.0f, 1e-3f);
}

TEST_F(Layout, SizesStayInLayoutUnitsWhateverTheRasterScale) {
    // The same text at three pixel scales measures the same in layout units (hinting aside).
    settings.scale = 1.0f;
    const Vector2 a = TextLayout::Measure("Hello world", settings);
    settings.scale = 3.0f;
    const Vector2 b = TextLayout::Measure("Hello world", settings);
    // Here the glyphs are only about 7 pixels high, so rounding weighs more and the width is given
    // a wider tolerance.
    settings.scale = 0.37f;
    const Vector2 c = TextLayout::Measure("Hello world", settings);
    EXPECT_NEAR(b.x / a.x, 1.0f, 0.1f);
    EXPECT_NEAR(c.x / a.x, 1.0f, 0.15f);
    EXPECT_NEAR(b.y / a.y, 1.0f, 0.1f);
}

TEST_F(Layout, EmptyTextHasNoGlyphs) {
    TextLayout layout;
    layout.Build("", settings, {100, 100});
    EXPECT_TRUE(layout.empty());
    // The text size describes the text and not the 100 by 100 box it was given.
    EXPECT_EQ(layout.textSize().x, 0.0f);
}

}  // namespace
