#pragma once
// A full-screen sheet of the game-services screens (leaderboard, achievements): it opens over
// whatever the home screen shows, a panel included, fades in and out, and closes from its
// close button or the back key (GameServicesScreens hands it the key first).

#include "platform/core/Component.h"

class CanvasGroup;

class ServiceScreen : public Component {
public:
    // The sheet's content, faded in and out; the screen's own object carries it.
    CanvasGroup* canvasGroup = nullptr;
    bool isOpen = false;

    // Fills the sheet from the profile; called on every opening, the sheet shown.
    virtual void SetData() = 0;
    // Fills and shows the sheet (fades in over kFadeSeconds); an open sheet is refilled.
    void Open();
    // Fades the sheet out and hides it; nothing when closed.
    void Close();

    static constexpr float kFadeSeconds = 0.2f;

protected:
    ~ServiceScreen() override = default;
};
