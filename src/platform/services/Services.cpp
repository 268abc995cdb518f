#include "platform/services/Services.h"

#include "platform/core/Time.h"
#include "platform/render/Graphics.h"
#include "platform/services/Ads.h"
#include "platform/services/GameServices.h"
#include "platform/services/Purchase.h"
#include "platform/system/Input.h"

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

bool Services::ScreenOpen() {
    return (Ads::isShowing() && Graphics::window() != nullptr) || GameServices::isShowingUI();
}

void Services::TakeBackKey() {
    if (!Input::GetKeyDown(KeyCode::Escape)) return;
    if (Ads::Back() || GameServices::Back()) Input::UseKey(KeyCode::Escape);
}

void Services::Reset() {
    lastFrame = -1;
    Ads::Reset();
    GameServices::Reset();
    Purchase::Reset();
}
