/*
 * Turns a list of points into a textured triangle ribbon with optional round ends. Draw first
 * converts the points to pixels while summing world distances, then reserves the exact vertex and
 * index space, places two vertices per point across the local direction, joins them into quads and
 * finally adds the caps. The fraction of distance travelled drives width, colour and texture
 * coordinate alike, so the three stay aligned along the line.
 */
#include "platform/render/LineRenderer.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/Log.h"
#include "platform/render/Camera.h"
#include "platform/render/DrawList.h"
#include "platform/render/Sprite.h"
#include "platform/render/Texture.h"

namespace {

// Quarter turn that keeps the length: (1, 0) becomes (0, 1).
Vector2 Perp(Vector2 v) { return {-v.y, v.x}; }

}  // namespace

LineRenderer::LineRenderer() {
    positions_.reserve(16);
    pixels_.reserve(16);
    lengths_.reserve(16);
}

void LineRenderer::positionCount(int count) { positions_.resize(static_cast<size_t>(std::max(0, count))); }

void LineRenderer::SetPosition(int index, const Vector3& position) {
    if (index < 0 || index >= positionCount()) {
        Debug::LogWarning("LineRenderer.SetPosition: index " + std::to_string(index) + " out of range (" +
                          std::to_string(positionCount()) + " points)");
        return;
    }
    positions_[static_cast<size_t>(index)] = position;
}

Vector3 LineRenderer::GetPosition(int index) const {
    // Unlike SetPosition, a bad index gives the zero point without a warning.
    if (index < 0 || index >= positionCount()) return {};
    return positions_[static_cast<size_t>(index)];
}

void LineRenderer::SetPositions(const Vector3* points, int count) {
    positions_.assign(points, points + std::max(0, count));
}

// Keeps only the gradient's value at 1 as the far key and drops the keys between: red, green, blue
// with a white start becomes white to blue. A gradient without keys gets a single one, so the
// whole line takes this colour.
void LineRenderer::startColor(Color c) {
    std::vector<GradientColorKey> colors = {{c, 0.0f}};
    std::vector<GradientAlphaKey> alphas = {{c.a, 0.0f}};
    if (!gradient_.colorKeys().empty()) colors.push_back({gradient_.Evaluate(1.0f), 1.0f});
    if (!gradient_.alphaKeys().empty()) alphas.push_back({gradient_.Evaluate(1.0f).a, 1.0f});
    gradient_.SetKeys(colors, alphas);
}

void LineRenderer::endColor(Color c) {
    // Read before SetKeys replaces the gradient that holds it.
    const Color start = gradient_.Evaluate(0.0f);
    gradient_.SetKeys({{start, 0.0f}, {c, 1.0f}}, {{start.a, 0.0f}, {c.a, 1.0f}});
}

// Only the texture is kept, not the sprite's uv rectangle, since Draw runs u and v from 0 to 1.
void LineRenderer::SetTexture(std::string_view spriteName) { texture = LoadSprite(spriteName)->texture(); }

