#pragma once
// Screen placement of the play scene in world units: where the camera looks.

namespace PlayView {

inline constexpr float kCameraY = 0.35f;  // centre of the view

}  // namespace PlayView
