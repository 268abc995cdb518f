/*
 * Runs the rocket button from charging to launch. CheckRocketCoolTime adds one unit of charge per
 * call until reloadMaxCount is reached, and Reload then marks the rocket ready. Click_Rocket swaps
 * the button and the launcher for the choice of a column. That choice ends in Cancel, which makes
 * the rocket ready again, or in Click_Rocket_Area, which empties the charge and spawns the rocket.
 */
#include "field/ButtonRocket.h"

#include <string>

#include "field/CtrGame.h"
#include "field/CtrPool.h"
#include "field/CtrUI.h"
#include "field/PlayLayout.h"
#include "field/Player.h"
#include "field/Roket.h"
#include "field/RunRecorder.h"
#include "field/RunReplay.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/Tween.h"
#include "platform/render/Camera.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/TextRenderer.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiTweens.h"
#include "services/Haptic.h"
#include "services/SceneInstance.h"
#include "services/SoundList.h"
#include "services/SoundManager.h"
#include "shell/PoolManager.h"

namespace {

constexpr float kFillSeconds = 0.15f;

void SetActive(GameObject* object, bool value) {
    if (object) object->SetActive(value);
}

void SetAlpha(Image* image, float alpha) {
    if (!image) return;
    // A tween still running on the image could overwrite the alpha set here.
    KillTweens(image);
    image->color.a = alpha;
}

// The marker is the fill image's first child, so the order of its children matters. The null for a
// missing image or child is accepted by SetActive.
GameObject* Marker(const Image* fill) {
    if (!fill || fill->transform()->childCount() == 0) return nullptr;
    return fill->transform()->GetChild(0)->gameObject();
}

// Plays the particle system on the root and on its descendants at every depth; the root must not
// be null.
void PlayTree(Transform* root) {
    if (auto* fx = root->gameObject()->GetComponent<ParticleSystem>()) fx->Play();
    for (int i = 0; i < root->childCount(); ++i) PlayTree(root->GetChild(i));
}

}  // namespace

ButtonRocket* ButtonRocket::instance() { return SceneInstance(_instance); }

bool ButtonRocket::IsChoosing() const { return rocketArea && rocketArea->activeSelf(); }

void ButtonRocket::OnDestroy() {
    // The refusal shake's completion holds the button's rectangle.
    if (auto* rect = GetComponent<RectTransform>()) KillTweens(rect);
    ForgetSceneInstance(_instance, this);
}

void ButtonRocket::ShowLauncher(bool value) {
    if (Player* player = Player::instance()) player->gameObject()->SetActive(value);
    if (CtrUI* ui = CtrUI::instance(); ui && ui->textBallCount) ui->textBallCount->gameObject()->SetActive(value);
}

void ButtonRocket::CheckRocketCoolTime() {
    // A ready rocket takes no further charge.
    if (isRocketReady) return;
    reloadCount += 1.0f;
    SetFillAmount();
}

void ButtonRocket::SetFillAmount() {
    if (reloadCount < reloadMaxCount) {
        if (rocketFiilAmount) {
            // A charge of 3 out of 12 fills a quarter of the face.
            const float amount = reloadMaxCount > 0.0f ? reloadCount / reloadMaxCount : 1.0f;
            TweenFill(rocketFiilAmount, Mathf::Clamp01(amount), kFillSeconds).SetEase(Ease::InOutCubic);
        }
        return;
    }
    // A full charge: Reload tweens the face to full.
    SoundManager::Play(SoundList::sound_rocket_sfx_cool);
    Reload();
}

void ButtonRocket::Reload() {
    reloadCount = reloadMaxCount;
    // A ready rocket shows the whole face, also when it became ready without charging up to it
    // (a resumed game, a cancelled pick).
    if (rocketFiilAmount) {
        // Ends the partial fill that SetFillAmount may have started, so two tweens do not compete
        // for the same amount.
        KillTweens(rocketFiilAmount);
        TweenFill(rocketFiilAmount, 1.0f, kFillSeconds).SetEase(Ease::InOutCubic);
    }
    SetActive(Marker(rocketFiilAmount), true);
    SetAlpha(imageRocket, 1.0f);
    isRocketReady = true;
    if (fxRocketOn) {
        // Placed before it plays, so that the particles start at the button's current position.
        PlaceFxUnderButton();
        PlayTree(fxRocketOn->transform());
    }
}

