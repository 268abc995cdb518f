/*
 * Turns a sprite, or a plain colour, into textured triangles for one rectangle. Draw drops
 * anything invisible, clears the scratch mesh lent by the context, has BuildMesh fill it and
 * submits it with the sprite's texture. BuildMesh picks a builder by type, after fitting the
 * rectangle to the sprite's aspect where that applies. The builders work in fractions of the
 * rectangle and use the same fractions for texture coordinates, so a partial shape crops the
 * picture instead of squeezing it. They append to the mesh without clearing it, so the caller
 * decides what it starts with.
 */
#include "platform/ui/Image.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/render/Sprite.h"
#include "platform/ui/RectTransform.h"

namespace {

// Texture coordinates of the sprite region (v down), addressed by a point of the element
// given as fractions (fx right, fy up) of the full rectangle.
struct UvMap {
    Rect uv{0.0f, 0.0f, 1.0f, 1.0f};
    // Flips fy because v runs down: with uv y 0.25 and height 0.5, fy 0 (bottom) gives v 0.75 and
    // fy 1 (top) gives 0.25.
    Vector2 At(float fx, float fy) const { return {uv.x + fx * uv.width, uv.y + (1.0f - fy) * uv.height}; }
};

// With no sprite the map keeps the full 0..1 region, so callers need no separate path for a plain
// rectangle.
UvMap UvOf(const Sprite* sprite) {
    UvMap map;
    if (sprite) map.uv = sprite->uv();
    return map;
}

// Quad over the fraction range [fx0, fx1] x [fy0, fy1] of rect.
void AddPart(UiMesh& mesh, const Rect& r, const UvMap& uv, float fx0, float fy0, float fx1, float fy1, Color color) {
    // Corners run bottom-left, top-left, top-right, bottom-right; the texture coordinates below
    // must keep the same order.
    const Vector2 corners[4] = {{r.x + r.width * fx0, r.y + r.height * fy0},
                                {r.x + r.width * fx0, r.y + r.height * fy1},
                                {r.x + r.width * fx1, r.y + r.height * fy1},
                                {r.x + r.width * fx1, r.y + r.height * fy0}};
    const Vector2 uvs[4] = {uv.At(fx0, fy0), uv.At(fx0, fy1), uv.At(fx1, fy1), uv.At(fx1, fy0)};
    mesh.AddQuad(corners, uvs, color);
}

// The sprite's aspect fitted inside rect, centred.
Rect Fit(const Rect& r, const Sprite* sprite) {
    // Nothing to fit without a sprite, and a zero size would break the divisions below, so the
    // rectangle comes back unchanged.
    if (!sprite || sprite->width() <= 0.0f || sprite->height() <= 0.0f || r.width <= 0.0f || r.height <= 0.0f) return r;
    const float aspect = sprite->width() / sprite->height();
    Rect out = r;
    // Wider than the sprite: the height stays and the width shrinks. A square sprite in 200 x 100
    // gets width 100 and moves right by 50.
    if (r.width / r.height > aspect) {
        out.width = r.height * aspect;
        out.x = r.x + (r.width - out.width) * 0.5f;
    } else {
        out.height = r.width / aspect;
        out.y = r.y + (r.height - out.height) * 0.5f;
    }
    return out;
}

// Cuts the rectangle and the texture at the border lines into a 3 x 3 grid. Corner cells keep
// their border size, edge cells stretch along one axis and the middle along both.
void BuildSliced(const Rect& r, const Sprite& sprite, float borderScale, bool fillCenter, Color color, UiMesh& mesh) {
    const SpriteBorder& b = sprite.border;
    float left = b.left * borderScale, right = b.right * borderScale;
    float bottom = b.bottom * borderScale, top = b.top * borderScale;
    // A rectangle smaller than its borders shrinks the borders evenly.
    if (left + right > r.width && left + right > 0.0f) {
        // Borders of 30 and 10 in a width of 20 give k = 0.5, so they become 15 and 5 and the
        // middle column vanishes.
        const float k = r.width / (left + right);
        left *= k;
        right *= k;
    }
    if (bottom + top > r.height && bottom + top > 0.0f) {
        const float k = r.height / (bottom + top);
        bottom *= k;
        top *= k;
    }
    const float xs[4] = {r.x, r.x + left, r.x + r.width - right, r.x + r.width};
    const float ys[4] = {r.y, r.y + bottom, r.y + r.height - top, r.y + r.height};
    // At least 1, so that an empty sprite does not divide by zero.
    const float sw = std::max(sprite.width(), 1.0f), sh = std::max(sprite.height(), 1.0f);
    // Texture cuts use the unscaled borders: a left border of 20 on a sprite 100 wide cuts at 0.2
    // whatever borderScale is or however far the borders shrank.
    const float us[4] = {0.0f, b.left / sw, 1.0f - b.right / sw, 1.0f};
    const float vs[4] = {0.0f, b.bottom / sh, 1.0f - b.top / sh, 1.0f};
    const UvMap uv = UvOf(&sprite);
    for (int iy = 0; iy < 3; ++iy) {
        for (int ix = 0; ix < 3; ++ix) {
            if (ix == 1 && iy == 1 && !fillCenter) continue;
            // Columns or rows without size, from a zero border or a middle squeezed out by the
            // borders, add no quad.
            if (xs[ix + 1] - xs[ix] <= 0.0f || ys[iy + 1] - ys[iy] <= 0.0f) continue;
            const Vector2 corners[4] = {
                {xs[ix], ys[iy]}, {xs[ix], ys[iy + 1]}, {xs[ix + 1], ys[iy + 1]}, {xs[ix + 1], ys[iy]}};
            const Vector2 uvs[4] = {uv.At(us[ix], vs[iy]), uv.At(us[ix], vs[iy + 1]), uv.At(us[ix + 1], vs[iy + 1]),
                                    uv.At(us[ix + 1], vs[iy])};
            mesh.AddQuad(corners, uvs, color);
        }
    }
}

// Point where a ray from the centre at angle (degrees) leaves the square [-1, 1]^2.
Vector2 SquareEdge(float degrees) {
    const float r = degrees * Mathf::Deg2Rad;
    const Vector2 d{std::cos(r), std::sin(r)};
    // Dividing by the larger component pushes the unit vector out to the square: 45 degrees goes
    // from about (0.71, 0.71) to (1, 1). For a unit vector m is at least about 0.71, so it cannot
    // be zero.
    const float m = std::max(std::fabs(d.x), std::fabs(d.y));
    return d / m;
}

// A pie of the rectangle: the points whose angle from the origin side, measured in the fill
// direction, is within amount * 360 degrees. Angles are measured on the unit square so half
// the amount always covers half the area.
void BuildRadial(const Rect& r, const UvMap& uv, int origin, bool clockwise, float amount, Color color, UiMesh& mesh) {
    static constexpr float kStart[4] = {-90.0f, 0.0f, 90.0f, 180.0f};  // bottom, right, top, left
    static constexpr float kCorners[4] = {45.0f, 135.0f, 225.0f, 315.0f};
    const float start = kStart[Mathf::Clamp(origin, 0, 3)];
    // Angles grow counterclockwise with y up, so a clockwise fill negates them.
    const float sign = clockwise ? -1.0f : 1.0f;
    const float sweep = amount * 360.0f;

    // Corners passed on the way, in the order the sweep meets them.
    float along[4] = {0, 0, 0, 0};
    int count = 0;
    for (float corner : kCorners) {
        // Distance from the start to this corner along the fill direction, brought into 0..360.
        // Clockwise from the bottom, the corner at 225 gives -(225 + 90) = -315, then 45: the
        // bottom-left corner is met first.
        float rel = std::fmod(sign * (corner - start), 360.0f);
        if (rel < 0.0f) rel += 360.0f;
        // Corners at or beyond the end of the sweep are dropped; the end point emitted later
        // closes the pie there.
        if (rel <= 0.0f || rel >= sweep) continue;
        // Insertion sort by distance, needed because the table order is not the meeting order.
        // Clockwise from the bottom, a long sweep finds 225, 135, 45, 315.
        int i = count++;
        for (; i > 0 && along[i - 1] > rel; --i) along[i] = along[i - 1];
        along[i] = rel;
    }

    // Maps a point of the [-1, 1] square to fractions of the rectangle, then to a vertex. The
    // captured mesh is appended to directly so that the triangles can share vertices.
    auto emit = [&](Vector2 square) {
        const float fx = (square.x + 1.0f) * 0.5f, fy = (square.y + 1.0f) * 0.5f;
        mesh.vertices.push_back({{r.x + r.width * fx, r.y + r.height * fy}, color, uv.At(fx, fy)});
    };
    // Indices are relative to the whole mesh, so the fan starts from however many vertices are
    // already there.
    const int centre = static_cast<int>(mesh.vertices.size());
    emit({0.0f, 0.0f});
    emit(SquareEdge(start));
    // Without the corner vertices the fan's outer edge would cut straight across the rectangle's
    // corners.
    for (int i = 0; i < count; ++i) emit(SquareEdge(start + sign * along[i]));
    emit(SquareEdge(start + sign * sweep));
    const int last = static_cast<int>(mesh.vertices.size()) - 1;
    // Each neighbouring pair of rim points forms a triangle with the centre. A quarter from the
    // bottom has start, one corner and end, hence two triangles.
    for (int i = centre + 1; i < last; ++i) {
        mesh.indices.push_back(centre);
        mesh.indices.push_back(i);
        mesh.indices.push_back(i + 1);
    }
}

void BuildFilled(const Rect& r, const UvMap& uv, Image::FillMethod method, int origin, bool clockwise, float amount,
                 Color color, UiMesh& mesh) {
    if (amount <= 0.0f) return;
    // A full fill is one plain quad whatever the method, which also spares the radial builder a
    // sweep whose start and end coincide.
    if (amount >= 1.0f) {
        AddPart(mesh, r, uv, 0.0f, 0.0f, 1.0f, 1.0f, color);
        return;
    }
    switch (method) {
        case Image::FillMethod::Horizontal:
            // Filling from the right keeps the right end of the picture: amount 0.25 covers
            // fractions 0.75 to 1. Any other origin value fills from the left.
            if (origin == Image::OriginRight)
                AddPart(mesh, r, uv, 1.0f - amount, 0.0f, 1.0f, 1.0f, color);
            else
                AddPart(mesh, r, uv, 0.0f, 0.0f, amount, 1.0f, color);
            break;
        case Image::FillMethod::Vertical:
            if (origin == Image::OriginTop)
                AddPart(mesh, r, uv, 0.0f, 1.0f - amount, 1.0f, 1.0f, color);
            else
                AddPart(mesh, r, uv, 0.0f, 0.0f, 1.0f, amount, color);
            break;
        case Image::FillMethod::Radial360: BuildRadial(r, uv, origin, clockwise, amount, color, mesh); break;
    }
}

}  // namespace

