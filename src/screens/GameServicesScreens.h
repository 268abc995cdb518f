#pragma once
// Hands the home scene's leaderboard and achievements sheets to the game services, so their
// Show calls open these sheets, and takes them back when the scene goes. Made before the home
// panels, it reads the back key first: an open sheet closes, the panel under it stays.

#include "platform/core/Component.h"

class ServiceScreen;

class GameServicesScreens : public Component {
public:
    ServiceScreen* leaderboard = nullptr;
    ServiceScreen* achievements = nullptr;

    void Start() override;
    void Update() override;
    void OnDestroy() override;
};
