#pragma once
// Base of everything a camera draws in the world. Renderers register themselves so the
// graphics service can gather the visible ones each frame without walking the scenes.

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

class DrawList;
struct CameraView;

class Renderer : public Component {
public:
    // Registers with the drawing service; unregisters when destroyed.
    Renderer();
    ~Renderer() override;

    // Lower orders are drawn first (further back).
    int sortingOrder = 0;
    // Drawn only while enabled, active in the hierarchy and in a running scene.
    bool visible() const;
    // Creation serial: the tie-breaker of equal sorting orders.
    unsigned serial() const { return serial_; }

    // Appends this renderer's triangles for one camera.
    virtual void Draw(DrawList& list, const CameraView& view) = 0;

    // Every live renderer (any state), in creation order.
    static const std::vector<Renderer*>& all();

protected:
    // World placement of the object: origin and the local x / y axes scaled (cached by transform version).
    struct Placement {
        Vector2 origin;
        Vector2 xAxis{1.0f, 0.0f};
        Vector2 yAxis{0.0f, 1.0f};
    };
    const Placement& placement();

private:
    unsigned serial_;
    int registryIndex_ = -1;
    unsigned placementVersion_ = ~0u;
    const void* placementTransform_ = nullptr;
    Placement placement_;
};
