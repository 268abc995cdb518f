#pragma once
// The per-frame list of textured triangles, in screen pixels (origin top-left, y down).
// World renderers and UI canvases append to it; the graphics service rasterises it.
// Consecutive triangles with the same texture and clip share one batch.

#include <cstdint>
#include <vector>

#include "platform/core/Math.h"

class Texture;

// One corner of a triangle: screen pixels, tint colour and texture coordinates (0..1, v down).
struct Vertex {
    Vector2 position;
    Color color;
    Vector2 uv;
};

class DrawList {
public:
    // Corner as handed to the rasteriser; same layout as SDL_Vertex.
    struct PackedVertex {
        float x, y;
        uint8_t r, g, b, a;
        float u, v;
    };
    // A run of indexed triangles sharing texture and clip, or a clear of the clip area.
    struct Batch {
        const Texture* texture = nullptr;  // null: untextured (vertex colour only)
        int clip = -1;                     // index into clips(), -1: whole screen
        int firstVertex = 0;
        int firstIndex = 0;
        int indexCount = 0;
        bool clear = false;  // fills the clip area with clearColor instead
        Color clearColor;
    };

    DrawList();

    // Forgets last frame's contents; keeps the buffers.
    void Reset();

    // Appends count vertices as triangles; indices (into v) are optional, else every 3 vertices make one.
    void Triangles(const Texture* texture, const Vertex* v, int count, const int* indices = nullptr,
                   int indexCount = 0);
    // Appends a quad; corners are top-left, top-right, bottom-right, bottom-left in pixels.
    // uv.x/uv.y is the texture corner drawn at the top-left, width/height run right and down (0..1).
    void Quad(const Texture* texture, const Vector2 corners[4], const Rect& uv, Color color);
    // Axis-aligned quad in pixels; rect.x/rect.y is the top-left corner.
    void Quad(const Texture* texture, const Rect& pixels, const Rect& uv, Color color);
    // Fills the current clip area (or the screen) with a colour, replacing what was drawn there.
    void Clear(Color color);

    // Restricts what follows to a rectangle in pixels (x, y is the top-left corner); nests by intersection.
    void PushClip(const Rect& pixels);
    // Ends the innermost clip.
    void PopClip();
    // The clip in force, or nullptr when none.
    const Rect* currentClip() const;

    // Reserves room for a run of triangles and returns pointers to fill in place (fast path).
    // Write each index as base + (vertex number within the reserved run), base being the result.
    int Reserve(const Texture* texture, int vertexCount, int indexCount, PackedVertex** vertices, int** indices);

    const std::vector<PackedVertex>& vertices() const { return vertices_; }
    const std::vector<int>& indices() const { return indices_; }
    const std::vector<Batch>& batches() const { return batches_; }
    const std::vector<Rect>& clips() const { return clips_; }
    int triangleCount() const { return static_cast<int>(indices_.size() / 3); }

    // Packs a 0..1 colour into bytes (clamped).
    static void Pack(Color c, PackedVertex& out);

private:
    Batch& BatchFor(const Texture* texture, int vertexCount);

    std::vector<PackedVertex> vertices_;
    std::vector<int> indices_;
    std::vector<Batch> batches_;
    std::vector<Rect> clips_;     // every clip used this frame (batches point into it)
    std::vector<int> clipStack_;  // indices into clips_
};
