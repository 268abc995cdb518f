/*
 * Turns a sprite into triangles in a camera's pixel space. Draw converts the object's origin and
 * axes to pixels, works out local corner positions and texture coordinates, then writes vertices
 * and indices straight into space reserved in the draw list. A simple sprite, or a sliced one
 * without borders, becomes one quad; any other sliced sprite becomes a 3x3 grid of quads sharing
 * 16 vertices.
 */
#include "platform/render/SpriteRenderer.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/render/DrawList.h"
#include "platform/render/Sprite.h"

namespace {

// Corner positions (local units) and texture coordinates of a 3x3 grid, as [column][row].
struct Grid {
    // Row 0 is the local bottom edge and column 0 the left one.
    float x[4], y[4], u[4], v[4];
};

}  // namespace

void SpriteRenderer::Draw(DrawList& list, const CameraView& view) {
    if (!sprite || color.a <= 0.0f) return;
    const Placement& p = placement();
    const Vector2 origin = view.ToPixels(p.origin);
    const Vector2 ax = view.ToPixelsDir(p.xAxis);
    const Vector2 ay = view.ToPixelsDir(p.yAxis);

    const float ppu = sprite->pixelsPerUnit > 0.0f ? sprite->pixelsPerUnit : 100.0f;
    const bool sliced = drawMode == SpriteDrawMode::Sliced;
    const Vector2 full = sliced ? size : sprite->worldSize();
    // The pivot lands on local (0, 0): pivot 0.5 with a width of 2 puts the left edge at -1 and
    // the right at 1.
    const float x0 = -sprite->pivot.x * full.x;
    const float y0 = -sprite->pivot.y * full.y;
    const Rect uv = sprite->uv();
    // uv.y is the top edge of the picture; local y runs up, so v falls as y rises.
    float uLeft = uv.x, uRight = uv.x + uv.width;
    float vTop = uv.y, vBottom = uv.y + uv.height;
    if (flipX) std::swap(uLeft, uRight);
    if (flipY) std::swap(vTop, vBottom);

    DrawList::PackedVertex* vert = nullptr;
    int* idx = nullptr;
    DrawList::PackedVertex proto{};
    // The colour is packed once; each vertex copies it before its position and texture coordinates
    // are set.
    DrawList::Pack(color, proto);

    if (!sliced || sprite->border.empty()) {
        const int base = list.Reserve(sprite->texture(), 4, 6, &vert, &idx);
        const float xs[4] = {x0, x0 + full.x, x0 + full.x, x0};
        const float ys[4] = {y0 + full.y, y0 + full.y, y0, y0};
        const float us[4] = {uLeft, uRight, uRight, uLeft};
        const float vs[4] = {vTop, vTop, vBottom, vBottom};
        for (int i = 0; i < 4; ++i) {
            DrawList::PackedVertex& o = vert[i];
            o = proto;
            o.x = origin.x + ax.x * xs[i] + ay.x * ys[i];
            o.y = origin.y + ax.y * xs[i] + ay.y * ys[i];
            o.u = us[i];
            o.v = vs[i];
        }
        const int q[6] = {0, 1, 2, 0, 2, 3};
        for (int i = 0; i < 6; ++i) idx[i] = base + q[i];
        return;
    }

    // Sliced: corners keep their size in world units; borders shrink together when the size is too small.
    const SpriteBorder& b = sprite->border;
    float l = b.left / ppu, r = b.right / ppu, bt = b.bottom / ppu, t = b.top / ppu;
    // With 48 px borders at 100 px per unit l + r is 0.96, so a width of 0.6 gives fitX 0.625.
    // Each border becomes 0.3 and the middle column shrinks to nothing instead of turning inside
    // out.
    const float fitX = l + r > full.x && l + r > 0 ? full.x / (l + r) : 1.0f;
    const float fitY = bt + t > full.y && bt + t > 0 ? full.y / (bt + t) : 1.0f;
    l *= fitX;
    r *= fitX;
    bt *= fitY;
    t *= fitY;
    const float tw = sprite->width() > 0 ? sprite->width() : 1.0f;
    const float th = sprite->height() > 0 ? sprite->height() : 1.0f;
    // Negative when flipped, which makes the steps below run the other way through the picture.
    const float du = uRight - uLeft, dv = vBottom - vTop;
    Grid g;
    g.x[0] = x0;
    g.x[1] = x0 + l;
    g.x[2] = x0 + full.x - r;
    g.x[3] = x0 + full.x;
    g.y[0] = y0;
    g.y[1] = y0 + bt;
    g.y[2] = y0 + full.y - t;
    g.y[3] = y0 + full.y;
    g.u[0] = uLeft;
    g.u[1] = uLeft + du * (b.left / tw);
    g.u[2] = uRight - du * (b.right / tw);
    g.u[3] = uRight;
    g.v[0] = vBottom;
    g.v[1] = vBottom - dv * (b.bottom / th);
    g.v[2] = vTop + dv * (b.top / th);
    g.v[3] = vTop;

    const int base = list.Reserve(sprite->texture(), 16, 54, &vert, &idx);
    for (int row = 0; row < 4; ++row) {
        for (int col = 0; col < 4; ++col) {
            DrawList::PackedVertex& o = vert[row * 4 + col];
            o = proto;
            o.x = origin.x + ax.x * g.x[col] + ay.x * g.y[row];
            o.y = origin.y + ax.y * g.x[col] + ay.y * g.y[row];
            o.u = g.u[col];
            o.v = g.v[row];
        }
    }
    int k = 0;
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            // The cell's lower-left vertex. A row holds 4 vertices, so a + 4 lies above it and a +
            // 5 above and to the right. Nine cells of 6 indices fill the 54 reserved.
            const int a = base + row * 4 + col;
            const int quad[6] = {a, a + 1, a + 5, a, a + 5, a + 4};
            for (int i : quad) idx[k++] = i;
        }
    }
}
