#pragma once
// Screen placement of the play scene in world units: where the camera looks.

namespace PlayView {

inline constexpr float kCameraY = 0.35f;  // centre of the view

// The field's frame, centred on the view: what a 1080x1920 screen shows of the play scene
// (world units). The HUD is laid out on it, so it stays with the field on every screen shape.
inline constexpr float kFrameHalfWidth = 3.6f;
inline constexpr float kFrameHalfHeight = 6.4f;

// Sorting orders of the world pictures and labels that must stay readable over the field. The
// combo words sit above the blocks and their bursts but under every block's count, so a count
// always shows; the "+1" and "+N" labels go over everything of the field.
inline constexpr int kComboOrder = 60;
inline constexpr int kBlockCountOrder = kComboOrder + 2;
inline constexpr int kPickupLabelOrder = kComboOrder + 4;

}  // namespace PlayView
