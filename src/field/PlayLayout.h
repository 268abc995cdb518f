#pragma once
// Rule geometry of the play field in world units (screen placement lives in the scene builders). The field is centred on x = 0; seven block
// columns; rows step down from the spawn line to the removal line just above the launcher.

namespace PlayLayout {

inline constexpr int kColumns = 7;
inline constexpr float kCell = 0.9f;                               // column and row pitch
inline constexpr float kBlockSize = 0.84f;                         // drawn and collider size of a block
inline constexpr float kFieldHalfWidth = kColumns * kCell * 0.5f;  // 3.15: inner face of the side walls
inline constexpr float kWallThickness = 1.0f;

inline constexpr float kSpawnY = 4.5f;                                   // row anchor 0
inline constexpr int kRowAnchors = 10;                                   // anchors 0..9; anchor 9 is the removal line
inline constexpr float kRemovalY = kSpawnY - kCell * (kRowAnchors - 1);  // -3.6
inline constexpr float kTopY = kSpawnY + kCell * 0.5f + 0.05f;           // inner face of the top wall (5.0)

inline constexpr float kLauncherY = -4.213f;  // launcher, balls at rest, collected pickups
inline constexpr float kFloorTopY = -4.2f;    // top face of the floor trigger (before the ball-radius shift)
inline constexpr float kFloorThickness = 0.6f;

inline constexpr float kBallRadius = 0.1f;  // collider radius of the ball templates
inline constexpr float kBallSpeed = 14.0f;  // launch impulse for a unit-mass ball: units per second

inline constexpr float kRocketDrop = 3.0f;  // a rocket starts this far below its column anchor

// Centre x of a block column (0 = leftmost).
constexpr float ColumnX(int column) { return -kFieldHalfWidth + kCell * (static_cast<float>(column) + 0.5f); }
// Height of a row anchor (0 = spawn line).
constexpr float RowY(int anchor) { return kSpawnY - kCell * static_cast<float>(anchor); }

}  // namespace PlayLayout
