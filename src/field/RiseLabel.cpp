/*
 * Plays a label's pop, rise and fade from one set of tweens started on enable. Both the label and
 * its transform carry tweens, so each is cleared before a restart and again on disable.
 */
#include "field/RiseLabel.h"

#include "field/BreakFeel.h"
#include "field/FadeAlpha.h"
#include "platform/core/GameObject.h"
#include "platform/core/Tween.h"
#include "platform/render/TextRenderer.h"

namespace {

constexpr float kPopFrom = 0.5f;      // scale the label pops up from
constexpr float kPopSeconds = 0.18f;  // out-back to full size
constexpr float kHoldShare = 0.45f;   // share of the life it stays fully opaque

}  // namespace

void RiseLabel::Awake() { ready_ = label != nullptr; }

void RiseLabel::OnEnable() {
    if (!ready_) return;
    const BreakFeel::Look& look = BreakFeel::look;
    Transform* t = label->transform();
    KillTweens(label);
    KillTweens(t);
    t->localPosition({});
    t->localScale(Vector3{kPopFrom, kPopFrom, 1.0f});
    label->color.a = 1.0f;
    TweenScale(t, 1.0f, kPopSeconds).SetEase(Ease::OutBack);
    TweenLocalMove(t, Vector3{0.0f, look.labelRise, 0.0f}, look.labelSeconds).SetEase(Ease::OutCubic);
    // The hold delays the fade and shortens it by as much, so both end with the rise: a life of 1
    // s holds for 0.45 s and fades for 0.55 s.
    const float hold = look.labelSeconds * kHoldShare;
    FadeAlpha(label, 0.0f, look.labelSeconds - hold).SetEase(Ease::InCubic).SetDelay(hold);
}

void RiseLabel::OnDisable() {
    if (!ready_) return;
    KillTweens(label);
    KillTweens(label->transform());
    label->color.a = 0.0f;
}
