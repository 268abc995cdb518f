#pragma once
// The rocket button: charges one point per turn; when full the player arms it, picks a column
// on the area panel and a rocket flies up that column.

#include <vector>

#include "platform/core/Component.h"

class GameObject;
class Image;
class ParticleSystem;
class Transform;

class ButtonRocket : public Component {
public:
    // Charged: may be armed.
    bool isRocketReady = false;
    // The area panel (carries RocketArea); hidden until the rocket is armed.
    GameObject* rocketArea = nullptr;
    // Charge points.
    float reloadCount = 0.0f;
    // Points needed for a charge.
    float reloadMaxCount = 25.0f;
    // The charge ring (a filled image); its first child is the ready marker.
    Image* rocketFiilAmount = nullptr;
    // Launch columns (world anchors), indexed by the area panel's column number.
    std::vector<Transform*> rokectShotPos;
    // Played when the rocket becomes ready.
    ParticleSystem* fxRocketOn = nullptr;
    // The rocket icon: opaque when ready, half transparent after a launch.
    Image* imageRocket = nullptr;
    // Cancel button shown while the player picks a column.
    GameObject* buttonClose = nullptr;

    // Charge points (read and write).
    float ReloadCount() const { return reloadCount; }
    void ReloadCount(float value) { reloadCount = value; }
    // Points needed for a charge (read and write).
    float ReloadMaxCount() const { return reloadMaxCount; }
    void ReloadMaxCount(float value) { reloadMaxCount = value; }

    // The column picker is up (armed, no column picked or cancelled yet).
    bool IsChoosing() const;

    // The scene's ButtonRocket (looked up on first use and cached), or null.
    static ButtonRocket* instance();
    void OnDestroy() override;

    // Arms the rocket and opens the area panel (only when ready and play is not locked).
    void Click_Rocket();
    // Launches a rocket in column num and restarts the charge.
    void Click_Rocket_Area(int num);
    // Closes the area panel and keeps the charge.
    void Cancel();
    // Adds one charge point unless ready, then shows the charge.
    void CheckRocketCoolTime();
    // Tweens the ring to the charge (0.15 s); makes the rocket ready when full.
    void SetFillAmount();
    // Makes the rocket ready; the ring fills to the whole face over 0.15 s.
    void Reload();
    // A tap before the charge is full: the error sound and a short shake of the button (0.16 s).
    void RefuseUncharged();

    // Shake of the refusal: canvas units either side of the rest place, and seconds per swing.
    static constexpr float kShakeDistance = 14.0f;
    static constexpr float kShakeSwingSeconds = 0.04f;

private:
    // Shows or hides the launcher and the HUD's ball count.
    static void ShowLauncher(bool value);
    // Moves the ready burst under the button (the burst lives in the world).
    void PlaceFxUnderButton() const;
    static inline ButtonRocket* _instance = nullptr;
    float shakeRestX_ = 0.0f;
};
