#pragma once
// The 2D physics world: 32 named layers with a collision matrix, world settings, queries
// and the fixed step. Distances are world units, speeds units per second, angles degrees.
//
// Contact and trigger messages are gathered during the step and sent afterwards, so a
// handler may switch colliders off, change velocities or destroy objects freely.

#include <initializer_list>
#include <limits>
#include <string>
#include <string_view>

#include "platform/core/Math.h"
#include "platform/physics/RaycastHit2D.h"

class b2World;
class Collider2D;

namespace Physics2D {

inline constexpr int kLayerCount = 32;
inline constexpr int AllLayers = -1;
inline constexpr int IgnoreRaycastLayer = 2;
// Every layer except "Ignore Raycast".
inline constexpr int DefaultRaycastLayers = ~(1 << IgnoreRaycastLayer);

// Names a layer (0..31); an empty name frees it.
void SetLayerName(int layer, std::string_view name);
// Index of a named layer, or -1 when no layer has that name.
int NameToLayer(std::string_view name);
// Name of a layer, empty when unnamed or out of range.
const std::string& LayerToName(int layer);

// Stops (or restores) contacts between two layers; existing contacts end on the next step.
void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
// True when the two layers never touch.
bool GetIgnoreLayerCollision(int layerA, int layerB);

// World gravity, units/s^2 (default (0, -9.81)).
Vector2 gravity();
void gravity(Vector2 value);
// Slowest approach speed (units/s) that still bounces on surfaces that are not perfectly
// bouncy; colliders with bounciness 1 bounce at any speed.
float velocityThreshold();
void SetVelocityThreshold(float unitsPerSecond);
// Solver iterations per step (defaults 8 and 3).
int velocityIterations();
void velocityIterations(int count);
int positionIterations();
void positionIterations(int count);
// Whether queries report trigger colliders (default true).
bool queriesHitTriggers();
void queriesHitTriggers(bool value);
// Whether a query starting inside a collider reports it at distance 0 (default true).
bool queriesStartInColliders();
void queriesStartInColliders(bool value);

inline constexpr float kInfinity = std::numeric_limits<float>::infinity();

// Closest collider on layerMask along a ray of distance units from origin; direction need not be unit.
RaycastHit2D Raycast(Vector2 origin, Vector2 direction, float distance = kInfinity,
                     int layerMask = DefaultRaycastLayers);
// Closest collider on layerMask touched by a circle of radius units swept from origin.
RaycastHit2D CircleCast(Vector2 origin, float radius, Vector2 direction, float distance = kInfinity,
                        int layerMask = DefaultRaycastLayers);
// A collider on layerMask that contains the point, or null.
Collider2D* OverlapPoint(Vector2 point, int layerMask = DefaultRaycastLayers);

// Moves bodies to transforms that changed since the last step (also done before every step and query).
void SyncTransforms();
// The underlying world, created on first use (benchmarks and diagnostics).
b2World* World();

// Advances the world by seconds: syncs moved transforms, steps, writes dynamic bodies back
// to their transforms, then sends contact and trigger messages.
void Step(float seconds);
// Destroys the world and restores every setting (engine shutdown).
void Reset();

}  // namespace Physics2D

// Bit masks of layers built from their names.
struct LayerMask {
    // Mask with the bit of every named layer set; unknown names are logged and skipped.
    static int GetMask(std::initializer_list<std::string_view> names);
    static int NameToLayer(std::string_view name) { return Physics2D::NameToLayer(name); }
    static const std::string& LayerToName(int layer) { return Physics2D::LayerToName(layer); }
};
