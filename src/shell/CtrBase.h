#pragma once
// Base of the scene controllers: registers as the app manager's current controller when
// created and applies the system settings on its first frame.

#include "platform/core/Component.h"

class CtrBase : public Component {
public:
    // Registers this controller as PlayManager's currentBase.
    void Awake() override;
    // Applies the system settings (GameManager::SetSystem).
    void Start() override;
    // Stops being PlayManager's currentBase if it still is; overrides call it.
    void OnDestroy() override;
};
