/*
 * Collects one frame's geometry into flat vertex and index arrays, cut into batches that differ in
 * texture or clip. Each append asks BatchFor for the batch to extend, then adds vertices and
 * indices at the end of the shared arrays, so draw order is append order. Indices are stored
 * relative to their batch's first vertex. The clip stack holds positions in the list of clip
 * rectangles, and a batch records the position on top when it was opened.
 */
#include "platform/render/DrawList.h"

#include <algorithm>

namespace {

// Adding 0.5 rounds to the nearest byte instead of truncating: 0.5 becomes 127.5 + 0.5 = 128.
uint8_t ToByte(float v) { return static_cast<uint8_t>(Mathf::Clamp01(v) * 255.0f + 0.5f); }

// Rectangles that don't overlap give zero width or height, never a negative size.
Rect Intersect(const Rect& a, const Rect& b) {
    const float x0 = std::max(a.x, b.x);
    const float y0 = std::max(a.y, b.y);
    const float x1 = std::min(a.x + a.width, b.x + b.width);
    const float y1 = std::min(a.y + a.height, b.y + b.height);
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

}  // namespace

DrawList::DrawList() {
    vertices_.reserve(16384);
    indices_.reserve(24576);
    batches_.reserve(256);
    clips_.reserve(64);
    clipStack_.reserve(16);
}

// Clearing the vectors keeps their capacity, so later frames can append without allocating again.
void DrawList::Reset() {
    vertices_.clear();
    indices_.clear();
    batches_.clear();
    clips_.clear();
    clipStack_.clear();
}

void DrawList::Pack(Color c, PackedVertex& out) {
    out.r = ToByte(c.r);
    out.g = ToByte(c.g);
    out.b = ToByte(c.b);
    out.a = ToByte(c.a);
}

// Must run before the caller appends its vertices, since a new batch takes the current array sizes
// as its start. The returned reference holds only until another batch is added. Clips are compared
// by index, so pushing an equal rectangle again still opens a new batch.
DrawList::Batch& DrawList::BatchFor(const Texture* texture, int vertexCount) {
    const int clip = clipStack_.empty() ? -1 : clipStack_.back();
    if (!batches_.empty()) {
        Batch& last = batches_.back();
        // Indices stay relative to the batch's first vertex; keep them well inside int range.
        if (!last.clear && last.texture == texture && last.clip == clip &&
            static_cast<int>(vertices_.size()) - last.firstVertex + vertexCount < (1 << 30))
            return last;
    }
    Batch b;
    b.texture = texture;
    b.clip = clip;
    b.firstVertex = static_cast<int>(vertices_.size());
    b.firstIndex = static_cast<int>(indices_.size());
    batches_.push_back(b);
    return batches_.back();
}

// The returned pointers hold only until the next append or Reserve, which may reallocate the
// arrays. If the batch starts at vertex 100 and 108 vertices exist, the result is 8, so the run's
// first vertex has index 8.
int DrawList::Reserve(const Texture* texture, int vertexCount, int indexCount, PackedVertex** vertices, int** indices) {
    Batch& b = BatchFor(texture, vertexCount);
    const size_t v0 = vertices_.size();
    const size_t i0 = indices_.size();
    vertices_.resize(v0 + static_cast<size_t>(vertexCount));
    indices_.resize(i0 + static_cast<size_t>(indexCount));
    b.indexCount += indexCount;
    *vertices = vertices_.data() + v0;
    *indices = indices_.data() + i0;
    return static_cast<int>(v0) - b.firstVertex;
}

void DrawList::Triangles(const Texture* texture, const Vertex* v, int count, const int* indices, int indexCount) {
    if (!v || count <= 0) return;
    // Without indices, leftover vertices form no triangle: 7 vertices give 6 indices, though all 7
    // are still stored.
    const int n = indices ? indexCount : count - count % 3;
    if (n <= 0) return;
    Batch& b = BatchFor(texture, count);
    const int base = static_cast<int>(vertices_.size()) - b.firstVertex;
    for (int i = 0; i < count; ++i) {
        PackedVertex p;
        p.x = v[i].position.x;
        p.y = v[i].position.y;
        Pack(v[i].color, p);
        p.u = v[i].uv.x;
        p.v = v[i].uv.y;
        vertices_.push_back(p);
    }
    for (int i = 0; i < n; ++i) {
        const int k = indices ? indices[i] : i;
        // Clamping an out-of-range index keeps it inside this call's own vertices.
        indices_.push_back(base + std::clamp(k, 0, count - 1));
    }
    b.indexCount += n;
}

void DrawList::Quad(const Texture* texture, const Vector2 corners[4], const Rect& uv, Color color) {
    Batch& b = BatchFor(texture, 4);
    const int base = static_cast<int>(vertices_.size()) - b.firstVertex;
    PackedVertex p;
    Pack(color, p);
    const float us[4] = {uv.x, uv.x + uv.width, uv.x + uv.width, uv.x};
    const float vs[4] = {uv.y, uv.y, uv.y + uv.height, uv.y + uv.height};
    for (int i = 0; i < 4; ++i) {
        p.x = corners[i].x;
        p.y = corners[i].y;
        p.u = us[i];
        p.v = vs[i];
        vertices_.push_back(p);
    }
    // Two triangles share the diagonal from corner 0 to corner 2, so the corners must run round
    // the quad in order.
    const int q[6] = {0, 1, 2, 0, 2, 3};
    for (int k : q) indices_.push_back(base + k);
    b.indexCount += 6;
}

void DrawList::Quad(const Texture* texture, const Rect& pixels, const Rect& uv, Color color) {
    const Vector2 c[4] = {{pixels.x, pixels.y},
                          {pixels.x + pixels.width, pixels.y},
                          {pixels.x + pixels.width, pixels.y + pixels.height},
                          {pixels.x, pixels.y + pixels.height}};
    Quad(texture, c, uv, color);
}

// Always a batch of its own with no indices. BatchFor refuses to extend it, so triangles added
// afterwards start a new batch and are drawn over the clear.
void DrawList::Clear(Color color) {
    Batch b;
    b.clear = true;
    b.clearColor = color;
    b.clip = clipStack_.empty() ? -1 : clipStack_.back();
    b.firstVertex = static_cast<int>(vertices_.size());
    b.firstIndex = static_cast<int>(indices_.size());
    batches_.push_back(b);
}

void DrawList::PushClip(const Rect& pixels) {
    Rect r = pixels;
    // The top entry is already cut by those beneath it, so one intersection is enough. With 0..100
    // in force, pushing 50..150 leaves 50..100.
    if (!clipStack_.empty()) r = Intersect(clips_[static_cast<size_t>(clipStack_.back())], pixels);
    clips_.push_back(r);
    clipStack_.push_back(static_cast<int>(clips_.size()) - 1);
}

void DrawList::PopClip() {
    // Only the stack shrinks; the rectangle stays in the clip list because batches refer to it by
    // index. A pop on an empty stack does nothing.
    if (!clipStack_.empty()) clipStack_.pop_back();
}

// The pointer is into the clip list, so a later PushClip or Reset can invalidate it.
const Rect* DrawList::currentClip() const {
    return clipStack_.empty() ? nullptr : &clips_[static_cast<size_t>(clipStack_.back())];
}
