/*
 * Turns UTF-8 text into positioned glyph quads in three steps. ParseRichText cuts the text into
 * runs of one size and colour, then Run places glyphs along a pen, breaking lines as it goes, and
 * finally shifts each line to its aligned place in the box. Build keeps the quads for Draw to map
 * to pixels, while Measure does the same work on a scratch layout and keeps only the size. Line
 * breaks must all be known before alignment, since it needs the total height.
 */
#include "platform/render/TextLayout.h"

#include <algorithm>
#include <array>
#include <charconv>

#include "platform/render/Font.h"
#ifdef __EMSCRIPTEN__
#include "platform/core/Compat.h"
#endif

namespace {

constexpr int kMaxNesting = 16;

// Strips spaces and quotes from both ends, so <size="20"> reads the same as <size=20>.
std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '"' || s.front() == '\'')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '"' || s.back() == '\'')) s.remove_suffix(1);
    return s;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// "#RRGGBB" or "#RRGGBBAA".
bool ParseHexColor(std::string_view s, Color& out) {
    if (s.empty() || s.front() != '#') return false;
    s.remove_prefix(1);
    if (s.size() != 6 && s.size() != 8) return false;
    // Alpha starts at 1 for the six-digit form. "#FF8000" gives 255/255 = 1, 128/255 = about 0.5,
    // 0 and alpha 1.
    float ch[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    for (size_t i = 0; i < s.size(); i += 2) {
        const int hi = HexDigit(s[i]), lo = HexDigit(s[i + 1]);
        if (hi < 0 || lo < 0) return false;
        ch[i / 2] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    out = {ch[0], ch[1], ch[2], ch[3]};
    return true;
}

// "N" (layout units) or "N%" (of the base size).
bool ParseSize(std::string_view s, float base, float& out) {
    bool percent = false;
    if (!s.empty() && s.back() == '%') {
        percent = true;
        s.remove_suffix(1);
    }
    float v = 0.0f;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    // The number must fill the whole string, so "12px" is rejected and its tag stays in the text
    // as written.
    if (ec != std::errc() || end != s.data() + s.size() || v < 0.0f) return false;
    out = percent ? base * v / 100.0f : v;
    return true;
}

bool StartsWith(std::string_view s, std::string_view prefix) { return s.substr(0, prefix.size()) == prefix; }

bool IsSpace(uint32_t c) { return c == ' ' || c == '\t' || c == 0x3000; }

}  // namespace

// Needs i to be inside the text. A bad lead byte or a broken or cut sequence consumes one byte
// only, so decoding picks up again at the next valid character. Overlong forms are not rejected.
uint32_t TextLayout::NextCodepoint(std::string_view text, int& i) {
    const auto byte = [&](int k) { return static_cast<unsigned char>(text[static_cast<size_t>(k)]); };
    const int n = static_cast<int>(text.size());
    const unsigned char c = byte(i);
    int extra = 0;
    uint32_t cp = 0;
    if (c < 0x80) {
        ++i;
        return c;
    }
    if ((c & 0xE0) == 0xC0) {
        extra = 1;
        cp = c & 0x1F;
    } else if ((c & 0xF0) == 0xE0) {
        extra = 2;
        cp = c & 0x0F;
    } else if ((c & 0xF8) == 0xF0) {
        extra = 3;
        cp = c & 0x07;
    } else {
        ++i;
        return 0xFFFD;
    }
    for (int k = 1; k <= extra; ++k) {
        if (i + k >= n || (byte(i + k) & 0xC0) != 0x80) {
            ++i;
            return 0xFFFD;
        }
        // Each continuation byte adds six bits: C3 A9 starts as 3, then 3 * 64 + 0x29 = 0xE9.
        cp = (cp << 6) | (byte(i + k) & 0x3F);
    }
    i += extra + 1;
    return cp;
}

// Runs hold byte offsets into text, and the tags fall in the gaps between them. With base size 32,
// "a<size=50%>b</size>c" gives [0, 1) at 32, [11, 12) at 16 and [19, 20) at 32. Searching for '<'
// bytewise never cuts a character, because every byte of a multi-byte UTF-8 sequence is 0x80 or
// above.
void TextLayout::ParseRichText(std::string_view text, float baseSize, Color baseColor, std::vector<TextRun>& out) {
    out.clear();
    std::array<float, kMaxNesting> sizes{};
    std::array<Color, kMaxNesting> colors{};
    int sizeDepth = 0, colorDepth = 0;
    // Size and colour have separate stacks, so their tags may close in any order relative to each
    // other.
    const auto size = [&] { return sizeDepth ? sizes[static_cast<size_t>(sizeDepth - 1)] : baseSize; };
    const auto color = [&] { return colorDepth ? colors[static_cast<size_t>(colorDepth - 1)] : baseColor; };

    const int n = static_cast<int>(text.size());
    int runStart = 0;
    const auto close = [&](int end) {
        if (end > runStart) out.push_back({runStart, end, size(), color()});
    };
    for (int i = 0; i < n; ++i) {
        if (text[static_cast<size_t>(i)] != '<') continue;
        const size_t gt = text.find('>', static_cast<size_t>(i) + 1);
        // Without another '>' no later tag can be complete, so the rest is plain text.
        if (gt == std::string_view::npos) break;
        const std::string_view tag = text.substr(static_cast<size_t>(i) + 1, gt - static_cast<size_t>(i) - 1);
        bool known = false;
        float newSize = 0.0f;
        Color newColor;
        // A percentage is taken of baseSize, not of the enclosing tag, so nested percentages do
        // not compound. Past kMaxNesting open tags of a kind, further ones stay literal.
        if (StartsWith(tag, "size=") && sizeDepth < kMaxNesting && ParseSize(Trim(tag.substr(5)), baseSize, newSize)) {
            // The run must be closed before the stack changes, since close() reads the current
            // size and colour.
            close(i);
            sizes[static_cast<size_t>(sizeDepth++)] = newSize;
            known = true;
        } else if (StartsWith(tag, "color=") && colorDepth < kMaxNesting &&
                   ParseHexColor(Trim(tag.substr(6)), newColor)) {
            close(i);
            colors[static_cast<size_t>(colorDepth++)] = newColor;
            known = true;
        } else if (tag == "/size" && sizeDepth > 0) {
            close(i);
            --sizeDepth;
            known = true;
        } else if (tag == "/color" && colorDepth > 0) {
            close(i);
            --colorDepth;
            known = true;
        }
        // An unknown tag leaves i at its '<', so the scan goes on inside it: in "<b<size=10>" the
        // inner size tag is still found.
        if (known) {
            i = static_cast<int>(gt);
            runStart = i + 1;
        }
    }
    close(n);
}

void TextLayout::Build(std::string_view text, const TextSettings& settings, Vector2 boxSize) {
    Run(text, settings, boxSize, true);
}

Vector2 TextLayout::Measure(std::string_view text, const TextSettings& settings, float wrapWidth) {
    // One scratch layout per thread: measuring happens in UI layout passes and must not allocate.
    thread_local TextLayout scratch;
    // Alignment does not affect the size, so the simplest one is used. A wrapWidth of 0 turns
    // wrapping off whatever the settings say.
    TextSettings s = settings;
    s.wrap = wrapWidth > 0.0f;
    s.alignment = TextAnchor::UpperLeft;
    scratch.Run(text, s, {wrapWidth, 0.0f}, false);
    return scratch.textSize_;
}

// Shared by Build and Measure. With emit false the quads are still collected, because line
// breaking counts them, but they are dropped at the end.
void TextLayout::Run(std::string_view text, const TextSettings& settings, Vector2 boxSize, bool emit) {
    quads_.clear();
    lines_.clear();
    textSize_ = {};
    textRect_ = {};
    lineCount_ = 0;
    Font* font = settings.font ? settings.font : Fonts::Default();
    if (settings.richText) {
        ParseRichText(text, settings.fontSize, settings.color, runs_);
    } else {
        runs_.clear();
        runs_.push_back({0, static_cast<int>(text.size()), settings.fontSize, settings.color});
    }
    for (TextRun& run : runs_) run.size = std::max(run.size, settings.minSize);
    // Keeps a zero or negative scale from reaching the raster size calculation.
    const float scale = settings.scale > 1e-6f ? settings.scale : 1e-6f;
    const bool wrap = settings.wrap && boxSize.x > 0.0f;

    // Glyph positions are first kept relative to their line's baseline (y) and start (x).
    float penX = 0.0f, inkRight = 0.0f, lineAscent = 0.0f, lineHeight = 0.0f;
    int lineFirst = 0;
    int breakQuad = -1;          // first quad after the last space on this line
    float breakX = 0.0f;         // pen position at that point
    float breakInkRight = 0.0f;  // ink width before the space
    float fallbackSize = std::max(settings.fontSize, settings.minSize);

    // Closes the current line and starts the next at quad firstOfNext. nextShift is how far the
    // quads of a word carried over must move left; it is 0 when nothing is carried.
    const auto endLine = [&](int firstOfNext, float nextShift) {
        // No glyph or space gave this line a height, so it takes that of the last run's size. An
        // empty text therefore still measures one line high.
        if (lineHeight <= 0.0f) {
            const int r = Font::RasterSize(fallbackSize * scale);
            const float k = fallbackSize / static_cast<float>(r);
            lineAscent = font->Ascent(r) * k;
            lineHeight = font->LineHeight(r) * k;
        }
        // Line spacing scales the height but not the ascent, so the extra room falls below the
        // baseline.
        lines_.push_back({lineFirst, inkRight, lineAscent, lineHeight * settings.lineSpacing});
        // Quads already placed for the next line move back to its start.
        for (int q = firstOfNext; q < static_cast<int>(quads_.size()); ++q)
            quads_[static_cast<size_t>(q)].box.x -= nextShift;
        lineFirst = firstOfNext;
        lineAscent = 0.0f;
        lineHeight = 0.0f;
        breakQuad = -1;
    };

    for (const TextRun& run : runs_) {
        const int raster = Font::RasterSize(run.size * scale);
        // Converts glyph metrics from raster pixels to layout units: size 0.5 rasterised at 50
        // gives k = 0.01, so an advance of 30 pixels becomes 0.3.
        const float k = run.size / static_cast<float>(raster);
        const float ascent = font->Ascent(raster) * k;
        const float height = font->LineHeight(raster) * k;
        fallbackSize = run.size;
        const std::string_view piece =
            text.substr(static_cast<size_t>(run.begin), static_cast<size_t>(run.end - run.begin));
        for (int i = 0; i < static_cast<int>(piece.size());) {
            const uint32_t cp = NextCodepoint(piece, i);
            if (cp == '\n') {
                // A blank line takes the height of the run its '\n' is in.
                if (lineHeight <= 0.0f) {
                    lineAscent = ascent;
                    lineHeight = height;
                }
                endLine(static_cast<int>(quads_.size()), 0.0f);
                penX = 0.0f;
                inkRight = 0.0f;
                continue;
            }
            if (cp == '\r') continue;
            const Glyph* g = font->GetGlyph(cp, raster);
            if (!g) continue;
            const float advance = g->advance * k;
            // Spaces move the pen but add no quad and leave inkRight alone, so trailing spaces do
            // not count towards the line's width and never cause a wrap themselves.
            if (IsSpace(cp)) {
                breakQuad = static_cast<int>(quads_.size());
                breakInkRight = inkRight;
                penX += advance;
                breakX = penX;
                lineAscent = std::max(lineAscent, ascent);
                lineHeight = std::max(lineHeight, height);
                continue;
            }
            // The line must already hold a quad before it can wrap; a glyph wider than the box
            // then stays on its line instead of leaving an empty one.
            if (wrap && penX + advance > boxSize.x && static_cast<int>(quads_.size()) > lineFirst) {
                if (breakQuad >= 0) {
                    // Moves the word after the last space to the next line. With 10-wide glyphs in
                    // a box of 100, "aaaa bbbbbb" wraps at the sixth b: breakX is 50, the closed
                    // line is 40 wide, and the five b's already placed move to 0..50, where the
                    // pen continues.
                    const float shift = breakX;
                    const float carried = inkRight - breakX;
                    inkRight = breakInkRight;
                    endLine(breakQuad, shift);
                    penX -= shift;
                    // When the break is right after a space, inkRight lies left of breakX and the
                    // difference is negative, so nothing is carried.
                    inkRight = std::max(0.0f, carried);
                } else {
                    // A single word longer than the box is cut before the glyph that does not fit.
                    endLine(static_cast<int>(quads_.size()), 0.0f);
                    penX = 0.0f;
                    inkRight = 0.0f;
                }
            }
            lineAscent = std::max(lineAscent, ascent);
            lineHeight = std::max(lineHeight, height);
            if (g->page) {
                GlyphQuad q;
                q.page = g->page;
                // Here y is relative to the baseline, so glyphs of different sizes on one line
                // share it; the line's own ascent is added during alignment.
                q.box = {penX + g->offsetX * k, g->offsetY * k - ascent, g->width * k, g->height * k};
                q.uv = g->uv;
                q.color = run.color;
                quads_.push_back(q);
            }
            penX += advance;
            inkRight = penX;
        }
    }
    // The last line has no '\n' to end it, so lines_ holds at least one entry from here on.
    endLine(static_cast<int>(quads_.size()), 0.0f);

    float totalHeight = 0.0f, maxWidth = 0.0f;
    for (const Line& l : lines_) {
        totalHeight += l.height;
        maxWidth = std::max(maxWidth, l.width);
    }
    lineCount_ = static_cast<int>(lines_.size());
    textSize_ = {maxWidth, totalHeight};

    const int a = static_cast<int>(settings.alignment);
    // TextAnchor lists three columns for each of three rows, so its order matters: MiddleCenter is
    // 4, giving column 1 and row 1.
    const int column = a % 3;  // left, centre, right
    const int row = a / 3;     // top, middle, bottom
    // Text larger than the box gets a negative offset and overflows evenly when centred. A
    // zero-sized box thus anchors text around a point: a height of 1 in the middle row starts at
    // -0.5.
    const float top = row == 0 ? 0.0f : row == 1 ? (boxSize.y - totalHeight) * 0.5f : boxSize.y - totalHeight;
    float lineTop = top;
    float left = boxSize.x;
    for (size_t li = 0; li < lines_.size(); ++li) {
        const Line& l = lines_[li];
        // A line's quads end where the next line's begin, so firstQuad must never decrease from
        // line to line.
        const int end = li + 1 < lines_.size() ? lines_[li + 1].firstQuad : static_cast<int>(quads_.size());
        const float x = column == 0 ? 0.0f : column == 1 ? (boxSize.x - l.width) * 0.5f : boxSize.x - l.width;
        left = std::min(left, x);
        if (emit) {
            const float baseline = lineTop + l.ascent;
            for (int q = l.firstQuad; q < end; ++q) {
                quads_[static_cast<size_t>(q)].box.x += x;
                quads_[static_cast<size_t>(q)].box.y += baseline;
            }
        }
        lineTop += l.height;
    }
    textRect_ = {lines_.empty() ? 0.0f : left, top, maxWidth, totalHeight};
    if (!emit) quads_.clear();
}

void TextLayout::Draw(DrawList& list, Vector2 origin, Vector2 xAxis, Vector2 yAxis, Color tint) const {
    for (const GlyphQuad& q : quads_) {
        const Vector2 p = origin + xAxis * q.box.x + yAxis * q.box.y;
        const Vector2 dx = xAxis * q.box.width;
        const Vector2 dy = yAxis * q.box.height;
        // Corners go round the quad from the layout's top-left: top-right, bottom-right,
        // bottom-left. Skewed or turned axes work too, as each corner is built from the axes.
        const Vector2 corners[4] = {p, p + dx, p + dx + dy, p + dy};
        const Color c{q.color.r * tint.r, q.color.g * tint.g, q.color.b * tint.b, q.color.a * tint.a};
        list.Quad(q.page, corners, q.uv, c);
    }
}

void TextLayout::Draw(DrawList& list, Vector2 topLeftPixels, float scale, Color tint) const {
    Draw(list, topLeftPixels, {scale, 0.0f}, {0.0f, scale}, tint);
}