void Image::SetNativeSize() {
    RectTransform* rt = rectTransform();
    if (!rt || !sprite) {
        Debug::LogWarning("Image.SetNativeSize needs a sprite and a RectTransform");
        return;
    }
    // Bringing the anchors together removes their span from the size, so sizeDelta alone is the
    // size. With stretched anchors the parent's size would be added to it.
    rt->anchorMax = rt->anchorMin;
    rt->sizeDelta = {sprite->width(), sprite->height()};
}

void Image::BuildMesh(const Rect& rect, Color vertexColor, UiMesh& mesh) const {
    // Sliced ignores preserveAspect, since its borders already keep their shape while the rest
    // stretches.
    const Rect r = preserveAspect && type != Type::Sliced ? Fit(rect, sprite) : rect;
    switch (type) {
        case Type::Simple: AddPart(mesh, r, UvOf(sprite), 0.0f, 0.0f, 1.0f, 1.0f, vertexColor); break;
        case Type::Sliced:
            if (sprite && !sprite->border.empty())
                BuildSliced(r, *sprite, pixelsPerUnitMultiplier, fillCenter, vertexColor, mesh);
            else
                AddPart(mesh, r, UvOf(sprite), 0.0f, 0.0f, 1.0f, 1.0f, vertexColor);
            break;
        case Type::Filled:
            BuildFilled(r, UvOf(sprite), fillMethod, fillOrigin, fillClockwise, Mathf::Clamp01(fillAmount), vertexColor,
                        mesh);
            break;
    }
}

void Image::Draw(const UiDrawContext& context) {
    const Color c = DrawColor(context.alpha);
    if (c.a <= 0.0f || context.rect.width <= 0.0f || context.rect.height <= 0.0f) return;
    UiMesh& mesh = *context.scratch;
    // The builders append, so whatever the scratch mesh held before must go first.
    mesh.Clear();
    BuildMesh(context.rect, c, mesh);
    Submit(context, sprite ? sprite->texture() : nullptr, mesh);
}
