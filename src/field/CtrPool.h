#pragma once
// The play scene's list of templates; creates their pools, with preloaded copies, when the
// scene starts.

#include "platform/core/Component.h"

class Template;

class CtrPool : public Component {
public:
    const Template* pBlockGroups = nullptr;   // a row
    const Template* pBlockDefault = nullptr;  // a numbered block
    const Template* pBlockAddBall = nullptr;  // a +ball pickup
    const Template* pFxBlockHit = nullptr;    // block-hit effect
    const Template* pFxBlockBoom = nullptr;   // block-break effect
    const Template* pFxBallGet = nullptr;     // pickup effect
    const Template* pComboEffect = nullptr;   // combo label
    const Template* pRoket = nullptr;         // the rocket (one in use at most)

    // The scene's CtrPool (looked up on first use and cached), or null.
    static CtrPool* instance();

    // Creates the eight play pools.
    void Awake() override;
    void OnDestroy() override;

private:
    static inline CtrPool* _instance = nullptr;
};
