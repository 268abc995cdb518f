#pragma once
// Shared behaviour of the full-screen home panels (ball skins, profile page, ranking, shop):
// opening hides the home menu and fades the panel in, closing brings the menu back, and the
// back key closes the panel that is up. At most one panel is open at a time; the app
// manager's panelBase names it.
//
// A new panel derives from PanelBase, overrides what it needs (SetData fills it before it
// opens, UIReset puts it in its closed look when the home scene starts) and gets a slot on
// CtrHome (see CtrHome.h).

#include "platform/core/Component.h"

class CanvasGroup;

class PanelBase : public Component {
public:
    // The panel is open (or opening).
    bool isOpen = false;
    // The panel's content, faded and scaled in and out; the panel's own object carries it.
    CanvasGroup* canvasGroup = nullptr;

    // Closed look at once: alpha 0, scale 0.95.
    virtual void UIReset();
    // Fills the panel before it opens; nothing by default.
    virtual void SetData();
    // Opens the panel behind the home menu's fade (0.25 s); refused while it or another panel is open.
    virtual void Open();
    // Called by the back key before the panel closes; nothing by default.
    virtual void Back();
    // Closes the panel and brings the home menu back (0.25 s).
    virtual void Close();

    // A panel freed while open no longer counts as the open panel.
    ~PanelBase() override;

    // Back key while the panel is up: logs "CloseBackey" and closes it, taking the key.
    void Update() override;

    // Seconds of the swap between the home menu and a panel.
    static constexpr float kSwapSeconds = 0.25f;
};
