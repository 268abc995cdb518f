/*
 * Works out the scale and placement of a canvas on the screen and draws the UI trees. Canvases
 * register themselves in a static list on construction; DrawOrder filters that list to live root
 * canvases and sorts it, and DrawAll walks each one's object tree. The walk hands rectangle,
 * matrix and group alpha down from parent to child. Scale and rectangle are computed from the
 * current screen size on each call, so a resize needs no notification.
 */
#include "platform/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/render/DrawList.h"
#include "platform/render/Screen.h"
#include "platform/system/Input.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"

namespace {

std::vector<Canvas*>& AllCanvases() {
    static std::vector<Canvas*> all;
    return all;
}

// Grows on each OnEnable and is not reset, so switching a canvas off and on moves it above its
// equals in sortingOrder.
int g_enableCounter = 0;

struct DrawWalk {
    DrawList* list;
    UiMesh* scratch;
    Matrix2D flip;  // screen pixels (y up) to draw-list pixels (y down)
    float canvasScale;
};

void DrawNode(const DrawWalk& walk, const GameObject& object, const Rect& rect, const Matrix2D& toScreen,
              float groupAlpha) {
    // Testing the object's own flag is enough: the walk comes from the parent, and an inactive
    // parent has already ended it.
    if (!object.activeSelf() || object.destroyed()) return;
    const RectTransform* rt = nullptr;
    for (const auto& c : object.components()) {
        // Groups multiply on the way down: 0.5 inside 0.5 draws at 0.25, or at 0.5 when the inner
        // one has ignoreParentGroups.
        if (const auto* group = dynamic_cast<const CanvasGroup*>(c.get()); group && group->enabled())
            groupAlpha = group->ignoreParentGroups ? group->alpha : groupAlpha * group->alpha;
        else if (const auto* r = dynamic_cast<const RectTransform*>(c.get()))
            rt = r;
    }
    if (groupAlpha <= 0.0f) return;

    const Matrix2D toPixels = walk.flip * toScreen;
    UiDrawContext context;
    context.list = walk.list;
    context.toPixels = toPixels;
    context.rect = rect;
    context.alpha = groupAlpha;
    // The root of the determinant is the scale without rotation: a factor of 2 on both axes gives
    // sqrt(4) = 2. The absolute value keeps mirrored elements valid.
    context.pixelScale = std::sqrt(std::fabs(toScreen.a * toScreen.d - toScreen.b * toScreen.c));
    context.scratch = walk.scratch;
    context.canvasScale = walk.canvasScale;
    for (const auto& c : object.components())
        if (auto* graphic = dynamic_cast<Graphic*>(c.get()); graphic && graphic->enabled()) graphic->Draw(context);

    const Transform* t = object.transform();
    if (t->childCount() == 0) return;
    const bool clip = rt && rt->clipChildren;
    // Pushed after the object's own graphics are drawn, so it cuts only the children. The pop
    // below must match it, or later siblings would be clipped too.
    if (clip) walk.list->PushClip(toPixels.ApplyBounds(rect));
    for (int i = 0; i < t->childCount(); ++i) {
        const GameObject& child = *t->GetChild(i)->gameObject();
        Rect childRect;
        Matrix2D childToScreen;
        RectTransform::Place(child, rect, toScreen, childRect, childToScreen);
        DrawNode(walk, child, childRect, childToScreen, groupAlpha);
    }
    if (clip) walk.list->PopClip();
}

}  // namespace

Canvas::Canvas() { AllCanvases().push_back(this); }

Canvas::~Canvas() {
    auto& all = AllCanvases();
    all.erase(std::remove(all.begin(), all.end(), this), all.end());
}

void Canvas::OnEnable() { enableSerial_ = ++g_enableCounter; }

Rect Canvas::ScreenPixels() const {
    const float w = static_cast<float>(Screen::width());
    const float h = static_cast<float>(Screen::height());
    return {screenArea.x * w, screenArea.y * h, screenArea.width * w, screenArea.height * h};
}

float Canvas::scaleFactor() const {
    const Rect area = ScreenPixels();
    // Returning 1 keeps the logarithms below and the division in rect() away from zero and
    // negative sizes.
    if (area.width <= 0.0f || area.height <= 0.0f || referenceResolution.x <= 0.0f || referenceResolution.y <= 0.0f)
        return 1.0f;
    // The smaller ratio wins: reference 1080x1920 on a 1080x2400 screen gives min(1, 1.25) = 1,
    // and the canvas becomes 1080x2400 units.
    if (screenMatchMode == ScreenMatchMode::Expand)
        return std::min(area.width / referenceResolution.x, area.height / referenceResolution.y);
    // Blending logarithms treats doubling and halving as equal and opposite: ratios 2 and 0.5 at
    // match 0.5 give logs 1 and -1, so the scale is 1, where a plain average would give 1.25.
    const float logW = std::log2(area.width / referenceResolution.x);
    const float logH = std::log2(area.height / referenceResolution.y);
    return std::exp2(Mathf::Lerp(logW, logH, Mathf::Clamp01(matchWidthOrHeight)));
}

Rect Canvas::rect() const {
    const float s = scaleFactor();
    const Rect area = ScreenPixels();
    const float w = area.width / s;
    const float h = area.height / s;
    return {-w * 0.5f, -h * 0.5f, w, h};
}

Matrix2D Canvas::CanvasToScreen() const {
    const float s = scaleFactor();
    return Matrix2D::Translate(ScreenPixels().center()) * Matrix2D::Scale({s, s});
}

bool Canvas::isRootCanvas() const {
    const Transform* t = transform();
    for (const Transform* p = t ? t->parent() : nullptr; p; p = p->parent())
        if (p->gameObject()->GetComponent<Canvas>()) return false;
    return true;
}

const std::vector<Canvas*>& Canvas::DrawOrder() {
    // One shared buffer: the next call, including one made by a raycast, overwrites the list a
    // caller still holds.
    static std::vector<Canvas*> order;
    order.clear();
    const Scene* active = ActiveScene();
    const Scene* persistent = PersistentScene();
    for (Canvas* c : AllCanvases()) {
        const GameObject* object = c->gameObject();
        if (!object || object->destroyed() || !c->isActiveAndEnabled()) continue;
        if (object->scene() != active && object->scene() != persistent) continue;  // still loading
        if (!c->isRootCanvas()) continue;
        order.push_back(c);
    }
    std::sort(order.begin(), order.end(), [](const Canvas* a, const Canvas* b) {
        if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
        return a->enableSerial_ < b->enableSerial_;
    });
    return order;
}

void Canvas::DrawAll(DrawList& list) {
    static UiMesh scratch;
    // Maps y to height - y, so on a screen 1920 high the bottom edge, y 0, lands at 1920.
    const Matrix2D flip{1, 0, 0, -1, 0, static_cast<float>(Screen::height())};
    for (const Canvas* c : DrawOrder()) {
        const DrawWalk walk{&list, &scratch, flip, c->scaleFactor()};
        DrawNode(walk, *c->gameObject(), c->rect(), c->CanvasToScreen(), 1.0f);
    }
}
