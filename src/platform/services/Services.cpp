#include "platform/services/Services.h"

#include "platform/core/Time.h"
#include "platform/render/Graphics.h"
#include "platform/services/Ads.h"
#include "platform/services/GameServices.h"
#include "platform/services/Purchase.h"

namespace {
long lastFrame = -1;
}

void Services::Update() {
    // The engine may call this directly as well as through the audio hook: once per frame.
    const long frame = Time::frameCount();
    if (frame > 0 && frame == lastFrame) return;
    lastFrame = frame;
    Ads::Update();
    GameServices::Update();
    Purchase::Update();
}

void Services::TakeInput() { Purchase::TakeInput(); }

bool Services::ScreenOpen() {
    return (Ads::isShowing() && Graphics::window() != nullptr) || GameServices::isShowingUI() || Purchase::isShowing();
}

void Services::Reset() {
    lastFrame = -1;
    Ads::Reset();
    GameServices::Reset();
    Purchase::Reset();
}