void LineRenderer::Draw(DrawList& list, const CameraView& view) {
    const int n = positionCount();
    if (n < 2) return;
    pixels_.resize(static_cast<size_t>(n));
    lengths_.resize(static_cast<size_t>(n));
    const Placement* local = useWorldSpace ? nullptr : &placement();
    float total = 0.0f;
    Vector2 prevWorld{};
    for (int i = 0; i < n; ++i) {
        const Vector2 p = positions_[static_cast<size_t>(i)].xy();
        const Vector2 w = local ? local->origin + local->xAxis * p.x + local->yAxis * p.y : p;
        // Distance is summed in world units before the pixel conversion, so the camera's zoom does
        // not affect t. The first entry is 0 and the last equals total.
        if (i > 0) total += Vector2::Distance(w, prevWorld);
        lengths_[static_cast<size_t>(i)] = total;
        pixels_[static_cast<size_t>(i)] = view.ToPixels(w);
        prevWorld = w;
    }

    const Texture* tex = texture ? texture : LoadSprite("white")->texture();
    const int caps = std::clamp(numCapVertices, 0, 16);
    const int stripVerts = n * 2;
    // These counts must match what the loops below write through the raw pointers. Three points
    // with caps = 4 need 6 + 10 vertices and 12 + 30 indices.
    const int capVerts = caps > 0 ? 2 * (caps + 1) : 0;  // each cap: centre + caps rim points
    const int stripIdx = (n - 1) * 6;
    const int capIdx = caps > 0 ? 2 * (caps + 1) * 3 : 0;
    DrawList::PackedVertex* vert = nullptr;
    int* idx = nullptr;
    const int base = list.Reserve(tex, stripVerts + capVerts, stripIdx + capIdx, &vert, &idx);

    // Half the width in pixels, as each side is offset from the centre: width 0.1 at 100 pixels
    // per unit gives 5.
    auto widthAt = [&](float t) { return Mathf::Lerp(startWidth, endWidth, t) * widthMultiplier * view.ppu * 0.5f; };
    auto tAt = [&](int i) {
        // When the points coincide there is no length to divide by, so t is spread evenly by
        // index; n is at least 2, which keeps n - 1 above zero.
        return total > 1e-6f ? lengths_[static_cast<size_t>(i)] / total
                             : static_cast<float>(i) / static_cast<float>(n - 1);
    };

    // Used while no neighbour gives a direction. With caps on, a line whose points all coincide
    // still draws as a dot.
    Vector2 lastDir{0.0f, -1.0f};
    Vector2 firstDir{}, endDir{};
    for (int i = 0; i < n; ++i) {
        const Vector2 p = pixels_[static_cast<size_t>(i)];
        const Vector2 in = i > 0 ? (p - pixels_[static_cast<size_t>(i - 1)]).normalized() : Vector2{};
        const Vector2 out = i + 1 < n ? (pixels_[static_cast<size_t>(i + 1)] - p).normalized() : Vector2{};
        Vector2 dir = (in + out).normalized();
        // The sum cancels where the path doubles back, and then the outgoing direction wins; next
        // comes the incoming one, then the previous point's.
        if (dir == Vector2{}) dir = out == Vector2{} ? (in == Vector2{} ? lastDir : in) : out;
        lastDir = dir;
        if (i == 0) firstDir = out == Vector2{} ? dir : out;
        if (i == n - 1) endDir = in == Vector2{} ? dir : in;
        // Miter: keep the ribbon's width across a bend, limited so sharp turns do not spike.
        float miter = 1.0f;
        if (in != Vector2{} && out != Vector2{}) {
            // Cosine of half the bend. A 90 degree turn gives 0.707 and a miter of 1.41; the floor
            // of 0.5 limits it to 2, reached at a 120 degree turn.
            const float c = Vector2::Dot(Perp(dir), Perp(out));
            miter = 1.0f / std::max(c, 0.5f);
        }
        const float t = tAt(i);
        const Vector2 offset = Perp(dir) * (widthAt(t) * miter);
        DrawList::PackedVertex proto{};
        DrawList::Pack(gradient_.Evaluate(t), proto);
        proto.u = t;
        DrawList::PackedVertex& a = vert[i * 2];
        DrawList::PackedVertex& b = vert[i * 2 + 1];
        a = proto;
        b = proto;
        a.x = p.x + offset.x;
        a.y = p.y + offset.y;
        a.v = 0.0f;
        b.x = p.x - offset.x;
        b.y = p.y - offset.y;
        b.v = 1.0f;
    }
    int k = 0;
    for (int i = 0; i + 1 < n; ++i) {
        const int a = base + i * 2;
        // Even vertices lie on one side and odd ones on the other, so the two triangles share the
        // diagonal from a to a + 3.
        const int quad[6] = {a, a + 1, a + 3, a, a + 3, a + 2};
        for (int q : quad) idx[k++] = q;
    }
    if (caps == 0) return;

    // Round caps: a half fan at each end, facing away from the line.
    auto cap = [&](int pointIndex, Vector2 facing, int firstVertex) {
        const Vector2 p = pixels_[static_cast<size_t>(pointIndex)];
        const float t = tAt(pointIndex);
        const float radius = widthAt(t);
        DrawList::PackedVertex proto{};
        DrawList::Pack(gradient_.Evaluate(t), proto);
        proto.u = t;
        proto.v = 0.5f;
        DrawList::PackedVertex* c = vert + firstVertex;
        c[0] = proto;
        c[0].x = p.x;
        c[0].y = p.y;
        const Vector2 side = Perp(facing);
        for (int s = 0; s < caps; ++s) {
            // The angles 0 and 180 degrees are left out because the strip's own side vertices
            // stand there: caps = 3 gives 45, 90 and 135.
            const float ang = Mathf::PI * static_cast<float>(s + 1) / static_cast<float>(caps + 1);
            const Vector2 d = side * std::cos(ang) + facing * std::sin(ang);
            c[s + 1] = proto;
            c[s + 1].x = p.x + d.x * radius;
            c[s + 1].y = p.y + d.y * radius;
        }
        // Fan from the strip's side vertex through the rim to the other side vertex.
        const int sideA = base + pointIndex * 2;
        const int sideB = sideA + 1;
        const int centre = base + firstVertex;
        // Picks the strip vertex on the side where the rim starts. The start cap faces against
        // firstDir, so its rim begins at sideB; the end cap's begins at sideA.
        int prev = Vector2::Dot(side, Perp(pointIndex == 0 ? firstDir : endDir)) > 0 ? sideA : sideB;
        const int last = prev == sideA ? sideB : sideA;
        for (int s = 0; s <= caps; ++s) {
            const int next = s < caps ? centre + s + 1 : last;
            idx[k++] = centre;
            idx[k++] = prev;
            idx[k++] = next;
            prev = next;
        }
    };
    cap(0, -firstDir, stripVerts);
    // The second cap's vertices follow the first's centre and rim, while k simply runs on from the
    // indices already written.
    cap(n - 1, endDir, stripVerts + caps + 1);
}