void ButtonRocket::Click_Rocket() {
    if (RunReplay::BlocksInput()) return;
    // An uncharged tap gets the error sound and the shake even while the game is locked. A charged
    // tap during a lock is dropped silently and keeps its charge.
    if (!isRocketReady) RefuseUncharged();
    const CtrGame* game = CtrGame::instance();
    if ((game && game->IsLock()) || !isRocketReady) return;
    isRocketReady = false;
    SoundManager::Play(SoundList::sound_rocket_sfx_ready);
    ShowLauncher(false);
    SetActive(rocketArea, true);
    // The charge stays full while the player chooses; only Click_Rocket_Area spends it.
    reloadCount = reloadMaxCount;
    SetActive(buttonClose, true);
    gameObject()->SetActive(false);
}

void ButtonRocket::RefuseUncharged() {
    SoundManager::Play(SoundList::sound_common_sfx_error);
    auto* rect = GetComponent<RectTransform>();
    if (!rect) return;
    // A tap during a shake starts it again from the same rest place.
    if (IsTweening(rect))
        KillTweens(rect);
    else
        shakeRestX_ = rect->anchoredPosition.x;
    // The first swing starts at the left end, so the tween covers twice kShakeDistance.
    rect->anchoredPosition.x = shakeRestX_ - kShakeDistance;
    // Four swings of a yoyo end where they started, then the button is put back at rest.
    TweenAnchorPosX(rect, shakeRestX_ + kShakeDistance, kShakeSwingSeconds)
        .SetEase(Ease::InOutSine)
        .SetLoops(4, LoopType::Yoyo)
        .OnComplete([rect, x = shakeRestX_] { rect->anchoredPosition.x = x; });
}

void ButtonRocket::Cancel() {
    if (RunReplay::BlocksInput()) return;
    SetActive(rocketArea, false);
    SetActive(buttonClose, false);
    // The button must be active before Reload, because PlaceFxUnderButton does nothing for an
    // inactive one.
    gameObject()->SetActive(true);
    ShowLauncher(true);
    Reload();
}

void ButtonRocket::Click_Rocket_Area(int num) {
    if (RunReplay::BlocksInput()) return;
    // Checked before anything is recorded or spent, so a bad column leaves the choice open and the
    // charge full.
    if (num < 0 || num >= static_cast<int>(rokectShotPos.size()) || !rokectShotPos[static_cast<size_t>(num)]) {
        Debug::LogWarning("Rocket column " + std::to_string(num) + " is not one of the " +
                          std::to_string(rokectShotPos.size()) + " launch columns; the rocket stays armed.");
        return;
    }
    if (RunRecorder* recorder = RunRecorder::instance()) recorder->Rocket(num);
    SoundManager::Play(SoundList::sound_rocket_sfx_launch);
    Haptic::Buzz(HapticCue::Rocket);
    SetActive(buttonClose, false);
    SetActive(Marker(rocketFiilAmount), false);
    SetAlpha(imageRocket, 0.5f);
    if (rocketFiilAmount) {
        // A fill tween left running would raise the face again after it is emptied here.
        KillTweens(rocketFiilAmount);
        rocketFiilAmount->fillAmount = 0.0f;
    }
    reloadCount = 0.0f;
    // With a positive maximum this only settles the face at empty. With a maximum of zero the
    // count already meets it, so Reload runs and the rocket is ready again at once.
    SetFillAmount();
    gameObject()->SetActive(true);
    ShowLauncher(true);
    const Vector3 column = rokectShotPos[static_cast<size_t>(num)]->position();
    // The rocket starts kRocketDrop below the chosen column's position, with z at 0.
    const Vector3 start{column.x, column.y - PlayLayout::kRocketDrop, 0.0f};
    const CtrPool* pools = CtrPool::instance();
    GameObject* rocket = pools ? PoolManager::Spawn(pools->pRoket, start, 0.0f) : nullptr;
    if (rocket) {
        if (Roket* roket = rocket->GetComponent<Roket>()) roket->SetRoket();
    }
    SetActive(rocketArea, false);
}

void ButtonRocket::PlaceFxUnderButton() const {
    const auto* rect = GetComponent<RectTransform>();
    const Camera* camera = Camera::main();
    // When one of these is missing or the button is hidden, the effect stays where it was last
    // placed.
    if (!rect || !camera || !gameObject()->activeInHierarchy()) return;
    const Vector2 screen = rect->ScreenRect().center();
    // Turns the button's centre from screen to world space; the z that comes back is dropped and
    // the effect is put at z 0.
    const Vector3 world = camera->ScreenToWorldPoint(Vector3{screen.x, screen.y, 10.0f});
    fxRocketOn->transform()->position(Vector3{world.x, world.y, 0.0f});
}
