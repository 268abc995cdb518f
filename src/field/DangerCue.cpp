/*
 * Compares the field's rows with the second-to-last anchor on each update and runs the cue from
 * the result. Update calls Start or Stop only when the state flips, with isOn as the memory. Both
 * pictures rest at alpha 0, and ShowPalette changes only their colour, on waking and on a comfort
 * change.
 */
#include "field/DangerCue.h"

#include "field/BlockGroup.h"
#include "field/CtrBlock.h"
#include "field/FadeAlpha.h"
#include "platform/core/GameObject.h"
#include "platform/render/SpriteRenderer.h"
#include "profile/Comfort.h"

namespace {

constexpr float kSteadyShare = 0.75f;

void Hide(SpriteRenderer* picture) {
    if (!picture) return;
    // The pulse loops without end, so a tween left running would raise the alpha again.
    KillTweens(picture);
    picture->color.a = 0.0f;
}

// Pulses between transparent and alpha; with less motion the cue holds steady at most of it.
void Pulse(SpriteRenderer* picture, float alpha, float seconds) {
    if (!picture) return;
    KillTweens(picture);
    if (!Comfort::MotionAllowed()) {
        // With a bandAlpha of 0.35 the band holds at 0.2625.
        picture->color.a = alpha * kSteadyShare;
        return;
    }
    picture->color.a = 0.0f;
    FadeAlpha(picture, alpha, seconds).SetEase(Ease::InOutSine).SetLoops(-1, LoopType::Yoyo);
}

}  // namespace

bool DangerCue::RowInDanger(int rowId, int lastAnchor, bool holdsAnything) {
    // With ten anchors lastAnchor is 9, so a row at 8 counts and one already at 9 does not.
    return holdsAnything && rowId == lastAnchor - 1;
}

void DangerCue::Awake() {
    Hide(rowBand);
    Hide(edgeGlow);
    ShowPalette();
    Comfort::Listen(this, [this] {
        ShowPalette();
        // A change of motion restarts a running cue in its new way.
        if (isOn && rowBand) Start(rowBand->transform()->position().y);
    });
}

void DangerCue::OnDestroy() { Comfort::StopListening(this); }

void DangerCue::ShowPalette() {
    const Color c = warning[Comfort::On(ComfortSetting::Colour) ? 1 : 0];
    // The current alpha is kept, so recolouring does not light a hidden picture.
    for (SpriteRenderer* picture : {rowBand, edgeGlow})
        if (picture) picture->color = c.WithAlpha(picture->color.a);
}

void DangerCue::Update() {
    const CtrBlock* field = CtrBlock::instance();
    if (!field || field->transfomY.empty()) return;
    const int last = static_cast<int>(field->transfomY.size()) - 1;
    const BlockGroup* danger = nullptr;
    for (const BlockGroup* row : field->blockGroups)
        if (RowInDanger(row->id, last, !row->blockBases.empty())) danger = row;
    // Starting again on each update would reset the pulse to alpha 0 before it could rise.
    if (danger && !isOn)
        Start(field->transfomY[static_cast<size_t>(last - 1)]->position().y);
    else if (!danger && isOn)
        Stop();
}

void DangerCue::Start(float rowY) {
    isOn = true;
    if (rowBand) {
        Vector3 p = rowBand->transform()->position();
        p.y = rowY;
        rowBand->transform()->position(p);
    }
    Pulse(rowBand, bandAlpha, pulseSeconds);
    Pulse(edgeGlow, glowAlpha, pulseSeconds);
}

void DangerCue::Stop() {
    isOn = false;
    Hide(rowBand);
    Hide(edgeGlow);
}
