#pragma once
// Orthographic camera. Its transform position is the centre of the view (shaking moves it);
// orthographicSize is half the view height in world units.
//
// Screen points given to and returned by the conversions are pixels with the origin at the
// BOTTOM-left and y up, as the engine we mimic defines them. The draw list itself uses top-left.

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

enum class CameraClearFlags { SolidColor, Nothing };

class Camera : public Component {
public:
    // Registers with the drawing service; unregisters when destroyed.
    Camera();
    ~Camera() override;

    float orthographicSize = 5.0f;
    Color backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};
    CameraClearFlags clearFlags = CameraClearFlags::SolidColor;
    // Cameras draw in increasing depth.
    float depth = 0.0f;
    // Bit mask of object layers drawn (all by default).
    unsigned cullingMask = 0xFFFFFFFFu;

    // World point from a screen point (pixels, origin bottom-left); z of the result is the camera's z + screen.z.
    Vector3 ScreenToWorldPoint(const Vector3& screenPixels) const;
    // Screen point (pixels, origin bottom-left) of a world point; z is the distance along the view.
    Vector3 WorldToScreenPoint(const Vector3& world) const;
    // Screen pixels per world unit at the current screen height.
    float pixelsPerUnit() const;

    // True while the camera is active, enabled and in a running scene: it draws this frame.
    bool isDrawing() const;

    // First enabled camera tagged "MainCamera" in the running scenes, or null.
    static Camera* main();
    // Every live camera (any state), in creation order.
    static const std::vector<Camera*>& all();
};

// The mapping of one camera for one frame: world -> draw-list pixels (top-left, y down).
struct CameraView {
    Vector2 centre;      // world
    float ppu = 100.0f;  // pixels per world unit
    float cosA = 1.0f;   // camera rotation
    float sinA = 0.0f;
    Vector2 screenCentre;  // pixels
    unsigned cullingMask = 0xFFFFFFFFu;

    // Builds the mapping for a camera at the current screen size.
    static CameraView Of(const Camera& camera);
    // Draw-list pixel position of a world point.
    Vector2 ToPixels(Vector2 world) const {
        const Vector2 d = world - centre;
        const float vx = d.x * cosA + d.y * sinA;
        const float vy = -d.x * sinA + d.y * cosA;
        return {screenCentre.x + vx * ppu, screenCentre.y - vy * ppu};
    }
    // Draw-list pixel offset of a world direction (no translation).
    Vector2 ToPixelsDir(Vector2 d) const {
        const float vx = d.x * cosA + d.y * sinA;
        const float vy = -d.x * sinA + d.y * cosA;
        return {vx * ppu, -vy * ppu};
    }
};
