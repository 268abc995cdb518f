/*
 * Gives drawable elements their shared steps: build triangles in local units, combine the colours,
 * and hand the result to the draw list. AddQuad fills a UiMesh, DrawColor supplies the final
 * colour, and Submit converts the positions to pixels.
 */
#include "platform/ui/Graphic.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"

void UiMesh::AddQuad(const Vector2 corners[4], const Vector2 uvs[4], Color color) {
    // Indices are relative to the vertices already present: after one quad, the next adds 4, 5, 6
    // and 4, 6, 7.
    const int base = static_cast<int>(vertices.size());
    for (int i = 0; i < 4; ++i) vertices.push_back({corners[i], color, uvs[i]});
    const int quad[6] = {0, 1, 2, 0, 2, 3};
    for (int i : quad) indices.push_back(base + i);
}

float UiMesh::Area() const {
    float area = 0.0f;
    for (size_t i = 0; i + 2 < indices.size(); i += 3) {
        const Vector2 a = vertices[static_cast<size_t>(indices[i])].position;
        const Vector2 b = vertices[static_cast<size_t>(indices[i + 1])].position;
        const Vector2 c = vertices[static_cast<size_t>(indices[i + 2])].position;
        // The absolute value makes winding irrelevant; overlapping triangles are counted twice.
        area += std::fabs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) * 0.5f;
    }
    return area;
}

RectTransform* Graphic::rectTransform() const {
    // Only a found component is cached, so a null result is looked up again on the next call.
    if (!rectTransform_) rectTransform_ = GetComponent<RectTransform>();
    return rectTransform_;
}

Canvas* Graphic::canvas() const {
    for (const Transform* t = transform(); t; t = t->parent())
        if (Canvas* c = t->gameObject()->GetComponent<Canvas>()) return c;
    return nullptr;
}

Color Graphic::DrawColor(float groupAlpha) const {
    const Color tint = canvasRenderer.color;
    return {color.r * tint.r, color.g * tint.g, color.b * tint.b, color.a * tint.a * canvasRenderer.alpha * groupAlpha};
}

float Graphic::EffectiveAlpha() const {
    const float groups = gameObject() ? CanvasGroup::GroupAlpha(*gameObject()) : 1.0f;
    return DrawColor(groups).a;
}

void Graphic::Submit(const UiDrawContext& context, const Texture* texture, UiMesh& mesh) {
    if (mesh.indices.empty()) return;
    // Rewrites the mesh in place, so submitting it again without rebuilding would apply the
    // mapping twice.
    for (Vertex& v : mesh.vertices) v.position = context.toPixels.Apply(v.position);
    context.list->Triangles(texture, mesh.vertices.data(), static_cast<int>(mesh.vertices.size()), mesh.indices.data(),
                            static_cast<int>(mesh.indices.size()));
}
